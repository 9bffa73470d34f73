// The data-directory windows: choosing a directory, creating one, and what OK and Cancel
// apply to the program-wide settings and the settings file.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "UiHelpers.h"
#include "core/base/Globals.h"
#include "core/shell/ProfileFile.h"
#include "core/shell/ProgramStart.h"
#include "ui/shell/AppFrame.h"
#include "ui/shell/CreateNewDir.h"
#include "ui/shell/GetDataPath.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace nr4;
using namespace nr4test;
using nr4::MessageButton;

namespace {

// Opening for writing creates the file, or empties an existing one, and the QFile destructor
// closes it. A failed QVERIFY here returns only from touch(), so the calling test still runs on
// with the failure recorded.
void touch(const QString& file) {
  QFile f(file);
  QVERIFY(f.open(QIODevice::WriteOnly));
}

// Section and key under which the data directory is kept in the settings file. Most tests read the
// entry back through them; missingStoredDirectoryOpensTheChoice() writes it first.
const QString kSection = QStringLiteral("Initialization");
const QString kKey = QStringLiteral("DataPathNR409");
} // namespace

class DataPathDialogsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<nr4test::TestDirs> dirs_;
  // An answer must be queued before the press that raises its question, because the question is
  // answered during the press. Several answers are used in the order queued. The list of shown
  // messages grows through a test, so the expected sizes are running totals.
  std::unique_ptr<nr4test::ScriptedMessages> msgs_;
  std::unique_ptr<ProfileFile> settings_;
  QString choice_;     // what "Select" chooses next; empty: the user cancels
  QStringList starts_; // where each selection started

  // A new directory under the test's root, without its final "/" as the chooser gives it.
  QString makeDir(const char* name, bool withPayers) {
    // The name is appended directly, so root() has to end in a separator for the new directory to
    // lie inside it. Callers add the final "/" themselves when they need the form that the entry
    // and G.DataPath hold.
    const QString dir = dirs_->root() + QString::fromLatin1(name);
    QDir().mkpath(dir);
    // This file decides whether a directory counts as holding data. A zero-length one is enough:
    // with it, OK closes the window without the "Empty Datapath" question.
    if (withPayers) touch(dir + QStringLiteral("/NR4P090.TPS"));
    return dir;
  }

  // Without a parent the window is shown here as a top-level window. With one, the caller has to
  // place it, as inASubWindow() does through openChild(). Callers keep the result in a QPointer
  // because closing can destroy the window.
  GetDataPath* openGetDataPath(QWidget* parent = nullptr) {
    auto* dialog = new GetDataPath(*settings_, parent);
    // Runs when SELECT is pressed, not here, so it returns whatever choice_ holds at that moment.
    // It captures this and therefore must not be called after the test object is gone.
    dialog->setDirectoryChooser([this](QWidget*, const QString& start) {
      starts_ << start;
      return choice_;
    });
    if (!parent) dialog->show();
    return dialog;
  }

  // Sets the choice before the press, since the chooser reads it during the press. The path may
  // come with or without its final "/"; the entry ends up with exactly one. An empty path plays a
  // user who cancels the chooser.
  void selectDirectory(QObject* dialog, const QString& dir) {
    choice_ = dir;
    press(dialog, "SELECT");
  }

private slots:
  // Qt Test calls this before each test function and each data row. The directories come first
  // because the settings path is built from their root.
  void init() {
    dirs_ = std::make_unique<nr4test::TestDirs>();
    msgs_ = std::make_unique<nr4test::ScriptedMessages>();
    settings_ = std::make_unique<ProfileFile>(dirs_->root() + QStringLiteral("Corvane.ini"));
    choice_.clear();
    starts_.clear();
    // A payer other than 0 and a name that is not empty let a test tell a reset from values left
    // alone.
    G.CurrentPayer = 7;
    G.CurrentPayerName = QStringLiteral("Maple Holdings");
  }
  // Releases in the reverse order of init(), so the settings object goes before the directory that
  // holds its file. Qt Test calls this after a failed test too.
  void cleanup() {
    settings_.reset();
    msgs_.reset();
    dirs_.reset();
  }

  // OK works in two steps: it applies the directory first and asks about its emptiness afterwards.
  // The answer only decides whether the window closes.
  void okOnEmptyDirectoryAppliesAndAsks() {
    const QString opening = G.DataPath;
    QPointer<GetDataPath> dialog = openGetDataPath();
    // The spy is an object of its own, so its count can still be read after the window is gone.
    QSignalSpy changed(dialog.data(), &GetDataPath::dataPathChanged);
    const QString empty = makeDir("empty", false) + u'/';

    // Chosen without the final "/", yet the entry is expected to show it with one.
    selectDirectory(dialog, dirs_->root() + QStringLiteral("empty"));
    // The chooser was opened once and started in the directory the entry held before the choice.
    QCOMPARE(starts_, QStringList{opening});
    QCOMPARE(text(dialog, "L_DATADIR"), empty);
    // Selecting raises no question even though the directory is empty; that check waits for OK.
    QVERIFY(msgs_->shown().isEmpty());

    msgs_->answer(MessageButton::No);
    press(dialog, "OK");
    QCOMPARE(msgs_->shown().size(), 1);
    const MessageRequest asked = msgs_->last();
    QCOMPARE(asked.caption, QStringLiteral("Empty Datapath"));
    QCOMPARE(asked.icon, MessageIcon::Question);
    QCOMPARE(asked.buttons, (QList<MessageButton>{MessageButton::Yes, MessageButton::No}));
    QCOMPARE(asked.defaultButton, MessageButton::Yes);
    QVERIFY(asked.beep);
    // Answered No: the directory is in use already, and the window stays for another choice.
    QCOMPARE(G.DataPath, empty);
    // Both file paths follow the directory. With the directory at root + "empty/", the parent file
    // becomes root + "empty/NR4P090.TPS".
    QCOMPARE(G.FileParent, empty + QStringLiteral("NR4P090.TPS"));
    QCOMPARE(G.FileChild, empty + QStringLiteral("NR4C090.TPS"));
    // Payer 7 from init() is dropped together with the old directory.
    QCOMPARE(G.CurrentPayer, 0);
    QCOMPARE(G.CurrentPayerName, QString());
    QCOMPARE(settings_->readString(kSection, kKey), empty);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!gone(dialog));
    QVERIFY(dialog->isVisible());

    // The entry still differs from the directory the window opened on.
    msgs_->answer(MessageButton::Yes);
    // Cancel compares the entry with the directory the window opened on, not with the one OK has
    // since applied, so it asks here. Yes abandons the change and closes the window.
    press(dialog, "CANCEL");
    QCOMPARE(msgs_->shown().size(), 2);
    const MessageRequest confusion = msgs_->last();
    QCOMPARE(confusion.caption, QStringLiteral("Datapath confusion"));
    QCOMPARE(confusion.icon, MessageIcon::Question);
    QCOMPARE(confusion.buttons, (QList<MessageButton>{MessageButton::Yes, MessageButton::No}));
    // No, the answer that keeps the change, is the default here, whereas the question about an
    // empty directory defaults to Yes.
    QCOMPARE(confusion.defaultButton, MessageButton::No);
    QVERIFY(confusion.beep);
    QVERIFY(gone(dialog));
    // Abandoning does not roll back what the earlier OK applied: the new directory stays in use
    // and no second signal is sent.
    QCOMPARE(G.DataPath, empty);
    QCOMPARE(changed.size(), 1);
  }

  // No to "abandon the change?" means keep it, so Cancel goes on as OK would. The directory holds
  // NR4P090.TPS, so no second question follows and the window closes after one message.
  void cancelAnsweredNoActsAsOk() {
    QPointer<GetDataPath> dialog = openGetDataPath();
    const QString full = makeDir("full", true) + u'/';
    // Here the choice already ends in "/", and the next check shows that it is not doubled.
    selectDirectory(dialog, full);
    QCOMPARE(text(dialog, "L_DATADIR"), full);

    msgs_->answer(MessageButton::No);
    press(dialog, "CANCEL");
    QCOMPARE(msgs_->shown().size(), 1);
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("Datapath confusion"));
    QVERIFY(gone(dialog));
    QCOMPARE(G.DataPath, full);
    QCOMPARE(G.CurrentPayer, 0);
    QCOMPARE(settings_->readString(kSection, kKey), full);
  }

  void okOnUnchangedDirectoryWithPayersClosesAtOnce() {
    // Gives the directory in use its payer file, so that OK has no reason to ask about an empty
    // directory.
    touch(G.FileParent);
    const QString opening = G.DataPath;
    QPointer<GetDataPath> dialog = openGetDataPath();
    QSignalSpy changed(dialog.data(), &GetDataPath::dataPathChanged);
    press(dialog, "OK");
    QVERIFY(msgs_->shown().isEmpty());
    QVERIFY(gone(dialog));
    // Nothing changed, so the current payer stays and the settings file is not written.
    QCOMPARE(G.DataPath, opening);
    QCOMPARE(G.CurrentPayer, 7);
    // Checks for the file itself rather than the key: neither opening the window nor an OK without
    // a change may create it.
    QVERIFY(!QFile::exists(settings_->path()));
    QCOMPARE(changed.size(), 0);
  }

  void selectionCancelledKeepsTheEntry() {
    const QString opening = G.DataPath;
    QPointer<GetDataPath> dialog = openGetDataPath();
    // An empty choice leaves the entry as it was, so the Cancel below finds no difference and
    // closes without asking.
    selectDirectory(dialog, QString());
    QCOMPARE(text(dialog, "L_DATADIR"), opening);
    press(dialog, "CANCEL");
    QVERIFY(msgs_->shown().isEmpty());
    QVERIFY(gone(dialog));
    QCOMPARE(G.CurrentPayer, 7);
  }

  void createDirectoryFillsTheEntry() {
    const QString opening = G.DataPath;
    QPointer<GetDataPath> dialog = openGetDataPath();

    press(dialog, "CREATEDIR");
    // The second window is a child of the first, which is how the test reaches it.
    QPointer<CreateNewDir> create = dialog->findChild<CreateNewDir*>();
    QVERIFY(create);
    QVERIFY(!dialog->isEnabled() && create->isEnabled()); // blocks the window that opened it
    QCOMPARE(text(create, "L_PATHNEW"), opening);
    // A path without a leading slash is refused with a message, and the window stays open for a
    // correction.
    child<QLineEdit>(create, "L_PATHNEW")->setText(QStringLiteral("nr4/2009"));
    press(create, "DOIT");
    QCOMPARE(msgs_->shown().size(), 1);
    const MessageRequest format = msgs_->last();
    QCOMPARE(format.caption, QStringLiteral("Incorrect format"));
    QCOMPARE(format.icon, MessageIcon::Exclamation);
    QCOMPARE(format.buttons, QList<MessageButton>{MessageButton::Ok});
    QVERIFY(format.beep);
    QVERIFY(create->isVisible());

    // Neither "nr4" nor "2009" exists yet, so creating this path has to make both levels. It is
    // typed without a final "/", which the entry of the first window then gains.
    const QString made = dirs_->root() + QStringLiteral("nr4/2009");
    child<QLineEdit>(create, "L_PATHNEW")->setText(made);
    press(create, "DOIT");
    QVERIFY(gone(create));
    QVERIFY(QFileInfo(made).isDir());
    QCOMPARE(text(dialog, "L_DATADIR"), made + u'/');
    // Creating a directory only fills the entry; OK applies it.
    QCOMPARE(G.DataPath, opening);

    press(dialog, "CREATEDIR");
    // The first creation window is destroyed by now, so the search can only find the new one.
    create = dialog->findChild<CreateNewDir*>();
    QVERIFY(create);
    child<QLineEdit>(create, "L_PATHNEW")->setText(dirs_->root() + QStringLiteral("other"));
    press(create, "CANCEL");
    QVERIFY(gone(create));
    QCOMPARE(text(dialog, "L_DATADIR"), made + u'/');
    QVERIFY(!QFileInfo::exists(dirs_->root() + QStringLiteral("other")));
    // Still the one message about the format: neither the successful creation nor the Cancel added
    // another.
    QCOMPARE(msgs_->shown().size(), 1);
  }

  // As a child window of the main window, the window closes its sub-window, and the
  // sub-window's close box asks as Cancel does.
  void inASubWindow() {
    AppFrame main(*settings_);
    main.show();
    QMdiArea& frame = *main.mdiArea();
    // Passing a parent keeps the helper from showing the window; openChild() puts it into a
    // sub-window instead.
    QPointer<GetDataPath> dialog = openGetDataPath(&frame);
    main.openChild(dialog);
    // value(0) gives a null pointer for an empty list, so a missing sub-window fails the next
    // check instead of crashing.
    QPointer<QMdiSubWindow> sub = frame.subWindowList().value(0);
    QVERIFY(sub);
    selectDirectory(dialog, makeDir("empty", false));

    msgs_->answer(MessageButton::No); // do not abandon the change
    msgs_->answer(MessageButton::No); // do not use the empty directory
    // The close box takes the path of Cancel. The first No keeps the change and so leads into OK,
    // which asks about the empty directory; the second No then stops the close.
    sub->close();
    QCOMPARE(msgs_->shown().size(), 2);
    QCOMPARE(msgs_->shown()[0].caption, QStringLiteral("Datapath confusion"));
    QCOMPARE(msgs_->shown()[1].caption, QStringLiteral("Empty Datapath"));
    QVERIFY(!gone(sub));
    QVERIFY(sub->isVisible());

    // Yes accepts the empty directory this time, and closing the window takes its sub-window with
    // it.
    msgs_->answer(MessageButton::Yes);
    press(dialog, "OK");
    QVERIFY(gone(sub));
    QVERIFY(gone(dialog));
    QCOMPARE(frame.subWindowList().size(), 0);
  }

  // A stored data directory that is gone (a share not mounted) is found by the start, which
  // goes on; the frame names it and opens the window that chooses another.
  void missingStoredDirectoryOpensTheChoice() {
    const QString missing = dirs_->root() + QStringLiteral("unmounted/");
    // begin() is given the path of the settings file, not this object, so the stored directory
    // reaches it through the file.
    settings_->writeString(kSection, kKey, missing);
    ProgramStart program;
    QString error;
    const QString cwd = QDir::currentPath(); // the start makes the start-up directory current
    // The result is kept in a variable so that the current directory is restored before the check
    // below, which returns from the test on failure. With .data empty, the directory looked for is
    // the stored one.
    const bool begun = program.begin(
        {.start = dirs_->startPath(), .settings = settings_->path(), .data = {}}, &error);
    QDir::setCurrent(cwd);
    QVERIFY2(begun, qPrintable(error));
    QCOMPARE(program.missingDataPath(), missing);
    AppFrame main(program.settings());
    main.show();
    main.chooseMissingDataPath(program.missingDataPath());
    QCOMPARE(msgs_->shown().size(), 1);
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("Data Directory Not Found"));
    QVERIFY2(msgs_->lastText().contains(missing), qPrintable(msgs_->lastText()));
    QCOMPARE(msgs_->endedWith(), std::nullopt);
    auto* dialog = main.findChild<GetDataPath*>();
    QVERIFY(dialog);
    // The entry opens on the missing path itself, not on a substitute.
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("L_DATADIR"))->text(), missing);
  }

  // Each row holds six window texts and eight message strings, a caption and a text for each of
  // four messages. Their order is the order in which texts() provokes them, so changing one means
  // changing the other.
  void texts_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("window");   // title, prompt, OK, Select, Create, Cancel
    QTest::addColumn<QStringList>("messages"); // caption and text of each, in order

    QTest::newRow("English")
        << 0 << QStringList{"Data files", "are located in this directory", "OK",
                            "&Select",    "Create a &Directory",           "Cancel"}
        << QStringList{
               "Incorrect format",
               "The correct format is:\n\nSlash  +  Directories\n\nExample:  "
               "/home/accountant/nr4data",
               "Can't create this directory",
               "The program is unable to create the requested\ndirectory. Either try to create a "
               "different directory\nor create it under the file manager and then select it.",
               "Empty Datapath",
               "Currently there are no data\nfiles in your selected directory. \nDo you want to "
               "use this directory?",
               "Datapath confusion",
               "The data directory has been modified.\nDo you want this change to be abandoned?"};
    QTest::newRow("French")
        << 1 << QStringList{"Les données",   "se trouvent dans ce répertoire", "OK",
                            "&Sélectionner", "&Créer un répertoire",           "&Annuler"}
        << QStringList{
               "Format erroné",
               "Voici le format juste :\n\nBarre oblique + Répertoires\n\nExemple :  "
               "/home/comptable/données",
               "Impossible de créer ce répertoire",
               "Le logiciel ne peut créer le répertoire demandé.\nEssayez soit de créer un autre "
               "répertoire soit de le créer\ndans le gestionnaire de fichiers et ensuite le "
               "sélectionner.",
               "Chemin de données vide",
               "Présentement il n'y a pas de fichiers\nde données dans le répertoire choisi.\n"
               "Voulez-vous utiliser ce répertoire?",
               "Trouble de chemin de données",
               "Le répertoire de données a été modifié.\nVoulez-vous délaisser cette "
               "modification?"};
  }
  void texts() {
    QFETCH(int, language);
    QFETCH(QStringList, window);
    QFETCH(QStringList, messages);
    // The language has to be set before the window is opened, so that the window is built with it.
    G.Language = language;
    QPointer<GetDataPath> dialog = openGetDataPath();
    QCOMPARE(dialog->windowTitle(), window[0]);
    QCOMPARE(child<QLabel>(dialog, "DATADIR_PROMPT")->text(), window[1]);
    QCOMPARE(child<QPushButton>(dialog, "OK")->text(), window[2]);
    // text() returns the label with its "&" shortcut mark, so the expected strings carry it too.
    QCOMPARE(child<QPushButton>(dialog, "SELECT")->text(), window[3]);
    QCOMPARE(child<QPushButton>(dialog, "CREATEDIR")->text(), window[4]);
    QCOMPARE(child<QPushButton>(dialog, "CANCEL")->text(), window[5]);

    // The window of the new directory reads the same in both languages; its messages do not.
    press(dialog, "CREATEDIR");
    QPointer<CreateNewDir> create = dialog->findChild<CreateNewDir*>();
    QCOMPARE(create->windowTitle(), QStringLiteral("Directory to Create"));
    QCOMPARE(child<QPushButton>(create, "DOIT")->text(), QStringLiteral("&Do it"));
    QCOMPARE(child<QPushButton>(create, "CANCEL")->text(), QStringLiteral("Cancel"));
    // First message: the path does not start with a slash.
    child<QLineEdit>(create, "L_PATHNEW")->setText(QStringLiteral("relative"));
    press(create, "DOIT");
    // Second message: "file" is a plain file, so no directory can be made beneath it. This fails
    // whatever rights the test runs with.
    touch(dirs_->root() + QStringLiteral("file"));
    child<QLineEdit>(create, "L_PATHNEW")->setText(dirs_->root() + QStringLiteral("file/sub"));
    press(create, "DOIT");
    QVERIFY(create->isVisible());
    press(create, "CANCEL");

    // Third and fourth messages: No to the empty directory keeps the window open, and Cancel then
    // asks about the change, where Yes closes it.
    selectDirectory(dialog, makeDir("empty", false));
    msgs_->answer(MessageButton::No);
    press(dialog, "OK");
    msgs_->answer(MessageButton::Yes);
    press(dialog, "CANCEL");
    QVERIFY(gone(dialog));

    QStringList shown;
    for (const MessageRequest& m : msgs_->shown())
      shown << m.caption << m.text;
    // Compares the whole list at once, so a missing, extra or reordered message fails as well as a
    // wrong text.
    QCOMPARE(shown, messages);
  }
};

NR4_TEST(DataPathDialogsTest)
#include "DataPathDialogsTest.moc"
