/*
 * Finds each table row's control under the root by its object name and gives it the wording for
 * the language, as its text or as its tip. Both entry points pick the wording through chosen();
 * applyTexts then hands the control to setText, which picks the property to write by the control's
 * class. A row whose control is not found changes nothing.
 */
#include "ui/kit/Texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

namespace nr4 {

namespace {
void setText(QObject* o, const QString& text) {
  if (auto* a = qobject_cast<QAction*>(o))
    a->setText(text);
  else if (auto* m = qobject_cast<QMenu*>(o))
    m->setTitle(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(o))
    b->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(o))
    l->setText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(o))
    g->setTitle(text);
  else if (auto* e = qobject_cast<QLineEdit*>(o))
    e->setPlaceholderText(text);
  else if (auto* w = qobject_cast<QWidget*>(o)) {
    // A tab page carries its caption on the tab widget that holds it.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
        // indexOf gives -1 unless w is itself a page of these tabs, so the walk goes on outward;
        // with no match at all, w gets a window title.
        if (const int i = tabs->indexOf(w); i >= 0) {
          tabs->setTabText(i, text);
          return;
        }
      }
    w->setWindowTitle(text);
  }
}

QString chosen(const UiText& t, int language) {
  // Language 1 alone takes the French text; a row with a null one falls back to English.
  return QString::fromUtf8(language == 1 && t.french ? t.french : t.english);
}
} // namespace

void applyTexts(QWidget* root, std::span<const UiText> texts, int language) {
  for (const UiText& t : texts) {
    const QString text = chosen(t, language);
    if (!*t.object) {
      root->setWindowTitle(text);
      continue;
    }
    QObject* o = root->findChild<QObject*>(QString::fromLatin1(t.object));
    if (o) setText(o, text);
  }
}

void applyTips(QWidget* root, std::span<const UiText> tips, int language) {
  for (const UiText& t : tips) {
    const QString tip = chosen(t, language);
    QObject* o = root->findChild<QObject*>(QString::fromLatin1(t.object));
    if (auto* a = qobject_cast<QAction*>(o)) {
      a->setToolTip(tip);
      a->setStatusTip(tip);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
      w->setToolTip(tip);
    }
  }
}

} // namespace nr4
