// The summary run from its menu item to paper: the payer selection with the current payer
// tagged, the print setup, the pages with their copies, then the preview when forms are
// previewed, or straight to a PDF file on a computer without a printer; a run stopped at any
// step prints nothing.
#include "ui/printing/SummaryRun.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "PrintingDesk.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "ui/reports/ITPreviewer.h"
#include "ui/reports/PageListModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace nr4;
using namespace nr4test;

namespace {

// Answers the windows of the steps: the selection as it opens (the current payer tagged) or
// Cancel there, the setup with Continue.
struct Answers : QObject {
  bool cancelSelection = false;
  Answers(SummaryRun& run, bool cancel) : cancelSelection(cancel) {
    connect(&run, &SummaryRun::stepWindow, this, [this](SummaryRun::Step step, QWidget* w) {
      QMetaObject::invokeMethod(
          this, [this, step, w] { answer(step, w); }, Qt::QueuedConnection);
    });
  }
  void answer(SummaryRun::Step step, QWidget* w) {
    if (step == SummaryRun::Step::Payers) {
      if (cancelSelection) {
        press(w, "CANCEL");
        return;
      }
      QTRY_VERIFY(w->findChild<QPushButton*>("CONTINUE")->isEnabled());
      press(w, "CONTINUE");
    } else if (step == SummaryRun::Step::Setup) {
      press(w, "CONTINUE");
    }
  }
};

QString stateOf(const SummaryRun& run, const char* step) {
  return run.findChild<QLabel*>(QString::fromLatin1(step) + "_STATE")->text();
}

} // namespace

class SummaryRunTest : public QObject {
  Q_OBJECT

  std::unique_ptr<PrintingDesk> desk_;
  std::vector<Payer> payers_;

private slots:
  // Three payers; the second is the current one. The summary's setup keeps the government and
  // payer copies.
  void init() {
    desk_ = std::make_unique<PrintingDesk>();
    QVERIFY(
        desk_->settings.write(QStringLiteral("NR4 summary"),
                              {{"Govt", "1"}, {"Payer", "1"}, {"Office", "0"}, {"Extra", "0"}}));
    ReturnData data;
    QVERIFY2(data.ok() && data.putOperator(sampleOperator(1)), qPrintable(data.error()));
    payers_.clear();
    for (int n = 1; n <= 3; ++n) {
      Payer p = samplePayer(n);
      QVERIFY(data.addPayer(p) && data.addRecipient(p.AUTOINC, sampleRecipient(n)));
      payers_.push_back(p);
    }
    G.User = 1;
    G.CurrentPayer = payers_[1].AUTOINC;
    G.CurrentPayerName = payers_[1].SLIPNAME_01;
  }
  void cleanup() { desk_.reset(); }

  // Without the preview and without a printer the pages go to the PDF file chosen: the current
  // payer's summary, once for each copy.
  void printsTheCurrentPayerInEachCopy() {
    NR4_REQUIRE_FIXTURE(kPdfToText);
    G.PreviewForms = 0;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("summary.pdf"));
    desk_->msgs.answerSaveFile(pdf);
    SummaryRun run(desk_->settings);
    run.show();
    Answers answers(run, false);
    QSignalSpy finished(&run, &SummaryRun::finished);
    run.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(run.outcome(), SummaryRun::Outcome::Printed);
    QCOMPARE(stateOf(run, "STEP_PAYERS"), QStringLiteral("1 payer(s)"));
    QCOMPARE(stateOf(run, "STEP_SETUP"), QStringLiteral("2 copy(ies) on a PDF file"));
    QCOMPARE(stateOf(run, "STEP_PAGES"), QStringLiteral("2 page(s) of 1 payer(s)"));
    QVERIFY(run.findChild<QPushButton*>("CLOSE")->isEnabled());
    const QStringList pages = pdfText(pdf);
    QCOMPARE(pages.size(), 2);
    for (const QString& page : pages)
      QVERIFY2(page.contains(payers_[1].SLIPNAME_01), qPrintable(page));
  }

  // With the preview on, the pages go to the preview; leaving it prints nothing.
  void previewsWhenFormsArePreviewed() {
    G.PreviewForms = 1;
    SummaryRun run(desk_->settings);
    run.show();
    Answers answers(run, false);
    QSignalSpy finished(&run, &SummaryRun::finished);
    run.start();
    ITPreviewer* preview = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          for (QWidget* w : QApplication::topLevelWidgets())
            if ((preview = qobject_cast<ITPreviewer*>(w))) return true;
          return false;
        }(),
        20000);
    QCOMPARE(preview->pageList().rowCount(), 2);
    QCOMPARE(finished.count(), 0); // the run waits for the preview
    preview->close();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(run.outcome(), SummaryRun::Outcome::Stopped);
    QCOMPARE(stateOf(run, "STEP_OUTPUT"), QStringLiteral("Not printed."));
    QVERIFY(desk_->msgs.saveFileDialogs().isEmpty());
  }

  void cancelledSelectionPrintsNothing() {
    SummaryRun run(desk_->settings);
    run.show();
    Answers answers(run, true);
    QSignalSpy finished(&run, &SummaryRun::finished);
    run.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(run.outcome(), SummaryRun::Outcome::Stopped);
    QCOMPARE(stateOf(run, "STEP_PAYERS"), QStringLiteral("No payer selected."));
    QCOMPARE(stateOf(run, "STEP_SETUP"), QString());
    QCOMPARE(run.findChild<QLabel*>("RESULT")->text(), QStringLiteral("Nothing was printed."));
  }
};
NR4_TEST(SummaryRunTest)

#include "SummaryRunTest.moc"
