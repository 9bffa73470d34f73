// The label run from the menu to the paper: the selection, the setup, test prints that return
// to the alignment, the labels themselves, and what the settings file keeps of each way out:
// offsets only with Print Data, the sheet position for every label that went to paper.
#include "ui/printing/LabelRun.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "PrintingDesk.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "ui/printing/FnAlignment.h"
#include "ui/printing/FnSelectPrinterLabels.h"
#include "ui/reports/ITPreviewer.h"
#include "ui/reports/PageListModel.h"
#include "ui/selection/TagPayers.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace nr4;
using namespace nr4test;

namespace {
// Answers the run's windows in turn: every payer tagged, the setup continued, and at each
// alignment the next of `alignments` ("0.10 TEST", "DATA", "CANCEL", "CLOSE").
struct Answers : QObject {
  QStringList alignments;
  Answers(LabelRun& run, QStringList answers) : alignments(std::move(answers)) {
    connect(&run, &LabelRun::stepWindow, this, [this](QWidget* w) {
      QMetaObject::invokeMethod(
          this, [this, w] { answer(w); }, Qt::QueuedConnection);
    });
  }
  void answer(QWidget* w) {
    if (qobject_cast<TagPayers*>(w)) {
      press(w, "TAGALL");
      QTRY_VERIFY(w->findChild<QPushButton*>("CONTINUE")->isEnabled());
      press(w, "CONTINUE");
    } else if (qobject_cast<FnSelectPrinterLabels*>(w)) {
      press(w, "CONTINUE");
    } else if (qobject_cast<FnAlignment*>(w)) {
      QVERIFY(!alignments.isEmpty());
      const QStringList words = alignments.takeFirst().split(u' ');
      if (words.size() == 2) {
        auto* x = child<CorrectionBox>(w, "XCHANGE");
        x->setValue(qRound(words[0].toDouble() * 100));
      }
      press(w, words.last() == QLatin1String("TEST")   ? "PRINTTEST"
               : words.last() == QLatin1String("DATA") ? "PRINTDATA"
                                                       : qPrintable(words.last()));
    }
  }
};
} // namespace

class LabelRunTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PrintingDesk> desk_;

  QString key(const char* name) const {
    return desk_->settings.readString(QStringLiteral("Labels"), QString::fromLatin1(name));
  }

  // Runs the payer labels to their end with the alignments given.
  LabelRun::Outcome run(const QStringList& alignments) {
    LabelRun command(desk_->settings, printing::LabelJob::Payer);
    command.show();
    Answers answers(command, alignments);
    QSignalSpy finished(&command, &LabelRun::finished);
    command.start();
    if (!finished.wait(30000)) return LabelRun::Outcome::Running;
    return command.outcome();
  }

  static ITPreviewer* findPreview() {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* p = qobject_cast<ITPreviewer*>(w)) return p;
    return nullptr;
  }

private slots:
  void init() {
    desk_ = std::make_unique<PrintingDesk>();
    QString error;
    ReturnData data;
    Payer p = samplePayer(1);
    QVERIFY2(data.ok() && data.putOperator(sampleOperator(1)) && data.addPayer(p),
             qPrintable(data.error()));
    G.User = 1;
    G.CurrentPayer = p.AUTOINC;
    G.PreviewForms = 0;
    QVERIFY(desk_->settings.write(QStringLiteral("Labels"),
                                  {{QStringLiteral("PayerQty"), QStringLiteral("2")},
                                   {QStringLiteral("SkipQty"), QStringLiteral("3")},
                                   {QStringLiteral("LaserXpos"), QStringLiteral("50")}}));
  }
  void cleanup() { desk_.reset(); }

  void testPrintsThenTheLabels() {
    NR4_REQUIRE_FIXTURE(kPdfToText);
    const QString test = desk_->dirs.root() + QStringLiteral("test.pdf");
    const QString labels = desk_->dirs.root() + QStringLiteral("labels.pdf");
    desk_->msgs.answerSaveFile(test);
    desk_->msgs.answerSaveFile(labels);
    QCOMPARE(run({"0.10 TEST", "0.05 DATA"}), LabelRun::Outcome::Printed);
    QVERIFY(pdfText(test).value(0).startsWith(QLatin1String("XXXXX")));
    // The test labels took positions 4 and 5; the labels follow, 0.15 inch further right.
    const std::vector<PdfWord> words = pdfWords(labels);
    QVERIFY(!words.empty());
    QCOMPARE(words.front().text, QStringLiteral("Payer"));
    QVERIFY(qAbs(words.front().xMin - (150 + 4187 + 500 + 200)) <= kTolerance);
    QVERIFY(qAbs(words.front().yMin - (500 + 2000 + 125)) <= kTolerance);
    QCOMPARE(key("LaserXpos"), QStringLiteral("200"));
    QCOMPARE(key("LaserYpos"), QStringLiteral("0"));
    QCOMPARE(key("SkipQty"), QStringLiteral("7"));
  }

  void stopsStoreNoOffsets_data() {
    QTest::addColumn<QStringList>("alignments");
    QTest::addColumn<QString>("skipQty");
    QTest::newRow("cancel at once") << QStringList{"CANCEL"} << "3";
    QTest::newRow("close without a choice") << QStringList{"0.50 CLOSE"} << "3";
    QTest::newRow("cancel after a test print") << QStringList{"0.10 TEST", "CANCEL"} << "5";
  }
  void stopsStoreNoOffsets() {
    QFETCH(QStringList, alignments);
    QFETCH(QString, skipQty);
    desk_->msgs.answerSaveFile(desk_->dirs.root() + QStringLiteral("test.pdf"));
    QCOMPARE(run(alignments), LabelRun::Outcome::Stopped);
    QCOMPARE(key("LaserXpos"), QStringLiteral("50"));
    QCOMPARE(key("LaserYpos"), QString());
    QCOMPARE(key("SkipQty"), skipQty);
  }

  // Test labels left in the preview were not printed: the sheet position stays.
  void previewLeftWithoutPrinting() {
    G.PreviewForms = 1;
    LabelRun command(desk_->settings, printing::LabelJob::Payer);
    command.show();
    Answers answers(command, {"0.10 TEST", "CANCEL"});
    QSignalSpy finished(&command, &LabelRun::finished);
    command.start();
    QPointer<ITPreviewer> preview;
    QTRY_VERIFY((preview = findPreview()) != nullptr);
    QCOMPARE(preview->pageList().rowCount(), 1);
    press(preview, "CANCELBUTTON");
    QVERIFY(finished.wait(30000));
    QCOMPARE(command.outcome(), LabelRun::Outcome::Stopped);
    QCOMPARE(key("SkipQty"), QStringLiteral("3"));
    QCOMPARE(key("LaserXpos"), QStringLiteral("50"));
  }

  // Declining the PDF file prints nothing: the sheet position stays.
  void labelsNotPrintedKeepThePosition() {
    desk_->msgs.answerSaveFile(std::nullopt);
    QCOMPARE(run({"DATA"}), LabelRun::Outcome::Stopped);
    QCOMPARE(key("SkipQty"), QStringLiteral("3"));
    QCOMPARE(key("LaserXpos"), QStringLiteral("50"));
  }
};

NR4_TEST(LabelRunTest)
#include "LabelRunTest.moc"
