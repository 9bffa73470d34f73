/*
 * Builds the small controls of a form, each given its object name through named(), and sizes,
 * focuses and chains them. The builders return widgets without a parent, which belong to the
 * caller until they are put in a form. fit and fitText only ever raise a minimum width, while
 * growToShow resizes the window around its content. focusOn and chainTabOrder work on controls
 * already placed, since they follow parents and children.
 */
#include "ui/kit/Widgets.h"

#include "ui/kit/FormFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>

namespace nr4 {

QLineEdit* entry(const QString& name) {
  return named(new QLineEdit, name);
}

QLineEdit* displayOnly(const QString& name, int chars, Qt::FocusPolicy focus) {
  QLineEdit* e = entry(name);
  e->setReadOnly(true);
  e->setFocusPolicy(focus);
  setBackground(e, kDisplayOnly);
  if (chars > 0) fit(e, chars);
  return e;
}

QCheckBox* checkBox(const QString& name, bool checked) {
  auto* box = named(new QCheckBox, name);
  box->setChecked(checked);
  return box;
}

QComboBox* dropList(const QString& name, const QString& items) {
  auto* box = named(new QComboBox, name);
  // Splitting an empty string would give one blank entry, so it is not split.
  if (!items.isEmpty()) box->addItems(items.split(u'|'));
  return box;
}

void fit(QWidget* w, int chars) {
  // An entry is measured on a text of that many letters of a name's usual width, with its
  // frame and margins: the font's average character is narrower than most names' letters.
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    fitText(e, QString(chars, u'n'));
    return;
  }
  // With an average character of 7 pixels, 10 characters ask for 84: two characters are added as
  // slack.
  w->setMinimumWidth(
      std::max(w->minimumWidth(), w->fontMetrics().averageCharWidth() * (chars + 2)));
}

void growToShow(QWidget* content) {
  auto* sub = qobject_cast<QMdiSubWindow*>(content->parentWidget());
  QWidget* frame = sub ? static_cast<QWidget*>(sub) : content->window();
  const QSize want = content->sizeHint().expandedTo(content->minimumSizeHint());
  const QSize have = content->size();
  if (want.width() <= have.width() && want.height() <= have.height()) return;
  // Only the shortfall is added to the frame, which keeps the room of its borders and title:
  // content of 300 by 200 that wants 360 by 180 makes the frame 60 wider and no taller.
  QSize size = frame->size() + want.expandedTo(have) - have;
  if (sub && sub->mdiArea())
    size = size.boundedTo(sub->mdiArea()->viewport()->size());
  else if (frame->screen())
    size = size.boundedTo(frame->screen()->availableSize());
  frame->resize(size);
}

void fitText(QLineEdit* entry, const QString& widest) {
  // As the entry measures its own size hint, with the text in place of its standard width.
  constexpr int kInnerMargin = 2; // each side, the entry's own
  const QMargins text = entry->textMargins();
  const QFontMetrics metrics = entry->fontMetrics();
  const QSize content(metrics.horizontalAdvance(widest) + 2 * kInnerMargin + text.left() +
                          text.right() + 1,
                      metrics.height());
  QStyleOptionFrame option;
  option.initFrom(entry);
  option.lineWidth = entry->hasFrame()
                         ? entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, entry)
                         : 0;
  // The style adds its own frame around the measured content, so the width follows the style in
  // use.
  const int width =
      entry->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, entry).width();
  entry->setMinimumWidth(std::max(entry->minimumWidth(), width));
}

QLabel* prompt(const QString& fieldName, QWidget* buddy) {
  auto* p = named(new QLabel, fieldName + QStringLiteral("_PROMPT"));
  if (buddy) p->setBuddy(buddy);
  return p;
}

QGroupBox* group(const QString& name, QLayout* layout) {
  auto* box = named(new QGroupBox, name);
  // Setting the layout also makes the box the parent of the widgets already in it.
  box->setLayout(layout);
  return box;
}

OkCancel okCancelButtons(const QString& okName) {
  OkCancel b{named(new QPushButton, okName), named(new QPushButton, QStringLiteral("CANCEL")),
             new QHBoxLayout};
  b.ok->setDefault(true);
  // In a dialog an auto-default button becomes the default while it has the focus; this keeps
  // Cancel from taking that over from OK.
  b.cancel->setAutoDefault(false);
  b.row->addStretch();
  b.row->addWidget(b.ok);
  b.row->addWidget(b.cancel);
  return b;
}

void focusOn(QWidget* w) {
  if (!w) return;
  // A tab widget holds its pages in an inner stacked widget, so a page is known by its parent and
  // grandparent. The walk goes on up to the window, so nested tabs are turned at each level before
  // the focus is set.
  for (QWidget* page = w; page && page->parentWidget(); page = page->parentWidget())
    if (qobject_cast<QStackedWidget*>(page->parentWidget()))
      if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
        tabs->setCurrentWidget(page);
  w->setFocus(Qt::OtherFocusReason);
}

void chainTabOrder(QWidget* form, const char* const* names, std::size_t count) {
  QWidget* previous = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    QWidget* next = form->findChild<QWidget*>(QString::fromLatin1(names[i]));
    // Names A, B, C link A to B, then B to C.
    if (previous && next) QWidget::setTabOrder(previous, next);
    previous = next;
  }
}

} // namespace nr4
