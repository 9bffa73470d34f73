// The windows of the shell around the menu: the toolbar acting on the window in front, help
// in the interface language, the splash window, and a window keeping the language it
// opened in.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/shell/ProfileFile.h"
#include "ui/kit/FormFields.h"
#include "ui/kit/ModalTo.h"
#include "ui/shell/AppFrame.h"
#include "ui/shell/GetDataPath.h"
#include "ui/shell/HelpViewer.h"
#include "ui/shell/Splash.h"
#include "ui/shell/ToolbarTarget.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

using namespace nr4;

namespace {
// Stands in for a program window: the QWidget side lets openChild() take it, the ToolbarTarget
// side receives the commands. They are kept in order of arrival, so comparing the whole list also
// catches a command sent twice, out of order or to the wrong window.
class RecordingWindow : public QWidget, public ToolbarTarget {
public:
  QList<ToolbarCommand> received;
  void toolbarCommand(ToolbarCommand command) override { received << command; }
};
} // namespace

// Each test builds its own directories, settings and frame, in that order. Locals are destroyed in
// reverse, so the frame goes before the settings it was given, and the settings before the
// directory their file is in.
class ShellWindowsTest : public QObject {
  Q_OBJECT

private slots:
  void toolbarActsOnTheActiveWindow() {
    nr4test::TestDirs dirs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    frame.show();
    frame.findChild<QAction*>("TBNEXTRECORD")->trigger(); // nothing open: nothing happens
    auto* first = new RecordingWindow;
    auto* second = new RecordingWindow;
    frame.openChild(first);
    frame.openChild(second);
    // subWindowList() is in creation order by default, so at(0) is first. Activating the window
    // opened earlier tells the active window apart from the one opened last.
    frame.mdiArea()->setActiveSubWindow(frame.mdiArea()->subWindowList().at(0));
    frame.findChild<QAction*>("TBINSERT")->trigger();
    frame.findChild<QAction*>("TBLASTPAGE")->trigger();
    QCOMPARE(first->received,
             (QList<ToolbarCommand>{ToolbarCommand::Insert, ToolbarCommand::LastPage}));
    QVERIFY(second->received.isEmpty());
    QCOMPARE(frame.findChild<QAction*>("TBHISTORY")->toolTip(), QStringLiteral("Previous value"));
  }

  void toolbarReachesTheFormInFront() {
    nr4test::TestDirs dirs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    frame.show();
    auto* browse = new RecordingWindow;
    frame.openChild(browse);
    auto* form = new QDialog(browse);
    form->setProperty("helpTopic", QStringLiteral("Datapath.htm"));
    auto* entry = new QLineEdit(form);
    entry->setObjectName("NAME");
    // The fields are given the address of name, so it is declared before them and outlives them.
    // load() then remember() make "Saved Name" the previous value, which TBHISTORY later puts back
    // over "Typed".
    QString name = QStringLiteral("Saved Name");
    FormFields fields(QStringLiteral("ToolbarForm"));
    fields.text(entry, &name, 30);
    fields.load();
    fields.remember();
    openModalTo(browse, form);
    entry->setFocus();
    entry->setText(QStringLiteral("Typed"));
    frame.findChild<QAction*>("TBHISTORY")->trigger();
    QCOMPARE(entry->text(), QStringLiteral("Saved Name"));
    QVERIFY(browse->received.isEmpty()); // the form was in front, not the browse
    frame.findChild<QAction*>("TBHELP")->trigger();
    QPointer<HelpViewer> viewer = HelpViewer::show(QStringLiteral("Datapath.htm"));
    QCOMPARE(viewer->currentTopic(), QStringLiteral("Datapath.htm"));
    viewer->close();
    form->accept();
    frame.findChild<QAction*>("TBNEXTRECORD")->trigger();
    // The list holds this one command and no other, so neither TBHISTORY nor TBHELP reached the
    // browse while the form was open.
    QCOMPARE(browse->received, QList<ToolbarCommand>{ToolbarCommand::NextRecord});
  }

  void aDialogBlocksOnlyTheWindowThatOpenedIt() {
    nr4test::TestDirs dirs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    frame.show();
    auto* browse = new RecordingWindow;
    auto* other = new RecordingWindow;
    frame.openChild(browse);
    frame.openChild(other);
    QPointer<QDialog> form = new QDialog(browse);
    auto* entry = new QLineEdit(form);
    openModalTo(browse, form);
    QVERIFY(form->isVisible());
    // The form is a child of the browse, yet disabling a widget in Qt does not reach children that
    // are windows themselves. A plain child widget would be disabled along with it.
    QVERIFY(form->isEnabled() && entry->isEnabled());
    QVERIFY(!browse->isEnabled());
    QVERIFY(other->isEnabled() && frame.menuBar()->isEnabled());
    form->accept();
    // Checked with no wait, so the browse has to be enabled again before accept() returns.
    QVERIFY(browse->isEnabled());
  }

  void helpOpensInTheInterfaceLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("heading");
    QTest::newRow("English") << 0 << "Overview";
    QTest::newRow("French") << 1 << "Aperçu";
  }
  void helpOpensInTheInterfaceLanguage() {
    QFETCH(int, language);
    QFETCH(QString, heading);
    nr4test::TestDirs dirs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    if (language == 1) frame.findChild<QAction*>("FILEFRENCH")->trigger();
    frame.show();
    QTest::keyClick(&frame, Qt::Key_F1);
    QPointer<HelpViewer> viewer = HelpViewer::show(QStringLiteral("Overview.htm"));
    QCOMPARE(viewer->currentTopic(), QStringLiteral("Overview.htm"));
    // The topic has the same file name in both languages, so only the text of the page shows which
    // one was opened.
    QVERIFY(viewer->findChild<QTextBrowser*>("HELPPAGE")->toPlainText().startsWith(heading));
    // Search lists the pages holding every word typed, by their titles.
    auto* results = viewer->findChild<QListWidget*>("HELPRESULTS");
    // Setting the text is enough to search, with no button or Enter. The results are read straight
    // after, so the list must be filled before setText() returns.
    viewer->findChild<QLineEdit*>("HELPSEARCH")
        ->setText(language == 1 ? "opérateur payeurs" : "operator payers");
    QStringList titles;
    for (int i = 0; i < results->count(); ++i)
      titles << results->item(i)->text();
    QVERIFY(
        titles.contains(language == 1 ? "Aperçu du logiciel NR4" : "Overview of the NR4 program"));
    // The other half of the rule: a page lacking one of the two words must stay out, even if it
    // holds the other.
    QVERIFY(!titles.contains(language == 1 ? "Comment utiliser l'aide" : "How to use Help"));
    // The list held at least one title from the search before, so a count of 0 also shows that a
    // new search clears the old results.
    viewer->findChild<QLineEdit*>("HELPSEARCH")->setText("nothing-like-this");
    QCOMPARE(viewer->findChild<QListWidget*>("HELPRESULTS")->count(), 0);
    viewer->close();
  }

  void helpWindowIsOnScreenAndGoesWithEscOrExit() {
    nr4test::TestDirs dirs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    frame.show();
    QPointer<HelpViewer> viewer = HelpViewer::show(QStringLiteral("Overview.htm"));
    // frameGeometry() counts the title bar and borders, and availableGeometry() leaves out space
    // such as a taskbar, so the whole window has to fit, not just its page.
    QVERIFY(viewer->screen()->availableGeometry().contains(viewer->frameGeometry()));
    QTest::keyClick(viewer, Qt::Key_Escape);
    // The QPointer turns null once the viewer is deleted, not merely hidden. QTRY_VERIFY keeps
    // events running meanwhile, which a deferred deletion needs.
    QTRY_VERIFY(!viewer);
    viewer = HelpViewer::show(QStringLiteral("Overview.htm"));
    // Exit ends the program: no help window is left running alone.
    frame.findChild<QAction*>("EXIT")->trigger();
    QVERIFY(!frame.isVisible());
    QTRY_VERIFY(!viewer);
  }

  void f1OpensTheTopicOfTheWindowInFront() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    frame.show();
    frame.findChild<QAction*>("DATAPATH")->trigger();
    QWidget* dataPath = frame.mdiArea()->subWindowList().value(0)->widget();
    QLineEdit* entry = dataPath->findChild<QLineEdit*>("L_DATADIR");
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_F1);
    QPointer<HelpViewer> viewer = HelpViewer::show(QStringLiteral("Datapath.htm"));
    QCOMPARE(viewer->currentTopic(), QStringLiteral("Datapath.htm"));
    QVERIFY(viewer->findChild<QTextBrowser*>("HELPPAGE")
                ->toPlainText()
                .startsWith(QStringLiteral("Data files")));
    // An entry inside a window gives the topic of that window, while the frame itself gives the
    // general page.
    QCOMPARE(HelpViewer::topicOf(entry), QStringLiteral("Datapath.htm"));
    QCOMPARE(HelpViewer::topicOf(&frame), QStringLiteral("Overview.htm"));
    viewer->close();
  }

  void splashGoesOnTheFirstChoiceOrAClick() {
    nr4test::TestDirs dirs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    frame.show();
    QPointer<Splash> splash = new Splash(&frame);
    // The spy is attached before anything can close the splash, as a signal sent earlier would not
    // be counted.
    QSignalSpy closed(splash.data(), &Splash::closed);
    connect(&frame, &AppFrame::firstChoice, splash, &QWidget::close);
    splash->show();
    frame.findChild<QAction*>("TILE")->trigger();
    // The signal must have come exactly once by the time trigger() returns; the deletion checked
    // next may follow later.
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(splash.isNull());

    // This splash is not connected to firstChoice, so only the click can close it.
    QPointer<Splash> again = new Splash(&frame);
    again->show();
    QTest::mouseClick(again, Qt::LeftButton);
    QTRY_VERIFY(again.isNull());
  }

  void openWindowKeepsItsLanguage() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    frame.findChild<QAction*>("DATAPATH")->trigger();
    // value(0) gives null for an empty list, so a window that failed to open is reported by the
    // next check instead of crashing the test.
    QMdiSubWindow* english = frame.mdiArea()->subWindowList().value(0);
    QVERIFY(english);
    QCOMPARE(english->widget()->windowTitle(), QStringLiteral("Data files"));
    frame.findChild<QAction*>("FILEFRENCH")->trigger();
    QCOMPARE(english->widget()->windowTitle(), QStringLiteral("Data files"));
    frame.findChild<QAction*>("DATAPATH")->trigger();
    // The second choice opens a window of its own rather than raising the English one. Being
    // newer, it is at index 1.
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 2);
    QCOMPARE(frame.mdiArea()->subWindowList().value(1)->widget()->windowTitle(),
             QStringLiteral("Les données"));
    frame.findChild<QAction*>("FILEFRENCH")->trigger();
  }
};

// The class uses Q_OBJECT inside a .cpp file, so its .moc file has to be included after it, or the
// meta-object would be undefined at link time.
NR4_TEST(ShellWindowsTest)
#include "ShellWindowsTest.moc"
