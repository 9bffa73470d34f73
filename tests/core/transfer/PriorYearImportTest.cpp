// Last year's payers and recipients taken over into this year's data directory: the rules of
// a payer's year, period end, filing method and money, the recipients kept or left behind,
// the counts made from what was written, last year's files only read, a payer whole or not at
// all, and another program working on the payers meanwhile.
#include "core/transfer/PriorYearImport.h"
#include "Fixtures.h"
#include "PriorYearFixture.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTest>
#include <map>
#include <sqlite3.h>

using namespace nr4;

namespace {
// A payer as the data directory holds it, with its recipients in number order.
struct Stored {
  Payer payer;
  std::vector<Recipient> recipients;
};

// Every payer of the data directory, in number order.
std::vector<Stored> storedPayers() {
  // Reads through a workspace of its own, opened after the run under test, so the cases see what
  // reached the files and not what the import holds in memory.
  Workspace ws{currentDirectories()};
  Table<Payer> payers(ws, tables::Payer);
  Table<Recipient> recipients(ws, tables::Recipient);
  std::vector<Stored> out;
  // A table that does not open gives an empty result, the same as a directory without payers;
  // cases that expect payers therefore compare the size first.
  if (!payers.open() || !recipients.open()) return out;
  payers.setOrder(Payer::KeyAutoInc);
  while (payers.next() == Status::Ok) {
    // The payer goes in before its recipients are looked up, so one without recipients still
    // appears, with an empty list.
    out.push_back({payers.rec, {}});
    // The order of these steps matters: the record is cleared, the payer's number put in, and then
    // the key set with its first part held fixed, so that the loop below ends with this payer's
    // last recipient.
    recipients.clear();
    recipients.rec.PAYERAUTOINC = payers.rec.AUTOINC;
    recipients.setOrder(Recipient::KeyPayer, 1);
    while (recipients.next() == Status::Ok)
      out.back().recipients.push_back(recipients.rec);
  }
  return out;
}

// Keeps the order of the vector, so comparing two name lists checks the recipients' order as well
// as who is there.
QStringList names(const std::vector<Recipient>& recipients) {
  QStringList n;
  for (const Recipient& r : recipients)
    n << r.NAME_01;
  return n;
}

// One digest over names and contents, so a file added, removed, renamed or changed in the
// directory shows as a difference. Names are appended directly to `dir`, which therefore has to
// end in a slash.
QByteArray digestOf(const QString& dir) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  // Sorted by name, because the digest depends on the order in which the files are fed in.
  for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name)) {
    QFile f(dir + name);
    if (f.open(QIODevice::ReadOnly)) h.addData(name.toUtf8() + f.readAll());
  }
  return h.result();
}

// Last year's directory of the main cases: a 2008 payer with two recipients with slip data
// and one without, a 2007 payer with one of each, and a recipient whose payer is not there.
QString mainPriorYear(const QString& dir) {
  // The last argument of addRecipient decides whether the recipient gets slip data. The path
  // returned is joined directly with file names by the cases.
  nr4test::PriorYearFiles prior(dir);
  const std::int32_t acme = prior.addPayer(QStringLiteral("Acme 2008"), "2008", 20081231, "3");
  prior.addRecipient(acme, QStringLiteral("Brown"), true);
  prior.addRecipient(acme, QStringLiteral("Green"), false);
  prior.addRecipient(acme, QStringLiteral("White"), true);
  const std::int32_t beta = prior.addPayer(QStringLiteral("Beta 2007"), "2007", 20070630, "2");
  prior.addRecipient(beta, QStringLiteral("Black"), false);
  prior.addRecipient(beta, QStringLiteral("Grey"), true);
  // A payer number that neither payer above has. The import reaches recipients through their
  // payer, so this one must appear neither among the written nor among the skipped.
  prior.addRecipient(beta + 40, QStringLiteral("Orphan"), true);
  return prior.layDown();
}

// Three bools in a fixed order, year, money, drop; a call such as choices(true, false, true) sets
// the year and drops recipients without data but keeps the money.
PriorYearChoices choices(bool setYear, bool zeroMoney, bool drop) {
  PriorYearChoices c;
  c.setYear = setYear;
  c.zeroMoney = zeroMoney;
  c.dropWithoutData = drop;
  return c;
}
} // namespace

// The first cases call the carrying rules directly on records in memory; the later ones run the
// whole import over files. Each of those makes its own TestDirs, so payers stored by one case or
// data row are not met by the next, and its own ScriptedMessages, whose empty list shows that the
// run put up no message.
class PriorYearImportTest : public QObject {
  Q_OBJECT

private slots:
  // The round trip over 0 to 7 shows that each number stands for a different set of the three
  // choices. The fixed values below pin the bits for callers that pass the number on: 2 is
  // zero-money alone, 5 is set-year and drop together.
  void choicesTravelPacked() {
    for (int option = 0; option < 8; ++option)
      QCOMPARE(PriorYearChoices::unpacked(option).packed(), option);
    QCOMPARE(choices(true, true, true).packed(), 7);
    QCOMPARE(choices(true, false, true).packed(), 5);
    QCOMPARE(PriorYearChoices::unpacked(2), choices(false, true, false));
  }

  // The rows show two paths. With set-year, a payer of an earlier year gets the tax year 2009 and
  // its filing method is mapped: 2 becomes 1, 4 becomes 3, 1 and 3 stay. Without it, a year before
  // 2008 is raised to 2008 and the filing method is left alone. The period end follows the payer's
  // new year in both.
  void payerMovesForward_data() {
    QTest::addColumn<bool>("setYear");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("periodEnd");
    QTest::addColumn<QString>("filing");
    QTest::addColumn<QString>("newYear");
    QTest::addColumn<int>("newPeriodEnd");
    QTest::addColumn<QString>("newFiling");
    QTest::newRow("2008 into 2009") << true << "2008" << 20081231 << "2"
                                    << "2009" << 20091231 << "1";
    QTest::newRow("filing method above 2 becomes 3") << true << "2008" << 20080331 << "4"
                                                     << "2009" << 20090331 << "3";
    // The period end takes the new year and keeps month and day, so it moves two years here, from
    // 20071130 to 20091130, and not by a fixed single year.
    QTest::newRow("2007 into 2009") << true << "2007" << 20071130 << "3"
                                    << "2009" << 20091130 << "3";
    // Nothing moves, so the filing method is not mapped either: 4 stays 4, where the row for a
    // 2008 payer turned it into 3.
    QTest::newRow("already of the tax year") << true << "2009" << 20090630 << "4"
                                             << "2009" << 20090630 << "4";
    // A payer is never moved back: 2010 is past the tax year and keeps its year, period end and
    // filing method even with set-year on.
    QTest::newRow("of a later year") << true << "2010" << 20100630 << "2"
                                     << "2010" << 20100630 << "2";
    QTest::newRow("without set-year 2007 becomes 2008") << false << "2007" << 20070930 << "4"
                                                        << "2008" << 20080930 << "4";
    QTest::newRow("without set-year 2008 stays") << false << "2008" << 20081231 << "2"
                                                 << "2008" << 20081231 << "2";
    // 2009 has no 29 February, so the day falls back to the 28th; replacing the year alone would
    // give 20090229, which is no date.
    QTest::newRow("29 February into 2009") << true << "2008" << 20080229 << "1"
                                           << "2009" << 20090228 << "1";
    // 28 February is the last day of the month in 2007, and the last day is what is kept: in the
    // leap year 2008 that is the 29th.
    QTest::newRow("28 February into 2008") << false << "2007" << 20070228 << "1"
                                           << "2008" << 20080229 << "1";
    // In 2008 the 28th is not the month's last day, but in 2009 the same day exists, so it is
    // taken over unchanged.
    QTest::newRow("28 February into 2009") << true << "2008" << 20080228 << "1"
                                           << "2009" << 20090228 << "1";
    // A date of 0 is an empty one. It must not go through the year change, which would make a
    // number with a year but no month or day.
    QTest::newRow("empty period end keeps it empty") << true << "2008" << 0 << "1"
                                                     << "2009" << 0 << "1";
    QTest::newRow("empty period end without set-year") << false << "2006" << 0 << "1"
                                                       << "2008" << 0 << "1";
    // An empty year counts as an earlier one, and an empty filing method comes out as 1. The
    // period end still gets the new year, so it cannot depend on the difference between the old
    // and new year.
    QTest::newRow("no year at all") << true << "" << 20080630 << ""
                                    << "2009" << 20090630 << "1";
  }
  void payerMovesForward() {
    QFETCH(bool, setYear);
    QFETCH(QString, year);
    QFETCH(int, periodEnd);
    QFETCH(QString, filing);
    Payer p;
    p.YEAR = year;
    p.PERIODENDDATE = periodEnd;
    p.FILINGMETHOD = filing;
    // Summary type and both counts start with values other than the expected ones, so the checks
    // below show that they are reset in every row, including those where the payer's year does not
    // move. The counts are made afresh from the recipients written.
    p.SUMMARYTYPE = QStringLiteral("2");
    p.NUMBERONFILE = 12;
    p.NUMBERSLIPSNR = 10;
    p.TAXREMITTANCES = Decimal(100, 2);
    carryPayerOver(p, choices(setYear, false, true), QStringLiteral("2009"));
    QTEST(p.YEAR, "newYear");
    QTEST(static_cast<int>(p.PERIODENDDATE), "newPeriodEnd");
    QTEST(p.FILINGMETHOD, "newFiling");
    QCOMPARE(p.SUMMARYTYPE, QStringLiteral("0"));
    QCOMPARE(p.NUMBERONFILE, 0);
    QCOMPARE(p.NUMBERSLIPSNR, 0);
    QCOMPARE(p.TAXREMITTANCES, Decimal(100, 2)); // money kept without zero-money
  }

  // Zero-money zeroes the payer's three amounts whatever its year, and a recipient's amounts
  // and slip flag only when its payer was of an earlier year; the exempt codes stay.
  void moneyZeroedByTheChoice() {
    // The payer is already of the tax year, so set-year changes nothing here and the zeroes can
    // come from zero-money alone.
    Payer p;
    p.YEAR = QStringLiteral("2009");
    p.TAXREMITTANCES = p.GROSSNR601_602 = p.TAXNR601_602 = Decimal(500, 2);
    carryPayerOver(p, choices(true, true, false), QStringLiteral("2009"));
    QCOMPARE(p.TAXREMITTANCES, kMoney);
    QCOMPARE(p.GROSSNR601_602, kMoney);
    QCOMPARE(p.TAXNR601_602, kMoney);

    Recipient r;
    r.PRINT_NR = 1;
    r.BOX16_GROSS = r.BOX17_WITHHELD = r.BOX26_GROSS = r.BOX27_WITHHELD = Decimal(900, 2);
    r.BOX18_EXEMPTCODE = QStringLiteral("B");
    // carryRecipientOver changes the record in place, so the copy is taken first and `r` stays
    // filled for the case of an earlier year below.
    Recipient current = r;
    // The second argument is the year the payer had last year, not the one it is given. A caller
    // that has already run carryPayerOver on the payer must have kept the old year; with the new
    // one, 2009 here, the amounts would not be zeroed.
    QVERIFY(carryRecipientOver(current, QStringLiteral("2009"), choices(true, true, true),
                               QStringLiteral("2009")));
    QCOMPARE(current.BOX16_GROSS, Decimal(900, 2));
    QCOMPARE(current.PRINT_NR, 1);
    // With drop on, a recipient that had data last year is kept, its amounts now zero.
    QVERIFY(carryRecipientOver(r, QStringLiteral("2008"), choices(true, true, true),
                               QStringLiteral("2009")));
    // Whether there was data has to be judged before the zeroing. Judged afterwards, zero-money
    // together with drop would leave out every recipient of an earlier year's payer.
    QCOMPARE(r.BOX16_GROSS, kMoney);
    QCOMPARE(r.BOX27_WITHHELD, kMoney);
    QCOMPARE(r.PRINT_NR, 0);
    QCOMPARE(r.BOX18_EXEMPTCODE, QStringLiteral("B"));
    // A blank recipient has no slip data. The return value says whether the recipient is to be
    // written: false with drop on, true with it off.
    Recipient none;
    QVERIFY(!carryRecipientOver(none, QStringLiteral("2008"), choices(true, false, true),
                                QStringLiteral("2009")));
    QVERIFY(carryRecipientOver(none, QStringLiteral("2008"), choices(true, false, false),
                               QStringLiteral("2009")));
  }

  // Of the five recipients that have a payer, drop leaves three (Brown, White, Grey) and skips two
  // (Green, Black); without drop all five are written. Beta's year is a column because 2007
  // becomes 2008 even when nothing is chosen.
  void wholeRun_data() {
    QTest::addColumn<bool>("setYear");
    QTest::addColumn<bool>("zeroMoney");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QStringList>("acmeRecipients");
    QTest::addColumn<QStringList>("betaRecipients");
    QTest::addColumn<QString>("betaYear");
    QTest::newRow("all three choices")
        << true << true << true << QStringList{"Brown", "White"} << QStringList{"Grey"} << "2009";
    QTest::newRow("money kept, recipients without data dropped")
        << true << false << true << QStringList{"Brown", "White"} << QStringList{"Grey"} << "2009";
    QTest::newRow("nothing chosen")
        << false << false << false << QStringList{"Brown", "Green", "White"}
        << QStringList{"Black", "Grey"} << "2008";
  }
  void wholeRun() {
    QFETCH(bool, setYear);
    QFETCH(bool, zeroMoney);
    QFETCH(bool, drop);
    QFETCH(QStringList, acmeRecipients);
    QFETCH(QStringList, betaRecipients);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const QString prior = mainPriorYear(dirs.root() + "2008/");
    const QByteArray before = digestOf(prior);
    // Collects what the progress callback is told, payers done and payers in total; returning true
    // lets the run go on. The two pairs expected below mean one call for each payer, with the
    // total known from the first.
    std::vector<std::pair<qint64, qint64>> told;
    const TransferResult r = TransferOldWinData(
        currentDirectories(), prior, choices(setYear, zeroMoney, drop), [&](qint64 d, qint64 t) {
          told.emplace_back(d, t);
          return true;
        });
    QCOMPARE(r.outcome, TransferResult::Outcome::Done);
    QVERIFY(r.failures.empty());
    QCOMPARE(msgs.shown().size(), 0);
    QCOMPARE(r.payersWritten, 2);
    QCOMPARE(r.recipientsWritten, acmeRecipients.size() + betaRecipients.size());
    QCOMPARE(r.recipientsSkipped, 5 - r.recipientsWritten); // the orphan is never read
    QCOMPARE(told, (std::vector<std::pair<qint64, qint64>>{{1, 2}, {2, 2}}));

    const std::vector<Stored> stored = storedPayers();
    // QCOMPARE leaves the function when it fails, so the two references below are not taken from a
    // shorter vector.
    QCOMPARE(stored.size(), size_t{2});
    const Stored& acme = stored[0];
    const Stored& beta = stored[1];
    QCOMPARE(acme.payer.SLIPNAME_01, QStringLiteral("Acme 2008"));
    QCOMPARE(acme.payer.MEMO, QStringLiteral("memo of Acme 2008"));
    QCOMPARE(names(acme.recipients), acmeRecipients);
    QCOMPARE(names(beta.recipients), betaRecipients);
    QFETCH(QString, betaYear);
    QCOMPARE(beta.payer.YEAR, betaYear);
    QCOMPARE(acme.payer.YEAR, setYear ? QStringLiteral("2009") : QStringLiteral("2008"));
    // Acme's 3 is the same either way, mapped to itself with set-year and untouched without;
    // Beta's 2 shows the difference.
    QCOMPARE(acme.payer.FILINGMETHOD, QStringLiteral("3"));
    QCOMPARE(beta.payer.FILINGMETHOD, setYear ? QStringLiteral("1") : QStringLiteral("2"));
    for (const Stored& s : stored) {
      QCOMPARE(s.payer.SUMMARYTYPE, QStringLiteral("0"));
      QCOMPARE(s.payer.TAXREMITTANCES, zeroMoney ? kMoney : Decimal(12345, 2));
      // The count must equal the recipients stored, not last year's number: Acme has 3 with
      // nothing chosen and 2 when Green is dropped.
      QCOMPARE(s.payer.NUMBERONFILE, static_cast<std::int32_t>(s.recipients.size()));
      std::int32_t slips = 0;
      for (const Recipient& e : s.recipients) {
        QCOMPARE(e.PAYERAUTOINC, s.payer.AUTOINC);
        // Green and Black carry this code too and are still dropped in the rows with drop on, so
        // an exempt code alone does not count as slip data.
        QCOMPARE(e.BOX18_EXEMPTCODE, QStringLiteral("A"));
        // Told from the name, because after zero-money the stored amounts no longer show who had
        // data. Green and Black are the two that mainPriorYear adds without it.
        const bool hadData =
            e.NAME_01 != QLatin1String("Green") && e.NAME_01 != QLatin1String("Black");
        QCOMPARE(e.BOX16_GROSS, !zeroMoney && hadData ? Decimal(100000, 2) : kMoney);
        QCOMPARE(e.PRINT_NR, !zeroMoney && hadData ? 1 : 0);
        slips += e.PRINT_NR;
      }
      // The slip count is the sum of the stored flags: with nothing chosen Acme has three
      // recipients on file but two slips.
      QCOMPARE(s.payer.NUMBERSLIPSNR, slips);
    }
    // States the zero outright, as the comparison in the loop only shows that count and flags
    // agree. Acme's recipients stay on file although none has a slip.
    if (zeroMoney) QCOMPARE(acme.payer.NUMBERSLIPSNR, 0);
    // Last year's files are only read.
    QCOMPARE(digestOf(prior), before);
  }

  // Nothing checks for payers already present: a second run adds every payer again.
  void runningTwiceAddsEverythingAgain() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const QString prior = mainPriorYear(dirs.root() + "2008/");
    QCOMPARE(TransferOldWinData(currentDirectories(), prior, {}).payersWritten, 2);
    QCOMPARE(TransferOldWinData(currentDirectories(), prior, {}).payersWritten, 2);
    const std::vector<Stored> stored = storedPayers();
    QCOMPARE(stored.size(), size_t{4});
    // Each run adds two payers, so positions 0 and 2 are the same payer from the first and the
    // second run.
    QCOMPARE(stored[2].payer.SLIPNAME_01, stored[0].payer.SLIPNAME_01);
    QCOMPARE(names(stored[2].recipients), names(stored[0].recipients));
    // The second run numbers its recipients onward from the first, whose last recipient belongs to
    // the payer at position 1.
    QVERIFY(stored[2].recipients.front().AUTOINC > stored[1].recipients.back().AUTOINC);
  }

  // A payer file that is missing or empty counts as no data; one with content that is not last
  // year's payer table counts as unreadable. The last row has a good payer file, so that the
  // missing recipient file is what stops the run.
  void filesThatCannotBeImported_data() {
    QTest::addColumn<QByteArray>("payerFile"); // "" none; "empty"; "older"; "other"; "good"
    QTest::addColumn<bool>("recipientFile");
    QTest::addColumn<int>("state");
    QTest::newRow("no payer file") << QByteArray() << true << int(PriorYearFiles::State::NoData);
    QTest::newRow("empty payer file")
        << QByteArray("empty") << true << int(PriorYearFiles::State::NoData);
    QTest::newRow("an older edition's file")
        << QByteArray("older") << true << int(PriorYearFiles::State::Unreadable);
    QTest::newRow("a table file of another kind")
        << QByteArray("other") << true << int(PriorYearFiles::State::Unreadable);
    QTest::newRow("no recipient file")
        << QByteArray("good") << false << int(PriorYearFiles::State::NoRecipients);
  }
  void filesThatCannotBeImported() {
    QFETCH(QByteArray, payerFile);
    QFETCH(bool, recipientFile);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    // Starts from a complete, importable directory, so that the one file changed below accounts
    // for the refusal.
    const QString prior = mainPriorYear(dirs.root() + "2008/");
    const QString payers = prior + TaxYear::kPriorPayerFile;
    // The good file has to go before another takes its place, since QFile::copy does not overwrite
    // an existing file.
    if (payerFile != "good") QVERIFY(QFile::remove(payers));
    if (payerFile == "empty" || payerFile == "older") {
      QFile f(payers);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // The length is given because the text holds zero bytes; without it the write would stop at
      // the first of them.
      if (payerFile == "older") f.write("tOpS\0\0\x01\x02 an older edition's keyed file", 36);
    }
    if (payerFile == "other") {
      // A table file, but of the recipients' table.
      QVERIFY(QFile::copy(prior + TaxYear::kPriorRecipientFile, payers));
    }
    if (!recipientFile) QVERIFY(QFile::remove(prior + TaxYear::kPriorRecipientFile));
    // Taken after the directory has been spoiled and before the check, so that it covers both the
    // check and the run.
    const QByteArray before = digestOf(prior);

    const PriorYearFiles files = checkPriorYearFiles(prior);
    QFETCH(int, state);
    QCOMPARE(int(files.state), state);
    const TransferResult r = TransferOldWinData(currentDirectories(), prior, {});
    QCOMPARE(r.outcome, TransferResult::Outcome::Failed);
    // The run must refuse with the same text that the separate check gives, so a caller may check
    // beforehand or just run and tell the user the same.
    QCOMPARE(r.message, priorYearFilesText(files));
    if (files.state == PriorYearFiles::State::Unreadable) {
      QVERIFY2(r.message.contains(QStringLiteral("Import from CSV")), qPrintable(r.message));
      QVERIFY(r.message.contains(QDir::toNativeSeparators(payers)));
    }
    // Said by the run itself, not by the table layer; no file made, last year's or this year's.
    QCOMPARE(msgs.shown().size(), 0);
    QCOMPARE(digestOf(prior), before);
    QVERIFY(storedPayers().empty());
  }

  // Cancel takes effect between payers: the payer written before it stays whole.
  void cancelBetweenPayers() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const QString prior = mainPriorYear(dirs.root() + "2008/");
    // The callback is called after a payer is complete, so answering false at the first call
    // leaves one payer stored and the second not begun.
    const TransferResult r =
        TransferOldWinData(currentDirectories(), prior, {}, [](qint64, qint64) { return false; });
    QCOMPARE(r.outcome, TransferResult::Outcome::Cancelled);
    const std::vector<Stored> stored = storedPayers();
    QCOMPARE(stored.size(), size_t{1});
    // Green is missing because of the default choices, which drop recipients without data, and not
    // because of the cancel.
    QCOMPARE(names(stored[0].recipients), (QStringList{"Brown", "White"}));
  }

  // A recipient this year's table cannot hold fails its payer whole, named once with the
  // recipient and why; the run goes on with the next payer.
  void payerWithARecipientThatCannotBeStored() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const QString prior = mainPriorYear(dirs.root() + "2008/");
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open((prior + TaxYear::kPriorRecipientFile).toUtf8().constData(), &db),
             SQLITE_OK);
    // Written into the file with plain SQL, past the program's own tables. SQLite does not hold a
    // text to the length declared for its column, so last year's file accepts a name that this
    // year's record refuses.
    QCOMPARE(sqlite3_exec(db,
                          "UPDATE Recipient SET NAME_01='White and a name far too long for "
                          "the field' WHERE NAME_01='White'",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // Closed before the run, so that the import does not meet a connection still open on the file.
    sqlite3_close(db);
    const TransferResult r = TransferOldWinData(currentDirectories(), prior, {});
    // A failed payer does not make the run a failure: the outcome stays Done, and the loss is told
    // through `failures`.
    QCOMPARE(r.outcome, TransferResult::Outcome::Done);
    QCOMPARE(r.payersWritten, 1);
    // This is Beta's Grey. Brown comes before White and could be stored, but goes with its payer
    // and is not counted as written.
    QCOMPARE(r.recipientsWritten, 1);
    QCOMPARE(r.recipientsSkipped, 1); // Black; Acme's skipped recipient is not counted
    QCOMPARE(r.failures.size(), size_t{1});
    QCOMPARE(r.failures[0].payerName, QStringLiteral("Acme 2008"));
    QVERIFY(r.failures[0].recipientName.startsWith(QStringLiteral("White and")));
    QVERIFY2(r.failures[0].reason.startsWith(QStringLiteral("NAME_01")),
             qPrintable(r.failures[0].reason));
    QCOMPARE(msgs.shown().size(), 0);
    const std::vector<Stored> stored = storedPayers();
    QCOMPARE(stored.size(), size_t{1});
    QCOMPARE(stored[0].payer.SLIPNAME_01, QStringLiteral("Beta 2007"));
    const QStringList summary = transferSummary(r);
    QVERIFY2(summary.last().contains(QStringLiteral("Payer \"Acme 2008\"")) &&
                 summary.last().contains(QStringLiteral("recipient \"White and")),
             qPrintable(summary.join(u'\n')));
  }

  // Another program adds and renames payers in the data directory while the import runs:
  // both get all their payers in, and each imported payer's counts are its recipients'.
  void anotherProgramEditsPayersMeanwhile() {
    NR4_REQUIRE_FIXTURE(QStringLiteral(NR4_TABLE_WORKER));
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    nr4test::PriorYearFiles priorFiles(dirs.root() + "2008/");
    for (int p = 0; p < 20; ++p) {
      const std::int32_t n = priorFiles.addPayer(QStringLiteral("Last %1").arg(p), "2008");
      // Each of the 1000 recipients has slip data, so the default choices drop none and every
      // imported payer must come out with 50.
      for (int e = 0; e < 50; ++e)
        priorFiles.addRecipient(n, QStringLiteral("R%1").arg(e), true);
    }
    const QString prior = priorFiles.layDown();
    QProcess worker;
    worker.start(QStringLiteral(NR4_TABLE_WORKER),
                 {QStringLiteral("insert-payers"), dirs.dataPath(), QStringLiteral("60"),
                  QStringLiteral("Other")});
    // This waits for the start of the process, not for its first insert. How the two programs'
    // writes interleave is left open, so the checks below go by name and count and not by
    // position.
    QVERIFY(worker.waitForStarted());
    const TransferResult r = TransferOldWinData(currentDirectories(), prior, {});
    // The worker must have finished before the payers are read, or some of its 60 could still be
    // on their way.
    QVERIFY(worker.waitForFinished(60000));
    QCOMPARE(worker.exitCode(), 0);
    QCOMPARE(r.outcome, TransferResult::Outcome::Done);
    QCOMPARE(r.payersWritten, 20);
    QCOMPARE(msgs.shown().size(), 0);
    int imported = 0, others = 0;
    for (const Stored& s : storedPayers()) {
      if (s.payer.SLIPNAME_01.startsWith(QStringLiteral("Other"))) {
        ++others;
        // A recipient here would mean that the import had attached it to a number given to the
        // other program's payer.
        QVERIFY(s.recipients.empty());
        continue;
      }
      ++imported;
      QCOMPARE(s.recipients.size(), size_t{50});
      QCOMPARE(s.payer.NUMBERONFILE, 50);
    }
    QCOMPARE(imported, 20);
    QCOMPARE(others, 60);
  }
};

NR4_TEST(PriorYearImportTest)
#include "PriorYearImportTest.moc"
