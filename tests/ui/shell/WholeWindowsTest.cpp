// Every window at the size it opens, in both languages, on records whose names and amounts are
// as long as their fields allow: no label, value, button or list column is cut. With
// NR4_SCREENSHOTS set to a directory, each window is also saved there as a PNG.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "WholeTexts.h"
#include "core/base/Globals.h"
#include "core/data/LookupFiles.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"
#include "core/shell/StartUp.h"
#include "ui/shell/AppFrame.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace nr4;
using namespace nr4test;

namespace {
// A payer and its recipients with the longest names and the largest amounts they can hold.
void fillTables() {
  Workspace ws{currentDirectories()};
  Table<Users> users(ws, tables::Users);
  Table<Payer> payers(ws, tables::Payer);
  Table<Recipient> recipients(ws, tables::Recipient);
  if (!users.open() || !payers.open() || !recipients.open()) qFatal("cannot open the tables");
  users.prime();
  users.rec.USERNAME = QStringLiteral("Marie-Ève Tremblay-Gagnon");
  if (users.insert() != Status::Ok) qFatal("cannot store the operator");
  G.User = users.rec.AUTOINC;
  payers.prime();
  payers.rec.SLIPNAME_01 = QStringLiteral("Compagnie Minière du Nord Ltée");
  payers.rec.USER_ID = QStringLiteral("MINENORD");
  payers.rec.TAXREMITTANCES = *Decimal::parse(QStringLiteral("123456789.99"), 2);
  if (payers.insert() != Status::Ok) qFatal("cannot store the payer");
  G.CurrentPayer = payers.rec.AUTOINC;
  G.CurrentPayerName = payers.rec.SLIPNAME_01;
  for (int i = 0; i < 3; ++i) {
    recipients.prime();
    recipients.rec.PAYERAUTOINC = payers.rec.AUTOINC;
    recipients.rec.RCPTTYPE = QStringLiteral("3");
    recipients.rec.NAME_01 = QStringLiteral("Société Générale d'Épargne %1").arg(i);
    recipients.rec.USER_ID = QStringLiteral("R%1").arg(i);
    recipients.rec.BOX16_GROSS = *Decimal::parse(QStringLiteral("1234567.89"), 2);
    recipients.rec.BOX17_WITHHELD = *Decimal::parse(QStringLiteral("308641.97"), 2);
    recipients.rec.PRINT_NR = 1; // a slip to print, as the recipient form sets it
    if (recipients.insert() != Status::Ok) qFatal("cannot store a recipient");
  }
}

// The window in front: a dialog opened from a sub-window, else the active sub-window.
QWidget* windowInFront(AppFrame& frame) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != &frame && top->isVisible() && top->isModal()) return top;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != &frame && top->isVisible() && top->parentWidget()) return top;
  QMdiSubWindow* sub = frame.mdiArea()->activeSubWindow();
  if (!sub && !frame.mdiArea()->subWindowList().isEmpty())
    sub = frame.mdiArea()->subWindowList().last();
  return sub;
}

void saveScreenshot(QWidget* window, const QString& name) {
  const QString dir = qEnvironmentVariable("NR4_SCREENSHOTS");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
} // namespace

class WholeWindowsTest : public QObject {
  Q_OBJECT

private slots:
  void everyWindowOpensWithItsTextsWhole_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("then"); // a button of the window to press, opening another
    const char* const windows[][3] = {
        {"payers", "BROWSEPAYERS", ""},
        {"payer form", "BROWSEPAYERS", "CHANGE"},
        {"recipients", "BROWSERECIPIENTS", ""},
        {"recipient form", "BROWSERECIPIENTS", "CHANGE"},
        {"operators", "BROWSEOPERATORS", ""},
        {"operator form", "BROWSEOPERATORS", "CHANGE"},
        {"transmitter", "DISKFILETRANSMITTER", ""},
        {"preferences", "FILEPREFERENCES", ""},
        {"data directory", "DATAPATH", ""},
        {"import", "FILEIMPORTCSV", ""},
        {"print setup", "PRINTSETUP", ""},
        {"return file name", "DISKFILEREVCAN", ""},
        {"payer selection", "FORMSNR4ALL", ""},
        {"recipient selection", "FORMSNR4SOME", ""},
    };
    for (int language : {0, 1})
      for (const auto& w : windows)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language ? "fr" : "en", w[0])))
            << language << QString::fromLatin1(w[1]) << QString::fromLatin1(w[2]);
  }
  void everyWindowOpensWithItsTextsWhole() {
    QFETCH(int, language);
    QFETCH(QString, command);
    QFETCH(QString, then);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QString error;
    QVERIFY(installLookupFiles(G.StartPath, &error));
    fillTables();
    setInterfaceLanguage(language);
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    frame.resize(1366, 768); // a laptop's screen
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.findChild<QAction*>(command)->trigger();
    QWidget* window = nullptr;
    QTRY_VERIFY((window = windowInFront(frame)) !=
                nullptr); // some runs open their first window queued
    if (!then.isEmpty()) {
      QWidget* content = qobject_cast<QMdiSubWindow*>(window)
                             ? qobject_cast<QMdiSubWindow*>(window)->widget()
                             : window;
      QTest::qWait(0);
      press(content, qPrintable(then));
      QTRY_VERIFY((window = windowInFront(frame)) && window != content->parentWidget());
    }
    QTest::qWait(50); // laid out and shown
    saveScreenshot(window, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    const QStringList cut = cutTexts(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    setInterfaceLanguage(0);
  }
};

NR4_TEST(WholeWindowsTest)
#include "WholeWindowsTest.moc"
