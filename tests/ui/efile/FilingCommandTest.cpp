// The filing command from the menu to the XML file: each step only when the one before
// succeeded, and a return that the tax authority's schema accepts.
#include "ui/efile/FilingCommand.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "PrintingDesk.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "ui/efile/ReturnCheckWindow.h"
#include "ui/efile/RevCanFileName.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace nr4;
using namespace nr4test;

namespace {
std::int32_t fixedDraw() {
  return 48213377;
}

// Answers the windows of the steps: the numbers, all payers, or Cancel at one step; the list
// of the return's problems, when it opens, through `atCheck`.
struct Answers : QObject {
  FilingCommand::Step cancelAt;
  bool cancel;
  std::function<void(ReturnCheckWindow*)> atCheck;
  std::function<void(QWidget*)> atPayers; // in place of tagging all and Continue
  int checkWindows = 0;
  Answers(FilingCommand& command, bool cancelSomewhere, FilingCommand::Step where)
      : cancelAt(where), cancel(cancelSomewhere) {
    connect(&command, &FilingCommand::stepWindow, this,
            [this](FilingCommand::Step step, QWidget* w) {
              if (step == FilingCommand::Step::Reports) return; // a report asks nothing
              QMetaObject::invokeMethod(
                  this, [this, step, w] { answer(step, w); }, Qt::QueuedConnection);
            });
  }
  void answer(FilingCommand::Step step, QWidget* w) {
    if (step == FilingCommand::Step::FileName) {
      auto* dialog = qobject_cast<RevCanFileName*>(w);
      dialog->setDrawer(fixedDraw);
      press(w, "RANDOMBUTTON");
      press(w, cancel && cancelAt == step ? "CANCEL" : "OK");
    } else if (step == FilingCommand::Step::Payers) {
      if (cancel && cancelAt == step) {
        press(w, "CANCEL");
        return;
      }
      if (atPayers) {
        atPayers(w);
        return;
      }
      press(w, "TAGALL");
      QTRY_VERIFY(w->findChild<QPushButton*>("CONTINUE")->isEnabled());
      press(w, "CONTINUE");
    } else if (auto* problems = qobject_cast<ReturnCheckWindow*>(w)) {
      ++checkWindows;
      if (atCheck) atCheck(problems);
    }
  }
};
} // namespace

class FilingCommandTest : public QObject {
  Q_OBJECT

  static QString stateOf(const FilingCommand& c, const char* step) {
    return c.findChild<QLabel*>(QString::fromLatin1(step) + "_STATE")->text();
  }

  // Two tagged payers of two recipients each; payer 2's first recipient has the initial "4",
  // which the work records take and the tax authority does not.
  static bool putOneProblem() {
    nr4test::ReturnData data;
    bool ok = data.ok() && data.putTransmitter(nr4test::sampleTransmitter()) &&
              data.putOperator(nr4test::sampleOperator(1));
    for (int n = 1; ok && n <= 2; ++n) {
      nr4::Payer p = nr4test::samplePayer(n);
      nr4::Recipient first = nr4test::sampleRecipient(2 * n - 1);
      if (n == 2) first.INITIAL_1 = QStringLiteral("4");
      ok = data.addPayer(p) && data.tag(1, p) && data.addRecipient(p.AUTOINC, first) &&
           data.addRecipient(p.AUTOINC, nr4test::sampleRecipient(2 * n));
    }
    if (!ok) qWarning("%s", qPrintable(data.error()));
    return ok;
  }

  // Whether another process can take the filing lock of `startPath`: the worker takes it and
  // says "held", or finds it taken and ends.
  static bool lockIsFree(const QString& startPath) {
    QProcess other;
    other.start(QStringLiteral(NR4_TABLE_WORKER), {"hold-filing-lock", startPath, "Bob"});
    const bool held = other.waitForReadyRead(30000) && other.readLine() == "held\n";
    other.kill();
    other.waitForFinished(10000);
    return held;
  }

private slots:
  void makesTheReturnOfTheTaggedPayers() {
    nr4test::PrintingDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(3, 4, 1, &error), qPrintable(error));
    G.User = 1;
    FilingCommand command(desk.settings);
    command.show();
    Answers answers(command, false, FilingCommand::Step::FileName);
    QSignalSpy finished(&command, &FilingCommand::finished);
    command.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(command.outcome(), FilingCommand::Outcome::Written);
    const QString xml = desk.dirs.dataPath() + "NR4-2009-48213377-001.xml";
    QVERIFY(QFile::exists(xml));
    QCOMPARE(stateOf(command, "STEP_PAYERS"), QStringLiteral("3 payers"));
    QCOMPARE(stateOf(command, "STEP_CHECK"), QStringLiteral("No problem"));
    QCOMPARE(answers.checkWindows, 0); // a clean return goes straight on
    QCOMPARE(stateOf(command, "STEP_WORKRECORDS"), QStringLiteral("12 slips, 3 summaries"));
    QVERIFY(command.findChild<QPushButton*>("CLOSE")->isEnabled());
    NR4_VERIFY_SCHEMA(xml);
  }

  // The window names the payers filed and those left out, with why: one without a slip and one
  // of another year, which the payer selection does not list.
  void namesThePayersFiledAndLeftOut() {
    nr4test::PrintingDesk desk;
    {
      nr4test::ReturnData data;
      nr4::Payer filed = nr4test::samplePayer(1);
      nr4::Payer without = nr4test::samplePayer(2);
      nr4::Payer old = nr4test::samplePayer(3);
      old.YEAR = QStringLiteral("2008");
      nr4::Recipient noSlip = nr4test::sampleRecipient(2);
      noSlip.PRINT_NR = 0;
      QVERIFY2(data.putTransmitter(nr4test::sampleTransmitter()) &&
                   data.putOperator(nr4test::sampleOperator(1)) && data.addPayer(filed) &&
                   data.addRecipient(filed.AUTOINC, nr4test::sampleRecipient(1)) &&
                   data.addPayer(without) && data.addRecipient(without.AUTOINC, noSlip) &&
                   data.addPayer(old),
               qPrintable(data.error()));
    }
    G.User = 1;
    FilingCommand command(desk.settings);
    command.show();
    Answers answers(command, false, FilingCommand::Step::FileName);
    QSignalSpy finished(&command, &FilingCommand::finished);
    command.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(command.outcome(), FilingCommand::Outcome::Written);
    QCOMPARE(answers.checkWindows, 0); // what is left out is no problem
    const auto* payers = command.findChild<QPlainTextEdit*>("PAYERS");
    QVERIFY(payers->isVisible());
    QCOMPARE(payers->toPlainText().split(u'\n'),
             (QStringList{"Filed: Payer 000001",
                          "Left out: Payer 000002. It has no recipient with an NR4 slip, so the "
                          "return has nothing of it to file.",
                          "Left out: Payer 000003. Its tax year is 2008, and the return of 2009 "
                          "takes the payers of 2009 alone."}));
  }

  // Once the return is complete its two reports print without a question; a computer without
  // a printer gets them as PDF files beside the return, named in the window's last line.
  void theReturnsReportsGoBesideItWithoutAPrinter() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::PrintingDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(2, 3, 1, &error), qPrintable(error));
    G.User = 1;
    FilingCommand command(desk.settings);
    command.show();
    Answers answers(command, false, FilingCommand::Step::FileName);
    QList<FilingCommand::Step> steps;
    connect(&command, &FilingCommand::stepWindow, this,
            [&steps](FilingCommand::Step step, QWidget*) { steps << step; });
    QSignalSpy finished(&command, &FilingCommand::finished);
    command.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(command.outcome(), FilingCommand::Outcome::Written);
    QCOMPARE(steps.count(FilingCommand::Step::Reports), 2);
    QVERIFY(desk.msgs.shown().isEmpty()); // no preview question, no note
    const QString base = desk.dirs.dataPath() + "NR4-2009-48213377-001";
    const QString internal = base + "-internal.pdf", transmittal = base + "-transmittal.pdf";
    const QString result = command.findChild<QLabel*>("RESULT")->text();
    QCOMPARE(result.split(u'\n').last(),
             QStringLiteral("Internal report: written in %1. T619 transmittal: written in %2.")
                 .arg(QDir::toNativeSeparators(internal), QDir::toNativeSeparators(transmittal)));
    QCOMPARE(stateOf(command, "STEP_REPORTS"), QStringLiteral("Done"));
    QVERIFY(nr4test::pdfText(internal).join(u' ').contains("Internet File Report - NR4"));
    QVERIFY(nr4test::pdfText(transmittal).join(u' ').contains("NR4-2009-48213377-001.xml"));
    // Only the return and its reports are left in the data directory: no temporary file.
    QCOMPARE(QDir(desk.dirs.dataPath()).entryList({"NR4-2009-*"}, QDir::Files),
             (QStringList{"NR4-2009-48213377-001-internal.pdf",
                          "NR4-2009-48213377-001-transmittal.pdf", "NR4-2009-48213377-001.xml"}));
  }

  // The answers to the list of a return with one problem: an initial of payer 2's recipient.
  void problemsAreAnsweredInTheCheckWindow_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("state");
    QTest::newRow("mend, check again, go on") << "mend" << true << "No problem";
    QTest::newRow("go on anyway") << "GOON" << true << "1 problem, gone on anyway";
    // The records the check wrote no longer hold: they are made anew from the tables.
    QTest::newRow("mend, go on anyway") << "mend only" << true << "1 problem, gone on anyway";
    QTest::newRow("cancel") << "CANCEL" << false << "1 problem; cancelled.";
  }
  void problemsAreAnsweredInTheCheckWindow() {
    QFETCH(QString, answer);
    QFETCH(bool, written);
    QFETCH(QString, state);
    nr4test::PrintingDesk desk;
    QVERIFY(putOneProblem());
    G.User = 1;
    FilingCommand command(desk.settings);
    command.show();
    Answers answers(command, false, FilingCommand::Step::FileName);
    answers.atCheck = [answer](ReturnCheckWindow* w) {
      auto* tree = w->findChild<QTreeWidget*>("PROBLEMS");
      QCOMPARE(w->problemCount(), 1);
      QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Payer 000002"));
      if (answer != "mend" && answer != "mend only") {
        press(w, qPrintable(answer));
        return;
      }
      QPointer<QDialog> form;
      connect(w, &ReturnCheckWindow::opened, w,
              [&form](QWidget* f) { form = qobject_cast<QDialog*>(f); });
      press(w, "OPEN"); // the only problem is the one selected
      QVERIFY(form);
      auto* initial = form->findChild<QLineEdit*>("EMP_INITIAL_1");
      QCOMPARE(form->focusWidget(), initial);
      initial->setText(QStringLiteral("Q"));
      press(form, "OK");
      QTRY_VERIFY(!form);
      if (answer == "mend only") {
        press(w, "GOON");
        return;
      }
      press(w, "CHECKAGAIN");
      QTRY_COMPARE_WITH_TIMEOUT(w->problemCount(), 0, 10000);
      QTRY_VERIFY(w->isEnabled());
      press(w, "GOON");
    };
    QSignalSpy finished(&command, &FilingCommand::finished);
    command.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(answers.checkWindows, 1);
    QCOMPARE(stateOf(command, "STEP_CHECK"), state);
    const QString xml = desk.dirs.dataPath() + "NR4-2009-48213377-001.xml";
    QCOMPARE(command.outcome(),
             written ? FilingCommand::Outcome::Written : FilingCommand::Outcome::Stopped);
    QCOMPARE(QFile::exists(xml), written);
    if (!written) {
      QCOMPARE(command.findChild<QLabel*>("RESULT")->text(),
               QStringLiteral("The return was not made."));
      QVERIFY(!QFile::exists(desk.dirs.startPath() + "NR4RCTTAX.001"));
    } else if (answer.startsWith(QStringLiteral("mend"))) {
      QFile file(xml);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QVERIFY(!file.readAll().contains("<init>4</init>"));
      NR4_VERIFY_SCHEMA(xml);
    }
  }

  // With no operator chosen, nothing is asked: the reason is said first and the window keeps it.
  void anOperatorIsRequiredBeforeTheFileName() {
    nr4test::PrintingDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(1, 1, 1, &error), qPrintable(error));
    G.User = 0;
    FilingCommand command(desk.settings);
    command.show();
    QSignalSpy opened(&command, &FilingCommand::stepWindow);
    QSignalSpy finished(&command, &FilingCommand::finished);
    command.start();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(opened.count(), 0); // no file-name dialog
    QCOMPARE(desk.msgs.shown().size(), 1);
    QCOMPARE(desk.msgs.lastCaption(), QStringLiteral("Operator Required"));
    QCOMPARE(command.outcome(), FilingCommand::Outcome::Stopped);
    QCOMPARE(stateOf(command, "STEP_FILENAME"), QStringLiteral("No operator is chosen."));
    QVERIFY(command.findChild<QLabel*>("RESULT")->text().startsWith("Operator Required"));
    QCOMPARE(stateOf(command, "STEP_PAYERS"), QString());
  }

  void cancelAtAStepEndsTheCommand_data() {
    QTest::addColumn<int>("step");
    QTest::newRow("file name") << int(FilingCommand::Step::FileName);
    QTest::newRow("payers") << int(FilingCommand::Step::Payers);
  }
  void cancelAtAStepEndsTheCommand() {
    QFETCH(int, step);
    nr4test::PrintingDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(1, 2, 1, &error), qPrintable(error));
    G.User = 1;
    FilingCommand command(desk.settings);
    command.show();
    Answers answers(command, true, static_cast<FilingCommand::Step>(step));
    QSignalSpy finished(&command, &FilingCommand::finished);
    command.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(command.outcome(), FilingCommand::Outcome::Stopped);
    QVERIFY(QDir(desk.dirs.dataPath()).entryList({"*.xml"}).isEmpty());
    QVERIFY(!QFile::exists(desk.dirs.startPath() + "NR4RCTTAX.001"));
  }

  // Another station files from the same start-up directory: the window says who, and stops
  // before the payers are tagged.
  void refusedWhileAnotherProcessFiles() {
    nr4test::PrintingDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(1, 2, 1, &error), qPrintable(error));
    QProcess holder;
    holder.start(QStringLiteral(NR4_TABLE_WORKER),
                 {"hold-filing-lock", desk.dirs.startPath(), "Ann on the other station"});
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine(), QByteArray("held\n"));
    G.User = 1;
    FilingCommand command(desk.settings);
    command.show();
    Answers answers(command, false, FilingCommand::Step::FileName);
    int payerWindows = 0;
    answers.atPayers = [&payerWindows](QWidget*) { ++payerWindows; };
    QSignalSpy finished(&command, &FilingCommand::finished);
    command.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(command.outcome(), FilingCommand::Outcome::Stopped);
    QCOMPARE(payerWindows, 0);
    QCOMPARE(desk.msgs.lastCaption(), QStringLiteral("Return Being Made"));
    const QString told = desk.msgs.lastText();
    QVERIFY2(told.startsWith(QStringLiteral("A return of this start-up directory is being made by "
                                            "operator Ann on the other station on ")) &&
                 told.contains(QStringLiteral("(process %1)").arg(holder.processId())),
             qPrintable(told));
    QCOMPARE(command.findChild<QLabel*>("RESULT")->text(), told);
    QCOMPARE(stateOf(command, "STEP_PAYERS"), QStringLiteral("Another run is making a return."));
    QVERIFY(QDir(desk.dirs.dataPath()).entryList({"*.xml*"}).isEmpty());
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
  }

  // However the run ends, the lock is let go with it while the window stays open.
  void theLockIsLetGoWhenTheRunEnds_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("outcome");
    QTest::newRow("written") << "write" << int(FilingCommand::Outcome::Written);
    QTest::newRow("cancelled at the payers")
        << "cancel payers" << int(FilingCommand::Outcome::Stopped);
    QTest::newRow("payer selection closed")
        << "close payers" << int(FilingCommand::Outcome::Stopped);
    QTest::newRow("cancelled in the problem list")
        << "cancel problems" << int(FilingCommand::Outcome::Stopped);
    QTest::newRow("stopped at the XML return") << "fail" << int(FilingCommand::Outcome::Stopped);
  }
  void theLockIsLetGoWhenTheRunEnds() {
    QFETCH(QString, how);
    QFETCH(int, outcome);
    nr4test::PrintingDesk desk;
    QVERIFY(putOneProblem());
    if (how == "fail") { // a directory stands where the return goes
      QVERIFY(QDir().mkpath(desk.dirs.dataPath() + "NR4-2009-48213377-001.xml/in the way"));
    }
    G.User = 1;
    FilingCommand command(desk.settings);
    command.show();
    Answers answers(command, how == "cancel payers", FilingCommand::Step::Payers);
    bool lockedMeanwhile = false;
    answers.atCheck = [&](ReturnCheckWindow* w) {
      lockedMeanwhile = !lockIsFree(desk.dirs.startPath());
      press(w, how == "cancel problems" ? "CANCEL" : "GOON");
    };
    if (how == "close payers")
      answers.atPayers = [&](QWidget* w) {
        lockedMeanwhile = !lockIsFree(desk.dirs.startPath());
        w->close();
      };
    QSignalSpy finished(&command, &FilingCommand::finished);
    command.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(int(command.outcome()), outcome);
    if (how != "cancel payers") QVERIFY(lockedMeanwhile);
    QVERIFY(command.isVisible());
    QVERIFY(lockIsFree(desk.dirs.startPath()));
  }

  // Closing the window while a step's window is open ends the run: the step's window goes
  // first, so its last report finds the filing window whole, and the lock is let go.
  void closingTheWindowMidRunEndsTheRun() {
    nr4test::PrintingDesk desk;
    QVERIFY(putOneProblem());
    G.User = 1;
    auto* command = new FilingCommand(desk.settings);
    command->show();
    Answers answers(*command, false, FilingCommand::Step::Payers);
    QPointer<QWidget> payers;
    answers.atPayers = [&](QWidget* w) { payers = w; };
    command->start();
    QTRY_VERIFY_WITH_TIMEOUT(payers, 20000);
    QVERIFY(!lockIsFree(desk.dirs.startPath()));
    delete command;
    QVERIFY(!payers);
    QVERIFY(lockIsFree(desk.dirs.startPath()));
  }
};

NR4_TEST(FilingCommandTest)
#include "FilingCommandTest.moc"
