// The payers and recipients a print command names: identifiers, record numbers for those whose
// identifier is blank or shared, each refusal naming what it could not pick, and the lists of
// the run's job (the filing job shows only the tax year's payers, the slips only the recipients
// with a slip due).
#include "cli/PrintKit.h"
#include "CliFixture.h"
#include "TestMain.h"
#include "core/efile/ReturnFixture.h"

#include <QTest>

using namespace nr4;

namespace {

// Payers #1-#3 (P000001 …) with recipients #1-#6, two each (R00001 …), and those an identifier
// cannot pick alone: payer #4 of 2008 ("OLD"), #5 and #6 both "TWIN", #7 without an identifier;
// recipient #7 of payer #1 without a slip due ("NOSLIP"), #8 and #9 of payer #2 both "SAME".
bool buildNamingData(QString* error) {
  // The tests name records by number, so the order of adding is part of the data: three payers and
  // six recipients are stored first, which makes the next payer #4 and the next recipient #7.
  if (!nr4test::buildReturnData(3, 2, 1, error)) return false;
  nr4test::ReturnData data;
  Payer old = nr4test::samplePayer(4);
  old.USER_ID = QStringLiteral("OLD");
  old.YEAR = QStringLiteral("2008");
  old.PERIODENDDATE = 20081231;
  Payer twin = nr4test::samplePayer(5);
  twin.USER_ID = QStringLiteral("TWIN");
  // Shares its identifier with the first twin, so only the record numbers, #5 and #6, can tell the
  // two apart.
  Payer twin2 = twin;
  Payer blank = nr4test::samplePayer(7);
  blank.USER_ID.clear();
  Recipient noSlip = nr4test::sampleRecipient(7);
  noSlip.USER_ID = QStringLiteral("NOSLIP");
  // This alone keeps the recipient off the slips' list (job 601), while the labels' list (job 605)
  // still shows it.
  noSlip.PRINT_NR = 0;
  Recipient same = nr4test::sampleRecipient(8);
  same.USER_ID = QStringLiteral("SAME");
  Recipient same2 = same;
  // A different name does not help: the identifier is still shared, and the tests expect SAME to
  // be refused.
  same2.NAME_01 = QStringLiteral("Another name");
  // The payers become #4 to #7 in this order, and the recipients #7 to #9. The chain stops at the
  // first failure, so the error read below is that of the add that failed.
  const bool ok = data.addPayer(old) && data.addPayer(twin) && data.addPayer(twin2) &&
                  data.addPayer(blank) && data.addRecipient(1, noSlip) &&
                  data.addRecipient(2, same) && data.addRecipient(2, same2);
  if (!ok) *error = data.error();
  return ok;
}

} // namespace

// Calls the two resolving functions directly, within the test's own process, and catches their
// messages in a RecordingConsole. The naming data is built anew for every row. Both tests judge
// alike: a row with a refusal must return false and print a message that begins with it, and a row
// without one must return true, print nothing and give exactly the listed records in the listed
// order.
class PrintKitTest : public QObject {
  Q_OBJECT

private slots:
  void resolvesPayers_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("payers");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("language");
    QTest::newRow("all of the slips' list") << 601 << "all"
                                            << "1 2 3 4 5 6 7"
                                            << "" << 0;
    // Payer #4 is missing because it belongs to 2008.
    QTest::newRow("all of the tax year") << 107 << "all"
                                         << "1 2 3 5 6 7"
                                         << "" << 0;
    // Three of the four entries name payer #3, by identifier or by number, yet it comes out once,
    // and after #1 although it was given first.
    QTest::newRow("identifiers and numbers, once each, in number order")
        << 601 << "P000003,#1,P000003,#3"
        << "1 3"
        << "" << 0;
    QTest::newRow("a payer without an identifier by its number") << 601 << "#7"
                                                                 << "7"
                                                                 << "" << 0;
    QTest::newRow("one of a shared identifier by its number") << 601 << "#6"
                                                              << "6"
                                                              << "" << 0;
    QTest::newRow("of an earlier year on a list that shows it") << 601 << "OLD"
                                                                << "4"
                                                                << "" << 0;
    QTest::newRow("of an earlier year on the tax year's list")
        << 107 << "OLD"
        << ""
        << "No payer of the 2009 tax year has the identifier \"OLD\"." << 0;
    // One ambiguous entry refuses the whole list, even though P000001 before it is good. The
    // expected text stops at a comma because only the beginning of the message is compared.
    QTest::newRow("a shared identifier names its records")
        << 601 << "P000001,TWIN"
        << ""
        << "More than one payer of the 2009 tax year has the identifier \"TWIN\" (#5, #6): "
           "give the one meant by its record number, as #5,"
        << 0;
    QTest::newRow("a number no payer has") << 601 << "#99"
                                           << ""
                                           << "No payer of the 2009 tax year is record #99." << 0;
    // Payer #4 exists, but a number counts only if the job's list shows it, so the wording is the
    // same as for a number no payer has.
    QTest::newRow("a number the list does not show")
        << 107 << "#4"
        << ""
        << "No payer of the 2009 tax year is record #4." << 0;
    // Zero is not taken as a record number, so the whole text is looked up as an identifier, and
    // the refusal says so.
    QTest::newRow("not a number is an identifier")
        << 601 << "#0"
        << ""
        << "No payer of the 2009 tax year has the identifier \"#0\"." << 0;
    // The gap between the commas is refused and does not pick payer #7, whose identifier is blank.
    QTest::newRow("an empty identifier") << 601 << "P000001,,P000002"
                                         << ""
                                         << "The list holds an empty identifier" << 0;
    QTest::newRow("the tax year's refusal in French")
        << 107 << "OLD"
        << ""
        << "Aucun payeur de l'année d'imposition 2009 n'a le code « OLD »." << 1;
    QTest::newRow("the copy lists the payers of every year") << 101 << "OLD"
                                                             << "4"
                                                             << "" << 0;
    // The copy reads payers of every year, so its refusals speak of the from directory and not of
    // the tax year.
    QTest::newRow("the copy's refusal names the from directory")
        << 101 << "#99"
        << ""
        << "No payer in the from directory is record #99." << 0;
    QTest::newRow("the copy's refusal in French")
        << 101 << "NOPE"
        << ""
        << "Aucun payeur du répertoire « de » n'a le code « NOPE »." << 1;
    QTest::newRow("the copy names a shared identifier's records")
        << 101 << "TWIN"
        << ""
        << "More than one payer in the from directory has the identifier \"TWIN\" (#5, #6)" << 0;
  }
  void resolvesPayers() {
    QFETCH(int, job);
    QFETCH(QString, value);
    QFETCH(QString, payers);
    QFETCH(QString, refusal);
    QFETCH(int, language);
    // The desk comes first, since the data is built in, and the workspace opened on, the
    // directories it sets up.
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildNamingData(&error), qPrintable(error));
    // Set for every row, English included, so that no row depends on the language of the one
    // before.
    setInterfaceLanguage(language);
    Workspace ws{currentDirectories()};
    nr4test::RecordingConsole console;
    std::vector<std::int32_t> found;
    const bool named =
        cli::resolvePayers(ws, {SelectionList::Kind::Payers, job, 1}, value, &found, console);
    QCOMPARE(named, refusal.isEmpty());
    // An empty refusal is tested apart, since any message would start with an empty string.
    QVERIFY2(refusal.isEmpty() ? console.err().isEmpty() : console.err().startsWith(refusal),
             qPrintable(console.err()));
    if (!named) return;
    QStringList numbers;
    for (std::int32_t p : found)
      numbers << QString::number(p);
    // Comparing the joined text checks the order and the absence of duplicates as well as the
    // members.
    QCOMPARE(numbers.join(u' '), payers);
  }

  void resolvesRecipients_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("recipients");
    QTest::addColumn<QString>("refusal");
    // Either side of the colon may be an identifier or a number. Payer 1 holds recipients 1 and 2,
    // and payer 2 holds 3 and 4, so the pairs are 2:3 and 1:2. The repeated one is dropped and the
    // rest are sorted.
    QTest::newRow("identifiers and numbers, in recipient number order")
        << 601 << "#2:#3,P000001:R00002,P000001:R00002"
        << "1:2 2:3"
        << "";
    QTest::newRow("one of a shared identifier by its number") << 601 << "P000002:#9"
                                                              << "2:9"
                                                              << "";
    QTest::newRow("a shared identifier names its records")
        << 601 << "P000002:SAME"
        << ""
        << "More than one recipient of the payer \"P000002\" has the identifier \"SAME\" "
           "(#8, #9)";
    QTest::newRow("another payer's recipient")
        << 601 << "P000001:R00003"
        << ""
        << "The payer \"P000001\" has no recipient \"R00003\" to print.";
    // A record number does not reach across payers: recipient #3 exists, but under payer 2. The
    // refusal quotes the entry as it was typed.
    QTest::newRow("another payer's recipient by its number")
        << 601 << "P000001:#3"
        << ""
        << "The payer \"P000001\" has no recipient \"#3\" to print.";
    QTest::newRow("no slip due, on the slips' list")
        << 601 << "P000001:NOSLIP"
        << ""
        << "The payer \"P000001\" has no recipient \"NOSLIP\" to print.";
    // The same entry as in the row above is accepted here, so whether a recipient can be picked
    // depends on the job's list.
    QTest::newRow("no slip due, on the labels' list") << 605 << "P000001:NOSLIP"
                                                      << "1:7"
                                                      << "";
    // The payer's side is settled first, so the refusal is about TWIN and not about R00001, which
    // belongs to payer 1.
    QTest::newRow("a shared payer identifier")
        << 601 << "TWIN:R00001"
        << ""
        << "More than one payer of the 2009 tax year has the identifier \"TWIN\"";
    // The first entry is good, and the message quotes only the one without a colon.
    QTest::newRow("no colon") << 601 << "P000001:R00001,P000001R00001"
                              << ""
                              << "\"P000001R00001\" does not name a recipient as "
                                 "PAYER:RECIPIENT.";
    QTest::newRow("an empty side") << 601 << "P000001:"
                                   << ""
                                   << "The list holds an empty identifier";
  }
  void resolvesRecipients() {
    QFETCH(int, job);
    QFETCH(QString, value);
    QFETCH(QString, recipients);
    QFETCH(QString, refusal);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildNamingData(&error), qPrintable(error));
    Workspace ws{currentDirectories()};
    nr4test::RecordingConsole console;
    std::vector<std::pair<std::int32_t, std::int32_t>> found;
    const bool named = cli::resolveRecipients(ws, job, 1, value, &found, console);
    QCOMPARE(named, refusal.isEmpty());
    QVERIFY2(refusal.isEmpty() ? console.err().isEmpty() : console.err().startsWith(refusal),
             qPrintable(console.err()));
    if (!named) return;
    QStringList pairs;
    for (const auto& [payer, recipient] : found)
      pairs << QStringLiteral("%1:%2").arg(payer).arg(recipient);
    // The pairs must come out in the expected order too, not just be the right ones.
    QCOMPARE(pairs.join(u' '), recipients);
  }
};

NR4_TEST(PrintKitTest)
#include "PrintKitTest.moc"
