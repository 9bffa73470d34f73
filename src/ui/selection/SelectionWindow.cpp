/*
 * Lets the operator tag records of a list for one job, then reports how many were chosen.
 * createList() must come before arrange() and start(), which use the browser it makes. Buttons,
 * the right-click menu and clicks in the tag column lead to the same commands, which change the
 * tags and then reload the list. Tag All and Flip All instead walk the records in timer slices,
 * and updateButtons() disables the commands while the window is busy. However the user ends the
 * window, done() emits the count once.
 */
#include "ui/selection/SelectionWindow.h"

#include "core/base/Globals.h"
#include "core/base/Text.h"
#include "ui/kit/Messages.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/Texts.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace nr4 {
namespace {
// A slice of a Tag All or Flip All: short enough that the window answers between slices.
constexpr int kWalkSliceMs = 40;
constexpr int kCaptionWidth = 50; // the job caption's STRING(50)

// The tagging commands in the order of the right-click menu, a separator after the third and
// the sixth; English tooltips only.
struct Command {
  // The object name ties each command to its widget: the constructor gives it to the button, and
  // button() finds the button again by it, so it must be unique among them.
  const char* object;
  const char* tip;
  void (SelectionWindow::*run)();
};
constexpr Command kCommands[] = {
    {"TAGONE", "Tag this item", &SelectionWindow::tagOne},
    {"UNTAGONE", "Untag this item", &SelectionWindow::untagOne},
    {"FLIPONE", "Flip the tag on this item", &SelectionWindow::flipOne},
    {"TAGALL", "Tag all items", &SelectionWindow::tagAll},
    {"UNTAGALL", "Untag all items", &SelectionWindow::untagAll},
    {"FLIPALL", "Flip the tags on all items", &SelectionWindow::flipAll},
    {"PREVTAG", "Go to previous tagged item", &SelectionWindow::prevTag},
    {"NEXTTAG", "Go to next tagged item", &SelectionWindow::nextTag},
};

// The SHOWTAGGED button has no entry here because its caption changes with the filter; the
// constructor and toggleFilter() set it.
constexpr UiText kTexts[] = {
    {"CONTINUE", "&Continue", "&Continuer"},
    {"CANCEL", "Cancel", "&Annuler"},
    {"TAGONE", "&Tag", "Choisi&r"},
    {"UNTAGONE", "&Untag", "&Enlever"},
    {"FLIPONE", "&Flip", "&Basculer"},
    {"PREVTAG", "&Prev Tag", "Choix &Préc"},
    {"TAGALL", "Tag &All", "Tout C&hoisir"},
    {"UNTAGALL", "Unta&g All", "Tout E&nlever"},
    {"FLIPALL", "F&lip All", "Tout Basc&uler"},
    {"NEXTTAG", "&Next Tag", "Choix &Suiv"},
};

// The tag column: a check box drawn checked for a tagged row, in place of the row's mark.
class TagMarkDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The model's text in this column is the job's mark or nothing. Any text at all means checked;
  // it is then cleared so that only the box is drawn.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    o.features |= QStyleOptionViewItem::HasCheckIndicator;
    o.checkState = o.text.isEmpty() ? Qt::Unchecked : Qt::Checked;
    o.text.clear();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
  }
};

// Qt stacks override cursors, so each one set needs exactly one restore. The destructor gives it
// on every way out of the scope, and copying is barred because a copy would restore a second time.
class WaitCursor {
public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};
} // namespace

// An operator number of 0 means none is chosen; the user is told here, so a caller has only to
// stop on false.
bool selectionOperatorChosen() {
  if (G.User != 0) return true;
  showMessage(say("Operator Required", "Opérateur requis"),
              say("Before you can proceed, you\nmust select an operator name.\nSee menu item  "
                  "Browse -- Operators.",
                  "Avant de continuer,\nvous devez choisir un nom d'opérateur.\nVoir le point "
                  "du menu Parcourir -- Opérateurs."),
              MessageIcon::Exclamation, okOnly(), Beep::Yes);
  return false;
}

SelectionWindow::SelectionWindow(const SelectionList& list, const Words& words,
                                 const Directories& dirs, QWidget* parent)
    : QDialog(parent), ws_(dirs), tags_(ws_), list_(list), words_(words), language_(G.Language),
      buttons_(new QWidget(this)), menu_(new QMenu(this)) {
  setProperty("helpTopic", QStringLiteral("Tagging.htm"));
  SetTagUser(G.User);
  // The cut applies to the whole caption: "Select for " takes 11 of the 50 characters, which
  // leaves 39 for the job name.
  jobCaption_ = (text("Select for ", "Sélectionner pour ") + tagJobName(list_.job, language_))
                    .left(kCaptionWidth);
  menu_->setObjectName(QStringLiteral("LIST_MENU"));

  auto* grid = new QGridLayout(buttons_);
  grid->setContentsMargins(0, 0, 0, 0);
  int i = 0;
  for (const Command& c : kCommands) {
    auto* b = new QPushButton(buttons_);
    b->setObjectName(QString::fromLatin1(c.object));
    b->setToolTip(QString::fromLatin1(c.tip));
    connect(b, &QPushButton::clicked, this, c.run);
    // Four buttons a row in table order: FLIPALL, at index 5, lands in row 1, column 1. Column 4
    // stays empty and stretches, which pushes the filter, Continue and Cancel to the right.
    grid->addWidget(b, i / 4, i % 4);
    ++i;
  }
  auto* filter = new QPushButton(text("Sho&w Tagged", "&Montrer Choix"), buttons_);
  filter->setObjectName(QStringLiteral("SHOWTAGGED"));
  filter->setToolTip(QStringLiteral("Show \"All\" or \"Only Tagged\" items?"));
  connect(filter, &QPushButton::clicked, this, &SelectionWindow::toggleFilter);
  grid->addWidget(filter, 0, 5);
  grid->setColumnStretch(4, 1);
  // Continue runs when it is pressed (click, Enter or Space on it), never on mere focus.
  auto* proceed = new QPushButton(buttons_);
  proceed->setObjectName(QStringLiteral("CONTINUE"));
  connect(proceed, &QPushButton::clicked, this, &SelectionWindow::continueSelection);
  grid->addWidget(proceed, 1, 5);
  auto* cancel = new QPushButton(buttons_);
  cancel->setObjectName(QStringLiteral("CANCEL"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  grid->addWidget(cancel, 1, 6);
  // No button is the dialog's default, so Enter in the list never starts the run; Enter on a
  // button presses it.
  for (QPushButton* b : buttons_->findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->installEventFilter(this);
  }
  // Must run before the menu is built, since the menu entries copy their captions from the
  // buttons.
  applyTexts(this, kTexts, language_);

  i = 0;
  for (const Command& c : kCommands) {
    QPushButton* b = button(c.object);
    QAction* a = menu_->addAction(b->text());
    a->setObjectName(QStringLiteral("MENU_") + b->objectName());
    // An entry presses its button instead of calling the command, so a disabled button blocks the
    // menu as well.
    connect(a, &QAction::triggered, b, &QPushButton::click);
    // i counts the entries added so far, so the separators follow FLIPONE (3) and FLIPALL (6).
    if (++i == 3 || i == 6) menu_->addSeparator();
  }
  connect(&walkTimer_, &QTimer::timeout, this, &SelectionWindow::walkStep);
}

SelectionWindow::~SelectionWindow() {
  // The wait cursor belongs to the whole application; without this, a window deleted during a walk
  // would leave it set.
  stopWalk();
  // Every end the user gives the window (Continue, Cancel, Esc, its close button) passes
  // through done(), which reports the count. A window deleted without ending is being taken
  // down with the window that opened it, and the run that waits for the count with it: told
  // nothing, as a call into a half-destroyed run would crash the program.
}

// Takes ownership of the window. If it is not ready, it is deleted and the caller hears 0 at once,
// so the pointer must not be used after false. Otherwise it deletes itself when closed, and the
// connection goes with it.
bool SelectionWindow::launch(SelectionWindow* window, bool ready, QWidget* opener,
                             std::function<void(std::int32_t)> finished) {
  if (!ready) {
    delete window;
    if (finished) finished(0);
    return false;
  }
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (finished) connect(window, &SelectionWindow::selected, window, std::move(finished));
  openModalTo(opener, window);
  return true;
}

// French is used only for language 1 and only when a French text is given; a null one falls back
// to English.
QString SelectionWindow::text(const char* english, const char* french) const {
  return QString::fromUtf8(language_ == 1 && french ? french : english);
}

// Gives nullptr for an unknown name, and the callers use the result unchecked, so pass only names
// the constructor has set.
QPushButton* SelectionWindow::button(const char* objectName) const {
  return buttons_->findChild<QPushButton*>(QString::fromLatin1(objectName));
}

RecordBrowser* SelectionWindow::createList(TableBase& listTable,
                                           std::vector<BrowseModel::Column> columns) {
  listTable.setCondition(listCondition(list_, false));
  // The tag column goes in front, so the caller's first column becomes column 1. Its text is
  // worked out from the tags when the model asks for it, which is why a changed tag needs a reload
  // and no stored copy.
  columns.insert(columns.begin(),
                 BrowseModel::Column{QString(), [this] {
                                       return tags_.IsTagged(list_.job, listedRecord())
                                                  ? QString::fromLatin1(words_.mark)
                                                  : QString();
                                     }});
  browser_ = new RecordBrowser(listTable, std::move(columns), this);
  QTableView* view = browser_->view();
  // The view does not take ownership of a delegate; making the view its parent is what frees it.
  view->setItemDelegateForColumn(0, new TagMarkDelegate(view));
  view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  view->horizontalHeader()->resizeSection(0, view->fontMetrics().height() + 12);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  // The row under the pointer is highlighted before the menu opens, because the commands act on
  // the highlight. A click below the last row leaves the highlight where it was.
  connect(view, &QTableView::customContextMenuRequested, this, [this, view](const QPoint& at) {
    if (const QModelIndex i = view->indexAt(at); i.isValid()) view->setCurrentIndex(i);
    menu_->popup(view->viewport()->mapToGlobal(at));
  });
  connect(view, &QTableView::clicked, this, [this](const QModelIndex& i) {
    if (i.column() == 0) flipRow(i.row());
  });
  // The panels show only for a record that can still be fetched: rowid 0 means no highlight, and a
  // fetch result of 0 means the record is gone.
  connect(browser_, &RecordBrowser::highlightChanged, this,
          [this](std::int64_t rowid) { showPanels(rowid != 0 && fetchRecord(rowid) != 0); });
  // A reload can empty the list or fill it again, which decides whether the tagging commands are
  // enabled.
  connect(browser_->model(), &QAbstractItemModel::modelReset, this,
          &SelectionWindow::updateButtons);
  return browser_;
}

void SelectionWindow::arrange(QWidget* panels) {
  // The panels keep the width they ask for; the list takes the rest, so that the window opens
  // with the list's columns whole and grows the list when it grows.
  auto* body = new QHBoxLayout;
  body->addWidget(browser_, 1);
  body->addWidget(panels);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(buttons_);
}

void SelectionWindow::start() {
  // Every selection starts empty.
  tags_.UntagAll(list_.job);
  setCaption(words_.allAtOpen);
  // This must follow UntagAll, which would wipe any tags preTag() sets. The rowid it returns is
  // passed on to the reload.
  refresh(preTag());
}

// Takes an English and French pair. The job caption loses its trailing blanks first, so the suffix
// must bring any space it needs in front.
void SelectionWindow::setCaption(const char* const (&suffix)[2]) {
  setWindowTitle(trimTrailingBlanks(jobCaption_) + text(suffix[0], suffix[1]));
}

void SelectionWindow::refresh(std::int64_t rowid) {
  browser_->reload(rowid);
  // Pressing a button took the focus; giving it back lets the arrow keys work in the list again.
  browser_->view()->setFocus();
  updateButtons();
}

// The commands need an idle window and at least one row. The filter and Continue need only an idle
// window, so a tagged-only list that is empty can still be switched back. Cancel is never
// disabled, which lets the user break off a long walk.
void SelectionWindow::updateButtons() {
  const bool idle = !isBusy();
  const bool any = idle && browser_ && browser_->rowCount() > 0;
  for (const Command& c : kCommands)
    button(c.object)->setEnabled(any);
  for (QAction* a : menu_->actions())
    if (!a->isSeparator()) a->setEnabled(any);
  button("SHOWTAGGED")->setEnabled(idle);
  button("CONTINUE")->setEnabled(idle);
}

// Returns 0 when nothing is highlighted or the record is gone; the commands then change no tag.
std::int32_t SelectionWindow::highlightedRecord() {
  const std::int64_t rowid = browser_->highlightedRowid();
  const std::int32_t ptr = rowid == 0 ? 0 : fetchRecord(rowid);
  if (rowid != 0 && ptr == 0) refresh(); // another station deleted it: the list shows what is left
  return ptr;
}

void SelectionWindow::tagOne() {
  if (const std::int32_t ptr = highlightedRecord()) tags_.TagOne(list_.job, ptr, valueOf(ptr));
  refresh();
}

void SelectionWindow::untagOne() {
  if (const std::int32_t ptr = highlightedRecord()) tags_.UntagOne(list_.job, ptr);
  refresh();
}

void SelectionWindow::flipOne() {
  if (const std::int32_t ptr = highlightedRecord()) tags_.FlipOne(list_.job, ptr, valueOf(ptr));
  refresh();
}

void SelectionWindow::flipRow(int row) {
  // A click in the list does not pass through the button, so its enabled state is checked here to
  // keep clicks out while the window is busy.
  if (!button("FLIPONE")->isEnabled()) return;
  browser_->view()->setCurrentIndex(browser_->model()->index(row, 0));
  flipOne();
}

void SelectionWindow::untagAll() {
  {
    // The inner scope ends the wait cursor before the list is reloaded.
    const WaitCursor wait;
    tags_.UntagAll(list_.job);
  }
  refresh();
}

void SelectionWindow::tagAll() {
  startWalk(TagWalk::Action::Tag);
}

void SelectionWindow::flipAll() {
  startWalk(TagWalk::Action::Flip);
}

void SelectionWindow::startWalk(TagWalk::Action action) {
  if (isBusy() || browser_->rowCount() == 0) return;
  TableBase& walked = walkTable();
  // The walk covers just what the list shows: with the filter on, only tagged records.
  walked.setCondition(listCondition(list_, taggedOnly_));
  orderWalk();
  // The two callbacks are asked during the walk, so they give the number and value of the record
  // the walk stands on, not of the highlighted one.
  walk_ = std::make_unique<TagWalk>(
      tags_, walked, list_.job, action, [this] { return walkedRecord(); },
      [this] { return valueOf(walkedRecord()); });
  // Set by hand and not through WaitCursor, as it must last over many timer events; stopWalk()
  // restores it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  updateButtons();
  walkTimer_.start(0);
}

void SelectionWindow::walkStep() {
  // A true result means records are left: control returns to the event loop and the next timeout
  // does another slice. Otherwise the walk is dropped first, then the list is reloaded.
  if (walk_ && walk_->step(QDeadlineTimer(kWalkSliceMs))) return;
  stopWalk();
  refresh();
}

// May be called at any time and more than once: the cursor is restored only if a walk existed, so
// each one set is restored once.
void SelectionWindow::stopWalk() {
  walkTimer_.stop();
  if (walk_) {
    walk_.reset();
    QApplication::restoreOverrideCursor();
  }
}

void SelectionWindow::nextTag() {
  findTag(true);
}

void SelectionWindow::prevTag() {
  findTag(false);
}

void SelectionWindow::findTag(bool forward) {
  const std::int64_t from = browser_->highlightedRowid();
  if (from == 0 || isBusy()) return;
  // Starting from NotFound means that a highlighted record which cannot be fetched ends in the
  // same message as having no further tag.
  Status st = Status::NotFound;
  std::int64_t found = 0;
  {
    const WaitCursor wait;
    // One read in the list's order from the highlighted record, over the tagged records the
    // list shows: the engine looks for the next tag, however far it is.
    TableBase& walked = walkTable();
    walked.setCondition(listCondition(list_, true));
    if (walked.fetchRowid(from) == Status::Ok) {
      walked.setOrder(browser_->model()->key(),
                      list_.kind == SelectionList::Kind::Recipients ? 1 : 0);
      walked.setAtBuffer();
      st = forward ? walked.next() : walked.previous();
      // The first read may return the starting record itself when it is tagged. From a tagged
      // rowid 7 with the next tag at 12, it gives 7 and the second read gives 12; from an untagged
      // 7, the first read already gives 12.
      if (st == Status::Ok && walked.currentRowid() == from)
        st = forward ? walked.next() : walked.previous();
      found = st == Status::Ok ? walked.currentRowid() : 0;
    }
  }
  if (st == Status::NotFound) {
    showMessage(QString(), text("There are no more tagged records!", words_.noMoreFrench),
                MessageIcon::Exclamation, okOnly(), Beep::No);
  }
  refresh(found);
}

void SelectionWindow::toggleFilter() {
  if (isBusy()) return;
  taggedOnly_ = !taggedOnly_;
  listTable().setCondition(listCondition(list_, taggedOnly_));
  // The button names what the next press will show, while the title below names what is shown now.
  button("SHOWTAGGED")
      ->setText(taggedOnly_ ? text("Sho&w All", "&Montrer Tous")
                            : text("Sho&w Tagged", "&Montrer Choix"));
  setCaption(taggedOnly_ ? words_.taggedOnly : words_.all);
  refresh();
}

// A negative count keeps the window open, and 0 asks whether to cancel: No returns to the list,
// Yes ends the window with a count of 0. A positive count ends it directly.
void SelectionWindow::continueSelection() {
  if (isBusy()) return;
  std::int32_t n = 0;
  {
    const WaitCursor wait;
    n = confirm();
  }
  if (n < 0) { // the failure has been told; the operator may try again or cancel
    refresh();
    return;
  }
  if (n == 0) {
    if (showMessage(text("No Records Selected", "Aucun enregistrement choisi"),
                    text("There are no records selected.\nDo you want to cancel this operation?",
                         "Aucun enregistrement n'a été choisi.\nVoulez-vous annuler cette "
                         "opération?"),
                    MessageIcon::Question, yesNo(MessageButton::No),
                    Beep::Yes) != MessageButton::Yes) {
      refresh();
      return;
    }
  }
  // Must be set before accept(), which leads to done(), where the count is emitted.
  count_ = n;
  accept();
}

// With auto-default off, a QPushButton does not react to Enter by itself, so the filter clicks it,
// for the main key and the keypad alike. Returning true stops the key from going on to the dialog.
bool SelectionWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (auto* b = qobject_cast<QPushButton*>(watched);
        b && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      b->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SelectionWindow::done(int result) {
  stopWalk(); // what the walk tagged so far stays tagged
  QDialog::done(result);
  if (!reported_) {
    // Set before the signal, so that a listener that causes done() to run again cannot make the
    // count go out twice.
    reported_ = true;
    emit selected(count_);
  }
}

} // namespace nr4
