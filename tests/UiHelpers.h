#pragma once
// What the window tests do to a window as its user would: find a control by its object name,
// type over an entry, click or press a button, read what is shown, and wait for a window to
// go. A control that is not there ends the test run at once, naming it.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace nr4test {

template <class W = QWidget> W* child(QObject* root, const char* name) {
  W* w = root->findChild<W*>(QString::fromLatin1(name));
  if (!w) qFatal("no control %s", name);
  return w;
}

// The text an entry shows.
inline QString text(QObject* root, const char* name) {
  return child<QLineEdit>(root, name)->text();
}

inline QColor background(QObject* root, const char* name) {
  return child(root, name)->palette().color(QPalette::Base);
}

// Shows the tab page that holds `w`, when a tab page holds it.
inline void showTabOf(QWidget* w) {
  for (QWidget* page = w; page->parentWidget(); page = page->parentWidget())
    if (qobject_cast<QStackedWidget*>(page->parentWidget()))
      if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
        tabs->setCurrentWidget(page);
}

// Types over the whole text of an entry and leaves it, as a user does after selecting it;
// typing nothing deletes the text.
inline void typeOver(QObject* root, const char* name, const QString& typed) {
  auto* e = child<QLineEdit>(root, name);
  showTabOf(e);
  e->setFocus();
  e->selectAll();
  if (typed.isEmpty())
    QTest::keyClick(e, Qt::Key_Delete);
  else
    QTest::keyClicks(e, typed);
  emit e->editingFinished();
}

// A pause in typing as long as the system's keyboard input interval: the next character a list
// is given starts a new search instead of adding to the one before.
inline void pauseTyping() {
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
}

// A click of the mouse near the left edge, where a radio button's indicator and text are: the
// button takes the focus from the entry the user was in.
inline void click(QObject* root, const char* name) {
  auto* b = child<QAbstractButton>(root, name);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
}

// The button's action, as its shortcut gives it: the focus stays where it is. The button must
// be enabled.
inline void press(QObject* root, const char* name) {
  auto* b = child<QAbstractButton>(root, name);
  QVERIFY2(b->isEnabled(), name);
  b->click();
}

// A window closing may take another with it (a sub-window with its dialog): deletions are
// carried out until none is left pending.
template <class W> bool gone(const QPointer<W>& window) {
  return QTest::qWaitFor(
      [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
      },
      1000);
}

// Deletes the windows a test left open, and those already on their way out. A window may take
// others with it as it goes (a run its preview, a window the dialogs it opened): each goes only
// while it is still there, never twice.
inline void deleteWindowsLeft() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QList<QPointer<QWidget>> left;
  for (QWidget* w : QApplication::topLevelWidgets())
    left << w;
  for (const QPointer<QWidget>& w : left)
    delete w.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace nr4test
