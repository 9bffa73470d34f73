// `nr4 print labels`: the labels on paper where their stock and the alignment
// put them, read back from the PDF (a centred three-line payer address, a
// foreign recipient's country and postal code), the sheet position and the
// offsets kept for the next run, the test pattern, and the wrong usages.
#include "CliFixture.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "TestMain.h"
#include "core/efile/ReturnFixture.h"
#include "core/shell/ProfileFile.h"

#include <QTest>

using namespace nr4;

namespace {
const QString kOperator = QStringLiteral("Operator 1");

// One payer ("P000001") with five recipients, the fifth of them abroad
// ("R00005").
bool buildLabelData(bool threeLinePayer, QString* error) {
  // Each step runs only while ok holds, so a failure stops the chain and data.error() still tells
  // of the step that failed.
  nr4test::ReturnData data;
  Payer p = nr4test::samplePayer(1);
  if (threeLinePayer) {
    // Cleared before addPayer stores the record. Without these two lines the payer's label comes
    // to three printed lines; left in, it has five.
    p.SLIPNAME_02.clear();
    p.SLIPADDR_01.clear();
  }
  bool ok = data.ok() && data.putOperator(nr4test::sampleOperator(1)) && data.addPayer(p);
  // The recipients go in under p.AUTOINC, so the payer has to be added first. The test on ok ends
  // the loop at the first recipient that is not stored.
  for (int n = 1; ok && n <= 5; ++n)
    ok = data.addRecipient(p.AUTOINC, nr4test::sampleRecipient(n));
  // Written on failure only: after a success the caller's string is as it was.
  if (!ok) *error = data.error();
  return ok;
}

// Opens the settings file anew at each call, so it sees what the program just run has written
// there. A key that is absent compares equal to QString(), which is how the tests show that
// nothing was stored.
QString labelKey(const nr4test::CommandDesk& desk, const char* key) {
  return ProfileFile(desk.settingsFile())
      .readString(QStringLiteral("Labels"), QString::fromLatin1(key));
}

// The first word found at (x, y) in mils, within the tolerance; empty when none
// is.
QString wordAt(const std::vector<nr4test::PdfWord>& words, int page, double x, double y) {
  // Pages count from 0. Both coordinates must fit, the tolerance itself included, and where
  // several words fit the first in the list wins.
  for (const nr4test::PdfWord& w : words)
    if (w.page == page && qAbs(w.xMin - x) <= nr4test::kTolerance &&
        qAbs(w.yMin - y) <= nr4test::kTolerance)
      return w.text;
  // An empty result equals no expected word, so a word out of place fails the caller's QCOMPARE
  // rather than passing unseen.
  return {};
}
} // namespace

// Each test sets up a desk of its own and then the data, so no sheet position or offset carries
// over from one test to another. The expected places are sums in mils: the sheet's corner, the
// offset, the label's column and row, then the place of the line inside the label.
class PrintLabelsTest : public QObject {
  Q_OBJECT

private slots:
  // A label has room for six lines, 150 apart, the first 50 below its top. Three lines leave three
  // free, so the block starts one and a half steps down: 50 + 225 = 275, then 425 and 575.
  void threeLinePayerAddressIsCentred() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildLabelData(true, &error), qPrintable(error));
    // The stored offsets differ from the 0,0 on the command line, so the places show which of them
    // counts: with the stored ones the first word would be at (690, 755).
    desk.writeSettings("[Labels]\nPayerQty=1\nLaserXpos=40\nLaserYpos=-20\n");
    const QString pdf = desk.dirs().root() + QStringLiteral("payers.pdf");
    const nr4test::Ran ran = desk.runProgram(desk.withStart(
        {"print", "labels", "payers", "--operator", kOperator, "--offset", "0,0", "--pdf", pdf}));
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    const std::vector<nr4test::PdfWord> words = nr4test::pdfWords(pdf);
    // Stock 1: the label's corner at (150, 500), its lines 500 inside it.
    QCOMPARE(wordAt(words, 0, 650, 500 + 275), QStringLiteral("Payer"));
    QCOMPARE(wordAt(words, 0, 650, 500 + 425), QStringLiteral("Vancouver,"));
    QCOMPARE(wordAt(words, 0, 650, 500 + 575), QStringLiteral("V6C"));
    // Six words in the whole file: one label was printed, and no line beyond the three.
    QCOMPARE(words.size(), std::size_t(6));
    // No position was stored, so the count starts at 0 and the one label makes it 1.
    QCOMPARE(labelKey(desk, "SkipQty"), QStringLiteral("1"));
    // The offset given on the command line replaces the stored 40 and -20 for the next run.
    QCOMPARE(labelKey(desk, "LaserXpos"), QStringLiteral("0"));
    QCOMPARE(labelKey(desk, "LaserYpos"), QStringLiteral("0"));
  }

  void foreignRecipientShowsCountryAndPostalCode() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildLabelData(false, &error), qPrintable(error));
    // Four positions are used, so the label goes to the fifth. No --offset is given below, so the
    // stored 100 and -50 apply.
    desk.writeSettings("[Labels]\nRcptAll=1\nSkipQty=4\nLaserXpos=100\nLaserYpos=-50\n");
    const QString pdf = desk.dirs().root() + QStringLiteral("recipients.pdf");
    const nr4test::Ran ran = desk.runProgram(
        desk.withStart({"print", "labels", "recipients", "--operator", kOperator, "--recipients",
                        "P000001:R00005", "--stock", "2", "--pdf", pdf}));
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    const std::vector<nr4test::PdfWord> words = nr4test::pdfWords(pdf);
    // Stock 2, position 5: the second row's second label, 2750 to the right of
    // the first; its four lines one step down, the country with the postal code
    // last.
    const double left = 200 + 100 + 2750 + 160, top = 500 - 50 + 1000;
    QCOMPARE(wordAt(words, 0, left, top + 200), QStringLiteral("Holding"));
    QCOMPARE(wordAt(words, 0, left, top + 500), QStringLiteral("London"));
    // The last line is looked up as a whole, since its text is several words in the PDF: United,
    // Kingdom, NW1 and 6XE make the four expected.
    printing::TextItem line6;
    line6.x = qint32(left);
    line6.y = qint32(top + 650);
    line6.text = QStringLiteral("United Kingdom NW1 6XE");
    QCOMPARE(nr4test::wordsOf(words, line6).size(), std::size_t(4));
    QCOMPARE(labelKey(desk, "SkipQty"), QStringLiteral("5"));
    QCOMPARE(labelKey(desk, "FormType"),
             QString()); // the stock given is not kept
  }

  // 19 positions used, three labels: the 20th of the sheet and two on the next;
  // the test pattern moves the sheet position too, and keeps no offsets.
  void sheetPositionCarriesOver() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    NR4_REQUIRE_FIXTURE(nr4test::kPdfInfo);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildLabelData(false, &error), qPrintable(error));
    desk.writeSettings("[Labels]\nPayerQty=3\nSkipQty=19\nLaserXpos=30\n");
    const QString pdf = desk.dirs().root() + QStringLiteral("labels.pdf");
    nr4test::Ran ran = desk.runProgram(
        desk.withStart({"print", "labels", "payers", "--operator", kOperator, "--payers", "P000001",
                        "--test", "--offset", "500,500", "--pdf", pdf}));
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    // The first sheet takes one label in its last position, and the other two need a second sheet.
    QCOMPARE(nr4test::pdfPageSizes(pdf).size(), 2);
    std::vector<nr4test::PdfWord> words = nr4test::pdfWords(pdf);
    // Three labels of six lines, each line one unbroken word. This check also ends the test before
    // front() is called on an empty list.
    QCOMPARE(words.size(), std::size_t(18));
    // Compared with as many X as the word has letters, so it proves that the word is all X and at
    // most 50 long. An empty word would pass here, hence the lower limit on the next line.
    QCOMPARE(words.front().text, QString(50, u'X').left(words.front().text.size()));
    QVERIFY(words.front().text.size() >= 20);
    // Position 20 has index 19 on a sheet two labels wide: the second column, 4187 to the right,
    // and the tenth row, 9 x 1000 down. The offset of 500,500 still moves the pattern, though it
    // is not kept.
    QCOMPARE(wordAt(words, 0, 150 + 500 + 4187 + 500, 500 + 500 + 9000 + 50), words.front().text);
    // 19 used and 3 printed make 22; less the full sheet of 20, that leaves 2.
    QCOMPARE(labelKey(desk, "SkipQty"), QStringLiteral("2"));
    QCOMPARE(labelKey(desk, "LaserXpos"), QStringLiteral("30"));

    // Without --test and --offset this run depends on what the first one left: position 2 and the
    // stored X offset of 30. It writes to the same PDF, so the words are read again.
    ran = desk.runProgram(
        desk.withStart({"print", "labels", "payers", "--operator", kOperator, "--pdf", pdf}));
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    words = nr4test::pdfWords(pdf);
    // Two positions used put the first label at the start of the second row, 1000 down. Its five
    // lines start half a step down, at 50 + 75 = 125.
    QCOMPARE(wordAt(words, 0, 150 + 30 + 500, 500 + 1000 + 125), QStringLiteral("Payer"));
    QCOMPARE(labelKey(desk, "SkipQty"), QStringLiteral("5"));
  }

  void refusalsAndUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    // A relative name, which the program takes from the desk's root; the test looks for the file
    // there.
    const QStringList pdf{"--pdf", "x.pdf"};
    // With one payer label set, the payer rows have something to print, so their refusal comes
    // from the argument under test. Nothing is set for recipients, which the row on the label
    // setup relies on.
    const QByteArray extras("[Labels]\nPayerQty=1\n");
    // Status 2 stands for a wrong command line, status 1 for a well-formed one that the settings
    // or the data cannot satisfy.
    QTest::newRow("neither payers nor recipients")
        << (QStringList{"print", "labels", "--operator", "Operator 1"} + pdf) << extras << 2
        << "Give payers or recipients.";
    QTest::newRow("no operator") << (QStringList{"print", "labels", "payers"} + pdf) << extras << 2
                                 << "The option --operator is missing.";
    QTest::newRow("recipients for payer labels")
        << (QStringList{"print", "labels", "payers", "--operator", "Operator 1", "--recipients",
                        "P000001:R00001"} +
            pdf)
        << extras << 2 << "--recipients is for recipient labels.";
    QTest::newRow("a stock that is not there")
        << (QStringList{"print", "labels", "payers", "--operator", "Operator 1", "--stock", "3"} +
            pdf)
        << extras << 2 << "The option --stock is 1 or 2.";
    // One coordinate is out of range while the other stays 0, here and in the next row, so each
    // limit is tested by itself.
    QTest::newRow("an offset beyond the left limit")
        << (QStringList{"print", "labels", "payers", "--operator", "Operator 1", "--offset",
                        "-251,0"} +
            pdf)
        << extras << 2 << "The option --offset is X,Y";
    QTest::newRow("an offset beyond the top limit")
        << (QStringList{"print", "labels", "payers", "--operator", "Operator 1", "--offset",
                        "0,-199"} +
            pdf)
        << extras << 2 << "The option --offset is X,Y";
    // The -1 has to be read as the value of --skip, not as another option, for this message to
    // appear.
    QTest::newRow("a skip that is not a count")
        << (QStringList{"print", "labels", "payers", "--operator", "Operator 1", "--skip", "-1"} +
            pdf)
        << extras << 2 << "The option --skip is 0 to 9999.";
    QTest::newRow("no label chosen in the setup")
        << (QStringList{"print", "labels", "recipients", "--operator", "Operator 1"} + pdf)
        << extras << 1 << "The label setup chooses no label to print";
    QTest::newRow("an operator not on file")
        << (QStringList{"print", "labels", "payers", "--operator", "Nobody"} + pdf) << extras << 1
        << "No operator is named \"Nobody\".";
  }
  void refusalsAndUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, settings);
    QFETCH(int, status);
    QFETCH(QString, err);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildLabelData(false, &error), qPrintable(error));
    desk.writeSettings(settings);
    const nr4test::Ran ran = desk.runProgram(desk.withStart(arguments));
    QCOMPARE(ran.status, status);
    // Only the start is compared, so a row may give just the first words of a longer message.
    QVERIFY2(ran.err.startsWith(err), qPrintable(ran.err));
    QVERIFY(!QFile::exists(desk.dirs().root() + QStringLiteral("x.pdf")));
    // The settings of the rows hold no SkipQty, so a refused run must not have added one.
    QCOMPARE(labelKey(desk, "SkipQty"), QString());
  }
};

// Q_OBJECT in a .cpp file needs the .moc included after the class; without it the meta-object code
// is missing at link time.
NR4_TEST(PrintLabelsTest)
#include "PrintLabelsTest.moc"
