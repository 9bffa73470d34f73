// `nr4 print summary`, run as a user runs it where it prints: the payers named (by identifier or
// record number) printed in slip-name order, each in the copies named one after the other, to a PDF
// file; the wrong usages refused before anything starts.
#include "CliFixture.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "TestMain.h"
#include "core/efile/ReturnFixture.h"

#include <QTest>

using namespace nr4;

namespace {

// Payers P000001 to P000003 of two slips each, operator 1 ("Operator 1").
bool buildPayers(QString* error) {
  // The payers are numbered from 1, and the names the tests expect, such as "Payer 000003
  // Investments Inc.", follow from those numbers.
  return nr4test::buildReturnData(3, 2, 1, error);
}

// Starts the list with a valid operator, so a row built on it is refused for what it adds or
// leaves out after that.
QStringList summary(const QStringList& more) {
  return QStringList{"print", "summary", "--operator", "Operator 1"} + more;
}

} // namespace

// Each summary takes one page, so the tests compare the number of pages with payers times copies
// and then look for the payer's name on each page.
class PrintSummaryTest : public QObject {
  Q_OBJECT

private slots:
  void printsThePayersNamedInTheCopiesNamed_data() {
    QTest::addColumn<QString>("payers");
    QTest::addColumn<QString>("copies");
    QTest::addColumn<QStringList>("names");
    // The column "names" has one entry for each expected page, in page order.
    QTest::newRow("all, one copy")
        << "all"
        << "government" << QStringList{"Payer 000001", "Payer 000002", "Payer 000003"};
    // Payer 3 is named before payer 1, yet payer 1 prints first. The copies of one payer stay
    // together, which gives 1, 1, 3, 3 and not 1, 3, 1, 3.
    QTest::newRow("two by identifier and number, two copies")
        << "P000003,#1"
        << "office,government"
        << QStringList{"Payer 000001", "Payer 000001", "Payer 000003", "Payer 000003"};
  }
  void printsThePayersNamedInTheCopiesNamed() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    QFETCH(QString, payers);
    QFETCH(QString, copies);
    QFETCH(QStringList, names);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildPayers(&error), qPrintable(error));
    const QString pdf = desk.dirs().root() + QStringLiteral("summary.pdf");
    const nr4test::Ran ran = desk.runProgram(
        desk.withStart(summary({"--payers", payers, "--copies", copies, "--pdf", pdf})));
    QVERIFY2(ran.status == cli::kSuccess, qPrintable(ran.err));
    QCOMPARE(ran.out, QDir::toNativeSeparators(pdf) + u'\n');
    const QStringList pages = nr4test::pdfText(pdf);
    // Must hold before the loop, which uses the index of a name as the index of a page.
    QCOMPARE(pages.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
      QVERIFY2(pages[i].contains(names[i] + QStringLiteral(" Investments Inc.")),
               qPrintable(pages[i]));
  }

  // In French the amounts take the French separators: the gross income of payer 2's two slips
  // is 2 508,89.
  void writesFrenchAmountsInFrench() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::CommandDesk desk;
    // Language=1 selects French, and has to be in the settings file before the program starts.
    desk.writeSettings("[Global]\nLanguage=1\n");
    QString error;
    QVERIFY2(buildPayers(&error), qPrintable(error));
    const nr4test::Ran ran = desk.runProgram(
        desk.withStart(summary({"--payers", "P000002", "--copies", "payer", "--pdf", "s.pdf"})));
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    const QString pdf = desk.dirs().root() + QStringLiteral("s.pdf");
    const QStringList pages = nr4test::pdfText(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].contains(QStringLiteral("Payer 000002")), qPrintable(pages[0]));
    // Matched from the hundreds on, so the kind of space used as the French thousands separator
    // does not matter. The second condition rules out the English form of the same amount.
    QVERIFY2(pages[0].contains(QStringLiteral("508,89")) && !pages[0].contains("2,508.89"),
             qPrintable(pages[0]));
    // The wide pattern and QDir::Hidden also catch names such as "s.pdf.part" or ".s.pdf", so the
    // list proves that no working file stays behind beside the finished one.
    QCOMPARE(QDir(desk.dirs().root()).entryList({"*.pdf*"}, QDir::Files | QDir::Hidden),
             QStringList{"s.pdf"});
  }

  void refusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::newRow("no operator") << QStringList{"print", "summary", "--copies",
                                                "payer", "--pdf",   "a.pdf"}
                                 << 2 << "The option --operator is missing.";
    QTest::newRow("no copies") << summary({"--pdf", "a.pdf"}) << 2
                               << "The option --copies is missing.";
    // A copy the summary does not have and a copy named twice, the next row, are refused with the
    // same message.
    QTest::newRow("the recipient copy, which the summary has not")
        << summary({"--copies", "recipient", "--pdf", "a.pdf"}) << 2
        << "The option --copies names each of government, payer, office and extra at most once";
    QTest::newRow("a copy twice") << summary({"--copies", "payer,payer", "--pdf", "a.pdf"}) << 2
                                  << "The option --copies names each of";
    // No --payers is given either, but the missing destination is what the program must complain
    // of.
    QTest::newRow("no destination")
        << summary({"--copies", "payer"}) << 2 << "Give one of --pdf and --printer.";
    // The empty text is the start of every message, so this row checks the status and, through the
    // test below, that some message was given.
    QTest::newRow("an unknown operator")
        << QStringList{"print",    "summary", "--operator", "Nobody",
                       "--copies", "payer",   "--pdf",      "a.pdf"}
        << 1 << "";
    QTest::newRow("an unknown payer")
        << summary({"--payers", "NOPE", "--copies", "payer", "--pdf", "a.pdf"}) << 1 << "No payer";
  }
  void refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildPayers(&error), qPrintable(error));
    // Goes through desk.run with the bare arguments, where the printing tests use runProgram and
    // withStart.
    const nr4test::Ran ran = desk.run(arguments);
    QCOMPARE(ran.status, status);
    // The second condition matters for the row that expects no particular text: startsWith alone
    // would accept a silent failure.
    QVERIFY2(ran.err.startsWith(err) && !ran.err.isEmpty(), qPrintable(ran.err));
    QVERIFY(!QFile::exists(desk.dirs().root() + QStringLiteral("a.pdf")));
  }
};
NR4_TEST(PrintSummaryTest)

#include "PrintSummaryTest.moc"
