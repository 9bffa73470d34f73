#include "ui/kit/RecordBrowser.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace nr4 {
namespace {
// The list's cells drawn as the style draws them, each text laid out once while it is shown:
// the style lays a cell's text out anew two or three times on every paint, which cost most of
// a jump through a long list. A cell the style would draw otherwise than as one plain line
// that fits (an icon, a check box, a text cut short or wrapped for want of room, an edit) is
// left to the style.
class ListCells : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText* text = plain(opt) ? laidOut(opt) : nullptr;
    if (!text || text->size().width() > textRect.width()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    const QPalette::ColorGroup group = colorGroup(opt);
    painter->setPen(opt.palette.color(
        group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    const QRect at =
        QStyle::alignedRect(opt.direction, opt.displayAlignment, text->size().toSize(), textRect);
    painter->drawStaticText(at.topLeft(), *text);
    if (opt.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(opt);
      focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
      focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
      focus.backgroundColor = opt.palette.color(
          group, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
  }

private:
  static bool plain(const QStyleOptionViewItem& opt) {
    return !opt.text.isEmpty() && !opt.text.contains(u'\n') &&
           !(opt.features &
             (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) &&
           !(opt.state & QStyle::State_Editing);
  }
  static QPalette::ColorGroup colorGroup(const QStyleOptionViewItem& opt) {
    if (!(opt.state & QStyle::State_Enabled)) return QPalette::Disabled;
    return opt.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
  }
  // The texts of the cells lately shown, in the view's font; a jump far off lays out a screen
  // anew, and the kept texts stay few.
  const QStaticText* laidOut(const QStyleOptionViewItem& opt) const {
    if (opt.font != font_) {
      texts_.clear();
      font_ = opt.font;
    }
    if (auto it = texts_.constFind(opt.text); it != texts_.constEnd()) return &*it;
    if (texts_.size() >= kKeptTexts) texts_.clear();
    QStaticText text(opt.text);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), opt.font);
    return &*texts_.insert(opt.text, std::move(text));
  }
  static constexpr qsizetype kKeptTexts = 1024;
  mutable QHash<QString, QStaticText> texts_;
  mutable QFont font_;
};
} // namespace

RecordBrowser::RecordBrowser(TableBase& listTable, std::vector<BrowseModel::Column> columns,
                             QWidget* parent)
    : QWidget(parent), table_(listTable),
      model_(new BrowseModel(listTable, std::move(columns), this)), tabs_(new QTabBar(this)),
      view_(new QTableView(this)) {
  tabs_->setObjectName(QStringLiteral("ORDERS"));
  view_->setObjectName(QStringLiteral("LIST"));
  view_->setModel(model_);
  view_->setItemDelegate(new ListCells(view_));
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setAlternatingRowColors(true);
  view_->verticalHeader()->hide();
  // Uniform rows: the view never measures rows it does not show.
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->horizontalHeader()->setStretchLastSection(true);
  view_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tabs_);
  layout->addWidget(view_);
  connect(tabs_, &QTabBar::currentChanged, this, [this](int order) {
    typed_.clear(); // a search in another order starts anew
    const std::int64_t keep = highlightedRowid();
    showOrder(order);
    reload(keep);
  });
  connect(view_, &QTableView::activated, this,
          [this](const QModelIndex& i) { emit activated(model_->rowidAt(i.row())); });
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            emit highlightChanged(model_->rowidAt(current.row()));
          });
}

void RecordBrowser::addOrder(const QString& caption, int key, int fixedComponents,
                             std::function<void(const QString&)> setLocator) {
  orders_.push_back({key, fixedComponents, std::move(setLocator)});
  const QSignalBlocker quiet(tabs_);
  tabs_->addTab(caption);
  if (orders_.size() == 1) showOrder(0);
}

void RecordBrowser::setTabText(int order, const QString& text) {
  tabs_->setTabText(order, text);
}

int RecordBrowser::currentOrder() const {
  return tabs_->currentIndex();
}

void RecordBrowser::setCurrentOrder(int order) {
  tabs_->setCurrentIndex(order);
}

void RecordBrowser::showOrder(int order) {
  if (order < 0 || order >= static_cast<int>(orders_.size())) return;
  const Order& o = orders_[static_cast<size_t>(order)];
  model_->setOrder(o.key, o.fixedComponents);
}

void RecordBrowser::highlight(int row) {
  const int rows = model_->rowCount();
  if (rows == 0) {
    view_->clearSelection();
    emit highlightChanged(0);
    return;
  }
  row = std::clamp(row, 0, rows - 1);
  const QModelIndex index = model_->index(row, 0);
  const bool same = view_->currentIndex() == index;
  view_->setCurrentIndex(index);
  view_->selectRow(row);
  view_->scrollTo(index);
  if (same) // the same row may show another record after a reload
    emit highlightChanged(model_->rowidAt(row));
}

void RecordBrowser::reload(std::int64_t rowid) {
  if (rowid == 0) rowid = highlightedRowid();
  const int before = highlightedRow();
  // Where the record is now: its key read into the list table, then its rank in the order.
  int row = before;
  if (rowid != 0 && table_.fetchRowid(rowid) == Status::Ok) {
    model_->reload();
    row = model_->rowAtBuffer();
  } else {
    model_->reload();
  }
  highlight(row < 0 ? 0 : row);
  fitColumns();
}

void RecordBrowser::fitColumns() {
  QHeaderView* header = view_->horizontalHeader();
  const int columns = model_->columnCount();
  if (columns == 0) return;
  // The rows in view; before the list shows, those of its first page, which it has read. The
  // view's own measure would read a thousand rows in, pages the user never looks at.
  const int top = view_->isVisible() ? std::max(0, view_->rowAt(0)) : 0;
  const int bottom = std::min(model_->rowCount(),
                              top + (view_->isVisible() ? pageRows() + 2 : BrowseModel::kPage));
  std::vector<int> wants(static_cast<size_t>(columns));
  int wanted = 0, fixed = 0; // a column of a fixed size (a tag mark) keeps it
  for (int c = 0; c < columns; ++c) {
    if (header->sectionResizeMode(c) == QHeaderView::Fixed) {
      fixed += header->sectionSize(c);
      continue;
    }
    int want = 0;
    for (int row = top; row < bottom; ++row)
      want = std::max(want, view_->sizeHintForIndex(model_->index(row, c)).width());
    if (view_->showGrid()) ++want; // the grid line, as the view counts it
    want = std::max(header->sectionSizeHint(c), want);
    wants[static_cast<size_t>(c)] = want;
    wanted += want;
  }
  if (wanted + fixed != wanted_) {
    wanted_ = wanted + fixed;
    updateGeometry();
  }
  const int spare = std::max(0, view_->viewport()->width() - wanted - fixed);
  for (int c = 0; c < columns; ++c) {
    if (header->sectionResizeMode(c) == QHeaderView::Fixed) continue;
    const int want = wants[static_cast<size_t>(c)];
    header->resizeSection(c, want + (wanted > 0 ? spare * want / wanted : 0));
  }
}

QSize RecordBrowser::sizeHint() const {
  // The room the columns want, so that the window opens with them whole; never wider than a
  // laptop's screen holds.
  const int frame = 2 * view_->frameWidth() +
                    view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
  const QSize hint = QWidget::sizeHint();
  return {std::max(hint.width(), std::min(wanted_ + frame, kWidestOpening)), hint.height()};
}

void RecordBrowser::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitColumns();
}

void RecordBrowser::highlightBuffer() {
  highlight(model_->rowAtBuffer());
  fitColumns();
}

void RecordBrowser::locate(const QString& typed) {
  const int order = currentOrder();
  if (order < 0 || model_->rowCount() == 0) return;
  orders_[static_cast<size_t>(order)].setLocator(typed);
  highlight(model_->rowAtBuffer());
}

std::int64_t RecordBrowser::highlightedRowid() const {
  return model_->rowidAt(highlightedRow());
}

int RecordBrowser::highlightedRow() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

int RecordBrowser::rowCount() const {
  return model_->rowCount();
}

int RecordBrowser::pageRows() const {
  const int rowHeight = std::max(1, view_->verticalHeader()->defaultSectionSize());
  return std::max(1, view_->viewport()->height() / rowHeight - 1);
}

bool RecordBrowser::listCommand(ToolbarCommand command) {
  const int row = highlightedRow();
  switch (command) {
  case ToolbarCommand::FirstPage:
    highlight(0);
    return true;
  case ToolbarCommand::LastPage:
    highlight(model_->lastRow());
    return true;
  case ToolbarCommand::PriorPage:
    highlight(row - pageRows());
    return true;
  case ToolbarCommand::NextPage:
    highlight(row + pageRows());
    return true;
  case ToolbarCommand::PriorRecord:
    highlight(row - 1);
    return true;
  case ToolbarCommand::NextRecord:
    highlight(row + 1);
    return true;
  case ToolbarCommand::Locate:
    view_->setFocus();
    return true;
  default:
    return false;
  }
}

bool RecordBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // A printable character is the step locator's; the view's own keyboard search is not used.
    if (text.size() == 1 && text[0].isPrint() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      if (!lastKey_.isValid() || lastKey_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
      lastKey_.start();
      typed_ += text;
      locate(typed_);
      return true;
    }
    const int row = highlightedRow();
    // A move by the keys ends the search typed so far (Shift or a dead key for an accent
    // does not).
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      typed_.clear();
      break;
    default:
      break;
    }
    switch (key->key()) {
    case Qt::Key_Up:
      highlight(row - 1);
      return true;
    case Qt::Key_Down:
      highlight(row + 1);
      return true;
    case Qt::Key_PageUp:
      highlight(row - pageRows());
      return true;
    case Qt::Key_PageDown:
      highlight(row + pageRows());
      return true;
    case Qt::Key_Home:
      highlight(0);
      return true;
    case Qt::Key_End:
      highlight(model_->lastRow());
      return true;
    default:
      break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace nr4
