/*
 * Builds the main window: a menu from a table, a toolbar, a status bar and an area holding the
 * child windows. Menu and toolbar choices both pass through choose(), which announces the first
 * one; toolbar commands then go on to forward(), which finds the window to act on. Widgets are
 * created once with object names, and texts are put in afterwards by looking those names up, so a
 * language switch needs no rebuilding. Child windows report changes of payer or data directory by
 * signal, which refreshes the status bar.
 */
#include "ui/shell/AppFrame.h"

#include "core/base/ErrorManager.h"
#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/base/TaxYear.h"
#include "core/shell/ProfileFile.h"
#include "core/shell/ProgramStart.h"
#include "core/shell/StartUp.h"
#include "ui/kit/Messages.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/shell/GetDataPath.h"
#include "ui/shell/HelpViewer.h"
#include "ui/shell/MenuTable.h"
#include "ui/shell/ToolbarTarget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace nr4 {
namespace {
// One toolbar button. The tip serves as action text, tooltip and status tip alike, and does not
// change with the language.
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

} // namespace

AppFrame::AppFrame(ProfileFile& settings) : settings_(settings), mdi_(new QMdiArea(this)) {
  setObjectName(QStringLiteral("AppFrame"));
  setProperty("helpTopic", QStringLiteral("Overview.htm"));
  HelpViewer::installHelpKey();
  setWindowTitle(TaxYear::title());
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
  // Needs the menus built above, since it finds them by name; refreshStatus() likewise needs both
  // labels to exist.
  applyMenuTexts();
  refreshStatus();
  resize(1000, 700);
}

AppFrame::~AppFrame() = default;

void AppFrame::buildMenu() {
  // The menus still open, innermost last. The flat table nests by this stack: Menu, Menu, Item,
  // End, End puts the item in a submenu. An Item or Separator must therefore stand between a Menu
  // and its End.
  QList<QMenu*> open;
  for (const MenuEntry& e : menuTable()) {
    switch (e.kind) {
    case MenuKind::Menu: {
      // With no menu open the new one goes on the menu bar, otherwise into the innermost menu.
      // Titles stay empty until applyMenuTexts().
      QMenu* m = open.isEmpty() ? menuBar()->addMenu(QString()) : open.last()->addMenu(QString());
      m->setObjectName(QString::fromLatin1(e.object));
      m->setToolTipsVisible(true); // the tip of a command that cannot be chosen says why
      if (e.hint) m->menuAction()->setStatusTip(QString::fromUtf8(e.hint));
      open.append(m);
      break;
    }
    case MenuKind::Item: {
      QAction* a = open.last()->addAction(QString());
      a->setObjectName(QString::fromLatin1(e.object));
      if (e.hint) a->setStatusTip(QString::fromUtf8(e.hint));
      // A command whose window does not exist yet is shown, and cannot be chosen.
      a->setEnabled(e.run != nullptr);
      if (e.run)
        connect(a, &QAction::triggered, this,
                [this, run = e.run] { choose([this, run] { run(*this); }); });
      break;
    }
    case MenuKind::Separator:
      open.last()->addSeparator();
      break;
    case MenuKind::End:
      open.removeLast();
      break;
    }
  }
  windowMenu_ = findChild<QMenu*>(QStringLiteral("WINDOWMENU"));
  // Counted before any window is listed: the entries from this index on are the ones
  // refreshWindowMenu() may delete.
  fixedWindowItems_ = static_cast<int>(windowMenu_->actions().size());
  connect(windowMenu_, &QMenu::aboutToShow, this, &AppFrame::refreshWindowMenu);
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
    // Set before the signal goes out, so that a slot leading back into choose() does not send it
    // again.
    chosen_ = true;
    emit firstChoice();
  }
  action();
}

void AppFrame::applyMenuTexts() {
  const bool french = G.Language == 1;
  for (const MenuEntry& e : menuTable()) {
    if (e.kind != MenuKind::Menu && e.kind != MenuKind::Item) continue;
    // An entry without a French text keeps its English one.
    const char* text = french && e.french ? e.french : e.english;
    if (e.kind == MenuKind::Menu) {
      // The result is used untested: each name comes from the same table that buildMenu() created
      // the widgets from.
      findChild<QMenu*>(QString::fromLatin1(e.object))->setTitle(QString::fromUtf8(text));
      continue;
    }
    QAction* a = findChild<QAction*>(QString::fromLatin1(e.object));
    a->setText(QString::fromUtf8(text));
    if (!e.run)
      a->setToolTip(say("This command is not in this version of the program yet.",
                        "Cette commande n'est pas encore offerte dans cette version du "
                        "programme."));
  }
  // Has to follow the loop, which gives this item its plain table text; here the prior year is put
  // in place of %1.
  findChild<QAction*>(QStringLiteral("FILEIMPORTOLDDATA"))
      ->setText(
          (french ? QStringLiteral("&Importer données - %1") : QStringLiteral("&Import %1 Data"))
              .arg(QLatin1String(TaxYear::kPriorYear)));
}

void AppFrame::refreshStatus() {
  dataZone_->setText(dataDirStatusText());
  payerZone_->setText(payerStatusText());
}

void AppFrame::switchLanguage() {
  // Lookup file, locale, help folder and messages follow the language.
  setInterfaceLanguage(G.Language == 1 ? 0 : 1);
  // Read after the switch above, so that the language now in force is what gets saved.
  settings_.writeInt(QStringLiteral("Global"), QStringLiteral("Language"), G.Language);
  applyMenuTexts();
  refreshStatus();
}

void AppFrame::chooseMissingDataPath(const QString& missing) {
  showMessage(say("Data Directory Not Found", "Répertoire de données introuvable"),
              missingDataDirectoryText(missing) + u' ' +
                  say("Choose the data directory.", "Choisissez le répertoire de données."),
              MessageIcon::Exclamation, okOnly(), Beep::Yes);
  openChild(new GetDataPath(settings_, this));
}

void AppFrame::openChild(QWidget* window) {
  const QMetaObject* meta = window->metaObject();
  // Signals and slot are matched by signature at run time, so a window class needs no common base
  // to report changes; one lacking a signal is simply not connected. refreshStatus() must stay
  // declared as a slot to be found here.
  const QMetaMethod refresh =
      staticMetaObject.method(staticMetaObject.indexOfSlot("refreshStatus()"));
  for (const char* signal : {"currentPayerChanged()", "dataPathChanged()"})
    if (const int index = meta->indexOfSignal(signal); index >= 0)
      connect(window, meta->method(index), this, refresh);
  window->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = mdi_->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // A window that closes itself takes its sub-window with it.
  connect(window, &QObject::destroyed, sub, &QWidget::close);
  // At the size its content asks for (or was given, when larger), so that every text, value and
  // button is whole; never larger than the work area.
  sub->show();
  growToShow(window);
}

void AppFrame::refreshWindowMenu() {
  // A copy of the list, so removing actions does not shift the indexes. With 4 fixed items and 2
  // windows listed, the separator and both windows at indexes 4 to 6 go.
  const QList<QAction*> actions = windowMenu_->actions();
  for (qsizetype i = fixedWindowItems_; i < actions.size(); ++i) {
    windowMenu_->removeAction(actions[i]);
    // Taking an action out of a menu does not free it.
    delete actions[i];
  }
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
  if (!windows.isEmpty()) windowMenu_->addSeparator();
  int n = 0;
  for (QMdiSubWindow* w : windows) {
    // The second window, titled "Payers", becomes "&2 Payers", with 2 as its access key. The title
    // is filled in last, so a percent sign in it is not taken for a place marker.
    QAction* a = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
    a->setCheckable(true);
    a->setChecked(w == mdi_->activeSubWindow());
    connect(a, &QAction::triggered, mdi_, [this, w] { mdi_->setActiveSubWindow(w); });
  }
}

namespace {
// The window opened from `w` (a form, a lookup window) that is in front of it, if any.
QWidget* openedFrom(QWidget* w) {
  // Follows the parents of each visible top-level window upwards, across window borders, so a
  // lookup window opened from a form also counts as opened from the form's own opener.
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
  // Each step moves to a window below the last one in the parent chain, so the loop ends. With
  // form F opened from A and lookup L from F, it stops at L whether F or L is found first.
  while (QWidget* front = openedFrom(target))
    target = front;
  // A window that is a ToolbarTarget gets every command, Help included. For others only Help and
  // PreviousValue do something; the rest are dropped.
  if (auto* t = dynamic_cast<ToolbarTarget*>(target)) {
    t->toolbarCommand(command);
  } else if (command == ToolbarCommand::Help) {
    HelpViewer::show(HelpViewer::topicOf(target));
  } else if (command == ToolbarCommand::PreviousValue) {
    // The entries of a form recall their last saved value on Ctrl+'.
    if (QWidget* entry = target->focusWidget()) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::ControlModifier,
                      QStringLiteral("'"));
      // Delivered before the call returns, so the event can live on the stack.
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
  // Reached only when no window refused, so a cancelled close leaves the help open.
  HelpViewer::closeOpen();
  event->accept();
}

} // namespace nr4
