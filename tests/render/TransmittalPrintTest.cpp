// The transmittal page printed to PDF and read back: the transmitter's name and address closed
// on their lowest lines, the marks of each data type and language, the instructions in the
// transmitter's language with the whole short file name and a long location wrapped, the
// work-file number of the last summary, and nothing printed for a run without summaries.
#include "Fixtures.h"
#include "PdfReading.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/WorkFiles.h"
#include "core/efile/ReturnFixture.h"
#include "core/printing/PageSpool.h"
#include "core/reports/RevCanRptTransmittal.h"
#include "render/PdfOutput.h"

#include <QTemporaryDir>
#include <QTest>

using namespace nr4;
using namespace nr4::printing;
using namespace nr4::reports;

namespace {

const QString kFileName = QStringLiteral("NR4-2009-48213377-001.xml"); // 25 characters

// `count` summaries, the last `onSecond` of them in work file 2.
bool writeSums(const QString& file, int count, int onSecond = 0) {
  FixedFile<RCSumsNR4> sums(file);
  if (!sums.create()) return false;
  for (int i = 0; i < count; ++i) {
    RCSumsNR4 s;
    s.SLIPNAME_01 = QStringLiteral("Payer %1").arg(i + 1);
    s.NUMBERSLIPS = 2;
    s.CORVANERCTDISKNUMBER = i >= count - onSecond ? 2 : 1;
    if (!sums.append(s)) return false;
  }
  return bool(sums.close());
}

// The page of `t` for a run of `count` summaries, read back as words; empty when nothing printed.
struct Printed {
  bool ran = false; // the run reached its end
  int pages = 0;
  std::vector<nr4test::PdfWord> words;
};
Printed print(const Transmitter& t, int count, int onSecond = 0) {
  Printed p;
  nr4test::ReturnData data;
  QTemporaryDir dir;
  const QString sums = dir.filePath(QStringLiteral("RCSumsNR4"));
  if (!data.putTransmitter(t) || !writeSums(sums, count, onSecond)) return p;
  ReportRun run(RevCanRptTransmittal(
      currentDirectories(), sums, kFileName,
      ReportContext::at(QDateTime(QDate(2010, 3, 21), QTime(9, 5, 7)), 0, true)));
  QString error;
  p.ran = runToEnd(run, &error);
  p.pages = run.pages();
  if (p.pages == 0) return p;
  const QString pdf = dir.filePath(QStringLiteral("t619.pdf"));
  if (render::writePdf(*run.spool(), {0}, pdf, &error)) p.words = nr4test::pdfWords(pdf);
  return p;
}

QString at(const Printed& p, double x, double y, double right = 8500) {
  return nr4test::lineAt(p.words, 0, x, y, right).text;
}

} // namespace

class TransmittalPrintTest : public QObject {
  Q_OBJECT

private slots:
  void init() { dirs_ = std::make_unique<nr4test::TestDirs>(); }
  void cleanup() { dirs_.reset(); }

  void everyFieldAtItsPlace() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    Transmitter t = nr4test::sampleTransmitter();
    t.ACCTGNAME = QStringLiteral("Paul Roy");
    t.ACCTGPHONE = Decimal(6135550111, 0);
    const Printed p = print(t, 2);
    QVERIFY(p.ran);
    QCOMPARE(p.pages, 1);
    const struct {
      double x, y, right;
      const char* text;
    } fields[] = {
        {2198, 1196, 6000, "Northern Filing Services"},
        {2198, 1362, 6000, "Returns Department"},
        {6667, 1362, 8000, "012345"},
        {2198, 1529, 6000, "100 Queen Street"},
        {2198, 1695, 6000, "Suite 400"},
        {2198, 2028, 5300, "Ottawa"},
        {5385, 2028, 5700, "ON"},
        {6667, 2028, 8000, "K1A 0B1"},
        {2198, 2528, 5000, "Claire Martin"},
        {6667, 2528, 8000, "(613) 555-0100"},
        {2198, 2861, 5000, "Paul Roy"},
        {6656, 2861, 8000, "(613) 555-0111"},
        {5710, 3707, 6000, "X"},
        {4010, 4041, 4200, "X"},
        {4600, 4374, 7000, "Corvane"},
        {560, 4707, 700, "X"},
        {4600, 4707, 5800, "2008.00"},
        {1425, 5372, 1900, "NR4"},
        {2625, 5372, 3100, "2009"},
        {4060, 5372, 4300, "X"},
        {3350, 5705, 3600, "X"},
        {6500, 5705, 7200, "2"},
        {1906, 6613, 4400, "See Schedule"},
        {1856, 6863, 4400, "NR4-2009-48213377-001.xml"},
        {2406, 10400, 3300, "1"},
        {6958, 10400, 8000, "21 Mar 2010"},
    };
    for (const auto& f : fields)
      QVERIFY2(at(p, f.x, f.y, f.right) == QLatin1String(f.text),
               qPrintable(QStringLiteral("%1 at %2,%3: \"%4\"")
                              .arg(f.text)
                              .arg(f.x)
                              .arg(f.y)
                              .arg(at(p, f.x, f.y, f.right))));
    // The marks of the other data types and of French are not there.
    for (const double x : {4720.0, 5640.0})
      QCOMPARE(at(p, x, 5372, x + 200), QString());
    QCOMPARE(at(p, 4060, 5705, 4300), QString());
    QCOMPARE(at(p, 5010, 3707, 5300), QString());
    // The instructions, in English, with the file name and the transmitter.
    QCOMPARE(at(p, 1625, 7250), QStringLiteral("Internet Data File"));
    QCOMPARE(at(p, 3700, 7380), kFileName);
    QCOMPARE(at(p, 3700, 7770, 8000), QStringLiteral("MM012345"));
  }

  // The data type's mark, and the test transmitter's test return marked at 5010.
  void dataTypeAndLanguageMarks_data() {
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("french");
    QTest::addColumn<double>("typeMark");
    QTest::addColumn<double>("submissionMark");
    QTest::addColumn<double>("languageMark");
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("heading");
    QTest::newRow("original, English")
        << "1" << 12345 << "0" << 4060.0 << 5710.0 << 3350.0 << "See Schedule"
        << "Internet Data File";
    QTest::newRow("test, French") << "2" << 12345 << "1" << 5640.0 << 5710.0 << 4060.0
                                  << "Voir le bordereau"
                                  << "Fichier Internet de données";
    QTest::newRow("test of the test transmitter")
        << "2" << 5839 << "0" << 5640.0 << 5010.0 << 3350.0 << "See Schedule"
        << "Internet Data File";
    QTest::newRow("replacement, French")
        << "3" << 5839 << "1" << 4720.0 << 5710.0 << 4060.0 << "Voir le bordereau"
        << "Fichier Internet de données";
  }
  void dataTypeAndLanguageMarks() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    QFETCH(QString, dataType);
    QFETCH(int, number);
    QFETCH(QString, french);
    QFETCH(double, typeMark);
    QFETCH(double, submissionMark);
    QFETCH(double, languageMark);
    QFETCH(QString, schedule);
    QFETCH(QString, heading);
    Transmitter t = nr4test::sampleTransmitter();
    t.FEDDATATYPE = dataType;
    t.FEDMMNUMBER = number;
    t.LANGUAGEISFRENCH = french;
    const Printed p = print(t, 1);
    for (const double x : {4060.0, 4720.0, 5640.0})
      QCOMPARE(at(p, x, 5372, x + 200), x == typeMark ? QStringLiteral("X") : QString());
    for (const double x : {5010.0, 5710.0})
      QCOMPARE(at(p, x, 3707, x + 200), x == submissionMark ? QStringLiteral("X") : QString());
    for (const double x : {3350.0, 4060.0})
      QCOMPARE(at(p, x, 5705, x + 200), x == languageMark ? QStringLiteral("X") : QString());
    QCOMPARE(at(p, 1906, 6613, 4400), schedule);
    QCOMPARE(at(p, 1625, 7250), heading);
  }

  // Blank second lines close the name and the address on their lowest lines; a long location
  // wraps in its column; the work-file number is that of the last summary.
  void closingWrappingAndWorkFile() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    Transmitter t = nr4test::sampleTransmitter();
    t.NAME02.clear();
    t.ADDR02.clear();
    const QString deep = dirs_->dataPath() + QString(60, u'd') + u'/' + QString(40, u'e') + u'/';
    QVERIFY(QDir().mkpath(deep));
    G.setDataPath(deep);
    const Printed p = print(t, 3001, 2);
    QCOMPARE(at(p, 2198, 1196, 6000), QString());
    QCOMPARE(at(p, 2198, 1362, 6000), QStringLiteral("Northern Filing Services"));
    QCOMPARE(at(p, 2198, 1529, 6000), QString());
    QCOMPARE(at(p, 2198, 1695, 6000), QStringLiteral("100 Queen Street"));
    QCOMPARE(at(p, 6500, 5705, 7200), QStringLiteral("3001"));
    QCOMPARE(at(p, 2406, 10400, 3300), QStringLiteral("2"));
    QString expected = QDir::toNativeSeparators(deep);
    expected.chop(1);
    QVERIFY(expected.size() > 100);
    QString location;
    for (int line = 0; line < (expected.size() + 49) / 50; ++line)
      location += at(p, 3700, 7510 + 130 * line, 8000);
    QCOMPARE(location, expected);
    QCOMPARE(at(p, 1625, 7510, 3600), QStringLiteral("Location"));
  }

  void nothingToPrintWithoutSummaries() {
    const Printed p = print(nr4test::sampleTransmitter(), 0);
    QVERIFY(p.ran);
    QCOMPARE(p.pages, 0);
    QVERIFY(p.words.empty());
  }

private:
  std::unique_ptr<nr4test::TestDirs> dirs_;
};
NR4_TEST(TransmittalPrintTest)

#include "TransmittalPrintTest.moc"
