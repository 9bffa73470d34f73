// The two dialogs of the year-to-year transfer as a user meets them: their texts and entries
// in both languages, the directory picker, the refusals that keep them open, and the runs to
// their closing message, the program-wide file names untouched throughout.
#include "PriorYearFixture.h"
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
#include "ui/selection/TagPayers.h"
#include "ui/transfer/GetDataTfrDirs.h"
#include "ui/transfer/GetOldTfrDirs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace nr4;
using namespace nr4test;

namespace {
qint64 payersIn(const QString& dataPath) {
  Directories d = currentDirectories();
  d.dataPath = dataPath;
  Workspace ws{d};
  Table<Payer> payers(ws, tables::Payer);
  return payers.open() ? payers.count() : -1;
}

void addPayers(int count) {
  Workspace ws{currentDirectories()};
  Table<Payer> payers(ws, tables::Payer);
  Table<Recipient> recipients(ws, tables::Recipient);
  QVERIFY(payers.open() && recipients.open());
  for (int i = 0; i < count; ++i) {
    payers.prime();
    payers.rec.SLIPNAME_01 = QStringLiteral("Payer %1").arg(i);
    QCOMPARE(payers.insert(), Status::Ok);
    recipients.prime();
    recipients.rec.PAYERAUTOINC = payers.rec.AUTOINC;
    recipients.rec.NAME_01 = QStringLiteral("Recipient %1").arg(i);
    QCOMPARE(recipients.insert(), Status::Ok);
  }
}

// Tags every payer listed and continues, once the selection has opened.
void tagAllAndContinue(GetDataTfrDirs& dialog) {
  QObject::connect(&dialog, &GetDataTfrDirs::selectionOpened, &dialog, [](TagPayers* w) {
    QMetaObject::invokeMethod(
        w,
        [w] {
          press(w, "TAGALL");
          QTRY_VERIFY(w->findChild<QPushButton*>("CONTINUE")->isEnabled());
          press(w, "CONTINUE");
        },
        Qt::QueuedConnection);
  });
}
} // namespace

class TransferDialogsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TestDirs> dirs_;
  std::unique_ptr<ScriptedMessages> msgs_;
  std::unique_ptr<ProfileFile> settings_;
  QString parent_, child_; // the program-wide file names before each test

private slots:
  void init() {
    dirs_ = std::make_unique<TestDirs>();
    msgs_ = std::make_unique<ScriptedMessages>();
    settings_ = std::make_unique<ProfileFile>(dirs_->root() + "Corvane.ini");
    // The selection's panels read the lookup files.
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    parent_ = G.FileParent;
    child_ = G.FileChild;
  }
  void cleanup() {
    // No run, nor any of its early ends, names its files through the program-wide names.
    QCOMPARE(G.FileParent, parent_);
    QCOMPARE(G.FileChild, child_);
    settings_.reset();
    msgs_.reset();
    dirs_.reset();
  }

  void importDialogAtOpening_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("setYear");
    QTest::addColumn<QString>("continueText");
    QTest::addColumn<QString>("fromPrompt");
    QTest::newRow("English") << 0 << "Transfer Prior Year's Data"
                             << "  Set tax year 2008 and prior to 2009?"
                             << "&Continue"
                             << "&From";
    QTest::newRow("French") << 1 << "Transférer données de l'année précédente"
                            << "  Mettre l'année d'imposition 2008 et antérieures à 2009?"
                            << "&Continuer"
                            << "&De";
  }
  void importDialogAtOpening() {
    QFETCH(int, language);
    G.Language = language;
    settings_->writeString("Initialization", "DataPathNR408", dirs_->root() + "last year");
    GetOldTfrDirs dialog(*settings_);
    QTEST(dialog.windowTitle(), "title");
    QTEST(child<QCheckBox>(&dialog, "ISYEARCURRENT")->text(), "setYear");
    QTEST(child<QPushButton>(&dialog, "CLOSE")->text(), "continueText");
    QTEST(child<QLabel>(&dialog, "L_DIRFROM_PROMPT")->text(), "fromPrompt");
    QCOMPARE(child<QPushButton>(&dialog, "BTNFROM")->text(), QStringLiteral("..."));
    for (const char* box : {"ISYEARCURRENT", "ISMONEYZERO", "DELETEZEROAMTRCPT"}) {
      QVERIFY(child<QCheckBox>(&dialog, box)->isChecked());
      QVERIFY(child<QCheckBox>(&dialog, box)->text().contains(QStringLiteral("2008")));
    }
    QCOMPARE(text(&dialog, "L_DIRFROM"), dirs_->root() + "last year/");
    QCOMPARE(text(&dialog, "L_DIRTO"), G.DataPath);
    for (const char* entry : {"L_DIRFROM", "L_DIRTO"}) {
      QVERIFY(child<QLineEdit>(&dialog, entry)->isReadOnly());
      QCOMPARE(background(&dialog, entry), QColor(225, 255, 255));
    }
    QVERIFY(!dialog.findChild<QPushButton*>("BTNTO"));
    QCOMPARE(dialog.property("helpTopic").toString(), QStringLiteral("Import_Old_Data.htm"));
  }

  // "..." opens the picker on the directory shown and takes the one chosen with a final "/";
  // Continue remembers it at once, also when it holds nothing and the dialog stays open.
  void importPickerAndNoData() {
    GetOldTfrDirs* dialog = new GetOldTfrDirs(*settings_);
    QPointer<GetOldTfrDirs> open(dialog);
    dialog->show();
    QCOMPARE(text(dialog, "L_DIRFROM"), G.DataPath); // nothing remembered yet
    const QString empty = dirs_->root() + "empty";
    QVERIFY(QDir().mkpath(empty));
    msgs_->answerDirectory(empty);
    press(dialog, "BTNFROM");
    QCOMPARE(msgs_->directoryDialogs().value(0).directory, G.DataPath);
    QCOMPARE(text(dialog, "L_DIRFROM"), empty + "/");
    msgs_->answerDirectory(std::nullopt);
    press(dialog, "BTNFROM");
    QCOMPARE(text(dialog, "L_DIRFROM"), empty + "/");

    press(dialog, "CLOSE");
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("No Data Available"));
    QCOMPARE(msgs_->lastText(), QStringLiteral("The from directory selected by you\ncontains no "
                                               "data available for transfer."));
    QCOMPARE(msgs_->last().icon, MessageIcon::Stop);
    QVERIFY(msgs_->last().beep);
    QVERIFY(open && dialog->isVisible());
    QCOMPARE(settings_->readString("Initialization", "DataPathNR408", {}), empty + "/");
    QCOMPARE(payersIn(dirs_->dataPath()), 0);
    delete dialog;
  }

  // A file of last year's name in an older edition's format is said to be one, pointing to
  // the CSV import; the dialog stays open.
  void importOfAnOlderEditionsFile() {
    const QString prior = dirs_->root() + "older/";
    QVERIFY(QDir().mkpath(prior));
    for (const char* name : {"NR4P080.TPS", "NR4C080.TPS"}) {
      QFile f(prior + name);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("tOpS older keyed file of another edition");
    }
    settings_->writeString("Initialization", "DataPathNR408", prior);
    GetOldTfrDirs dialog(*settings_);
    dialog.show();
    press(&dialog, "CLOSE");
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("Cannot Import"));
    QVERIFY2(msgs_->lastText().contains(QStringLiteral("older edition")) &&
                 msgs_->lastText().contains(QStringLiteral("Import from CSV")),
             qPrintable(msgs_->lastText()));
    QVERIFY(dialog.isVisible());
  }

  // Continue runs the import with the choices as they are, through the menu option, and the
  // closing message says what was written and skipped.
  void importRunsToItsMessage() {
    PriorYearFiles prior(dirs_->root() + "2008/");
    const std::int32_t p = prior.addPayer("Acme", "2008", 20081231);
    prior.addRecipient(p, "Brown", true);
    prior.addRecipient(p, "Green", false);
    settings_->writeString("Initialization", "DataPathNR408", prior.layDown());
    auto* dialog = new GetOldTfrDirs(*settings_);
    QPointer<GetOldTfrDirs> open(dialog);
    QSignalSpy done(dialog, &GetOldTfrDirs::transferred);
    dialog->show();
    child<QCheckBox>(dialog, "ISMONEYZERO")->setChecked(false);
    press(dialog, "CLOSE");
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
    QCOMPARE(G.MenuOption, 5);
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("Transfer Prior Year's Data"));
    QCOMPARE(msgs_->lastText(), QStringLiteral("Written: 1 payer(s) with 1 recipient(s).\n"
                                               "Skipped: 1 recipient(s) without data."));
    QCOMPARE(msgs_->last().icon, MessageIcon::Information);
    QCOMPARE(payersIn(dirs_->dataPath()), 1);
    QVERIFY(gone(open));
  }

  void copyNeedsAnOperator() {
    G.User = 0;
    QVERIFY(!GetDataTfrDirs::operatorChosen());
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("Operator Required"));
    QCOMPARE(msgs_->lastText(), QStringLiteral("Before you can proceed, you\nmust select an "
                                               "operator name.\nSee menu item  Browse -- "
                                               "Operator."));
    QCOMPARE(msgs_->last().icon, MessageIcon::Exclamation);
    G.User = 2;
    QVERIFY(GetDataTfrDirs::operatorChosen());
    QCOMPARE(msgs_->shown().size(), 1);
  }

  void copyDialogAtOpening_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("toPrompt");
    QTest::newRow("English") << 0 << "Copy payer data"
                             << "&To";
    QTest::newRow("French") << 1 << "Transférer données"
                            << "&À";
  }
  void copyDialogAtOpening() {
    QFETCH(int, language);
    G.Language = language;
    GetDataTfrDirs dialog;
    QTEST(dialog.windowTitle(), "title");
    QTEST(child<QLabel>(&dialog, "L_DIRTO_PROMPT")->text(), "toPrompt");
    QCOMPARE(text(&dialog, "L_DIRFROM"), G.DataPath);
    QCOMPARE(text(&dialog, "L_DIRTO"), G.DataPath);
    QCOMPARE(child<QPushButton>(&dialog, "BTNTO")->text(), QStringLiteral("..."));
    QCOMPARE(background(&dialog, "L_DIRTO"), QColor(225, 255, 255));
    QCOMPARE(dialog.property("helpTopic").toString(), QStringLiteral("CopyPayerData.htm"));
  }

  // From a directory without payers: "No Data Available", the dialog stays.
  void copyFromNothing() {
    G.User = 1;
    GetDataTfrDirs dialog;
    dialog.show();
    press(&dialog, "CLOSE");
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("No Data Available"));
    QVERIFY(dialog.isVisible());
  }

  // Into another directory chosen with its "...": the tagged payers land there, the source
  // keeps its own, and the closing message says so.
  void copyIntoAnotherDirectory() {
    G.User = 1;
    addPayers(3);
    const QString target = dirs_->root() + "clients";
    QVERIFY(QDir().mkpath(target));
    auto* dialog = new GetDataTfrDirs;
    QPointer<GetDataTfrDirs> open(dialog);
    QSignalSpy done(dialog, &GetDataTfrDirs::transferred);
    tagAllAndContinue(*dialog);
    dialog->show();
    msgs_->answerDirectory(target);
    press(dialog, "BTNTO");
    QCOMPARE(text(dialog, "L_DIRTO"), target + "/");
    press(dialog, "CLOSE");
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
    QCOMPARE(msgs_->lastText(), QStringLiteral("Written: 3 payer(s) with 3 recipient(s)."));
    QCOMPARE(payersIn(target + "/"), 3);
    QCOMPARE(payersIn(dirs_->dataPath()), 3);
    QVERIFY(gone(open));
  }

  // The same directory however written: "From = To" asked with No the default; No keeps the
  // dialog open with nothing done, Yes copies each payer once more.
  void copyIntoTheSameDirectory() {
    G.User = 1;
    addPayers(2);
    auto* dialog = new GetDataTfrDirs;
    QPointer<GetDataTfrDirs> open(dialog);
    QSignalSpy done(dialog, &GetDataTfrDirs::transferred);
    tagAllAndContinue(*dialog);
    dialog->show();
    msgs_->answerDirectory(dirs_->root() + "start/../data");
    press(dialog, "BTNTO");
    msgs_->answer(MessageButton::No);
    press(dialog, "CLOSE");
    QCOMPARE(msgs_->lastCaption(), QStringLiteral("From = To"));
    QCOMPARE(msgs_->last().defaultButton, MessageButton::No);
    QCOMPARE(msgs_->last().icon, MessageIcon::Question);
    QVERIFY(dialog->isVisible());
    QCOMPARE(payersIn(dirs_->dataPath()), 2);
    msgs_->answer(MessageButton::Yes);
    press(dialog, "CLOSE");
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 20000);
    QCOMPARE(payersIn(dirs_->dataPath()), 4);
    QVERIFY(gone(open));
  }
};

NR4_TEST(TransferDialogsTest)
#include "TransferDialogsTest.moc"
