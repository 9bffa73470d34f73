// The report runner's window as its user drives it: the run reads in ticks of 25 records and
// shows how far it is, Cancel asks and each answer does what it says (nothing at all, the
// pages so far, or the whole report one record a tick), the texts come from the system
// settings file, and a report without pages says so.
#include "ui/reports/ReportRunner.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "ScriptedMessages.h"
#include "ScriptedPrinters.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/efile/ReturnFixture.h"
#include "core/printing/PageSpool.h"
#include "core/reports/RevCanRptInternal.h"
#include "core/reports/RptPayerStatus.h"
#include "core/reports/RptRecon.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"
#include "render/Printers.h"
#include "ui/reports/PageListModel.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace nr4;
using nr4::MessageButton;

namespace {

// A fixed moment for the report contexts, so the runs do not take the current time.
const QDateTime kStart(QDate(2010, 2, 21), QTime(9, 5, 7));

// `payers` sample payers in the test's data directory.
bool addPayers(int payers) {
  nr4test::ReturnData data;
  if (!data.ok()) return false;
  // The lambda gives up at the first payer that cannot be added. The tests wrap the result in
  // QVERIFY, so a failed setup ends a test before a report is started.
  return data.batch([&] {
    // Numbering starts at 1, so the last payer's number equals the count; the lastPayerShown
    // column below relies on this.
    for (int n = 1; n <= payers; ++n) {
      Payer p = nr4test::samplePayer(n);
      if (!data.addPayer(p)) return false;
    }
    return true;
  });
}

// The directories are looked up at the call, so each test sets up its TestDirs and payers before
// it asks for the source.
std::unique_ptr<reports::ReportSource> payerStatus() {
  return reports::RptPayerStatus(currentDirectories(), reports::ReportContext::at(kStart, 0, true),
                                 reports::Order::ByName);
}

// The previews open now, newest last.
QList<ITPreviewer*> previews() {
  QList<ITPreviewer*> found;
  // A closed window can still be among the top-level widgets until it is deleted, so only visible
  // previewers count.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<ITPreviewer*>(w); p && p->isVisible()) found << p;
  return found;
}

void closePreviews() {
  // previews() returns its own list, so closing windows does not disturb the loop.
  for (ITPreviewer* p : previews())
    p->close();
  // Handles what the closing has queued, before the next test looks for previews.
  QCoreApplication::processEvents();
}

// Polls while the event loop turns, which lets the run go on, and gives false if it is still
// running after 20 seconds.
bool waitForEnd(const ReportRunner& runner) {
  return QTest::qWaitFor([&] { return runner.outcome() != ReportRunner::Outcome::Running; }, 20000);
}

} // namespace

class ReportRunnerTest : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this after each test function and each data row, also after a failed one, so a
  // preview left open by one row is not counted in the next.
  void cleanup() { closePreviews(); }

  void runsToTheEndInTicksAndPreviews() {
    nr4test::TestDirs dirs;
    QVERIFY(addPayers(60));
    nr4test::ScriptedMessages msgs;
    ProfileFile settings(dirs.root() + QStringLiteral("Corvane.ini"));
    ReportRunner runner(true, settings);
    QList<qint64> ticks;
    QStringList shown;
    // The label is read inside the handler, so the text has to be up to date already when ticked
    // is emitted.
    connect(&runner, &ReportRunner::ticked, &runner, [&](qint64 read) {
      ticks << read;
      shown << nr4test::child<QLabel>(&runner, "PCTTEXT")->text();
    });
    runner.show();
    QCOMPARE(runner.windowTitle(), QStringLiteral("Generating Report"));
    runner.start(payerStatus());
    QVERIFY(waitForEnd(runner));
    QCOMPARE(runner.outcome(), ReportRunner::Outcome::Delivered);
    // 60 records at 25 a tick: two full ticks, then the remaining 10.
    QCOMPARE(ticks, QList<qint64>({25, 50, 60}));
    // The percentage is cut, not rounded, and padded to three places: 25 of 60 is 41.67 and shows
    // as " 41%", 50 of 60 is 83.33 and shows as " 83%".
    QCOMPARE(shown, QStringList({" 41% Completed", " 83% Completed", "100% Completed"}));
    QCOMPARE(nr4test::child<QProgressBar>(&runner, "THERMOMETER")->value(), 100);
    QVERIFY(msgs.shown().isEmpty());
    QCOMPARE(previews().size(), 1);
    QCOMPARE(previews().first()->pageList().rowCount(), 2);
  }

  // A cancelAfterTick of 0 asks right after the start, before a tick has come. Where previewPages
  // is 0, lastPayerShown is not looked at. The outcome travels as an int and is cast back to one
  // for the comparison.
  void cancelAnswers_data() {
    QTest::addColumn<QList<MessageButton>>("answers");
    QTest::addColumn<int>("cancelAfterTick");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("previewPages");
    QTest::addColumn<int>("lastPayerShown");
    // No: the run goes on to its end.
    QTest::newRow("no") << QList<MessageButton>{MessageButton::No} << 1 << 1
                        << int(ReportRunner::Outcome::Delivered) << 2 << 60;
    // Yes before any page: nothing, and no second question.
    QTest::newRow("yes before a page") << QList<MessageButton>{MessageButton::Yes} << 0 << 1
                                       << int(ReportRunner::Outcome::Cancelled) << 0 << 0;
    // Yes then No: nothing at all, though the report ends with a closing band.
    QTest::newRow("yes, no") << QList<MessageButton>{MessageButton::Yes, MessageButton::No} << 1
                             << 2 << int(ReportRunner::Outcome::Cancelled) << 0 << 0;
    // Yes then Yes: the pages made so far, with the closing band.
    QTest::newRow("yes, yes") << QList<MessageButton>{MessageButton::Yes, MessageButton::Yes} << 1
                              << 2 << int(ReportRunner::Outcome::Delivered) << 1 << 25;
    // Yes then Ignore: the whole report, one record a tick.
    QTest::newRow("yes, ignore") << QList<MessageButton>{MessageButton::Yes, MessageButton::Ignore}
                                 << 1 << 2 << int(ReportRunner::Outcome::Delivered) << 2 << 60;
  }
  // Each row starts the same 60-payer run, cancels it at a set tick and answers from the script,
  // then checks the outcome, the wording of the questions, the tick sizes and the pages in turn.
  void cancelAnswers() {
    QFETCH(QList<MessageButton>, answers);
    QFETCH(int, cancelAfterTick);
    QFETCH(int, questions);
    QFETCH(int, outcome);
    QFETCH(int, previewPages);
    QFETCH(int, lastPayerShown);
    nr4test::TestDirs dirs;
    QVERIFY(addPayers(60));
    nr4test::ScriptedMessages msgs;
    // The answers are queued in the order of the questions: the first goes to the confirmation,
    // the second to the question about the pages so far.
    for (MessageButton b : answers)
      msgs.answer(b);
    ProfileFile settings(dirs.root() + QStringLiteral("Corvane.ini"));
    ReportRunner runner(true, settings);
    QList<qint64> ticks;
    connect(&runner, &ReportRunner::ticked, &runner, [&](qint64 read) {
      ticks << read;
      // The count matches once at most, so later ticks do not ask again. With 0 it never matches,
      // as the list already holds a tick here.
      if (ticks.size() == cancelAfterTick) runner.requestCancel();
    });
    // While a question is open the run waits: no tick reads on behind it.
    bool paused = true;
    // Runs while a question is open. The 50 ms wait turns the event loop, so a tick that was not
    // held back would show as a longer list. The flag gathers the result over both questions.
    msgs.onShow([&](const MessageRequest&) {
      const qsizetype before = ticks.size();
      QTest::qWait(50);
      paused = paused && ticks.size() == before;
    });
    runner.show();
    runner.start(payerStatus());
    // The event loop has not turned since the start, so no page exists yet and a single Yes
    // settles it.
    if (cancelAfterTick == 0) runner.requestCancel();
    QVERIFY(waitForEnd(runner));
    QCOMPARE(int(runner.outcome()), outcome);
    QVERIFY(paused);
    QCOMPARE(msgs.shown().size(), questions);
    // Every row expects at least one question, and the count was checked just above, so this index
    // is valid.
    const MessageRequest sure = msgs.shown().at(0);
    QCOMPARE(sure.caption, QStringLiteral("Question"));
    QCOMPARE(sure.text, QStringLiteral("Are you sure you want to CANCEL this Report?"));
    QCOMPARE(sure.icon, MessageIcon::Question);
    QCOMPARE(sure.defaultButton, MessageButton::No);
    QCOMPARE(sure.buttonTexts, QStringList({"&Yes", "&No"}));
    // No is the default in both questions, so a hasty Enter neither stops the run nor opens a
    // partial preview.
    if (questions == 2) {
      const MessageRequest partial = msgs.shown().at(1);
      QCOMPARE(
          partial.text,
          QStringLiteral("Report Cancellation Requested!\n\nPreview Report generated so far?"));
      QCOMPARE(partial.buttons, QList<MessageButton>({MessageButton::Yes, MessageButton::No,
                                                      MessageButton::Ignore}));
      QCOMPARE(partial.buttonTexts, QStringList({"&Yes", "&No", "&Ignore"}));
      QCOMPARE(partial.defaultButton, MessageButton::No);
    }
    // With this row's cancel after the first tick, ticks[0] is 25. The loop compares from the
    // third tick on, so the step from ticks[0] to ticks[1] is not checked. A last tick that reads
    // nothing more is allowed.
    if (answers.last() == MessageButton::Ignore) {
      // One record a tick from the answer to the end.
      for (qsizetype i = 2; i < ticks.size(); ++i)
        QVERIFY2(ticks[i] - ticks[i - 1] <= 1, qPrintable(QString::number(ticks[i])));
      QCOMPARE(ticks.last(), qint64(60));
      QCOMPARE(runner.recordsPerTick(), 1);
    }
    QCOMPARE(previews().size(), previewPages > 0 ? 1 : 0);
    // The checks below need a preview and its pages.
    if (previewPages == 0) return;
    ITPreviewer* preview = previews().first();
    QCOMPARE(preview->pageList().rowCount(), previewPages);
    const std::shared_ptr<printing::PageSpool> spool = runner.run()->spool();
    // First and last page together cover the whole report as long as it has at most two pages, as
    // in these rows; with one page the same text is simply taken twice.
    const QString all = spool->text(0) + spool->text(spool->count() - 1);
    // The number is padded to six digits: after a stop at 25, "Payer 000025" must be there and
    // "Payer 000026" must not.
    QVERIFY(all.contains(QStringLiteral("Payer %1").arg(lastPayerShown, 6, 10, QChar(u'0'))));
    QVERIFY(!all.contains(QStringLiteral("Payer %1").arg(lastPayerShown + 1, 6, 10, QChar(u'0'))));
  }

  void textsComeFromTheSystemSettingsFile() {
    nr4test::TestDirs dirs;
    QVERIFY(addPayers(30));
    // The texts are written before the runner is made, since its title is checked straight after
    // construction.
    ProfileFile win(ProfileFile::systemSettingsPath(dirs.root() + QStringLiteral("Corvane.ini")));
    QVERIFY(win.writeString(QStringLiteral("DISPLAY STRINGS 2.0"),
                            QStringLiteral("CancelAreYouSureText"),
                            QStringLiteral("Stop this report?|Really?")));
    QVERIFY(win.writeString(QStringLiteral("DISPLAY STRINGS 2.0"),
                            QStringLiteral("ProgWinTitlePrnt"), QStringLiteral("Off to paper")));
    nr4test::ScriptedMessages msgs;
    msgs.answer(MessageButton::No);
    ProfileFile settings(dirs.root() + QStringLiteral("Corvane.ini"));
    ReportRunner runner(false, settings);
    QCOMPARE(runner.windowTitle(), QStringLiteral("Off to paper"));
    runner.show();
    runner.start(payerStatus());
    runner.requestCancel();
    // The question has been shown and answered by the time requestCancel returns. The bar in the
    // stored text comes out as a line break.
    QCOMPARE(msgs.last().text, QStringLiteral("Stop this report?\nReally?"));
    // Print mode on a machine without a printer: the pages go to a PDF file of the user's.
    QTemporaryDir out;
    // Set before the wait below, during which the run reaches its end and may ask for a file name.
    msgs.answerSaveFile(out.filePath(QStringLiteral("status.pdf")));
    QVERIFY(waitForEnd(runner));
    QCOMPARE(runner.outcome(), ReportRunner::Outcome::Delivered);
    QVERIFY(previews().isEmpty());
    if (!render::defaultPrinter().isEmpty()) return; // a machine with a printer printed there
    QVERIFY(QFile::exists(out.filePath(QStringLiteral("status.pdf"))));
  }

  void withoutAPrinterTheReturnsReportGoesBesideTheReturn() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfInfo);
    nr4test::TestDirs dirs;
    // Empty lists stand for a machine without printers, so this test does not depend on the
    // machine it runs on.
    nr4test::ScriptedPrinters none({}, {});
    nr4test::ScriptedMessages msgs;
    ProfileFile settings(dirs.root() + QStringLiteral("Corvane.ini"));
    ReportRunner runner(false, settings);
    const QString pdf = dirs.dataPath() + QStringLiteral("internal report.pdf");
    // Given before the start; with this path the run writes the file without a save dialog, as
    // checked below.
    runner.setPdfWithoutPrinter(pdf);
    runner.show();
    // A run without summaries still gives the internal report's page.
    runner.start(reports::RevCanRptInternal(dirs.startPath() + QStringLiteral("RCSumsNR4"),
                                            QStringLiteral("NR4_2009.xml"),
                                            reports::ReportContext::at(kStart, 0, true)));
    QVERIFY(waitForEnd(runner));
    QCOMPARE(runner.outcome(), ReportRunner::Outcome::Delivered);
    QCOMPARE(runner.pdfWritten(), pdf);
    // One entry means one page: 792 by 612 points is 11 by 8.5 inches, letter paper on its side.
    QCOMPARE(nr4test::pdfPageSizes(pdf), QStringList{QStringLiteral("792 x 612 pts (letter)")});
    QVERIFY(msgs.shown().isEmpty());
    QVERIFY(msgs.saveFileDialogs().isEmpty());
    // The PDF must be the only file in the data directory, so a leftover working file would fail
    // here.
    QCOMPARE(QDir(dirs.dataPath()).entryList(QDir::Files), QStringList{"internal report.pdf"});
  }

  // Both rows make the same empty run; only the mode and the last word of the message differ.
  void nothingToShowIsSaid_data() {
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("text");
    QTest::newRow("preview") << true << QStringLiteral("Nothing to Preview.");
    QTest::newRow("print") << false << QStringLiteral("Nothing to Print.");
  }
  void nothingToShowIsSaid() {
    QFETCH(bool, preview);
    QFETCH(QString, text);
    nr4test::TestDirs dirs;
    QVERIFY(addPayers(1));
    nr4test::ScriptedMessages msgs;
    ProfileFile settings(dirs.root() + QStringLiteral("Corvane.ini"));
    ReportRunner runner(preview, settings);
    runner.show();
    // A payer without recipients: the reconciliation makes no page.
    runner.start(reports::RptRecon(currentDirectories(),
                                   reports::ReportContext::at(kStart, 0, true),
                                   reports::Order::ByName, {1}));
    QVERIFY(waitForEnd(runner));
    // An empty report has an outcome of its own, apart from Delivered and Cancelled.
    QCOMPARE(runner.outcome(), ReportRunner::Outcome::Nothing);
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.last().caption, QStringLiteral("NOTE..."));
    QCOMPARE(msgs.last().text, text);
    QCOMPARE(msgs.last().icon, MessageIcon::Exclamation);
    QCOMPARE(msgs.last().buttonTexts, QStringList({"&Ok"}));
    // The reconciliation counts the records it read.
    QCOMPARE(nr4test::child<QLabel>(&runner, "PCTTEXT")->text(), QStringLiteral("1  Records Read"));
    QVERIFY(previews().isEmpty());
  }
};

// The class is declared in a .cpp file, so its moc output is included below; without it the
// Q_OBJECT class would not link.
NR4_TEST(ReportRunnerTest)
#include "ReportRunnerTest.moc"
