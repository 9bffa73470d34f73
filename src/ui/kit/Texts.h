#pragma once
// The one way every window gets its English and French texts: a side-by-side table per
// window, keyed by the control's object name. A window applies its table once, in the
// language in effect when it opens, and keeps that language while open.
#include "core/base/Say.h"

#include <QString>
#include <span>

class QWidget;

namespace nr4 {

struct UiText {
  const char* object; // object name of the control ("" for the window itself)
  const char* english;
  const char* french; // nullptr: the English text stays in French
};

// Sets the text of each listed control (window title, label, button, check box, radio,
// group box, tab page, action) under `root` to its text in `language`.
void applyTexts(QWidget* root, std::span<const UiText> texts, int language);
// Sets the tip of each listed control (widget or action) under `root` in `language`.
void applyTips(QWidget* root, std::span<const UiText> tips, int language);

} // namespace nr4
