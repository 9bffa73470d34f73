// The main window: its menu in both languages, the status zones, the changes windows tell it of
// and the commands that check before they start.
#include "ui/shell/AppFrame.h"
#include "Fixtures.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/data/LookupFiles.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"
#include "ui/maintenance/UpdatePayer.h"
#include "ui/shell/MenuTable.h"

#include <QAction>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace nr4;
using namespace nr4test;

namespace {
// Every menu title and item text, by control name.
QMap<QString, QString> menuTexts(const AppFrame& frame) {
  // Keyed by name, so two snapshots compare text by text whatever order Qt returns the objects in.
  // Objects without a name are skipped, as they would overwrite one another under the empty key.
  QMap<QString, QString> texts;
  for (const QMenu* m : frame.findChildren<QMenu*>())
    if (!m->objectName().isEmpty()) texts[m->objectName()] = m->title();
  // Actions whose names begin with TB are left out of the comparison.
  for (const QAction* a : frame.findChildren<QAction*>())
    if (!a->objectName().isEmpty() && !a->objectName().startsWith(QStringLiteral("TB")))
      texts[a->objectName()] = a->text();
  return texts;
}

// Searches everything below the frame by object name. A name that belongs to a submenu finds no
// action here; those are looked up as QMenu.
QAction* action(const AppFrame& frame, const char* name) {
  return frame.findChild<QAction*>(QString::fromLatin1(name));
}

// The menu bar as read from its widgets, in order: a line per menu, item, separator and end
// of a menu, with its control name, text, hint and whether it can be chosen.
void readMenu(const QWidget* menu, QStringList& lines) {
  // Calls itself for each submenu and closes it with an "end" line, so the flat list still shows
  // the nesting and can be compared line by line with one built from menuTable().
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      lines << QStringLiteral("-");
    } else if (const QMenu* m = a->menu()) {
      // Name and title come from the submenu, but the hint belongs to the action that opens it.
      lines << QStringLiteral("menu %1 %2 %3").arg(m->objectName(), m->title(), a->statusTip());
      readMenu(m, lines);
      lines << QStringLiteral("end");
    } else {
      // The enabled flag goes through an arg() of its own, as it is not a string; the expected
      // line is put together in the same way.
      lines << QStringLiteral("item %1 %2 %3 %4")
                   .arg(a->objectName(), a->text(), a->statusTip())
                   .arg(a->isEnabled());
    }
  }
}

// The status zone of the current payer.
QString payerZone(const AppFrame& frame) {
  return frame.findChild<QLabel*>(QStringLiteral("STATUSPAYER"))->text();
}

// The visible window of class `W` opened from `opener`.
template <class W> W* openedFrom(QWidget* opener) {
  // Visibility is checked because a form that has closed may still be a child of its opener until
  // it is deleted. The result is null when none is showing.
  for (W* w : opener->findChildren<W*>())
    if (w->isVisible()) return w;
  return nullptr;
}

} // namespace

// Each test makes its own directories, a settings file inside them and then a frame on those
// settings. The settings are declared before the frame so that they outlive it.
class AppFrameTest : public QObject {
  Q_OBJECT

private slots:
  void menuAndStatusAtStartUp() {
    nr4test::TestDirs dirs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    QCOMPARE(frame.windowTitle(), QStringLiteral("NR4 - 2009"));
    // The import command names the year before the one in the window title: 2009 there, 2008 here.
    QCOMPARE(action(frame, "FILEIMPORTOLDDATA")->text(), QStringLiteral("&Import 2008 Data"));
    QCOMPARE(action(frame, "FILEFRENCH")->text(), QStringLiteral("&Français"));
    QCOMPARE(action(frame, "DATAPATH")->statusTip(), QStringLiteral("Select the data directory"));
    QCOMPARE(frame.findChild<QMenu*>("RPTSTATUS")->title(), QStringLiteral("&Payer Status"));
    // A command whose window is not built yet is shown and cannot be chosen, and its tip says
    // so; every other can.
    const QString notYet =
        QStringLiteral("This command is not in this version of the program yet.");
    // The table decides what to expect: an item with a null run must be disabled and carry the
    // tip, and an item with a function must be enabled without it. Items with an empty name are
    // passed over, as they cannot be looked up.
    for (const MenuEntry& e : menuTable())
      if (e.kind == MenuKind::Item && e.object[0] != '\0') {
        const QAction* item = action(frame, e.object);
        QVERIFY2(item->isEnabled() == (e.run != nullptr), e.object);
        // Comparing the two conditions checks both directions at once: the tip is missing where it
        // is needed, or present where it is not.
        QVERIFY2((item->toolTip() == notYet) == (e.run == nullptr), e.object);
      }
    QVERIFY(action(frame, "BROWSERECIPIENTS")->isEnabled());
    QString data = dirs.dataPath();
    // The status zone shows the path without its last character, so that is taken off before
    // comparing.
    data.chop(1);
    QCOMPARE(frame.findChild<QLabel*>("STATUSDATADIR")->text(),
             QStringLiteral("Data Dir = ") + data);
  }

  void switchingToFrenchAndBackRestoresEveryText() {
    nr4test::TestDirs dirs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    // Taken before the first switch, as the reference for the comparison after the second one.
    const QMap<QString, QString> english = menuTexts(frame);
    // One command serves both directions: it is labelled with the language it leads to, so after
    // this its own text reads "English".
    action(frame, "FILEFRENCH")->trigger();
    QCOMPARE(G.Language, 1);
    // The choice is written to the settings at the time of the switch, not when the frame closes.
    QCOMPARE(settings.readInt(QStringLiteral("Global"), QStringLiteral("Language"), 0), 1);
    QCOMPARE(G.LookupFile, QStringLiteral("French.TPS"));
    QCOMPARE(G.HelpFile, QStringLiteral("NR4Aide08"));
    QCOMPARE(action(frame, "FILEIMPORTOLDDATA")->text(),
             QStringLiteral("&Importer données - 2008"));
    QCOMPARE(action(frame, "FILEFRENCH")->text(), QStringLiteral("&English"));
    QCOMPARE(frame.findChild<QMenu*>("FORMSNR4")->title(), QStringLiteral("NR4"));
    // This command and the next keep their English text in the French menu.
    QCOMPARE(action(frame, "INTERNETGATEWAY")->text(), QStringLiteral("&Internet Gateway"));
    QCOMPARE(action(frame, "HELPGUIDES")->text(), QStringLiteral("&Government Guides"));
    QCOMPARE(action(frame, "EXIT")->statusTip(),
             QStringLiteral("Exit this application")); // hints stay English
    QVERIFY(frame.findChild<QLabel*>("STATUSDATADIR")
                ->text()
                .startsWith(QStringLiteral("Répertoire = ")));
    // Without this check the comparison after switching back would also pass if the first switch
    // had changed nothing.
    QVERIFY(menuTexts(frame) != english);
    action(frame, "FILEFRENCH")->trigger();
    QCOMPARE(menuTexts(frame), english);
    QCOMPARE(G.Language, 0);
    QVERIFY(frame.findChild<QLabel*>("STATUSDATADIR")
                ->text()
                .startsWith(QStringLiteral("Data Dir = ")));
  }

  void questionsTakeTheLanguagesButtonTexts() {
    // The button words come from Qt's own French catalogue and not from this program, so the test
    // depends on that file being installed.
    NR4_REQUIRE_FIXTURE(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm");
    nr4test::TestDirs dirs;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    // Builds a new box for each reading, since a button gets its text when it is created. The box
    // is not shown. The ampersands are removed so that the words alone are compared.
    const auto buttonTexts = [] {
      QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      QStringList texts;
      for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        texts << box.button(b)->text().remove(u'&');
      return texts;
    };
    QCOMPARE(buttonTexts(), (QStringList{"Yes", "No", "Cancel"}));
    action(frame, "FILEFRENCH")->trigger();
    QCOMPARE(buttonTexts(), (QStringList{"Oui", "Non", "Annuler"}));
    action(frame, "FILEFRENCH")->trigger();
    // Going back to English must take the French catalogue out of use again, not just change the
    // language number.
    QCOMPARE(buttonTexts(), (QStringList{"Yes", "No", "Cancel"}));
  }

  void menuBarHoldsTheTableInOrder_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("importOldData");
    QTest::addColumn<QStringList>("titles"); // of the menu bar, left to right
    QTest::newRow("English") << 0 << "&Import 2008 Data"
                             << QStringList{"&File",    "&Edit",     "&Browse", "&Forms",
                                            "&Reports", "&Internet", "&Window", "&Help"};
    QTest::newRow("French") << 1 << "&Importer données - 2008"
                            << QStringList{"&Fichier",  "&Modifier", "&Parcourir", "&Formulaires",
                                           "&Rapports", "&Internet", "&Fenêtre",   "&Aide"};
  }
  // Here the frame is built in the language from the start, whereas
  // switchingToFrenchAndBackRestoresEveryText changes it in a living frame. The language must
  // therefore be set before the frame is constructed.
  void menuBarHoldsTheTableInOrder() {
    QFETCH(int, language);
    QFETCH(QString, importOldData);
    QFETCH(QStringList, titles);
    nr4test::TestDirs dirs;
    G.Language = language;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);

    QStringList expected;
    for (const MenuEntry& e : menuTable()) {
      const QString object = QString::fromLatin1(e.object);
      // An entry without a French text is expected in English, also in the French menu.
      QString text = QString::fromUtf8(language == 1 && e.french ? e.french : e.english);
      // This text contains the year, so the row's finished text is expected in place of the one in
      // the table.
      if (object == QStringLiteral("FILEIMPORTOLDDATA")) text = importOldData;
      // Hints exist in one language. A missing hint becomes an empty string, which matches the
      // empty status tip of the action.
      const QString hint = e.hint ? QString::fromUtf8(e.hint) : QString();
      switch (e.kind) {
      case MenuKind::Menu:
        expected << QStringLiteral("menu %1 %2 %3").arg(object, text, hint);
        break;
      case MenuKind::Item:
        expected
            << QStringLiteral("item %1 %2 %3 %4").arg(object, text, hint).arg(e.run != nullptr);
        break;
      case MenuKind::Separator:
        expected << QStringLiteral("-");
        break;
      case MenuKind::End:
        expected << QStringLiteral("end");
        break;
      }
    }
    QStringList shown;
    readMenu(frame.menuBar(), shown);
    QCOMPARE(shown, expected);

    QStringList barTitles;
    for (const QAction* a : frame.menuBar()->actions())
      barTitles << a->text();
    // The expected list above comes from the table itself and would follow a mistake in it; these
    // titles are spelled out, so the top level is also checked independently.
    QCOMPARE(barTitles, titles);
  }

  // The browse opened from the menu makes a payer current in each of its ways; the status bar
  // follows by the browse's signal.
  void payerChangesReachTheStatusBar_data() {
    // The word in "change" selects the steps taken in the test; a word that is not save, cancel or
    // select is treated as delete.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("status");
    QTest::newRow("new payer saved") << "save"
                                     << "Payer = Northern Royalties";
    QTest::newRow("new payer cancelled") << "cancel"
                                         << "Payer = Current Payer Ltd";
    QTest::newRow("payer selected") << "select"
                                    << "Payer = Second Payer Inc";
    QTest::newRow("current payer deleted") << "delete"
                                           << "Payer = ";
  }
  void payerChangesReachTheStatusBar() {
    QFETCH(QString, change);
    QFETCH(QString, status);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QString error;
    QVERIFY(installLookupFiles(G.StartPath, &error));
    {
      // The block closes this workspace and its table before the frame is opened on the same data.
      Workspace ws{currentDirectories()};
      Table<Payer> payers(ws, tables::Payer);
      QVERIFY(payers.open());
      payers.prime();
      payers.rec.SLIPNAME_01 = QStringLiteral("Second Payer Inc");
      QCOMPARE(payers.insert(), Status::Ok);
      payers.prime();
      payers.rec.SLIPNAME_01 = QStringLiteral("Current Payer Ltd");
      QCOMPARE(payers.insert(), Status::Ok);
      // The payer inserted last becomes current. By name it comes first, so in the browse it is
      // row 0 and Second Payer Inc is row 1.
      SetCurrentPayer(payers.rec);
    }
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    frame.show();
    QCOMPARE(payerZone(frame), QStringLiteral("Payer = Current Payer Ltd"));
    action(frame, "BROWSEPAYERS")->trigger();
    QWidget* browse = frame.mdiArea()->subWindowList().value(0)->widget();

    if (change == QStringLiteral("save") || change == QStringLiteral("cancel")) {
      click(browse, "INSERT");
      auto* form = openedFrom<UpdatePayer>(browse);
      QVERIFY(form);
      // The new, empty payer is current while the form is open.
      QTRY_COMPARE(payerZone(frame), QStringLiteral("Payer = "));
      if (change == QStringLiteral("save")) {
        auto* name = form->findChild<QLineEdit*>(QStringLiteral("PYR_SLIPNAME_01"));
        // The name is typed key by key, as a user would enter it, rather than set on the field.
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Northern Royalties"));
        click(form, "OK");
      } else {
        // Cancelling must make the earlier payer current again: the zone goes from empty back to
        // "Current Payer Ltd".
        click(form, "CANCEL");
      }
    } else if (change == QStringLiteral("select")) {
      auto* list = browse->findChild<QTableView*>(QStringLiteral("LIST"));
      list->setCurrentIndex(list->model()->index(1, 0)); // in name order, after the current one
      click(browse, "SELECT");
    } else {
      // Deleting asks for confirmation inside the click, so the answer is given beforehand.
      msgs.answer(MessageButton::Yes);
      click(browse, "DELETE");
    }
    QCOMPARE(payerZone(frame), status);
  }

  // The window is named by its class without the namespace, which the test puts in front.
  void commandsOpenTheirWindows_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::newRow("payers") << "BROWSEPAYERS"
                            << "BrowsePayers";
    QTest::newRow("operators") << "BROWSEOPERATORS"
                               << "BrowseOperators";
    QTest::newRow("transmitter") << "DISKFILETRANSMITTER"
                                 << "UpdateTransmitter";
    QTest::newRow("preferences") << "FILEPREFERENCES"
                                 << "Preferences";
    QTest::newRow("data directory") << "DATAPATH"
                                    << "GetDataPath";
    QTest::newRow("recipients") << "BROWSERECIPIENTS"
                                << "BrowseRecipients";
  }
  void commandsOpenTheirWindows() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QString error;
    QVERIFY(installLookupFiles(G.StartPath, &error));
    {
      // A payer on file, made current as the payer browse does.
      Workspace ws{currentDirectories()};
      Table<Payer> payers(ws, tables::Payer);
      QVERIFY(payers.open());
      payers.prime();
      payers.rec.SLIPNAME_01 = QStringLiteral("Current Payer Ltd");
      QCOMPARE(payers.insert(), Status::Ok);
      // Without a current payer the recipients command would show a message and open nothing, as
      // recipientsNeedACurrentPayer checks.
      G.CurrentPayer = payers.rec.AUTOINC;
      G.CurrentPayerName = payers.rec.SLIPNAME_01;
    }
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    QAction* a = frame.findChild<QAction*>(command);
    QVERIFY(a->isEnabled());
    a->trigger();
    a->trigger(); // a second instance of the same window may be open at once
    const QList<QMdiSubWindow*> open = frame.mdiArea()->subWindowList();
    QCOMPARE(open.size(), 2);
    // metaObject() gives the class of the object actually created, namespace included, so a window
    // of a wrong type is noticed whatever its title says.
    QCOMPARE(QString::fromLatin1(open[0]->widget()->metaObject()->className()), "nr4::" + window);
    QCOMPARE(QString::fromLatin1(open[1]->widget()->metaObject()->className()), "nr4::" + window);
    QVERIFY(msgs.shown().isEmpty());
  }

  // These texts belong to the menu command and differ slightly from the selection windows' own
  // payer message: "a payer" and "Payer" here, "the payer" and "Payers" there.
  void recipientsNeedACurrentPayer_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("English")
        << 0 << "Payer Required"
        << "Before you can proceed,\nyou must select a payer.\nSee the menu item  Browse -- Payer.";
    QTest::newRow("French") << 1 << "Payeur requis"
                            << "Avant de procéder,\nvous devez choisir un payeur.\nVoir le point "
                               "du menu Parcourir -- Payeur.";
  }
  // No payer is put on file or made current. The command can still be chosen from the menu, and
  // the check comes when it runs.
  void recipientsNeedACurrentPayer() {
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    G.Language = language;
    ProfileFile settings(dirs.root() + "Corvane.ini");
    AppFrame frame(settings);
    action(frame, "BROWSERECIPIENTS")->trigger();
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.lastCaption(), caption);
    QCOMPARE(msgs.lastText(), text);
    QCOMPARE(msgs.last().icon, MessageIcon::Exclamation);
    QCOMPARE(msgs.last().buttons, QList<MessageButton>{MessageButton::Ok});
    // The message takes the place of the window: nothing may be left open in the frame.
    QVERIFY(frame.mdiArea()->subWindowList().isEmpty());
  }
};

NR4_TEST(AppFrameTest)
#include "AppFrameTest.moc"
