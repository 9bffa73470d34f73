// The filing command from the menu to the XML file: each step only when the one before
// succeeded, and a return that the tax authority's schema accepts.
#include "efile/FilingCommand.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/efile/ReturnFixture.h"
#include "efile/RevCanFileName.h"
#include "shell/Globals.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace nr4;

namespace {
std::int32_t fixedDraw() {
  return 48213377;
}

void press(QWidget* w, const char* name) {
  auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
  QVERIFY2(b && b->isEnabled(), name);
  b->click();
}

// Answers the windows of the steps: the numbers, all payers, or Cancel at one step.
struct Answers : QObject {
  FilingCommand::Step cancelAt;
  bool cancel;
  Answers(FilingCommand& command, bool cancelSomewhere, FilingCommand::Step where)
      : cancelAt(where), cancel(cancelSomewhere) {
    connect(&command, &FilingCommand::stepWindow, this,
            [this](FilingCommand::Step step, QWidget* w) {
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
      press(w, "TAGALL");
      QTRY_VERIFY(w->findChild<QPushButton*>("CONTINUE")->isEnabled());
      press(w, "CONTINUE");
    }
  }
};
} // namespace

class FilingCommandTest : public QObject {
  Q_OBJECT

  static QString stateOf(const FilingCommand& c, const char* step) {
    return c.findChild<QLabel*>(QString::fromLatin1(step) + "_STATE")->text();
  }

private slots:
  void makesTheReturnOfTheTaggedPayers() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QString error;
    QVERIFY2(nr4test::buildReturnData(3, 4, 1, &error), qPrintable(error));
    G.User = 1;
    FilingCommand command;
    command.show();
    Answers answers(command, false, FilingCommand::Step::FileName);
    QSignalSpy finished(&command, &FilingCommand::finished);
    command.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(command.outcome(), FilingCommand::Outcome::Written);
    const QString xml = dirs.dataPath() + "NR4-2009-48213377-001.xml";
    QVERIFY(QFile::exists(xml));
    QCOMPARE(stateOf(command, "STEP_PAYERS"), QStringLiteral("3 payer(s)"));
    QCOMPARE(stateOf(command, "STEP_WORKRECORDS"), QStringLiteral("12 slip(s), 3 summary(ies)"));
    QVERIFY(command.findChild<QPushButton*>("CLOSE")->isEnabled());

    const QString schema =
        QStringLiteral(NR4_SOURCE_DIR "/../shared/cra-schema/v1.12-2011-09/layout-topologie.xsd");
    if (!QFile::exists(schema))
      QSKIP("the tax authority's schema set is not beside the repository");
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {"--noout", "--schema", schema, xml});
    QVERIFY(lint.waitForFinished(60000));
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
  }

  void cancelAtAStepEndsTheCommand_data() {
    QTest::addColumn<int>("step");
    QTest::newRow("file name") << int(FilingCommand::Step::FileName);
    QTest::newRow("payers") << int(FilingCommand::Step::Payers);
  }
  void cancelAtAStepEndsTheCommand() {
    QFETCH(int, step);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QString error;
    QVERIFY2(nr4test::buildReturnData(1, 2, 1, &error), qPrintable(error));
    G.User = 1;
    FilingCommand command;
    command.show();
    Answers answers(command, true, static_cast<FilingCommand::Step>(step));
    QSignalSpy finished(&command, &FilingCommand::finished);
    command.start();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(command.outcome(), FilingCommand::Outcome::Stopped);
    QVERIFY(QDir(dirs.dataPath()).entryList({"*.xml"}).isEmpty());
    QVERIFY(!QFile::exists(dirs.startPath() + "NR4RCTTAX.001"));
  }
};

NR4_TEST(FilingCommandTest)
#include "FilingCommandTest.moc"
