#include "ui/kit/Widgets.h"

#include "ui/kit/FormFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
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
  if (!items.isEmpty()) box->addItems(items.split(u'|'));
  return box;
}

void fit(QWidget* w, int chars) {
  w->setMinimumWidth(w->fontMetrics().averageCharWidth() * (chars + 2));
}

QLabel* prompt(const QString& fieldName, QWidget* buddy) {
  auto* p = named(new QLabel, fieldName + QStringLiteral("_PROMPT"));
  if (buddy) p->setBuddy(buddy);
  return p;
}

QGroupBox* group(const QString& name, QLayout* layout) {
  auto* box = named(new QGroupBox, name);
  box->setLayout(layout);
  return box;
}

OkCancel okCancelButtons(const QString& okName) {
  OkCancel b{named(new QPushButton, okName), named(new QPushButton, QStringLiteral("CANCEL")),
             new QHBoxLayout};
  b.ok->setDefault(true);
  b.cancel->setAutoDefault(false);
  b.row->addStretch();
  b.row->addWidget(b.ok);
  b.row->addWidget(b.cancel);
  return b;
}

void focusOn(QWidget* w) {
  if (!w) return;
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
    if (previous && next) QWidget::setTabOrder(previous, next);
    previous = next;
  }
}

} // namespace nr4
