// The import of operators, the transmitter, payers and recipients from spreadsheet files: the
// records stored as their forms store them, everything refused when anything is wrong, the
// check that writes nothing.
#include "core/importing/CsvImport.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/LookupFiles.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QFile>
#include <QTest>

using namespace nr4;

namespace {
// Bob's phone and title are blank, so the set also covers operators whose optional cells are
// empty.
const char* const kOperators =
    "USERNAME,CONTACTGIVENNAME,CONTACTSURNAME,CONTACTPHONE,CERTIFYTITLE\n"
    "Alice,Alice,Tremblay,6135550100,Partner\n"
    "Bob,Bob,Roy,,\n";
// The country, FEDDATATYPE and TECHSEX have no column here, so the values the first test finds in
// those fields come from the import itself.
const char* const kTransmitter =
    "NAME01,ADDR01,CITY,PROV,POSTCODE,TECHNAME,TECHPHONE,TECHEMAIL,FEDMMNUMBER,FEDTRANSMITTERTYPE\n"
    "Northern Filing,100 Queen St,Ottawa,ON,K1A 0B1,Claire "
    "Martin,6135550101,cm@example.ca,123456,2\n";
// The two payers write the same things differently: "on" against "BC", 2009-12-31 against
// 20091130. ACME's INCCODE02 of 00 means no second income, while BETA's 14 lets its recipients
// carry second-line amounts.
const char* const kPayers =
    "USER_ID,SLIPNAME_01,SLIPADDR_01,SLIPCITY,SLIPPROV,SLIPPCODE,PERIODENDDATE,INCCODE01,"
    "INCCODE02,NR_ACCTNUMBER,TAXREMITTANCES,REMITTERTYPE\n"
    "ACME,Acme Holdings,1 Bay St,Toronto,on,M5J 2N1,2009-12-31,11,00,NRA123456,1500.5,1\n"
    "BETA,Beta Trust,2 Main St,Vancouver,BC,V6B 1A1,20091130,02,14,NRB654321,0,2\n";
// R1 leaves out its full name and country, which must be built. R2 has a comma and doubled quotes
// inside quoted cells, and zero amounts. R3 has a negative BOX26_GROSS, which is allowed because
// BETA has a second income code.
const char* const kRecipients =
    "PAYER,USER_ID,RCPTTYPE,SURNAME_1,GIVEN_1,INITIAL_1,NAME_01,ADDR_01,CITY,PROV,COUNTRY_CODE,"
    "TAXCOUNTRYCODE,BOX16_GROSS,BOX17_WITHHELD,BOX18_EXEMPTCODE,BOX26_GROSS\n"
    "ACME,R1,1,Smith,John,Q,,5 Elm St,Boston,MA,,USA,1000.00,250,,\n"
    "ACME,R2,3,,,,\"Widgets, Inc.\",\"1 \"\"Long\"\" Rd\",London,ZZ,GBR,GBR,0,0,,\n"
    "BETA,R3,1,Dupont,Marie,,,,Paris,ZZ,FRA,FRA,20.5,,I,-3.25\n";

// Writes `text` as the file `name` of the test's directory; its full name.
QString write(const nr4test::TestDirs& dirs, const char* name, const QByteArray& text) {
  // The name is appended without a separator, so root() has to end with one for the file to land
  // inside the directory.
  const QString path = dirs.root() + QLatin1String(name);
  QFile f(path);
  // A failed open or a short write gives an empty path. On success f is closed as it goes out of
  // scope, so the bytes are written out before the importer opens the path.
  if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return {};
  return path;
}

// Reads a whole table through a Workspace of its own, so it sees what the import left on file and
// not the import's own objects. A table that will not open gives the same empty vector as one
// without records.
template <class R> std::vector<R> stored(const TableDef& def) {
  Workspace ws{currentDirectories()};
  Table<R> t(ws, def);
  std::vector<R> rows;
  if (!t.open()) return rows;
  // The tests pick rows by position, so the order is set before the reading starts.
  t.setOrder(0);
  t.setStart();
  // Each call of next() refills t.rec, so every record is copied out before the following one is
  // read.
  while (t.next() == Status::Ok)
    rows.push_back(t.rec);
  return rows;
}

// The problems as lines, for the message of a failed comparison.
QByteArray listed(const ImportResult& r) {
  QStringList lines;
  // Column and reason go in through one arg call, so a place marker inside a column's name would
  // not be replaced by the reason.
  for (const ImportProblem& p : r.problems)
    lines << QStringLiteral("%1:%2: %3: %4").arg(p.file).arg(p.line).arg(p.column, p.reason);
  return (lines.join(u'\n') + u' ' + r.message).toUtf8();
}

// Gives -1 for a table that cannot be opened, which keeps that case apart from an empty table's 0.
qint64 storedCount(const TableDef& def) {
  Workspace ws{currentDirectories()};
  Table<Users> t(ws, def); // the count reads no field
  return t.open() ? t.count() : -1;
}

// Adds up the four tables that an import can write, so that one comparison with 0 covers them
// together. A table that will not open adds -1.
qint64 recordsOnFile() {
  return storedCount(tables::Users) + storedCount(tables::Transmitter) +
         storedCount(tables::Payer) + storedCount(tables::Recipient);
}
} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every case starts
// with new directories and cannot see records stored by another. Most cases write small files,
// import them and read the tables back through stored or storedCount.
class CsvImportTest : public QObject {
  Q_OBJECT

  std::unique_ptr<nr4test::TestDirs> dirs_;

  // Only the recipients can be replaced. The other three files stay well formed, so a refusal in a
  // test that passes its own recipients comes from that text. The order of the members is
  // operators, transmitter, payers, recipients.
  ImportSources fullSet(const QByteArray& recipients = kRecipients) {
    return {write(*dirs_, "operators.csv", kOperators),
            write(*dirs_, "transmitter.csv", kTransmitter), write(*dirs_, "payers.csv", kPayers),
            write(*dirs_, "recipients.csv", recipients)};
  }

private slots:
  // The import looks up provinces and countries, so the lookup files must be in place before a
  // test runs. When this check fails, Qt Test skips the test function.
  void init() {
    dirs_ = std::make_unique<nr4test::TestDirs>();
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
  }
  // Runs after a failed test too, so settings a test changed are put back before the next one
  // starts.
  void cleanup() { dirs_.reset(); }

  void storesEachRowAsItsFormWould() {
    // Has to exist before the import starts, so that a message shown during it is recorded and can
    // be checked at the end.
    nr4test::ScriptedMessages msgs;
    const ImportResult r = importCsv(currentDirectories(), fullSet(), false);
    // Checked before the outcome, so that a refused import fails with its list of problems and not
    // just with two differing numbers.
    QVERIFY2(r.problems.empty(), listed(r).constData());
    QCOMPARE(int(r.outcome), int(ImportResult::Outcome::Imported));
    QCOMPARE(r.counts.operators, 2);
    QCOMPARE(r.counts.transmitters, 1);
    QCOMPARE(r.counts.payers, 2);
    QCOMPARE(r.counts.recipients, 3);
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));

    const auto users = stored<Users>(tables::Users);
    QCOMPARE(users.size(), size_t(2));
    // Record numbers start at 1 and follow the order of the rows in the file.
    QCOMPARE(users[0].AUTOINC, 1);
    QCOMPARE(users[0].USERNAME, QStringLiteral("Alice"));
    // Ten digits exceed a 32-bit integer, whose largest value is 2147483647, so the phone is
    // compared as a Decimal.
    QCOMPARE(users[0].CONTACTPHONE, Decimal(6135550100, 0));
    QCOMPARE(users[1].USERNAME, QStringLiteral("Bob"));

    const auto tra = stored<Transmitter>(tables::Transmitter);
    QCOMPARE(tra.size(), size_t(1));
    QCOMPARE(tra[0].FEDMMNUMBER, 123456);
    // The file has no such column: this value is filled in by the import.
    QCOMPARE(tra[0].FEDDATATYPE, QStringLiteral("1"));
    QCOMPARE(tra[0].FEDTRANSMITTERTYPE, QStringLiteral("2"));
    QCOMPARE(tra[0].PDL_COUNTRY, 4);               // Ontario lies in Canada
    QCOMPARE(tra[0].TECHSEX, QStringLiteral("M")); // a new transmitter's salutation

    const auto payers = stored<Payer>(tables::Payer);
    QCOMPARE(payers.size(), size_t(2));
    const Payer& acme = payers[0];
    QCOMPARE(acme.AUTOINC, 1);
    QCOMPARE(acme.SLIPPROV, QStringLiteral("ON")); // the code as the lookup writes it
    // Worked out from the province ON, since the payers file names no country.
    QCOMPARE(acme.SLIPCOUNTRY_CODE, QStringLiteral("CAN"));
    QCOMPARE(acme.PDL_SLIPCOUNTRY, 4);
    // Dates are stored as one number, year * 10000 + month * 100 + day, so 2009-12-31 becomes
    // 20091231. BETA's 20091130, written without hyphens, ends up in the same form.
    QCOMPARE(acme.PERIODENDDATE, 20091231);
    QCOMPARE(acme.YEAR, QStringLiteral("2009"));
    QCOMPARE(acme.INCCODE01, QStringLiteral("11"));
    QCOMPARE(acme.CURRENCYCODE01, QStringLiteral("CAD")); // not in the file: a new payer's
    // Money::money takes cents: 1500.5 in the file is 150050.
    QCOMPARE(acme.TAXREMITTANCES, Money::money(150050));
    QCOMPARE(acme.CONTACTDEFAULT, 1);
    // R1 and R2 both name ACME, so two are on file, whatever their amounts.
    QCOMPARE(acme.NUMBERONFILE, 2);
    QCOMPARE(acme.NUMBERSLIPSNR, 1); // the corporation has no amount
    QCOMPARE(payers[1].PERIODENDDATE, 20091130);
    QCOMPARE(payers[1].REMITTERTYPE, QStringLiteral("2"));
    QCOMPARE(payers[1].NUMBERONFILE, 1);
    // R3 counts through its amounts of 20.50 and -3.25.
    QCOMPARE(payers[1].NUMBERSLIPSNR, 1);

    const auto recipients = stored<Recipient>(tables::Recipient);
    QCOMPARE(recipients.size(), size_t(3));
    const Recipient& smith = recipients[0];
    QCOMPARE(smith.AUTOINC, 1);
    // The file links a recipient to its payer by USER_ID, but the record holds the payer's number:
    // ACME is payer 1, and BETA, checked below, is payer 2.
    QCOMPARE(smith.PAYERAUTOINC, 1);
    // Built from Smith, John and Q because NAME_01 is blank in the file. Without an initial, as
    // for Dupont below, the name ends after the given name.
    QCOMPARE(smith.NAME_01, QStringLiteral("Smith, John Q"));
    QCOMPARE(smith.PROV, QStringLiteral("MA"));
    QCOMPARE(smith.COUNTRY_CODE, QStringLiteral("USA")); // a state lies in the USA
    // Set for a recipient with an amount. Widgets, Inc., with zeros only, gets 0 below, in step
    // with ACME's count of one slip.
    QCOMPARE(smith.PRINT_NR, 1);
    QCOMPARE(smith.BOX17_WITHHELD, Money::money(25000));
    const Recipient& widgets = recipients[1];
    QCOMPARE(widgets.NAME_01, QStringLiteral("Widgets, Inc."));
    // Each doubled quote inside the quoted cell is read as one.
    QCOMPARE(widgets.ADDR_01, QStringLiteral("1 \"Long\" Rd"));
    // ZZ is no particular province or state, so here the country comes from the file's own column.
    QCOMPARE(widgets.COUNTRY_CODE, QStringLiteral("GBR"));
    QCOMPARE(widgets.PRINT_NR, 0);
    const Recipient& dupont = recipients[2];
    QCOMPARE(dupont.PAYERAUTOINC, 2);
    QCOMPARE(dupont.NAME_01, QStringLiteral("Dupont, Marie"));
    QCOMPARE(dupont.BOX16_GROSS, Money::money(2050));
    QCOMPARE(dupont.BOX26_GROSS, Money::money(-325));
    QCOMPARE(dupont.BOX18_EXEMPTCODE, QStringLiteral("I"));
  }

  // The recipients name payers that exist only in the payers file, so a check must match them
  // against that file's rows without storing those first. The counts are still reported.
  void checkFindsAndWritesNothing() {
    const ImportResult r = importCsv(currentDirectories(), fullSet(), true);
    QCOMPARE(int(r.outcome), int(ImportResult::Outcome::Checked));
    QCOMPARE(r.counts.recipients, 3);
    QCOMPARE(recordsOnFile(), 0);
  }

  // One wrong cell anywhere: every problem listed at its place, nothing stored in any table.
  void refusesEverythingForOneProblem_data() {
    QTest::addColumn<QByteArray>("recipients");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("column");
    const QByteArray head = "PAYER,USER_ID,RCPTTYPE,SURNAME_1,GIVEN_1,NAME_01,PROV,COUNTRY_CODE,"
                            "BOX16_GROSS,BOX18_EXEMPTCODE,BOX26_GROSS,BOX27_WITHHELD\n";
    const QByteArray good = "ACME,R1,1,Smith,John,,BC,,10,,,\n";
    // Adds one case: the header, the good row, then the bad one, with the line and column where
    // the single problem must be reported.
    const auto row = [&](const char* name, const char* bad, int line, const char* column) {
      QTest::newRow(name) << head + good + bad << line << QString::fromLatin1(column);
    };
    row("unknown payer", "NOPE,R2,1,Roy,Ann,,BC,,10,,,\n", 3, "PAYER");
    row("blank payer", ",R2,1,Roy,Ann,,BC,,10,,,\n", 3, "PAYER");
    // The cell is quoted so that its comma is not taken for a separator; what is refused is the
    // thousands comma in the amount.
    row("amount with thousands", "ACME,R2,1,Roy,Ann,,BC,,\"1,000.00\",,,\n", 3, "BOX16_GROSS");
    row("three decimals", "ACME,R2,1,Roy,Ann,,BC,,10.001,,,\n", 3, "BOX16_GROSS");
    row("amount too large", "ACME,R2,1,Roy,Ann,,BC,,1234567890.00,,,\n", 3, "BOX16_GROSS");
    row("type not offered", "ACME,R2,6,Roy,Ann,,BC,,10,,,\n", 3, "RCPTTYPE");
    // The surname has 21 letters, one more than the field holds.
    row("surname too long", "ACME,R2,1,Abcdefghijklmnopqrstu,Ann,,BC,,10,,,\n", 3, "SURNAME_1");
    // The two bytes are the UTF-8 form of the Greek capital omega, a character Windows-1252 does
    // not have.
    row("outside Windows-1252", "ACME,R2,3,,,\xce\xa9mega Ltd,BC,,10,,,\n", 3, "NAME_01");
    row("unknown province", "ACME,R2,1,Roy,Ann,,XY,,10,,,\n", 3, "PROV");
    // With a country given, the unknown province must still be the one problem, with no second one
    // about the country.
    row("unknown province with a country", "ACME,R2,1,Roy,Ann,,XY,USA,10,,,\n", 3, "PROV");
    row("unknown country", "ACME,R2,1,Roy,Ann,,ZZ,XYZ,10,,,\n", 3, "COUNTRY_CODE");
    // BC lies in Canada, so USA contradicts it, and the country is the cell reported.
    row("country against province", "ACME,R2,1,Roy,Ann,,BC,USA,10,,,\n", 3, "COUNTRY_CODE");
    row("outside with Canada", "ACME,R2,1,Roy,Ann,,ZZ,CAN,10,,,\n", 3, "COUNTRY_CODE");
    // Roy and Ann build "Roy, Ann", which differs from the "Roy A." written in the file.
    row("name against the built one", "ACME,R2,1,Roy,Ann,Roy A.,BC,,10,,,\n", 3, "NAME_01");
    // Type 3 is a corporation, which has a NAME_01 but no surname.
    row("person of a corporation", "ACME,R2,3,Roy,,Roy Ltd,BC,,10,,,\n", 3, "SURNAME_1");
    row("not an exemption code", "ACME,R2,1,Roy,Ann,,BC,,10,Z,,\n", 3, "BOX18_EXEMPTCODE");
    // ACME's INCCODE02 is 00, so the second line has no income, and BOX26 and BOX27 must not carry
    // amounts.
    row("amount on a line without income", "ACME,R2,1,Roy,Ann,,BC,,10,,5,\n", 3, "BOX26_GROSS");
    row("withheld on a line without income", "ACME,R2,1,Roy,Ann,,BC,,10,,,1\n", 3,
        "BOX27_WITHHELD");
    row("quote in a cell", "ACME,R2,1,Ro\"y,Ann,,BC,,10,,,\n", 3, "SURNAME_1");
    row("tab in a name", "ACME,R2,3,,,Roy\tLtd,BC,,10,,,\n", 3, "NAME_01");
    row("tab in a quoted name", "ACME,R2,3,,,\"Roy\tLtd\",BC,,10,,,\n", 3, "NAME_01");
    row("other control character in a name", "ACME,R2,1,Ro\x01y,Ann,,BC,,10,,,\n", 3, "SURNAME_1");
    // Thirteen cells under twelve columns: the fault belongs to the whole row, so no column is
    // named.
    row("a cell too many", "ACME,R2,1,Roy,Ann,,BC,,10,,,,\n", 3, "");
    // Read as Windows-1252, the UTF-8 names before the break would be stored garbled.
    QTest::newRow("UTF-8 broken on a later line")
        << head + "ACME,R0,1,C\xC3\xB4t\xC3\xA9,John,,BC,,10,,,\n" + good +
               "ACME,R3,1,Ro\xE9,Ann,,BC,,10,,,\nACME,R4,1,Roy,Ann,,BC,,10,,,\n"
        << 4 << QString();
    QTest::newRow("unknown column")
        << QByteArray("PAYER,USER_ID,RCPTTYPE,SURNAME_1,GIVEN_1,PROV,SALARY\nACME,R2,1,Roy,Ann,BC,"
                      "10\n")
        << 1 << QStringLiteral("SALARY");
    // Column names match without regard to case, so surname_1 repeats SURNAME_1. The second
    // spelling is the one reported.
    QTest::newRow("column twice")
        << QByteArray("PAYER,USER_ID,RCPTTYPE,SURNAME_1,GIVEN_1,PROV,surname_1\nACME,R2,1,Roy,Ann,"
                      "BC,Roy\n")
        << 1 << QStringLiteral("surname_1");
  }
  void refusesEverythingForOneProblem() {
    QFETCH(QByteArray, recipients);
    QFETCH(int, line);
    QFETCH(QString, column);
    nr4test::ScriptedMessages msgs;
    const ImportSources sources = fullSet(recipients);
    // Checking and importing must refuse alike. The check goes first, and the count after the loop
    // shows that neither pass left a record.
    for (bool check : {true, false}) {
      const ImportResult r = importCsv(currentDirectories(), sources, check);
      QCOMPARE(int(r.outcome), int(ImportResult::Outcome::Refused));
      // Exactly one problem: a bad cell must not bring follow-on problems in its own row or in the
      // good one.
      QVERIFY2(r.problems.size() == 1, listed(r).constData());
      const ImportProblem& p = r.problems.front();
      QCOMPARE(p.file, sources.recipients);
      QCOMPARE(p.line, line);
      QCOMPARE(p.column, column);
      QVERIFY(!p.reason.isEmpty());
    }
    QCOMPARE(recordsOnFile(), 0);
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
  }

  // An unknown column does not hide the problems of the rows, and every problem names the
  // user's column, never the table's own name of the field.
  void rowsAreCheckedBesideAnUnknownColumn() {
    nr4test::ScriptedMessages msgs;
    // An empty path means that no file of that kind is given, so this set has payers and
    // recipients only.
    const ImportSources sources{
        {},
        {},
        write(*dirs_, "p.csv", "USER_ID,SLIPNAME_01,FILINGMETHOD\nACME,Acme Holdings,4\n"),
        write(*dirs_, "r.csv",
              "PAYER,USER_ID,RCPTTYPE,SURNAME_1,GIVEN_1,PROV,SALARY\n"
              "ACME,R2,1,Abcdefghijklmnopqrstu,Ann,BC,10\n")};
    const ImportResult r = importCsv(currentDirectories(), sources, true);
    QCOMPARE(int(r.outcome), int(ImportResult::Outcome::Refused));
    QVERIFY2(r.problems.size() == 2, listed(r).constData());
    QCOMPARE(r.problems[0].column, QStringLiteral("SALARY"));
    QCOMPARE(r.problems[1].line, 2);
    QCOMPARE(r.problems[1].column, QStringLiteral("SURNAME_1"));
    QCOMPARE(r.problems[1].reason, QStringLiteral("SURNAME_1 holds 21 characters; it can hold 20"));
    QCOMPARE(r.problemCount, 2);
    // Filing method 4 (Internet, done) is one the payer may have.
    const ImportResult payersOnly =
        importCsv(currentDirectories(), {{}, {}, sources.payers, {}}, false);
    // The pass above only checked, so ACME is not on file yet and the same payers file can be
    // imported now without being refused as a repeat.
    QCOMPARE(int(payersOnly.outcome), int(ImportResult::Outcome::Imported));
    QCOMPARE(stored<Payer>(tables::Payer).front().FILINGMETHOD, QStringLiteral("4"));
  }

  // Problems of several files and rows all come back, in file and line order.
  void listsEveryProblem() {
    const ImportSources sources{
        write(*dirs_, "o.csv", "USERNAME,CONTACTPHONE\nAlice,6135550100\nAlice,\nBob,613555\n"),
        write(*dirs_, "t.csv", "NAME01,TECHSEX,LANGUAGEISFRENCH\nA,X,2\nB,M,0\n"),
        write(*dirs_, "p.csv", "USER_ID,PERIODENDDATE,ISESTATEORTRUST\nACME,2009-02-30,yes\n"),
        write(*dirs_, "r.csv", "PAYER,SURNAME_1\nACME,Roy\n")};
    const ImportResult r = importCsv(currentDirectories(), sources, false);
    QCOMPARE(int(r.outcome), int(ImportResult::Outcome::Refused));
    QStringList seen;
    for (const ImportProblem& p : r.problems)
      seen << QFileInfo(p.file).fileName() + u':' + QString::number(p.line) + u':' + p.column;
    // The refused payer's recipients are not told again that their payer is missing.
    QCOMPARE(seen, QStringList({"o.csv:3:USERNAME", "o.csv:4:CONTACTPHONE", "t.csv:2:TECHSEX",
                                "t.csv:2:LANGUAGEISFRENCH", "t.csv:3:", "p.csv:2:PERIODENDDATE",
                                "p.csv:2:ISESTATEORTRUST"}));
    QCOMPARE(recordsOnFile(), 0);
  }

  // The recipients name their payer by USER_ID: a second payer of one is refused at its
  // line, whether the first is on file (the same file imported again) or earlier in the file.
  void refusesAPayerWhoseUserIdIsTaken_data() {
    QTest::addColumn<QByteArray>("onFile");
    QTest::addColumn<QByteArray>("payers");
    // The lines that must be refused; an empty list means the import goes through.
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("the same file twice")
        << QByteArray(kPayers) << QByteArray(kPayers) << QList<int>{2, 3};
    QTest::newRow("twice in one file")
        << QByteArray() << QByteArray("USER_ID,INCCODE01\nACME,11\nBETA,11\nACME,02\n")
        << QList<int>{4};
    // Blank USER_IDs are not compared with each other, so both payers are stored.
    QTest::newRow("blank ones repeat")
        << QByteArray() << QByteArray("USER_ID,SLIPNAME_01\n,Alpha\n,Beta\n") << QList<int>{};
  }
  void refusesAPayerWhoseUserIdIsTaken() {
    QFETCH(QByteArray, onFile);
    QFETCH(QByteArray, payers);
    QFETCH(QList<int>, lines);
    nr4test::ScriptedMessages msgs;
    if (!onFile.isEmpty())
      QCOMPARE(int(importCsv(currentDirectories(), {{}, {}, write(*dirs_, "first.csv", onFile), {}},
                             false)
                       .outcome),
               int(ImportResult::Outcome::Imported));
    // Counted after the first import, so it is 2 when the same file comes twice and 0 in the other
    // cases.
    const qint64 before = storedCount(tables::Payer);
    const ImportSources sources{{}, {}, write(*dirs_, "p.csv", payers), {}};
    const ImportResult r = importCsv(currentDirectories(), sources, false);
    QList<int> seen;
    for (const ImportProblem& p : r.problems) {
      QCOMPARE(p.file, sources.payers);
      QCOMPARE(p.column, QStringLiteral("USER_ID"));
      QVERIFY2(p.reason.contains(QStringLiteral("already on file or earlier in the file")),
               qPrintable(p.reason));
      seen << p.line;
    }
    QCOMPARE(seen, lines);
    QCOMPARE(int(r.outcome), int(lines.isEmpty() ? ImportResult::Outcome::Imported
                                                 : ImportResult::Outcome::Refused));
    // The one accepted case has two payers, hence the + 2. A new accepted row in the data must
    // also bring two, or this sum has to change.
    QCOMPARE(storedCount(tables::Payer), lines.isEmpty() ? before + 2 : before);
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
  }

  // With semicolons between the cells, a comma is the decimal sign whether the cell is quoted or
  // not: 12,5 is 1250 cents and "1234,56" is 123456. The lower-case header of the second file must
  // match as well.
  void readsSemicolonFilesWithDecimalCommas() {
    const ImportSources sources{
        {},
        {},
        write(*dirs_, "p.csv", "USER_ID;INCCODE01;TAXREMITTANCES\nACME;11;12,5\n"),
        write(*dirs_, "r.csv", "payer;surname_1;box16_gross\nACME;Roy;\"1234,56\"\n")};
    const ImportResult r = importCsv(currentDirectories(), sources, false);
    QCOMPARE(int(r.outcome), int(ImportResult::Outcome::Imported));
    QCOMPARE(stored<Payer>(tables::Payer).at(0).TAXREMITTANCES, Money::money(1250));
    QCOMPARE(stored<Recipient>(tables::Recipient).at(0).BOX16_GROSS, Money::money(123456));
  }

  // Recipients of a payer already on file join its counts; the stored transmitter is replaced
  // but keeps what the import does not carry.
  void joinsWhatIsOnFile() {
    // Puts ACME on file with one recipient that has an amount, so both of its counts start at 1.
    QCOMPARE(int(importCsv(currentDirectories(),
                           {{},
                            {},
                            write(*dirs_, "p.csv", "USER_ID,INCCODE01\nACME,11\n"),
                            write(*dirs_, "r.csv", "PAYER,SURNAME_1,BOX16_GROSS\nACME,Roy,5\n")},
                           false)
                     .outcome),
             int(ImportResult::Outcome::Imported));
    {
      // The inner scope closes this table and its workspace before the next import opens the same
      // files.
      Workspace ws{currentDirectories()};
      Table<Transmitter> t(ws, tables::Transmitter);
      QVERIFY(t.open());
      t.prime();
      t.rec.NAME01 = QStringLiteral("Old name");
      // A field kTransmitter has no column for; the 77 must survive the import below.
      t.rec.SERIAL_R1_LASER = 77;
      QCOMPARE(int(t.insert()), int(Status::Ok));
    }
    const ImportResult r = importCsv(
        currentDirectories(),
        {{},
         write(*dirs_, "t.csv", kTransmitter),
         {},
         write(*dirs_, "r2.csv", "PAYER,SURNAME_1,BOX16_GROSS\nACME,Ray,0\nACME,Rey,1\n")},
        false);
    QCOMPARE(int(r.outcome), int(ImportResult::Outcome::Imported));
    const Payer acme = stored<Payer>(tables::Payer).at(0);
    // One recipient was on file and Ray and Rey join it, which makes 3. Ray's amount is 0, so only
    // Rey adds to the slips, which go from 1 to 2.
    QCOMPARE(acme.NUMBERONFILE, 3);
    QCOMPARE(acme.NUMBERSLIPSNR, 2);
    const auto tra = stored<Transmitter>(tables::Transmitter);
    QCOMPARE(tra.size(), size_t(1));
    // Still record 1, and the only one: the import rewrote the stored transmitter in place and did
    // not add another.
    QCOMPARE(tra[0].AUTOINC, 1);
    QCOMPARE(tra[0].NAME01, QStringLiteral("Northern Filing"));
    QCOMPARE(tra[0].SERIAL_R1_LASER, 77);
  }

  // A period that ends outside the tax year is the user's to decide: stored as written, and
  // told by a notice that names the column as the file spells it.
  void aPeriodOutsideTheYearIsStoredWithANotice_data() {
    QTest::addColumn<bool>("checkOnly");
    QTest::addColumn<QString>("period");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("notice"); // empty for none
    QTest::newRow("next year imported")
        << false << "20100331" << 20100331
        << "The period ends on 20100331, outside the tax year 2009: the payer is stored, but "
           "the return of 2009 leaves it out.";
    // The check stores nothing, so the 0 for "kept" is never compared.
    QTest::newRow("last year checked")
        << true << "2008-12-31" << 0
        << "The period ends on 20081231, outside the tax year 2009: the payer is stored, but "
           "the return of 2009 leaves it out.";
    QTest::newRow("within the year") << false << "20090630" << 20090630 << "";
    QTest::newRow("blank takes the year's end") << false << "" << 20091231 << "";
  }

  void aPeriodOutsideTheYearIsStoredWithANotice() {
    QFETCH(bool, checkOnly);
    QFETCH(QString, period);
    QFETCH(int, kept);
    QFETCH(QString, notice);
    const QString file = write(*dirs_, "payers.csv",
                               "USER_ID,SLIPNAME_01,SLIPPROV,PeriodEndDate\n"
                               "ACME,Acme Holdings,ON,\n"
                               "BETA,Beta Trust,BC," +
                                   period.toLatin1() + "\n");
    const ImportResult r = importCsv(currentDirectories(), {{}, {}, file, {}}, checkOnly);
    QVERIFY2(r.problems.empty(), listed(r).constData());
    QCOMPARE(int(r.outcome),
             int(checkOnly ? ImportResult::Outcome::Checked : ImportResult::Outcome::Imported));
    if (notice.isEmpty()) {
      QCOMPARE(r.notices.size(), size_t(0));
    } else {
      QCOMPARE(r.notices.size(), size_t(1));
      QCOMPARE(r.noticeCount, 1);
      QCOMPARE(r.notices[0].file, file);
      QCOMPARE(r.notices[0].line, 3);
      QCOMPARE(r.notices[0].column, QStringLiteral("PeriodEndDate"));
      QCOMPARE(r.notices[0].reason, notice);
    }
    const std::vector<Payer> payers = stored<Payer>(tables::Payer);
    // The notice is already verified above, so a check gives the same one as an import while
    // leaving no payer on file.
    if (checkOnly) {
      QCOMPARE(payers.size(), size_t(0));
      return;
    }
    QCOMPARE(payers.size(), size_t(2));
    QCOMPARE(payers[1].PERIODENDDATE, kept);
    // The year follows the stored period and not the tax year: 20100331 / 10000 is 2010, although
    // the tax year is 2009.
    QCOMPARE(payers[1].YEAR, QString::number(kept / 10000));
  }

  void speaksTheProgramsLanguage() {
    G.Language = 1; // the settings are put back by the test's directories
    const ImportResult r = importCsv(
        currentDirectories(),
        {{}, {}, write(*dirs_, "p.csv", "USER_ID,TAXREMITTANCES\nACME,1.234\n"), {}}, true);
    // 1.234 has three decimals, which gives one problem whose reason must be in French.
    QCOMPARE(r.problems.size(), size_t(1));
    QVERIFY2(r.problems[0].reason.contains(QStringLiteral("montant")),
             qPrintable(r.problems[0].reason));
  }

  void refusesAFileItCannotRead() {
    const QString missing = dirs_->root() + QStringLiteral("missing.csv");
    const ImportResult r = importCsv(currentDirectories(), {missing, {}, {}, {}}, false);
    QCOMPARE(int(r.outcome), int(ImportResult::Outcome::Refused));
    QCOMPARE(r.problems.size(), size_t(1));
    QCOMPARE(r.problems[0].file, missing);
    QCOMPARE(r.problems[0].line, 0);
  }
};

NR4_TEST(CsvImportTest)
#include "CsvImportTest.moc"
