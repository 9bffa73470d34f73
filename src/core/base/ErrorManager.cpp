/*
 * Turns a message number into a box and its answer. request looks the number up, picks the
 * language, fills in the text and lets boxFor set icon and buttons by level; throwMessage shows
 * the result through the installed message service and reduces the answer to what the level
 * allows. The language is the manager's own copy of the global setting, so it changes only when
 * setLanguage is called.
 */
#include "core/base/ErrorManager.h"

#include "core/base/Globals.h"

#include <QStringView>

namespace nr4 {
namespace {

// Fills the placeholders and turns "|" into line breaks in one pass over the template, so a
// value that itself contains "%Field" or "|" (a key description, an engine's error text) is
// shown exactly as given.
QString fillIn(const char* templateText, const MessageArgs& args) {
  // The values are held by reference, which is sound because args outlives this call.
  const struct {
    QLatin1String name;
    const QString& value;
  } placeholders[] = {{QLatin1String("%File"), args.file},
                      {QLatin1String("%Field"), args.field},
                      {QLatin1String("%Key"), args.key},
                      {QLatin1String("%Message"), args.message},
                      {QLatin1String("%ErrorText"), args.errorText}};
  const QString source = QString::fromUtf8(templateText);
  QString out;
  out.reserve(source.size());
  qsizetype i = 0;
  while (i < source.size()) {
    const QChar c = source.at(i);
    if (c == u'|') {
      out += u'\n';
      ++i;
      continue;
    }
    bool replaced = false;
    if (c == u'%') {
      const QStringView rest = QStringView(source).sliced(i);
      for (const auto& p : placeholders) {
        // No name here begins another, so their order does not matter. A "%" that starts none of
        // them is kept as plain text.
        if (rest.startsWith(p.name)) {
          out += p.value;
          i += p.name.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) {
      out += c;
      ++i;
    }
  }
  return out;
}

MessageRequest boxFor(MessageLevel level, QString caption, QString text) {
  MessageRequest r;
  r.caption = std::move(caption);
  r.text = std::move(text);
  switch (level) {
  case MessageLevel::Question:
    r.icon = MessageIcon::Question;
    r.buttons = {MessageButton::Yes, MessageButton::No};
    r.defaultButton = MessageButton::Yes;
    break;
  case MessageLevel::RetryQuestion:
    r.icon = MessageIcon::Question;
    r.buttons = {MessageButton::Retry, MessageButton::Cancel};
    // The service without windows answers with the default button, so Cancel keeps a headless run
    // from retrying endlessly.
    r.defaultButton = MessageButton::Cancel;
    break;
  case MessageLevel::Notice:
    r.icon = MessageIcon::Information;
    break;
  case MessageLevel::Fatal:
    r.icon = MessageIcon::Stop;
    // This must stay the last thing added: the standard-error service removes the ending only when
    // the text finishes with it.
    r.text += fatalMessageEnding();
    break;
  case MessageLevel::ProgramError:
    r.icon = MessageIcon::Stop;
    break;
  }
  return r;
}

// A number missing from the table is the program's own fault; say so rather than show nothing.
MessageRequest unknownMessage(Msg number, bool french) {
  if (french) {
    return boxFor(MessageLevel::ProgramError, QStringLiteral("Erreur de programme"),
                  QStringLiteral("Le programme a demandé le message numéro %1, qui n'existe pas "
                                 "dans sa table des messages.")
                      .arg(static_cast<int>(number)));
  }
  return boxFor(MessageLevel::ProgramError, QStringLiteral("Program Error"),
                QStringLiteral("The program asked for message number %1, which is not in its "
                               "table of messages.")
                    .arg(static_cast<int>(number)));
}

} // namespace

ErrorManager& ErrorManager::instance() {
  static ErrorManager manager;
  return manager;
}

void ErrorManager::setLanguage(int language) {
  // Any value other than 1 selects English.
  language_.store(language == 1 ? 1 : 0);
}

int ErrorManager::language() const {
  return language_.load();
}

MessageRequest ErrorManager::request(Msg number, const MessageArgs& args) const {
  // Read once, so caption and text share a language even if another thread switches it meanwhile.
  const bool french = language() == 1;
  const MessageDef* def = find(number);
  if (!def) return unknownMessage(number, french);
  const MessageText& t = french ? def->french : def->english;
  return boxFor(def->level, QString::fromUtf8(t.caption), fillIn(t.text, args));
}

MessageButton ErrorManager::throwMessage(Msg number, const MessageArgs& args) {
  MessageService& service = messageService();
  const MessageButton answer = service.show(request(number, args));
  const MessageDef* def = find(number);
  // A number not in the table is treated as a program error, as in request: the box is shown, the
  // answer is Ok and the program goes on.
  const MessageLevel level = def ? def->level : MessageLevel::ProgramError;
  switch (level) {
  case MessageLevel::Question:
    // A box closed without a choice must not count as the go-ahead.
    return answer == MessageButton::Yes ? MessageButton::Yes : MessageButton::No;
  case MessageLevel::RetryQuestion:
    return answer == MessageButton::Retry ? MessageButton::Retry : MessageButton::Cancel;
  case MessageLevel::Fatal:
    // This call can return, since the standard-error service only queues the exit when an
    // application object exists; the caller then gets Ok and runs on for a while.
    service.endProgram(1);
    return MessageButton::Ok;
  case MessageLevel::Notice:
  case MessageLevel::ProgramError:
    break;
  }
  return MessageButton::Ok;
}

// To be called after G.Language changes, or messages stay in the previous language.
void FnSwitchErrorMsgs() {
  ErrorManager::instance().setLanguage(G.Language);
}

} // namespace nr4
