/*
 * Packs the parts of a message into one request for the message service and returns the button it
 * answers with.
 */
#include "ui/kit/Messages.h"

namespace nr4 {

MessageButton showMessage(const QString& caption, const QString& text, MessageIcon icon,
                          const MessageButtons& buttons, Beep beep) {
  MessageRequest r;
  r.caption = caption;
  r.text = text;
  r.icon = icon;
  r.buttons = buttons.buttons;
  r.defaultButton = buttons.defaultButton;
  r.beep = beep == Beep::Yes;
  return messageService().show(r);
}

} // namespace nr4
