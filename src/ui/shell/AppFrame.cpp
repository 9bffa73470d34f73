#include "ui/shell/AppFrame.h"

#include "core/base/ErrorManager.h"
#include "core/base/Globals.h"
#include "core/shell/ProfileFile.h"
#include "core/shell/StartUp.h"
#include "ui/efile/FilingCommand.h"
#include "ui/importing/ImportCsv.h"
#include "ui/kit/Texts.h"
#include "ui/maintenance/BrowseOperators.h"
#include "ui/maintenance/BrowsePayers.h"
#include "ui/maintenance/BrowseRecipients.h"
#include "ui/maintenance/UpdateTransmitter.h"
#include "ui/printing/PrinterSetup.h"
#include "ui/shell/GetDataPath.h"
#include "ui/shell/HelpViewer.h"
#include "ui/shell/Preferences.h"
#include "ui/shell/ToolbarTarget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace nr4 {
namespace {
enum class Kind { Menu, Item, Separator, End };

// The menu tree: control name, English text, hint (always English), French text (null:
// the English text stays), and whether the command's window exists yet.
struct MenuEntry {
  Kind kind;
  const char* object;
  const char* english;
  const char* hint;
  const char* french;
  bool available;
};

constexpr MenuEntry kMenu[] = {
    {Kind::Menu, "FILEMENU", "&File", nullptr, "&Fichier", true},
    {Kind::Item, "FILEFRENCH", "&Français", nullptr, "&English", true},
    {Kind::Item, "DATAPATH", "&Datapath", "Select the data directory", "&Chemin de données", true},
    {Kind::Item, "FILEPREFERENCES", "P&references", nullptr, "P&références", true},
    {Kind::Separator, "", nullptr, nullptr, nullptr, true},
    {Kind::Item, "FILEDATATRANSFER", "&Copy Payer Data", nullptr, "&Transférer données", false},
    {Kind::Item, "FILEIMPORTOLDDATA", "", nullptr, "", false}, // texts carry the previous year
    {Kind::Item, "FILEIMPORTCSV", "Import from C&SV...", "Import records from spreadsheet files",
     "Importer d'un fichier C&SV...", true},
    {Kind::Separator, "", nullptr, nullptr, nullptr, true},
    {Kind::Item, "PRINTSETUP", "&Print Setup ...", "Setup printer", "&Configurer imprimante ...",
     true},
    {Kind::Separator, "", nullptr, nullptr, nullptr, true},
    {Kind::Item, "EXIT", "E&xit", "Exit this application", "&Quitter", true},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::Menu, "EDITMENU", "&Edit", nullptr, "&Modifier", true},
    {Kind::Item, "CUT", "Cu&t", "Remove item to Windows Clipboard", "Co&uper", true},
    {Kind::Item, "COPY", "&Copy", "Copy item to Windows Clipboard", "&Copier", true},
    {Kind::Item, "PASTE", "&Paste", "Paste contents of Windows Clipboard", "&Co&ller", true},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::Menu, "BROWSEMENU", "&Browse", nullptr, "&Parcourir", true},
    {Kind::Item, "BROWSEPAYERS", "&Payers", nullptr, "&Payeurs", true},
    {Kind::Item, "BROWSERECIPIENTS", "&Recipients", nullptr, "&Bénéficiaires", true},
    {Kind::Item, "BROWSEOPERATORS", "&Operators", nullptr, "&Opérateurs", true},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::Menu, "FORMS", "&Forms", nullptr, "&Formulaires", true},
    {Kind::Menu, "FORMSNR4", "NR4", nullptr, nullptr, true},
    {Kind::Item, "FORMSNR4SUM", "Summary", nullptr, "&Sommaire", false},
    {Kind::Item, "FORMSNR4ALL", "Slips - Select &Payers", nullptr, "Feuillet - Choisir &Payeurs",
     false},
    {Kind::Item, "FORMSNR4SOME", "Slips - Select &Individuals", nullptr,
     "Feuillet - Choisir &Bénéficiaires", false},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::Menu, "FORMSLABELS", "&Mailing Labels", nullptr, "&Étiquettes d'Adresse", true},
    {Kind::Item, "FORMSLABELSPAYER", "Payer &Address", nullptr, "&Adresse des Payeurs", false},
    {Kind::Item, "FORMSLABELSALL", "Recipients - Select &Payers", nullptr,
     "Bénéficiaires - Choisir &Payeurs", false},
    {Kind::Item, "FORMSLABELSSOME", "Recipients - Select &Individuals", nullptr,
     "Bénéficiaires - Choisir &Bénéficiaires", false},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::Menu, "REPORTMENU", "&Reports", nullptr, "&Rapports", true},
    {Kind::Menu, "RPTRECON", "&Reconciliations", nullptr, "&Réconciliations", true},
    {Kind::Item, "RPTRECONNAME", "Ordered by &Name", nullptr, "En ordre &Nom", false},
    {Kind::Item, "RPTRECONIDENTIFIER", "Ordered by &Identifier", nullptr, "En ordre &Code de tri",
     false},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::Menu, "RPTSTATUS", "&Payer Status", nullptr, "Condition des &payeurs", true},
    {Kind::Item, "RPTSTATUSFEDNAME", "Ordered by &Name", nullptr, "En ordre &Nom", false},
    {Kind::Item, "RPTSTATUSFEDIDENTIFIER", "Ordered by &Identifier", nullptr,
     "En ordre &Code de tri", false},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::Menu, "RPTRCPTLIST", "Recipient &List", nullptr, "&Liste des bénéficiaires", true},
    {Kind::Item, "RPTRCPTLISTNAME", "Ordered by &Name", nullptr, "En ordre - &Nom", false},
    {Kind::Item, "RPTRCPTLISTIDENTIFIER", "Ordered by &Identifier", nullptr,
     "En ordre - &Code de tri", false},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::Menu, "DISKFILE", "&Internet", nullptr, "&Internet", true},
    {Kind::Item, "DISKFILETRANSMITTER", "&Transmitter", nullptr, "&Transmetteur", true},
    {Kind::Item, "DISKFILEREVCAN", "Make Rev&Can NR4 file", nullptr, "Faire la fichier &NR4", true},
    {Kind::Item, "INTERNETGATEWAY", "&Internet Gateway", nullptr, nullptr, false},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::Menu, "WINDOWMENU", "&Window", "Create and Arrange windows", "&Fenêtre", true},
    {Kind::Item, "TILE", "T&ile", "Make all open windows visible", "&Mosaique", true},
    {Kind::Item, "CASCADE", "&Cascade", "Stack all open windows", "&Cascade", true},
    {Kind::Item, "ARRANGE", "&Arrange Icons", "Align all window icons", "&Aligner icônes", true},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
    {Kind::Menu, "HELPMENU", "&Help", "Windows Help", "&Aide", true},
    {Kind::Item, "HELPINDEX", "&Contents", "View the contents of the help file", "&Contenu", true},
    {Kind::Item, "HELPSEARCH", "&Search for Help On...", "Search for help on a subject",
     "&Recherche dans l'aide ...", true},
    {Kind::Item, "HELPONHELP", "&How to Use Help", "How to use Windows Help",
     "Comment &utiliser l'aide", true},
    {Kind::Separator, "", nullptr, nullptr, nullptr, true},
    {Kind::Item, "HELPGUIDES", "&Government Guides", nullptr, nullptr, false},
    {Kind::End, "", nullptr, nullptr, nullptr, true},
};

struct ToolButton {
  ToolbarCommand command;
  const char* object;
  const char* tip;
  QStyle::StandardPixmap icon;
};

constexpr ToolButton kToolbar[] = {
    {ToolbarCommand::FirstPage, "TBFIRSTPAGE", "Go to the First Page",
     QStyle::SP_MediaSkipBackward},
    {ToolbarCommand::PriorPage, "TBPRIORPAGE", "Go to the Prior Page",
     QStyle::SP_MediaSeekBackward},
    {ToolbarCommand::PriorRecord, "TBPRIORRECORD", "Go to the Prior Record", QStyle::SP_ArrowUp},
    {ToolbarCommand::Locate, "TBLOCATE", "Locate record", QStyle::SP_FileDialogContentsView},
    {ToolbarCommand::NextRecord, "TBNEXTRECORD", "Go to the Next Record", QStyle::SP_ArrowDown},
    {ToolbarCommand::NextPage, "TBNEXTPAGE", "Go to the Next Page", QStyle::SP_MediaSeekForward},
    {ToolbarCommand::LastPage, "TBLASTPAGE", "Go to the Last Page", QStyle::SP_MediaSkipForward},
    {ToolbarCommand::Select, "TBSELECT", "Select This Record", QStyle::SP_DialogApplyButton},
    {ToolbarCommand::Insert, "TBINSERT", "Insert a New Record", QStyle::SP_FileIcon},
    {ToolbarCommand::Change, "TBCHANGE", "Edit This Record", QStyle::SP_FileDialogDetailedView},
    {ToolbarCommand::Delete, "TBDELETE", "Delete This Record", QStyle::SP_TrashIcon},
    {ToolbarCommand::PreviousValue, "TBHISTORY", "Previous value", QStyle::SP_BrowserReload},
    {ToolbarCommand::Help, "TBHELP", "Get Help", QStyle::SP_DialogHelpButton},
};

QString previousYear() {
  return QString::number(G.CurrentTaxYear.toInt() - 1);
}
} // namespace

AppFrame::AppFrame(ProfileFile& settings) : settings_(settings), mdi_(new QMdiArea(this)) {
  setObjectName(QStringLiteral("AppFrame"));
  setProperty("helpTopic", QStringLiteral("Overview.htm"));
  HelpViewer::installHelpKey();
  setWindowTitle(QStringLiteral("NR4 - ") + G.CurrentTaxYear);
  setWindowIcon(QIcon(QStringLiteral(":/icons/nr4.svg")));
  mdi_->setObjectName(QStringLiteral("MDIAREA"));
  setCentralWidget(mdi_);
  buildMenu();
  buildToolbar();
  payerZone_ = new QLabel(this);
  payerZone_->setObjectName(QStringLiteral("STATUSPAYER"));
  dataZone_ = new QLabel(this);
  dataZone_->setObjectName(QStringLiteral("STATUSDATADIR"));
  statusBar()->addPermanentWidget(payerZone_);
  statusBar()->addPermanentWidget(dataZone_);
  applyMenuTexts();
  refreshStatus();
  resize(1000, 700);
}

AppFrame::~AppFrame() = default;

void AppFrame::buildMenu() {
  QList<QMenu*> open;
  for (const MenuEntry& e : kMenu) {
    switch (e.kind) {
    case Kind::Menu: {
      QMenu* m = open.isEmpty() ? menuBar()->addMenu(QString()) : open.last()->addMenu(QString());
      m->setObjectName(QString::fromLatin1(e.object));
      if (e.hint) m->menuAction()->setStatusTip(QString::fromUtf8(e.hint));
      open.append(m);
      break;
    }
    case Kind::Item: {
      QAction* a = open.last()->addAction(QString());
      a->setObjectName(QString::fromLatin1(e.object));
      if (e.hint) a->setStatusTip(QString::fromUtf8(e.hint));
      // A command whose window does not exist yet is shown, and cannot be chosen.
      a->setEnabled(e.available);
      break;
    }
    case Kind::Separator:
      open.last()->addSeparator();
      break;
    case Kind::End:
      open.removeLast();
      break;
    }
  }
  windowMenu_ = findChild<QMenu*>(QStringLiteral("WINDOWMENU"));
  fixedWindowItems_ = static_cast<int>(windowMenu_->actions().size());
  connect(windowMenu_, &QMenu::aboutToShow, this, &AppFrame::refreshWindowMenu);

  const auto on = [this](const char* object, const std::function<void()>& action) {
    QAction* a = findChild<QAction*>(QString::fromLatin1(object));
    connect(a, &QAction::triggered, this, [this, action] { choose(action); });
  };
  on("FILEFRENCH", [this] { switchLanguage(); });
  on("DATAPATH", [this] { dataPath(); });
  on("FILEPREFERENCES", [this] { openChild(new Preferences(settings_, this)); });
  on("FILEIMPORTCSV", [this] { openChild(new ImportCsv); });
  on("PRINTSETUP", [this] { choosePrinter(this); });
  on("EXIT", [this] { close(); });
  on("CUT", [this] { editAction("cut"); });
  on("COPY", [this] { editAction("copy"); });
  on("PASTE", [this] { editAction("paste"); });
  on("BROWSEPAYERS", [this] { openChild(new BrowsePayers); });
  on("BROWSERECIPIENTS", [this] { browseRecipients(); });
  on("BROWSEOPERATORS", [this] { openChild(new BrowseOperators); });
  on("DISKFILETRANSMITTER", [this] { openChild(new UpdateTransmitter); });
  on("DISKFILEREVCAN", [this] {
    auto* command = new FilingCommand;
    openChild(command);
    command->start();
  });
  on("TILE", [this] { mdi_->tileSubWindows(); });
  on("CASCADE", [this] { mdi_->cascadeSubWindows(); });
  on("ARRANGE", [this] {
    // Minimised windows line up along the bottom of the frame.
    int x = 0;
    for (QMdiSubWindow* w : mdi_->subWindowList())
      if (w->isMinimized()) {
        w->move(x, mdi_->viewport()->height() - w->height());
        x += w->width();
      }
  });
  on("HELPINDEX", [] { HelpViewer::show(QString(), HelpViewer::Page::Contents); });
  on("HELPSEARCH", [] { HelpViewer::show(QString(), HelpViewer::Page::Search); });
  on("HELPONHELP", [] { HelpViewer::show(QString(), HelpViewer::Page::HowToUse); });
}

void AppFrame::buildToolbar() {
  QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
  bar->setObjectName(QStringLiteral("TOOLBAR"));
  bar->setMovable(false);
  for (const ToolButton& b : kToolbar) {
    QAction* a = bar->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.tip));
    a->setObjectName(QString::fromLatin1(b.object));
    a->setToolTip(QString::fromUtf8(b.tip));
    a->setStatusTip(QString::fromUtf8(b.tip));
    const ToolbarCommand command = b.command;
    connect(a, &QAction::triggered, this,
            [this, command] { choose([this, command] { forward(command); }); });
  }
}

void AppFrame::choose(const std::function<void()>& action) {
  if (!chosen_) {
    chosen_ = true;
    emit firstChoice();
  }
  action();
}

void AppFrame::applyMenuTexts() {
  const bool french = G.Language == 1;
  for (const MenuEntry& e : kMenu) {
    if (e.kind != Kind::Menu && e.kind != Kind::Item) continue;
    const char* text = french && e.french ? e.french : e.english;
    if (e.kind == Kind::Menu)
      findChild<QMenu*>(QString::fromLatin1(e.object))->setTitle(QString::fromUtf8(text));
    else
      findChild<QAction*>(QString::fromLatin1(e.object))->setText(QString::fromUtf8(text));
  }
  findChild<QAction*>(QStringLiteral("FILEIMPORTOLDDATA"))
      ->setText(french ? QStringLiteral("&Importer données - ") + previousYear()
                       : QStringLiteral("&Import ") + previousYear() + QStringLiteral(" Data"));
}

void AppFrame::refreshStatus() {
  dataZone_->setText(dataDirStatusText());
  payerZone_->setText(payerStatusText());
}

AppFrame* AppFrame::instance() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* frame = qobject_cast<AppFrame*>(w)) return frame;
  return nullptr;
}

void AppFrame::refreshStatusBar() {
  if (AppFrame* frame = instance()) frame->refreshStatus();
}

void AppFrame::switchLanguage() {
  // Lookup file, locale, help folder and messages follow the language.
  setInterfaceLanguage(G.Language == 1 ? 0 : 1);
  settings_.writeInt(QStringLiteral("Global"), QStringLiteral("Language"), G.Language);
  applyMenuTexts();
  refreshStatus();
}

void AppFrame::browseRecipients() {
  if (G.CurrentPayer == 0) {
    BrowseRecipients::showPayerRequired();
    return;
  }
  // The browse also refuses a current payer that is no longer on file.
  auto* window = new BrowseRecipients;
  if (window->isReady())
    openChild(window);
  else
    delete window;
}

void AppFrame::dataPath() {
  auto* dialog = new GetDataPath(settings_, this);
  connect(dialog, &GetDataPath::dataPathChanged, this, &AppFrame::refreshStatus);
  openChild(dialog);
}

void AppFrame::openChild(QWidget* window) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = mdi_->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // A window that closes itself takes its sub-window with it.
  connect(window, &QObject::destroyed, sub, &QWidget::close);
  sub->show();
}

void AppFrame::editAction(const char* slot) {
  if (QWidget* w = QApplication::focusWidget()) QMetaObject::invokeMethod(w, slot);
}

void AppFrame::refreshWindowMenu() {
  const QList<QAction*> actions = windowMenu_->actions();
  for (qsizetype i = fixedWindowItems_; i < actions.size(); ++i) {
    windowMenu_->removeAction(actions[i]);
    delete actions[i];
  }
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
  if (!windows.isEmpty()) windowMenu_->addSeparator();
  int n = 0;
  for (QMdiSubWindow* w : windows) {
    QAction* a = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
    a->setCheckable(true);
    a->setChecked(w == mdi_->activeSubWindow());
    connect(a, &QAction::triggered, mdi_, [this, w] { mdi_->setActiveSubWindow(w); });
  }
}

namespace {
// The window opened from `w` (a form, a lookup window) that is in front of it, if any.
QWidget* openedFrom(QWidget* w) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || top == w) continue;
    for (QWidget* p = top->parentWidget(); p; p = p->parentWidget())
      if (p == w) return top;
  }
  return nullptr;
}
} // namespace

void AppFrame::forward(ToolbarCommand command) {
  QMdiSubWindow* active = mdi_->activeSubWindow();
  if (!active) return;
  // The toolbar acts on the window in front: a form opened from the active window, or a
  // lookup window opened from that form, before the window itself.
  QWidget* target = active->widget();
  while (QWidget* front = openedFrom(target))
    target = front;
  if (auto* t = dynamic_cast<ToolbarTarget*>(target)) {
    t->toolbarCommand(command);
  } else if (command == ToolbarCommand::Help) {
    HelpViewer::show(HelpViewer::topicOf(target));
  } else if (command == ToolbarCommand::PreviousValue) {
    // The entries of a form recall their last saved value on Ctrl+'.
    if (QWidget* entry = target->focusWidget()) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::ControlModifier,
                      QStringLiteral("'"));
      QCoreApplication::sendEvent(entry, &press);
    }
  }
}

void AppFrame::closeEvent(QCloseEvent* event) {
  // Closing the frame closes every window first; one that refuses keeps the program running.
  mdi_->closeAllSubWindows();
  if (!mdi_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  event->accept();
}

} // namespace nr4
