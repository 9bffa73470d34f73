#pragma once
// The one way a window puts a message of its own to the user: caption, text, icon, the buttons
// with the one Enter takes, and whether the message beeps. It goes through the message
// service, so a test scripts the answer and sees exactly what the user would.
//
//   showMessage(say("Payer Required", "Payeur requis"), text, MessageIcon::Exclamation,
//               okOnly(), Beep::Yes);
//   if (showMessage(caption, question, MessageIcon::Question, yesNo(MessageButton::No),
//                   Beep::Yes) == MessageButton::Yes) ...
#include "core/base/MessageService.h"

namespace nr4 {

struct MessageButtons {
  QList<MessageButton> buttons;
  MessageButton defaultButton;
};
inline MessageButtons okOnly() {
  return {{MessageButton::Ok}, MessageButton::Ok};
}
inline MessageButtons yesNo(MessageButton defaultButton) {
  return {{MessageButton::Yes, MessageButton::No}, defaultButton};
}

enum class Beep { No, Yes };

// Shows the message and returns the button chosen.
MessageButton showMessage(const QString& caption, const QString& text, MessageIcon icon,
                          const MessageButtons& buttons, Beep beep);

} // namespace nr4
