#pragma once
// Windows opened from a window block that window only: a form opened from a browse, a lookup
// window opened from a form. The other windows inside the main window stay usable, which a
// window-modal dialog would not allow (it blocks the whole main window it sits in).
class QDialog;
class QWidget;

namespace nr4 {

// Shows `dialog` as a window of its own above `opener` and blocks `opener`'s window (its
// sub-window inside the main window, or the dialog it is in) until `dialog` finishes. Like
// QDialog::open(), it returns at once; the dialog's finished() signal gives the result.
void openModalTo(QWidget* opener, QDialog* dialog);

// Deletes the windows still open over `opener` (its child windows), no longer heard by it: a
// window reports back as it closes, and what it would write to in `opener` may be gone. A
// window whose steps report back to it calls this first in its destructor.
void closeWindowsOver(QWidget* opener);

} // namespace nr4
