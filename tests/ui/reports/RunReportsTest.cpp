// The Reports menu's items as a user chooses them: each runs its report in the order of the
// item, the payer-by-payer reports after their payer selection, and a cancelled selection
// gives no report and no message.
#include "ui/reports/RunReports.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "core/printing/PageSpool.h"
#include "core/shell/ProfileFile.h"
#include "ui/reports/ITPreviewer.h"
#include "ui/reports/PageListModel.h"
#include "ui/reports/ReportRunner.h"
#include "ui/selection/TagPayers.h"
#include "ui/shell/AppFrame.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

using namespace nr4;

namespace {

// Two payers, each with a recipient with amounts; operator 1 at work.
bool twoPayers() {
  nr4test::ReturnData data;
  if (!data.ok() || !data.putOperator(nr4test::sampleOperator(1))) return false;
  for (int n = 1; n <= 2; ++n) {
    Payer p = nr4test::samplePayer(n);
    // The order matters: the payer goes in first, then its AUTOINC ties the recipient to it.
    if (!data.addPayer(p) || !data.addRecipient(p.AUTOINC, nr4test::sampleRecipient(n)))
      return false;
  }
  // Names the operator stored above, and is set only once all the data is in.
  G.User = 1;
  return true;
}

// Null when the frame has no runner below it, which the tests use to see that the progress window
// has gone.
ReportRunner* runnerOf(const AppFrame& frame) {
  return frame.findChild<ReportRunner*>();
}

ITPreviewer* previewOf(const AppFrame& frame) {
  return frame.findChild<ITPreviewer*>();
}

} // namespace

class RunReportsTest : public QObject {
  Q_OBJECT

private slots:
  void payerStatusRunsInTheItemsOrder() {
    nr4test::TestDirs dirs;
    QVERIFY(twoPayers());
    nr4test::ScriptedMessages msgs;
    ProfileFile settings(dirs.root() + QStringLiteral("Corvane.ini"));
    AppFrame frame(settings);
    frame.show();
    // The item is found by its object name. trigger() runs its handler before returning, so the
    // menu option can be checked at once.
    frame.findChild<QAction*>(QStringLiteral("RPTSTATUSFEDIDENTIFIER"))->trigger();
    QCOMPARE(G.MenuOption, 2);
    // The report runs on in the event loop, so the preview is waited for.
    QTRY_VERIFY(previewOf(frame) != nullptr);
    // Both payers fit on one page here, unlike the reconciliation below.
    QCOMPARE(previewOf(frame)->pageList().rowCount(), 1);
    QTRY_VERIFY(runnerOf(frame) == nullptr); // the progress window went
    QVERIFY(msgs.shown().isEmpty());
  }

  void reconciliationAfterItsPayerSelection() {
    nr4test::TestDirs dirs;
    QVERIFY(twoPayers());
    nr4test::ScriptedMessages msgs;
    ProfileFile settings(dirs.root() + QStringLiteral("Corvane.ini"));
    AppFrame frame(settings);
    frame.show();
    frame.findChild<QAction*>(QStringLiteral("RPTRECONNAME"))->trigger();
    QCOMPARE(G.MenuOption, 1);
    // The selection is already open when trigger() returns, and it does not block, so the test can
    // press its buttons.
    TagPayers* selection = frame.findChild<TagPayers*>();
    QVERIFY(selection);
    nr4test::press(selection, "TAGALL");
    // CONTINUE may become enabled only after the tagging has been handled, and a press on a
    // disabled button would do nothing.
    QTRY_VERIFY(selection->findChild<QPushButton*>("CONTINUE")->isEnabled());
    nr4test::press(selection, "CONTINUE");
    QTRY_VERIFY(previewOf(frame) != nullptr);
    QCOMPARE(previewOf(frame)->pageList().rowCount(), 2); // a page for each payer
  }

  void aCancelledSelectionGivesNoReport() {
    nr4test::TestDirs dirs;
    QVERIFY(twoPayers());
    nr4test::ScriptedMessages msgs;
    ProfileFile settings(dirs.root() + QStringLiteral("Corvane.ini"));
    AppFrame frame(settings);
    frame.show();
    frame.findChild<QAction*>(QStringLiteral("RPTRCPTLISTIDENTIFIER"))->trigger();
    TagPayers* selection = frame.findChild<TagPayers*>();
    QVERIFY(selection);
    // The runner already exists while the selection is open. The QPointer turns null when it is
    // deleted, which a plain pointer could not show.
    QPointer<ReportRunner> runner = runnerOf(frame);
    QVERIFY(runner);
    nr4test::press(selection, "CANCEL");
    // Waiting for the runner to go first means that no report can still be on its way when the
    // preview and messages are checked.
    QTRY_VERIFY(runner.isNull());
    QVERIFY(previewOf(frame) == nullptr);
    QVERIFY(msgs.shown().isEmpty());
  }
};

NR4_TEST(RunReportsTest)
#include "RunReportsTest.moc"
