// The print setups' keys in the settings file: the defaults of a first use, the program's
// printer before the system's, the summary's missing recipient copy, what each job writes (and
// leaves to the other job of its section), and paper sources kept as stored.
#include "core/printing/PrintSettings.h"
#include "TestMain.h"
#include "core/shell/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nr4;
using namespace nr4::printing;

namespace {
// Handed to the readers as the last fallback, so finding it in a result shows that no printer was
// stored.
const QString kSystem = QStringLiteral("System default");

// A file that is missing or cannot be opened reads as empty bytes. The bytes are taken without
// newline translation, so comparisons are exact.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file. It is closed when f goes out of scope, so the bytes are on disk before
// a caller opens its ProfileFile on the same path.
void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text);
}
} // namespace

// Settings are written through the print setup functions and compared with the raw bytes of the
// file, or raw bytes are written and read back through those functions. Checking against the file
// itself catches a wrong key name, which a write and read through the same code would hide.
class PrintSettingsTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // One path serves all the tests, so each depends on init() having removed what the one before it
  // left.
  QString path_;

private slots:
  // Qt Test calls this before each test function and before each data row. On the first call there
  // is no file to remove, and the result is ignored.
  void init() {
    path_ = dir_.filePath(QStringLiteral("Corvane.ini"));
    QFile::remove(path_);
  }

  // Starts with no file at all. Both jobs of each kind must give the same defaults, and the last
  // check makes sure that reading alone does not create the file.
  void firstUse() {
    const ProfileFile settings(path_);
    for (SlipJob job : {SlipJob::Slips, SlipJob::Summary}) {
      const SlipPrintSettings s = readSlipSettings(settings, job, kSystem);
      QVERIFY(!s.anyCopy());
      QCOMPARE(s.formType, 1);
      QCOMPARE(s.printer, kSystem);
      QCOMPARE(s.paperTray, kAutoSelect);
    }
    for (LabelJob job : {LabelJob::Payer, LabelJob::Recipient}) {
      const LabelPrintSettings s = readLabelSettings(settings, job, kSystem);
      QVERIFY(!s.anyLabel());
      QCOMPARE(s.skip, 0);
      QCOMPARE(s.formType, 1);
      QCOMPARE(s.printer, kSystem);
      QCOMPARE(s.paperTray, kAutoSelect);
    }
    // This reader takes no fallback: an unset program printer is an empty string, which lets the
    // setups go on to the system's.
    QCOMPARE(readPrintSetup(settings).printer, QString());
    QVERIFY(!QFile::exists(path_));
  }

  // Adds one level at a time and reads again after each: the program's printer replaces the
  // system's, then a printer in the setup's own section replaces the program's.
  void programPrinterBeforeSystems() {
    ProfileFile settings(path_);
    QVERIFY(writePrintSetup(settings, {QStringLiteral("Front desk"), 2}));
    QCOMPARE(contents(path_), QByteArray("[Print Setup]\nPrinter=Front desk\nPaperTray=2\n"));
    QCOMPARE(readSlipSettings(settings, SlipJob::Slips, kSystem).printer,
             QStringLiteral("Front desk"));
    QCOMPARE(readLabelSettings(settings, LabelJob::Payer, kSystem).printer,
             QStringLiteral("Front desk"));
    // The setups start from their own paper source, not from the program's.
    QCOMPARE(readSlipSettings(settings, SlipJob::Slips, kSystem).paperTray, kAutoSelect);
    // A setup's own printer comes before both.
    QVERIFY(settings.writeString(QStringLiteral("NR4 slips"), QStringLiteral("Printer"),
                                 QStringLiteral("Back office")));
    QCOMPARE(readSlipSettings(settings, SlipJob::Slips, kSystem).printer,
             QStringLiteral("Back office"));
    // The printer just written belongs to the slips' section alone, so the summary still falls
    // back to the program's.
    QCOMPARE(readSlipSettings(settings, SlipJob::Summary, kSystem).printer,
             QStringLiteral("Front desk"));
  }

  void slipKeys_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("slips") << int(SlipJob::Slips)
                           << QByteArray("[NR4 slips]\nGovt=1\nRcpt=1\nPayer=0\nOffice=1\nExtra=0\n"
                                         "FormType=1\nPrinter=Office\nPaperTray=4\n");
    // The summary never keeps a recipient copy, whatever it is given.
    QTest::newRow("summary") << int(SlipJob::Summary)
                             << QByteArray("[NR4 summary]\nGovt=1\nRcpt=0\nPayer=0\nOffice=1\n"
                                           "Extra=0\nFormType=1\nPrinter=Office\nPaperTray=4\n");
  }
  // The job travels through the table as an int and is cast back here. Both rows are given the
  // same choices, recipient copy included, so a difference in the written bytes comes from the
  // job.
  void slipKeys() {
    QFETCH(int, job);
    QFETCH(QByteArray, written);
    ProfileFile settings(path_);
    SlipPrintSettings chosen;
    chosen.govt = chosen.rcpt = chosen.office = true;
    chosen.printer = QStringLiteral("Office");
    chosen.paperTray = 4;
    QVERIFY(writeSlipSettings(settings, SlipJob(job), chosen));
    // Compares the whole file, so the order of the keys counts, and boxes that are off must be
    // written as 0 rather than left out.
    QCOMPARE(contents(path_), written);
    const SlipPrintSettings back = readSlipSettings(settings, SlipJob(job), kSystem);
    QCOMPARE(back.rcpt, SlipJob(job) == SlipJob::Slips);
    QCOMPARE(back.govt && back.office && !back.payer && !back.extra, true);
    QCOMPARE(back.printer, QStringLiteral("Office"));
    QCOMPARE(back.paperTray, 4);
  }

  // Plants Rcpt=1 by hand in both sections, so the summary must drop it when reading, not just
  // when writing. As Govt is 0, anyCopy() would be true if the recipient copy were still counted.
  void summaryReadsNoRecipientCopy() {
    writeFile(path_, "[NR4 summary]\nGovt=0\nRcpt=1\n[NR4 slips]\nRcpt=1\n");
    const ProfileFile settings(path_);
    QVERIFY(!readSlipSettings(settings, SlipJob::Summary, kSystem).rcpt);
    QVERIFY(!readSlipSettings(settings, SlipJob::Summary, kSystem).anyCopy());
    QVERIFY(readSlipSettings(settings, SlipJob::Slips, kSystem).rcpt);
  }

  void labelKeys_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QByteArray>("written");
    // Each job writes its own boxes and the shared keys; the other job's boxes stay.
    QTest::newRow("payer") << int(LabelJob::Payer)
                           << QByteArray(
                                  "[Labels]\nRcptNR4=1\nLaserXpos=12\nPayerNR4=1\nPayerAll=0\n"
                                  "PayerQty=3\nSkipQty=5\nFormType=2\nPrinter=Office\n"
                                  "PaperTray=99\n");
    // RcptNR4 keeps its line at the top while the new keys follow LaserXpos. No PayerQty appears,
    // although the test sets extras to 3 for this job too.
    QTest::newRow("recipient") << int(LabelJob::Recipient)
                               << QByteArray("[Labels]\nRcptNR4=1\nLaserXpos=12\nRcptAll=0\n"
                                             "SkipQty=5\nFormType=2\nPrinter=Office\n"
                                             "PaperTray=99\n");
  }
  void labelKeys() {
    QFETCH(int, job);
    QFETCH(QByteArray, written);
    // Seeds one box of the recipient job and one key that neither job writes; both must survive a
    // payer write.
    writeFile(path_, "[Labels]\nRcptNR4=1\nLaserXpos=12\n");
    ProfileFile settings(path_);
    LabelPrintSettings chosen;
    chosen.nr4Slips = true;
    chosen.extras = 3;
    chosen.skip = 5;
    chosen.formType = 2;
    chosen.printer = QStringLiteral("Office");
    chosen.paperTray = 99; // no name: kept as it is
    QVERIFY(writeLabelSettings(settings, LabelJob(job), chosen));
    QCOMPARE(contents(path_), written);
    const LabelPrintSettings back = readLabelSettings(settings, LabelJob(job), kSystem);
    // The 3 went to the file for the payer job alone, so the recipient job reads 0 back.
    QCOMPARE(back.extras, LabelJob(job) == LabelJob::Payer ? 3 : 0);
    QCOMPARE(back.skip, 5);
    QCOMPARE(back.paperTray, 99);
  }

  // PayerQty sits in the section both jobs share, so the recipient reader has to ignore the 7 that
  // the payer reader returns. RcptAll sets onFile, and the absent RcptNR4 leaves nr4Slips off.
  void recipientLabelsHaveNoExtras() {
    writeFile(path_, "[Labels]\nPayerQty=7\nRcptAll=1\n");
    const ProfileFile settings(path_);
    const LabelPrintSettings s = readLabelSettings(settings, LabelJob::Recipient, kSystem);
    QCOMPARE(s.extras, 0);
    QVERIFY(s.onFile && !s.nr4Slips);
    QCOMPARE(readLabelSettings(settings, LabelJob::Payer, kSystem).extras, 7);
  }

  // Only the printer's line break is unacceptable, yet the payer box must not be stored either.
  // Govt stays 1 although the new choices have it off, which shows the write is all or nothing.
  void aFailedWriteChangesNothing() {
    writeFile(path_, "[NR4 slips]\nGovt=1\n");
    ProfileFile settings(path_);
    SlipPrintSettings chosen;
    chosen.payer = true;
    chosen.printer = QStringLiteral("Line\nbreak"); // cannot be kept in the file
    QVERIFY(!writeSlipSettings(settings, SlipJob::Slips, chosen));
    QCOMPARE(contents(path_), QByteArray("[NR4 slips]\nGovt=1\n"));
  }
};

NR4_TEST(PrintSettingsTest)
#include "PrintSettingsTest.moc"
