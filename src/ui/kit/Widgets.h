#pragma once

#include <QString>

#include <cstddef>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace nr4 {

// Gives `w` the object name its texts, tab order and tests find it by.
template <class W> W* named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

QLineEdit* entry(const QString& name);

// A value shown, never typed into: read only, pale cyan, room for `chars` characters when
// given, and out of the Tab chain; `focus` Qt::ClickFocus lets a click put the cursor in it.
QLineEdit* displayOnly(const QString& name, int chars = 0, Qt::FocusPolicy focus = Qt::NoFocus);

QCheckBox* checkBox(const QString& name, bool checked = false);

// A drop list of `items`, "First|Second|…" (none when blank); FormFields binds it to its field.
QComboBox* dropList(const QString& name, const QString& items);

// Room for about `chars` characters of the widget's font (never less than it has already).
void fit(QWidget* w, int chars);
// Makes the window of `content` (its sub-window in the main window, or its own) as large as
// the content asks for, or as it was given when larger; never larger than the main window's
// work area or the screen. For a window whose texts may grow once it is open.
void growToShow(QWidget* content);

// Room in the entry for the whole of `widest`, its frame and margins counted.
void fitText(QLineEdit* entry, const QString& widest);

// The prompt of a field, named after it, whose mnemonic goes to `buddy` when there is one.
QLabel* prompt(const QString& fieldName, QWidget* buddy = nullptr);

QGroupBox* group(const QString& name, QLayout* layout);

// A form's OK (the default button, named `okName`: "OK", or "CONTINUE" for the print setups)
// and Cancel, right-aligned in `row`.
struct OkCancel {
  QPushButton* ok;
  QPushButton* cancel;
  QHBoxLayout* row;
};
OkCancel okCancelButtons(const QString& okName = QStringLiteral("OK"));

// Puts the focus on `w` (when there is one), first showing the tab page that holds it.
void focusOn(QWidget* w);

// Tab goes through the named children of `form` in the order given; names not found are skipped.
void chainTabOrder(QWidget* form, const char* const* names, std::size_t count);
template <std::size_t N> void chainTabOrder(QWidget* form, const char* const (&names)[N]) {
  chainTabOrder(form, names, N);
}

} // namespace nr4
