// The recipient rules without a window: names and type layouts, exemption codes, the slip
// flag, income lines, the browse panel, the save's clearing, the payer counts that never wrap,
// and the save that stores the recipient and its payer's counts together or not at all.
#include "core/maintenance/RecipientRules.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Globals.h"
#include "core/data/Database.h"
#include "core/data/LookupFiles.h"
#include "core/shell/DataDirectory.h"

#include <QTest>
#include <memory>

using namespace nr4;

// Lets a test data column hold a whole Recipient, as the name rows below do. The macro has to
// stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(nr4::Recipient)

namespace {
// Both name lines start with typed text, so that a test can tell a line that was built, even to a
// blank, from one that was left alone. The second person is blank unless given.
Recipient persons(const QString& type, const QString& surname1, const QString& given1,
                  const QString& initial1, const QString& surname2 = {}, const QString& given2 = {},
                  const QString& initial2 = {}) {
  Recipient r;
  r.RCPTTYPE = type;
  r.SURNAME_1 = surname1;
  r.GIVEN_1 = given1;
  r.INITIAL_1 = initial1;
  r.SURNAME_2 = surname2;
  r.GIVEN_2 = given2;
  r.INITIAL_2 = initial2;
  r.NAME_01 = QStringLiteral("Typed line 1");
  r.NAME_02 = QStringLiteral("Typed line 2");
  return r;
}

// A payer and its recipients in the test's own data directory, with the delivered codes.
struct Files {
  // The payer is inserted here because the recipients need one whose counts they can change. Its
  // number is read from the record after the insert, which is what assigns it.
  Files() {
    QString error;
    if (!installLookupFiles(G.StartPath, &error))
      qFatal("cannot install the lookup files: %s", qPrintable(error));
    if (!payers.open() || !recipients.open() || !loo.open()) qFatal("cannot open the tables");
    payers.prime();
    payers.rec.SLIPNAME_01 = QStringLiteral("Acme Royalties");
    if (payers.insert() != Status::Ok) qFatal("cannot insert the payer");
    payer = payers.rec.AUTOINC;
  }
  // A recipient as the form leaves it for the save.
  Status save(RecipientEdit edit) {
    // The order matters: preparing the record sets the slip flag from the amounts, and storing it
    // then changes the payer's slip count by that flag. Both work on whatever recipients.rec holds
    // at the time.
    prepareRecipientForSave(loo, recipients.rec);
    return storeRecipient(ws, recipients, payers, edit);
  }
  // Adds a corporation, type 3, whose name is kept as typed and not built from persons. The gross
  // is in cents: 10000 makes a slip, while 0 gives a recipient that is on file without one.
  Status insert(const QString& name, qint64 grossCents) {
    recipients.prime();
    newRecipientDefaults(recipients.rec, payer);
    recipients.rec.NAME_01 = name;
    recipients.rec.RCPTTYPE = QStringLiteral("3");
    recipients.rec.BOX16_GROSS = Money::money(grossCents);
    return save(RecipientEdit::Inserted);
  }
  // The payer's counts as stored.
  std::pair<int, int> counts() {
    // A table of its own reads what is in the file and leaves the buffer of payers alone. When the
    // payer cannot be read, the answer is a pair of -1, which no expected count equals.
    Table<Payer> p(ws, tables::Payer);
    p.open();
    p.rec.AUTOINC = payer;
    if (p.fetch(Payer::KeyAutoInc) != Status::Ok) return {-1, -1};
    return {p.rec.NUMBERONFILE, p.rec.NUMBERSLIPSNR};
  }
  // Counts the recipient records themselves, as a check on the number kept in the payer.
  qint64 recipientsOnFile() {
    Table<Recipient> r(ws, tables::Recipient);
    r.open();
    // The clear comes before the payer number is set, since it would otherwise wipe the value that
    // picks the range.
    r.clear();
    r.rec.PAYERAUTOINC = payer;
    r.setOrder(Recipient::KeyPayer, 1);
    return r.countRange();
  }
  // Writes straight into the payer file, as a damaged or foreign program would.
  void sql(const QString& statement) {
    // The statement goes through a connection of its own, past the tables and their field checks,
    // so a test can store a value that a table would refuse.
    QString error;
    int code = 0;
    auto c = Connection::open(G.FileParent, false, false, &error, &code);
    if (!c || c->exec(statement) != 0)
      qFatal("cannot change the payer file: %s", qPrintable(error));
  }

  // dirs must stand before ws, which takes the current directories as it is built, and ws before
  // the tables that are given it. Destruction runs the other way round, so the tables go first.
  nr4test::TestDirs dirs;
  nr4test::ScriptedMessages msgs;
  Workspace ws{currentDirectories()};
  Table<Payer> payers{ws, tables::Payer};
  Table<Recipient> recipients{ws, tables::Recipient};
  Table<Lookup> loo{ws, tables::Lookup};
  std::int32_t payer = 0;
};
} // namespace

// The tests run from single rules to whole saves. The earlier ones call a rule on a plain record
// or number and look at its answer. From saveKeepsThePayerCounts on, each test builds a Files and
// compares three things: the status of the save, the buffer the form would show, and the payer's
// counts as stored. The counts are the shared state that matters, since every insert, change and
// deletion of a recipient has to keep them in step.
class RecipientRulesTest : public QObject {
  Q_OBJECT

private slots:
  void namesFollowTheType_data() {
    QTest::addColumn<Recipient>("r");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    // A built name is the surname, a comma, the given name and the initial, parted by single
    // blanks.
    QTest::newRow("individual") << persons("1", "Smith", "Anne", "B") << "Smith, Anne B"
                                << "";
    QTest::newRow("individual without initial")
        << persons("1", "Smith", "Anne", "") << "Smith, Anne"
        << "";
    QTest::newRow("individual, persons blank: the lone comma goes")
        << persons("1", "", "", "") << ""
        << "";
    // The comma goes only when the whole person is blank; after a surname alone it stays.
    QTest::newRow("individual, surname only") << persons("1", "Smith", "", "") << "Smith,"
                                              << "";
    QTest::newRow("second person of an individual is not named")
        << persons("1", "Smith", "Anne", "B", "Jones", "Carl", "D") << "Smith, Anne B"
        << "";
    QTest::newRow("joint account")
        << persons("2", "Smith", "Anne", "B", "Jones", "Carl", "D") << "Smith, Anne B"
        << "Jones, Carl D";
    QTest::newRow("joint account, second person blank")
        << persons("2", "Smith", "Anne", "B") << "Smith, Anne B"
        << "";
    // The surname takes 22 characters, the comma and the blank make 24, and six letters of the
    // given name fill the 30.
    QTest::newRow("cut to 30 characters")
        << persons("1", "Abercrombie-Fitzgerald", "Maximiliana", "Q")
        << "Abercrombie-Fitzgerald, Maximi"
        << "";
    // Surname and comma take 29 characters, so the cut falls right after the blank. That blank is
    // trimmed as well and 29 characters are left.
    QTest::newRow("cut to 30 characters at a blank, which goes")
        << persons("1", "Abercrombie-Fitzgerald-Smyth", "Anne", "B")
        << "Abercrombie-Fitzgerald-Smyth,"
        << "";
    // The blanks have to go from each part before the parts are joined; trimming the finished line
    // would leave them in front of the comma.
    QTest::newRow("blanks after the surname and given name go")
        << persons("1", "Smith  ", "Anne ", "B") << "Smith, Anne B"
        << "";
    // The persons are filled in on purpose: for this type they must not reach the name lines.
    QTest::newRow("corporation keeps its typed names")
        << persons("3", "Smith", "Anne", "B") << "Typed line 1"
        << "Typed line 2";
    QTest::newRow("government keeps its typed names")
        << persons("5", "Smith", "Anne", "B") << "Typed line 1"
        << "Typed line 2";
  }
  void namesFollowTheType() {
    QFETCH(Recipient, r);
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    // Works on the record in place. It is the copy that QFETCH made, so the row itself is not
    // changed.
    BuildRecipientNames(r);
    QCOMPARE(r.NAME_01, line1);
    QCOMPARE(r.NAME_02, line2);
  }

  void typeLayout_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("firstPerson");
    QTest::addColumn<bool>("secondPerson");
    QTest::addColumn<bool>("namesBuilt");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("french");
    QTest::newRow("individual") << "1" << true << false << true << "SIN"
                                << "NAS";
    QTest::newRow("joint account") << "2" << true << true << true << "SIN"
                                   << "NAS";
    // These three types share one layout: no persons, no built names and a business number. The
    // code serves as the row's name too.
    for (const char* type : {"3", "4", "5"})
      QTest::newRow(type) << type << false << false << false << "Business number"
                          << "Numéro d'entreprise";
  }
  void typeLayout() {
    QFETCH(QString, type);
    Recipient r = persons(type, "Smith", "Anne", "B", "Jones", "Carl", "D");
    const RecipientTypeLayout layout = ApplyRecipientType(r);
    // QTEST takes the expected value from the data column of the given name, so the name must
    // match its column exactly.
    QTEST(layout.firstPerson, "firstPerson");
    QTEST(layout.secondPerson, "secondPerson");
    QTEST(layout.namesBuilt, "namesBuilt");
    QTEST(QString::fromUtf8(layout.identificationEnglish), "prompt");
    // The prompts are read as UTF-8, since the French one for types 3 to 5 has an accented letter.
    QTEST(QString::fromUtf8(layout.identificationFrench), "french");
    // The type's names are built as it is applied.
    QCOMPARE(r.NAME_01 == QLatin1String("Smith, Anne B"), layout.namesBuilt);
  }

  void exemptionCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("description");
    QTest::newRow("blank") << ""
                           << "";
    QTest::newRow("G") << "G"
                       << "Artistic royalty";
    QTest::newRow("I") << "I"
                       << "USA tax treaty";
    QTest::newRow("O") << "O"
                       << "R&D cost-sharing";
    // The dots belong to the description and are compared as they stand.
    QTest::newRow("R") << "R"
                       << "Tax treaty - 212(1)(b) ....";
    QTest::newRow("U") << "U"
                       << "Non-resident actor";
    // A code off the list gives the text Error and not a blank, so a blank description means that
    // no code was entered. Codes are matched by case, as the next row shows.
    QTest::newRow("X is no code") << "X"
                                  << "Error";
    QTest::newRow("lower case is no code") << "g"
                                           << "Error";
    QTest::newRow("K between codes") << "K"
                                     << "Error";
  }
  void exemptionCodes() {
    QFETCH(QString, code);
    QTEST(exemptionDescription(code), "description");
  }

  // The flag is 1 as soon as one of the four amounts is above zero. The amounts are in cents.
  void slipFlagFollowsTheAmounts_data() {
    QTest::addColumn<qint64>("box16");
    QTest::addColumn<qint64>("box17");
    QTest::addColumn<qint64>("box26");
    QTest::addColumn<qint64>("box27");
    QTest::addColumn<int>("printNr");
    QTest::newRow("all zero") << 0LL << 0LL << 0LL << 0LL << 0;
    QTest::newRow("zero and negative") << -100LL << 0LL << -1LL << 0LL << 0;
    // One cent is enough.
    QTest::newRow("gross of line 1") << 1LL << 0LL << 0LL << 0LL << 1;
    QTest::newRow("tax of line 1 only") << 0LL << 2500LL << 0LL << 0LL << 1;
    QTest::newRow("gross of line 2") << -500LL << 0LL << 10000LL << 0LL << 1;
    QTest::newRow("tax of line 2 only") << 0LL << 0LL << 0LL << 1LL << 1;
  }
  void slipFlagFollowsTheAmounts() {
    QFETCH(qint64, box16);
    QFETCH(qint64, box17);
    QFETCH(qint64, box26);
    QFETCH(qint64, box27);
    Recipient r;
    r.BOX16_GROSS = Money::money(box16);
    r.BOX17_WITHHELD = Money::money(box17);
    r.BOX26_GROSS = Money::money(box26);
    r.BOX27_WITHHELD = Money::money(box27);
    r.PRINT_NR = 7; // whatever was stored before
    QTEST(recipientPrintNr(r), "printNr");
  }

  void panel_data() {
    QTest::addColumn<QStringList>(
        "fields"); // name 1, name 2, address 1, address 2, city, prov, pcode
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("full address") << QStringList{"Anne Smith", "Carl Jones", "12 Elm St", "Apt 3",
                                                 "Boston",     "MA",         "02108"}
                                  << QStringList{"Anne Smith", "Carl Jones", "12 Elm St", "Apt 3",
                                                 "Boston  MA  02108"};
    QTest::newRow("blank lines close up")
        << QStringList{"Anne Smith", "", "12 Elm St", "", "Victoria", "BC", "V8W 1A1"}
        << QStringList{"Anne Smith", "12 Elm St", "Victoria  BC  V8W 1A1", "", ""};
    // ZZ drops the province and the postal code here as in the payer's panel, but no country takes
    // their place: the line is just Berlin.
    QTest::newRow("outside Canada and the USA: no province, no country")
        << QStringList{"Hans Meier", "", "Hauptstr. 1", "", "Berlin", "ZZ", "10115"}
        << QStringList{"Hans Meier", "Hauptstr. 1", "Berlin", "", ""};
    // The blanks that part the city from the province stay when the city is blank, so this line
    // begins with two of them.
    QTest::newRow("no city") << QStringList{"Anne Smith", "", "", "", "", "ON", "K1A 0B1"}
                             << QStringList{"Anne Smith", "  ON  K1A 0B1", "", "", ""};
  }
  void panel() {
    QFETCH(QStringList, fields);
    QFETCH(QStringList, lines);
    Recipient r;
    r.NAME_01 = fields[0];
    r.NAME_02 = fields[1];
    r.ADDR_01 = fields[2];
    r.ADDR_02 = fields[3];
    r.CITY = fields[4];
    r.PROV = fields[5];
    r.PCODE = fields[6];
    const std::array<QString, 5> panel = recipientPanel(r);
    QCOMPARE(QStringList(panel.begin(), panel.end()), lines);
  }

  void incomeLinesFromThePayersCodes() {
    // This test needs the codes but no payer, so it sets up just the directories and the lookup
    // table. The directories must be there before the workspace takes them.
    nr4test::TestDirs dirs;
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    Workspace ws{currentDirectories()};
    Table<Lookup> loo(ws, tables::Lookup);
    QVERIFY(loo.open());
    const IncomeLine periodic = incomeLine(loo, QStringLiteral("02"), 1);
    QCOMPARE(periodic.caption, QStringLiteral("02 - Other - periodic payments"));
    QVERIFY(!periodic.locked);
    // Code 00 means that the payer has no income on this line, so the line is locked.
    const IncomeLine none = incomeLine(loo, QStringLiteral("00"), 2);
    QCOMPARE(none.caption, QStringLiteral("00 - No income on this line"));
    QVERIFY(none.locked);
    // A code without an entry is not treated like 00: the caption falls back to the number of the
    // line, here 2, and the line stays open for amounts.
    const IncomeLine unknown = incomeLine(loo, QStringLiteral("77"), 2);
    QCOMPARE(unknown.caption, QStringLiteral("Line 2"));
    QVERIFY(!unknown.locked);
  }

  void saveClearsWhatTheTypeDoesNotUse_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("keepsFirst");
    QTest::addColumn<bool>("keepsSecond");
    QTest::newRow("individual") << "1" << true << false;
    QTest::newRow("joint account") << "2" << true << true;
    QTest::newRow("joint account changed to a corporation") << "3" << false << false;
    QTest::newRow("trust") << "4" << false << false;
  }
  void saveClearsWhatTheTypeDoesNotUse() {
    QFETCH(QString, type);
    QFETCH(bool, keepsFirst);
    QFETCH(bool, keepsSecond);
    nr4test::TestDirs dirs;
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    Workspace ws{currentDirectories()};
    Table<Lookup> loo(ws, tables::Lookup);
    QVERIFY(loo.open());
    Recipient r = persons("2", "Smith", "Anne", "B", "Jones", "Carl", "D");
    BuildRecipientNames(r);
    // The record starts as a joint account with both names built. Switching the type afterwards,
    // as the form does, leaves the persons of the old type behind for the save to clear.
    r.RCPTTYPE = type;
    ApplyRecipientType(r);
    // Record numbers that name no country fall back to Canada.
    r.PDL_COUNTRY = 9999;
    r.COUNTRY_CODE = QStringLiteral("XXX");
    // The number and the code disagree on purpose. Number 2 is the entry ABW, so the save keeps
    // the number and replaces USA by ABW.
    r.PDL_TAXCOUNTRY = 2;
    r.TAXCOUNTRYCODE = QStringLiteral("USA");
    prepareRecipientForSave(loo, r);
    // Both comparisons are needed, because a half-cleared person is neither all filled nor all
    // blank. With just the surname left, this line fails when the person should be kept, and the
    // next one when it should be cleared.
    QCOMPARE(!r.SURNAME_1.isEmpty() && !r.GIVEN_1.isEmpty() && !r.INITIAL_1.isEmpty(), keepsFirst);
    QCOMPARE(r.SURNAME_1.isEmpty() && r.GIVEN_1.isEmpty() && r.INITIAL_1.isEmpty(), !keepsFirst);
    QCOMPARE(!r.SURNAME_2.isEmpty() && !r.GIVEN_2.isEmpty() && !r.INITIAL_2.isEmpty(), keepsSecond);
    // The second person is checked in the same two ways; among these rows it survives only for the
    // joint account.
    QCOMPARE(r.SURNAME_2.isEmpty() && r.GIVEN_2.isEmpty() && r.INITIAL_2.isEmpty(), !keepsSecond);
    // The name lines keep the text last built for the joint account.
    QCOMPARE(r.NAME_01, QStringLiteral("Smith, Anne B"));
    // The record has no amounts, so preparing it sets the slip flag to 0.
    QCOMPARE(r.PRINT_NR, 0);
    QCOMPARE(r.COUNTRY_CODE, QStringLiteral("CAN"));
    QCOMPARE(r.PDL_COUNTRY, 4);
    QCOMPARE(r.PDL_TAXCOUNTRY, 2);
    QCOMPARE(r.TAXCOUNTRYCODE, QStringLiteral("ABW"));
  }

  // ZZ stands for a place outside both Canada and the USA, so either of these countries
  // contradicts it. The last row shows that an ordinary province is accepted with Canada.
  void provinceAndCountryMismatch_data() {
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("mismatch");
    QTest::newRow("ZZ in Canada") << "ZZ"
                                  << "CAN" << true;
    QTest::newRow("ZZ in the USA") << "ZZ"
                                   << "USA" << true;
    QTest::newRow("ZZ in Germany") << "ZZ"
                                   << "DEU" << false;
    QTest::newRow("BC in Canada") << "BC"
                                  << "CAN" << false;
  }
  void provinceAndCountryMismatch() {
    QFETCH(QString, province);
    QFETCH(QString, country);
    QTEST(provinceCountryMismatch(province, country), "mismatch");
  }

  void countsNeverWrap_data() {
    QTest::addColumn<qint64>("actual");
    QTest::addColumn<int>("stored");
    QTest::newRow("none") << 0LL << 0;
    QTest::newRow("a few") << 3LL << 3;
    // 32767 is the largest value of a signed 16-bit number. Counts above it are stored as 32767.
    QTest::newRow("the largest the field holds") << 32767LL << 32767;
    QTest::newRow("one more") << 32768LL << 32767;
    // Cut down to 16 bits, 65536 would become 0, and a payer with very many recipients would seem
    // to have none.
    QTest::newRow("twice as many") << 65536LL << 32767;
    // This number does not fit in 32 bits either, so the limit has to be applied to the 64-bit
    // value before it is narrowed.
    QTest::newRow("far more") << 5000000000LL << 32767;
    QTest::newRow("below zero") << -1LL << 0;
  }
  void countsNeverWrap() {
    QFETCH(qint64, actual);
    QTEST(saturatedCount(actual), "stored");
  }

  void countChanges_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("onFile");
    QTest::addColumn<int>("slips");
    // The edits are carried as plain int columns and turned back into RecipientEdit in the test.
    const int ins = int(RecipientEdit::Inserted), chg = int(RecipientEdit::Changed),
              del = int(RecipientEdit::Deleted);
    QTest::newRow("insert with amounts") << ins << 0 << 1 << 1 << 1;
    QTest::newRow("insert without amounts") << ins << 0 << 0 << 1 << 0;
    // A change leaves the number on file alone. The slips move by the difference between the flag
    // before and after: from 1 to 0 gives -1.
    QTest::newRow("change to all zero") << chg << 1 << 0 << 0 << -1;
    QTest::newRow("change giving amounts") << chg << 0 << 1 << 0 << 1;
    QTest::newRow("change keeping amounts") << chg << 1 << 1 << 0 << 0;
    QTest::newRow("delete without amounts") << del << 0 << 0 << -1 << 0;
    QTest::newRow("delete with amounts") << del << 1 << 0 << -1 << -1;
    // The flag counts as yes or no, not as an amount: a stored 2 takes one slip off, not two.
    QTest::newRow("a stored flag other than 1 is a slip") << del << 2 << 0 << -1 << -1;
  }
  void countChanges() {
    QFETCH(int, edit);
    QFETCH(int, before);
    QFETCH(int, after);
    const CountChange c = countChange(RecipientEdit(edit), before, after);
    QTEST(c.onFile, "onFile");
    QTEST(c.slips, "slips");
  }

  // A stored 32767 may stand for that number or for any larger one, so a step down from it cannot
  // be worked out by subtraction. The rows show that this is the one case in which the real number
  // is asked for.
  void changedCountSaturates_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("delta");
    QTest::addColumn<qint64>("recount");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("recounted");
    QTest::newRow("up") << 4 << 1 << 0LL << 5 << false;
    QTest::newRow("down") << 4 << -1 << 0LL << 3 << false;
    // A count that is already too low stays at 0 and does not turn negative.
    QTest::newRow("never below zero") << 0 << -1 << 0LL << 0 << false;
    QTest::newRow("up to the largest") << 32766 << 1 << 0LL << 32767 << false;
    QTest::newRow("never past the largest") << 32767 << 1 << 0LL << 32767 << false;
    // With 39999 remaining, the count is still over the limit, so it stays at 32767 instead of
    // dropping to 32766.
    QTest::newRow("down from the largest asks how many remain")
        << 32767 << -1 << 39999LL << 32767 << true;
    QTest::newRow("down from the largest to a number it holds")
        << 32767 << -1 << 32766LL << 32766 << true;
  }
  void changedCountSaturates() {
    QFETCH(int, stored);
    QFETCH(int, delta);
    QFETCH(qint64, recount);
    // Records whether the recount was run. Counting the recipients means reading the file, so it
    // is passed as a function to be called when needed, not as a number worked out beforehand.
    bool asked = false;
    QTEST(changedCount(stored, delta,
                       [&] {
                         asked = true;
                         return recount;
                       }),
          "result");
    // Must follow the call above, which is what may set the flag.
    QTEST(asked, "recounted");
  }

  void saveKeepsThePayerCounts() {
    Files f;
    QCOMPARE(f.insert(QStringLiteral("Zeta Corp"), 10000), Status::Ok);
    QCOMPARE(f.recipients.rec.PRINT_NR, 1);
    QCOMPARE(f.counts(), std::make_pair(1, 1));
    // The row is noted now because the next insert reuses the same buffer; the test comes back to
    // this recipient later.
    const std::int64_t zeta = f.recipients.currentRowid();
    QCOMPARE(f.insert(QStringLiteral("Alpha Ltd"), 0), Status::Ok);
    // Alpha has no amounts, so the recipients rise to 2 while the slips stay at 1.
    QCOMPARE(f.counts(), std::make_pair(2, 1));
    const std::int64_t alpha = f.recipients.currentRowid();

    // The amounts of one become zero: only the slips go down.
    QCOMPARE(f.recipients.fetchRowid(zeta), Status::Ok);
    f.recipients.rec.BOX16_GROSS = Money::money(0);
    QCOMPARE(f.save(RecipientEdit::Changed), Status::Ok);
    QCOMPARE(f.recipients.rec.PRINT_NR, 0);
    QCOMPARE(f.counts(), std::make_pair(2, 0));
    // A change of the name alone changes no count.
    QCOMPARE(f.recipients.fetchRowid(alpha), Status::Ok);
    f.recipients.rec.NAME_01 = QStringLiteral("Alpha Limited");
    QCOMPARE(f.save(RecipientEdit::Changed), Status::Ok);
    QCOMPARE(f.counts(), std::make_pair(2, 0));
    // Deleting one without amounts: only the recipients on file go down.
    QCOMPARE(f.recipients.fetchRowid(alpha), Status::Ok);
    // A deletion goes to the store directly: there is nothing to prepare in a record that is about
    // to go.
    QCOMPARE(storeRecipient(f.ws, f.recipients, f.payers, RecipientEdit::Deleted), Status::Ok);
    QCOMPARE(f.counts(), std::make_pair(1, 0));
    QCOMPARE(f.recipientsOnFile(), qint64{1});
    QVERIFY(f.msgs.shown().isEmpty());
  }

  // Two stations work on the same files. The counts must go by the flag that is stored at the time
  // of the save, not by the one that this station read earlier.
  void slipCountFollowsTheStoredRecipient() {
    Files f;
    QCOMPARE(f.insert(QStringLiteral("Zeta Corp"), 10000), Status::Ok);
    const std::int64_t zeta = f.recipients.currentRowid();
    QCOMPARE(f.recipients.fetchRowid(zeta), Status::Ok);
    // Meanwhile another station takes the amounts away, and the payer count with them.
    Workspace other{currentDirectories()};
    // A second workspace with its own tables acts as the other station: it shares the files but
    // has buffers of its own, so our copy of Zeta keeps the old amounts.
    Table<Recipient> theirs(other, tables::Recipient);
    QVERIFY(theirs.open());
    QCOMPARE(theirs.fetchRowid(zeta), Status::Ok);
    theirs.rec.BOX16_GROSS = Money::money(0);
    prepareRecipientForSave(f.loo, theirs.rec);
    Table<Payer> theirPayer(other, tables::Payer);
    QVERIFY(theirPayer.open());
    // The other station's save brings the slips to 0. Our buffer still says that there is one.
    QCOMPARE(storeRecipient(other, theirs, theirPayer, RecipientEdit::Changed), Status::Ok);
    QCOMPARE(f.counts(), std::make_pair(1, 0));

    // Our change is refused with the stored values shown, and counts nothing.
    f.recipients.rec.CITY = QStringLiteral("Boston");
    // The save notices that the stored record is no longer the one that was read. It stores
    // nothing and answers Changed.
    QCOMPARE(f.save(RecipientEdit::Changed), Status::Changed);
    QCOMPARE(f.msgs.shown().size(), 1);
    QCOMPARE(f.msgs.lastCaption(), QStringLiteral("Record Was Not Updated"));
    QVERIFY(f.msgs.lastText().contains(QStringLiteral("Those changes will now be displayed")));
    QCOMPARE(f.recipients.rec.BOX16_GROSS, Money::money(0));
    // The refused save has put the stored record into the buffer, so the city just typed is gone
    // along with the old gross.
    QCOMPARE(f.recipients.rec.CITY, QString());
    QCOMPARE(f.counts(), std::make_pair(1, 0));
    // Deleting it now takes nothing more off the slips than the stored flag says.
    QCOMPARE(storeRecipient(f.ws, f.recipients, f.payers, RecipientEdit::Deleted), Status::Ok);
    QCOMPARE(f.counts(), std::make_pair(0, 0));
    // A recipient another station has already deleted is not counted out twice.
    QCOMPARE(f.insert(QStringLiteral("Beta"), 500), Status::Ok);
    // Gamma is now the current record in our buffer, and the payer stands at two recipients with
    // two slips.
    QCOMPARE(f.insert(QStringLiteral("Gamma"), 500), Status::Ok);
    QCOMPARE(theirs.fetchRowid(f.recipients.currentRowid()), Status::Ok);
    QCOMPARE(storeRecipient(other, theirs, theirPayer, RecipientEdit::Deleted), Status::Ok);
    QCOMPARE(f.counts(), std::make_pair(1, 1));
    // The record is already gone, and the deletion still answers Ok, since the wanted result is
    // there. The counts stay at 1 and 1; taking Gamma off again would bring them to 0 while Beta
    // is still on file.
    QCOMPARE(storeRecipient(f.ws, f.recipients, f.payers, RecipientEdit::Deleted), Status::Ok);
    QCOMPARE(f.counts(), std::make_pair(1, 1));
  }

  // The recipient and the payer's counts have to be stored together. The payer is made impossible
  // to store, so that the second half fails after the recipient's own part could have gone
  // through.
  void aFailedPayerLeavesTheRecipientUnstored() {
    Files f;
    QCOMPARE(f.insert(QStringLiteral("Zeta Corp"), 10000), Status::Ok);
    const std::int64_t zeta = f.recipients.currentRowid();
    // A payer record the table cannot store again: its period ends on no date.
    f.sql(QStringLiteral("UPDATE \"Payer\" SET PERIODENDDATE = 20091399"));

    f.recipients.prime();
    newRecipientDefaults(f.recipients.rec, f.payer);
    f.recipients.rec.NAME_01 = QStringLiteral("Alpha Ltd");
    f.recipients.rec.BOX26_GROSS = Money::money(100);
    // The new recipient itself is in order; the status comes from the payer, whose record cannot
    // be written with its new counts.
    QCOMPARE(f.save(RecipientEdit::Inserted), Status::Invalid);
    QCOMPARE(f.msgs.lastCaption(), QStringLiteral("Record was not updated"));
    // Just Zeta is on file: the insert of Alpha was taken back when the payer failed.
    QCOMPARE(f.recipientsOnFile(), qint64{1});
    QCOMPARE(f.counts(), std::make_pair(1, 1));
    // The form still holds what was typed, not yet numbered.
    QCOMPARE(f.recipients.rec.NAME_01, QStringLiteral("Alpha Ltd"));
    // The number must go back to 0 with the insert. Otherwise the form would hold the number of a
    // recipient that is not stored, and a second attempt would not start as a new one.
    QCOMPARE(f.recipients.rec.AUTOINC, 0);

    // A deletion is undone with it, and the recipient can be changed as read.
    QCOMPARE(f.recipients.fetchRowid(zeta), Status::Ok);
    QCOMPARE(storeRecipient(f.ws, f.recipients, f.payers, RecipientEdit::Deleted), Status::Invalid);
    QCOMPARE(f.recipientsOnFile(), qint64{1});
    // With a real date the payer can be stored again. Zeta is not fetched anew here: the buffer
    // must still match the stored record after the undone deletion, or the change below would be
    // refused.
    f.sql(QStringLiteral("UPDATE \"Payer\" SET PERIODENDDATE = 20091231"));
    f.recipients.rec.BOX16_GROSS = Money::money(0);
    QCOMPARE(f.save(RecipientEdit::Changed), Status::Ok);
    QCOMPARE(f.counts(), std::make_pair(1, 0));
  }

  void aNewRecipientNeedsItsPayer() {
    Files f;
    // The payer goes after the constructor has noted its number, so the new recipient refers to a
    // payer that no longer exists.
    f.sql(QStringLiteral("DELETE FROM \"Payer\""));
    // There is no record to count the recipient in, so the insert answers NotFound and nothing is
    // stored. The typed name stays in the buffer.
    QCOMPARE(f.insert(QStringLiteral("Zeta Corp"), 10000), Status::NotFound);
    QCOMPARE(f.recipientsOnFile(), qint64{0});
    QCOMPARE(f.recipients.rec.NAME_01, QStringLiteral("Zeta Corp"));
  }

  void aFullCountIsRecountedWhenItGoesDown() {
    Files f;
    QCOMPARE(f.insert(QStringLiteral("Alpha"), 0), Status::Ok);
    QCOMPARE(f.insert(QStringLiteral("Beta"), 100), Status::Ok);
    QCOMPARE(f.insert(QStringLiteral("Gamma"), 100), Status::Ok);
    const std::int64_t gamma = f.recipients.currentRowid();
    // The counts of a payer with more recipients than the fields hold.
    f.sql(QStringLiteral("UPDATE \"Payer\" SET NUMBERONFILE = 32767, NUMBERSLIPSNR = 32767"));
    // An insert at the limit leaves both counts at 32767. Four recipients are now really on file,
    // three of them with amounts.
    QCOMPARE(f.insert(QStringLiteral("Delta"), 100), Status::Ok);
    QCOMPARE(f.counts(), std::make_pair(32767, 32767));
    // Gamma goes: the three left, two of them with amounts.
    QCOMPARE(f.recipients.fetchRowid(gamma), Status::Ok);
    QCOMPARE(storeRecipient(f.ws, f.recipients, f.payers, RecipientEdit::Deleted), Status::Ok);
    // Plain subtraction would give 32766 for both. The recount finds Alpha, Beta and Delta on
    // file, with slips for Beta and Delta.
    QCOMPARE(f.counts(), std::make_pair(3, 2));
  }
};

NR4_TEST(RecipientRulesTest)
#include "RecipientRulesTest.moc"
