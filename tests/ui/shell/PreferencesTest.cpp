// The preferences window: what "Close" checks, writes and applies, what every other way of
// closing leaves alone, its texts in both languages, and its menu item.
#include "ui/shell/Preferences.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/data/LookupFiles.h"
#include "core/shell/ProfileFile.h"
#include "ui/shell/AppFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace nr4;
using namespace nr4test;

namespace {
// setText() does not count as typing: QLineEdit sends no textEdited signal for it. This way codes
// such as "ZZ" and "XX" can be put into the field as they stand; typedCodeIsTaken() covers real
// keystrokes.
void setProvince(QObject* dialog, const QString& code) {
  child<QLineEdit>(dialog, "G_DEFAULTPROV")->setText(code);
}

// The seven settings the window edits, as the program holds them.
QStringList defaults(const Globals& g) {
  // Numbers are turned into text so that the list compares directly with written() and with the
  // expected rows. The order has to stay the same in all three.
  return {g.DefaultProv,
          QString::number(g.DefaultProvPDL),
          g.DefaultCountry,
          QString::number(g.DefaultCountryPDL),
          QString::number(g.GreenBarOnRpt),
          QString::number(g.PreviewForms),
          QString::number(g.PreviewReports)};
}

// Expected for "ZZ" and for a blank field alike. An unknown code gets a different notice that
// names the code.
const QString kChooseEn = QStringLiteral(
    "Choose the province or state that new records start with; \"ZZ\" (outside Canada and the "
    "USA) cannot be the default.");
const QString kChooseFr = QStringLiteral(
    "Choisissez la province ou l'État avec lequel commencent les nouveaux dossiers; « ZZ » (hors "
    "du Canada et des États-Unis) ne peut pas être la valeur par défaut.");
} // namespace

// Follows the Close button through its three steps: check the province, write the settings file,
// then apply the values to G. A failure in one step must leave the later ones undone, so the tests
// compare both the file and G after a refusal. Messages are recorded by msgs_ instead of being
// shown to a user.
class PreferencesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<nr4test::TestDirs> dirs_;
  std::unique_ptr<nr4test::ScriptedMessages> msgs_;
  // The window works on this object by reference, so a test that replaces it must do so before
  // opening the window.
  std::unique_ptr<ProfileFile> settings_;

  // Tests also use this path to check that the file does not exist, which proves that nothing was
  // written.
  QString iniPath() const { return dirs_->root() + QStringLiteral("Corvane.ini"); }

  // The QPointer turns null when the window is destroyed, which is what the tests look for after a
  // close. It is built from the raw pointer after show(), so a window that closes itself while
  // opening must not be deleted before this returns.
  QPointer<Preferences> openPreferences() {
    auto* dialog = new Preferences(*settings_);
    dialog->show();
    return dialog;
  }

  // The seven keys of section Global, in the order of defaults().
  QStringList written() const {
    QStringList values;
    // The last two keys are spelled differently from the fields they hold: PreviewFormsNR4 belongs
    // to PreviewForms and PreviewRprtsNR4 to PreviewReports.
    for (const char* key : {"DefaultProv", "DefaultProvPDL", "DefaultCountry", "DefaultCountryPDL",
                            "GreenBar", "PreviewFormsNR4", "PreviewRprtsNR4"})
      values << settings_->readString(QStringLiteral("Global"), QString::fromLatin1(key));
    return values;
  }

private slots:
  // Runs before each test and each data row. The files of the codes are installed into
  // G.StartPath, so the test directories have to be set up first. If the installation fails, Qt
  // Test skips the test function.
  void init() {
    dirs_ = std::make_unique<nr4test::TestDirs>();
    msgs_ = std::make_unique<nr4test::ScriptedMessages>();
    settings_ = std::make_unique<ProfileFile>(iniPath());
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
  }
  // The settings object goes first and the directories last, the reverse of init().
  void cleanup() {
    settings_.reset();
    msgs_.reset();
    dirs_.reset();
  }

  // The values are set before the window opens because it fills its fields from G at that time.
  // One box is left ticked between two that are not, so a box tied to the wrong setting would
  // show.
  void opensOnTheSettings() {
    G.DefaultProv = QStringLiteral("QC");
    G.DefaultProvPDL = 190;
    G.GreenBarOnRpt = 0;
    G.PreviewReports = 0;
    QPointer<Preferences> dialog = openPreferences();
    const QLineEdit* entry = child<QLineEdit>(dialog, "G_DEFAULTPROV");
    QCOMPARE(entry->text(), QStringLiteral("QC"));
    // Codes have two characters, and the field takes no more.
    QCOMPARE(entry->maxLength(), 2);
    QVERIFY(child<QToolButton>(dialog, "LOOKUP")->isEnabled());
    QVERIFY(!child<QCheckBox>(dialog, "G_GREENBARONRPT")->isChecked());
    QVERIFY(child<QCheckBox>(dialog, "G_PREVIEWFORMS")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "G_PREVIEWREPORTS")->isChecked());
    QCOMPARE(dialog->property("helpTopic").toString(), QStringLiteral("Preferences.htm"));
    dialog->close();
    QVERIFY(gone(dialog));
  }

  // Only the two-letter code is entered; the next three values follow from it. "ON" brings 375,
  // "CAN" and 4, while "NY" brings 372, "USA" and 1. The last three stay at 1 because no box is
  // touched.
  void closeButton_data() {
    QTest::addColumn<QString>("province");
    QTest::addColumn<QStringList>("kept"); // the seven settings; empty: refused
    QTest::addColumn<QString>("notice");

    QTest::newRow("province") << "ON" << QStringList{"ON", "375", "CAN", "4", "1", "1", "1"}
                              << QString();
    QTest::newRow("state") << "NY" << QStringList{"NY", "372", "USA", "1", "1", "1", "1"}
                           << QString();
    QTest::newRow("outside Canada and the USA") << "ZZ" << QStringList{} << kChooseEn;
    QTest::newRow("blank") << "" << QStringList{} << kChooseEn;
    QTest::newRow("unknown") << "XX" << QStringList{}
                             << QStringLiteral("XX is not a province or state code.");
  }
  // One function covers both outcomes. A row with a filled list expects the window to close with
  // the values kept, and a row with an empty list expects a refusal.
  void closeButton() {
    QFETCH(QString, province);
    QFETCH(QStringList, kept);
    QFETCH(QString, notice);
    // Taken before the window opens, so that a change made at any later point would show.
    const QStringList before = defaults(G);
    QPointer<Preferences> dialog = openPreferences();
    setProvince(dialog, province);
    press(dialog, "CLOSE");

    if (!kept.isEmpty()) {
      QVERIFY(msgs_->shown().isEmpty());
      QVERIFY(gone(dialog));
      // The file and the program must agree: the same seven values are expected in both.
      QCOMPARE(written(), kept);
      QCOMPARE(defaults(G), kept);
      return;
    }
    QCOMPARE(msgs_->shown().size(), 1);
    const MessageRequest shown = msgs_->last();
    QCOMPARE(shown.caption, QStringLiteral("Preferences"));
    QCOMPARE(shown.text, notice);
    QCOMPARE(shown.icon, MessageIcon::Exclamation);
    QVERIFY(!gone(dialog));
    QVERIFY(dialog->isVisible());
    // The check of the province comes before the writing, so a refused code does not even create
    // the file.
    QVERIFY(!QFile::exists(iniPath()));
    QCOMPARE(defaults(G), before);

    // Put right, the same window closes.
    setProvince(dialog, QStringLiteral("BC"));
    press(dialog, "CLOSE");
    QVERIFY(gone(dialog));
    QCOMPARE(written().first(), QStringLiteral("BC"));
  }

  // Through the lookup field as the user types: "o" takes the first code, "n" the next one.
  void typedCodeIsTaken() {
    QPointer<Preferences> dialog = openPreferences();
    QLineEdit* entry = child<QLineEdit>(dialog, "G_DEFAULTPROV");
    // With the present code selected, the first key replaces it instead of being added to a field
    // that is already full.
    entry->selectAll();
    QTest::keyClicks(entry, QStringLiteral("o"));
    QCOMPARE(entry->text(), QStringLiteral("OH"));
    // The second key narrows the choice: "o" alone gives "OH", and "o" followed by "n" gives "ON".
    QTest::keyClicks(entry, QStringLiteral("n"));
    QCOMPARE(entry->text(), QStringLiteral("ON"));
    press(dialog, "CLOSE");
    QVERIFY(gone(dialog));
    // The same number as in the "ON" row of closeButton_data(), so a typed code brings its number
    // along as a set one does.
    QCOMPARE(G.DefaultProvPDL, 375);
  }

  void untickedPreviewIsKeptAsZero() {
    QPointer<Preferences> dialog = openPreferences();
    // The box starts ticked, so one press clears it.
    press(dialog, "G_PREVIEWREPORTS");
    press(dialog, "CLOSE");
    QVERIFY(gone(dialog));
    // The province is not touched, so its values are those the window opened with. Only the last
    // value changes, from 1 to 0, and it is written as "0" rather than left out.
    QCOMPARE(written(), (QStringList{"BC", "183", "CAN", "4", "1", "1", "0"}));
    QCOMPARE(G.PreviewReports, 0);
    QCOMPARE(G.PreviewForms, 1);
  }

  void refusedWriteKeepsTheWindowOpen() {
    // Replaced before the window is opened: the window keeps a reference to the object, and
    // destroying the old one later would leave that reference dangling.
    settings_ = std::make_unique<ProfileFile>(iniPath(), ProfileFile::Access::ReadOnly);
    const QStringList before = defaults(G);
    QPointer<Preferences> dialog = openPreferences();
    // A valid code that differs from the "BC" the window opens with, so the check passes and Close
    // gets as far as the writing.
    setProvince(dialog, QStringLiteral("ON"));
    press(dialog, "CLOSE");
    QCOMPARE(msgs_->shown().size(), 1);
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("Preferences"));
    QVERIFY(msgs_->lastText().contains(iniPath()));
    QVERIFY(!gone(dialog));
    // G is still unchanged, which shows that the values are applied only after the file has been
    // written.
    QCOMPARE(defaults(G), before);
  }

  // The file of the codes is missing: its failure is told, and the window does not stay.
  void withoutTheCodesTheWindowCloses() {
    // Removes the file that init() installed. The window needs it for the codes, so it closes
    // itself on opening and is already gone at the next check.
    QVERIFY(QFile::remove(G.startFile(G.LookupFile)));
    QPointer<Preferences> dialog = openPreferences();
    QVERIFY(gone(dialog));
    QCOMPARE(msgs_->shown().size(), 1);
    QVERIFY(msgs_->lastText().contains(QStringLiteral("English.TPS")));
  }

  // From the menu, as a child window; its close box leaves everything as it was, even after
  // the province and a box were changed.
  void menuOpensItAndTheCloseBoxChangesNothing() {
    const QStringList before = defaults(G);
    AppFrame frame(*settings_);
    frame.show();
    QAction* item = frame.findChild<QAction*>(QStringLiteral("FILEPREFERENCES"));
    QVERIFY(item->isEnabled());
    item->trigger();
    const QList<QMdiSubWindow*> windows = frame.mdiArea()->subWindowList();
    QCOMPARE(windows.size(), 1);
    QPointer<QMdiSubWindow> sub = windows.first();
    // The cast gives null for another kind of widget, so the check below also proves which window
    // the menu opened.
    QPointer<Preferences> dialog = qobject_cast<Preferences*>(sub->widget());
    QVERIFY(dialog);
    QCOMPARE(sub->windowTitle(), QStringLiteral("Preferences"));

    // Close would refuse "ZZ". That no message appears below shows that the close box skips the
    // check as well as the writing.
    setProvince(dialog, QStringLiteral("ZZ"));
    press(dialog, "G_GREENBARONRPT");
    sub->close();
    QVERIFY(gone(sub));
    QVERIFY(gone(dialog));
    QVERIFY(msgs_->shown().isEmpty());
    QVERIFY(!QFile::exists(iniPath()));
    QCOMPARE(defaults(G), before);
  }

  // Each row has eleven window texts, in the order in which texts() gathers them, and two notices
  // as pairs of caption and text. A text added to the window needs a place in both rows and in the
  // loops of texts().
  void texts_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("window");  // title, then each text in the order of `names`
    QTest::addColumn<QStringList>("notices"); // of "ZZ" and of "XX"

    QTest::newRow("English") << 0
                             << QStringList{"Preferences",
                                            "The default province is",
                                            "Greenbar is the stripe which appears on",
                                            "reports to make them easier to read",
                                            "Do you want greenbar on your reports?",
                                            "Reports and laser forms may be viewed",
                                            "on your monitor before printing.",
                                            "You can turn the preview off.",
                                            "Always preview forms",
                                            "Always preview reports",
                                            "Close"}
                             << QStringList{"Preferences", kChooseEn, "Preferences",
                                            "XX is not a province or state code."};
    QTest::newRow("French") << 1
                            << QStringList{"Préférences",
                                           "La province par défaut est",
                                           "Une bande verte est la rayure qui apparaît",
                                           "sur un rapport afin de le rendre plus lisible",
                                           "Voulez-vous une bande verte sur vos rapports?",
                                           "Les rapports et les formulaires lasers peuvent",
                                           "être visualisés sur votre écran avant l'impression.",
                                           "Vous pouvez désactiver cette prévisualisation.",
                                           "Toujours prévisualiser les formulaires?",
                                           "Toujours prévisualiser les rapports?",
                                           "&Fermer"}
                            << QStringList{"Préférences", kChooseFr, "Préférences",
                                           "XX n'est pas un code de province ou d'État."};
  }
  void texts() {
    QFETCH(int, language);
    QFETCH(QStringList, window);
    QFETCH(QStringList, notices);
    G.Language = language;
    // The codes come from the file named here, so it is switched along with the language, and both
    // before the window opens.
    G.LookupFile = language == 1 ? QStringLiteral("French.TPS") : QStringLiteral("English.TPS");
    QPointer<Preferences> dialog = openPreferences();

    QStringList shown{dialog->windowTitle()};
    for (const char* name : {"G_DEFAULTPROV_PROMPT", "STRING3", "STRING4"})
      shown << child<QLabel>(dialog, name)->text();
    // Read between the two loops because the expected list has this box between STRING4 and
    // STRING5.
    shown << child<QCheckBox>(dialog, "G_GREENBARONRPT")->text();
    for (const char* name : {"STRING5", "STRING6", "STRING9"})
      shown << child<QLabel>(dialog, name)->text();
    // Check boxes and the push button share the base class QAbstractButton, so one loop can read
    // the text of both kinds.
    for (const char* name : {"G_PREVIEWFORMS", "G_PREVIEWREPORTS", "CLOSE"})
      shown << child<QAbstractButton>(dialog, name)->text();
    QCOMPARE(shown, window);
    // The frames carry no caption.
    QCOMPARE(child<QGroupBox>(dialog, "GROUP1")->title(), QString());
    QCOMPARE(child<QGroupBox>(dialog, "GROUP2")->title(), QString());

    // Each refusal leaves the window open, so the second code is tried in the same window. The
    // result is two messages, four strings in all.
    for (const char* code : {"ZZ", "XX"}) {
      setProvince(dialog, QString::fromLatin1(code));
      press(dialog, "CLOSE");
    }
    QStringList told;
    for (const MessageRequest& m : msgs_->shown())
      told << m.caption << m.text;
    QCOMPARE(told, notices);
    // The field still holds "XX", which the Close button would refuse. Closing the window directly
    // works regardless.
    dialog->close();
    QVERIFY(gone(dialog));
  }
};

NR4_TEST(PreferencesTest)
#include "PreferencesTest.moc"
