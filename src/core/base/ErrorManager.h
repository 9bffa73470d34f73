#pragma once
// The error manager: the numbered messages of the program, each with a level, a caption and
// a text in English and French, shown in the current message language.
#include "core/base/MessageService.h"
#include "core/base/Msg.h"

#include <QString>
#include <atomic>

namespace nr4 {

// A RetryQuestion offers Retry and Cancel, Cancel first for whoever cannot answer.
enum class MessageLevel { Question, RetryQuestion, Notice, Fatal, ProgramError };

struct MessageText {
  const char* caption;
  const char* text; // "|" is a line break; %File, %Field, %Key, %Message, %ErrorText
};

struct MessageDef {
  Msg number;
  MessageLevel level;
  MessageText english;
  MessageText french;
};

// Values that replace the placeholders of a message.
struct MessageArgs {
  QString file{};
  QString field{};
  QString key{};
  QString message{};
  QString errorText{};
};

class ErrorManager {
public:
  static ErrorManager& instance();

  // Makes the message set follow `language` (0 English, 1 French).
  void setLanguage(int language);
  int language() const;

  // The definition of message `number`, or nullptr when the table has no such number.
  static const MessageDef* find(Msg number);

  // The request the message box shows: caption and text in the current language with the
  // placeholders replaced, "|" made a line break, the fatal suffix, icon and buttons.
  MessageRequest request(Msg number, const MessageArgs& args = {}) const;

  // Shows message `number`. Questions return Yes or No, retry questions Retry or Cancel, the
  // others Ok; after a fatal
  // message the program is ended through the message service.
  MessageButton throwMessage(Msg number, const MessageArgs& args = {});

private:
  ErrorManager() = default;
  std::atomic<int> language_{0}; // read by any window thread, switched by the menu
};

// Makes the error manager's message set match G.Language.
void FnSwitchErrorMsgs();

} // namespace nr4
