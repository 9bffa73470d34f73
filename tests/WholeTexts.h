#pragma once
// Whether a window shows its texts whole: every label, entry value, button, tab, group title
// and list column of the window has the room its text takes, and lies inside the window. Each
// text that does not is described ("LIST column 2 \"Identifier\": 40 of 61 pixels"), so that a
// failing test says what a user would find cut.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

namespace nr4test {

namespace whole {
inline QString nameOf(const QWidget* w) {
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                   : w->objectName();
}

// The widest line of a text as the widget's font draws it, a mnemonic's "&" not counted.
inline int advance(const QWidget* w, QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
  int widest = 0;
  for (const QString& line : text.split(u'\n'))
    widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
  return widest;
}

inline void need(QStringList& cut, const QWidget* w, const QString& what, int has, int needs) {
  if (has < needs)
    cut << QStringLiteral("%1 %2: %3 of %4 pixels").arg(nameOf(w), what).arg(has).arg(needs);
}

// The room for text inside an entry, as the entry itself lays its text out.
inline int entryRoom(const QLineEdit* e) {
  QStyleOptionFrame option;
  option.initFrom(e);
  option.rect = e->rect();
  option.lineWidth =
      e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
  const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
  const QMargins m = e->textMargins();
  return contents.width() - m.left() - m.right() - 2 * 2; // the entry's own inner margins
}

inline void checkColumns(QStringList& cut, const QAbstractItemView* view, const QHeaderView* h) {
  if (!h || h->isHidden() || !view->model()) return;
  const int room = view->viewport()->width();
  for (int c = 0; c < h->count(); ++c) {
    if (h->isSectionHidden(c) || h->sectionSize(c) == 0) continue;
    const QString header = view->model()->headerData(c, Qt::Horizontal).toString();
    const int at = h->sectionViewportPosition(c);
    const int size = std::min(h->sectionSize(c), room - at);
    const QString what = QStringLiteral("column %1 \"%2\"").arg(c).arg(header);
    // The header text with the header's own margins, and the widest value of the rows shown.
    const int headerNeeds = h->sectionSizeHint(c);
    need(cut, view, what, size, std::max(headerNeeds, view->sizeHintForColumn(c)));
  }
}
} // namespace whole

// The texts of `window` and the widgets in it that are not shown whole.
inline QStringList cutTexts(const QWidget* window) {
  using namespace whole;
  QStringList cut;
  const QRect inside = window->rect();
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->isWindow()) continue;
    // A widget of a window of its own (a dialog opened from this one) is that window's.
    const QWidget* own = w->window();
    if (own != window->window()) continue;
    bool scrolled = false; // inside a scroll area or a list, where the window does not clip
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
      if (qobject_cast<const QAbstractScrollArea*>(p)) scrolled = true;
    if (scrolled) continue;
    const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!inside.contains(at))
      cut << QStringLiteral("%1: at %2,%3 %4x%5, outside the window's %6x%7")
                 .arg(nameOf(w))
                 .arg(at.x())
                 .arg(at.y())
                 .arg(at.width())
                 .arg(at.height())
                 .arg(inside.width())
                 .arg(inside.height());
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
      if (!l->wordWrap() && !l->text().isEmpty() && l->textFormat() != Qt::RichText)
        need(cut, l, QStringLiteral("\"%1\"").arg(l->text()),
             l->contentsRect().width() - 2 * std::max(0, l->margin()) - std::max(0, l->indent()),
             advance(l, l->text()));
    } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
      if (!e->text().isEmpty())
        need(cut, e, QStringLiteral("\"%1\"").arg(e->displayText()), entryRoom(e),
             advance(e, e->displayText()));
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
      if (!b->text().isEmpty())
        need(cut, b, QStringLiteral("\"%1\"").arg(b->text()), b->width(),
             b->minimumSizeHint().width());
    } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
      if (!g->title().isEmpty())
        need(cut, g, QStringLiteral("title \"%1\"").arg(g->title()), g->width(),
             advance(g, g->title()) + g->fontMetrics().averageCharWidth() * 2);
    } else if (const auto* t = qobject_cast<const QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i))
          need(cut, t, QStringLiteral("tab \"%1\"").arg(t->tabText(i)), t->tabRect(i).width(),
               advance(t, t->tabText(i)) + t->fontMetrics().averageCharWidth() * 2);
    } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
      if (!c->currentText().isEmpty())
        need(cut, c, QStringLiteral("\"%1\"").arg(c->currentText()), c->width(),
             c->minimumSizeHint().width());
    } else if (const auto* v = qobject_cast<const QAbstractItemView*>(w)) {
      if (const auto* table = qobject_cast<const QTableView*>(v))
        checkColumns(cut, v, table->horizontalHeader());
      else if (const auto* tree = qobject_cast<const QTreeView*>(v))
        checkColumns(cut, v, tree->header());
    }
  }
  return cut;
}

} // namespace nr4test
