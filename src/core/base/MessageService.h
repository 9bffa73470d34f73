#pragma once
// Every message box, printer dialog, file-save dialog, directory picker and web page the program
// opens passes through one service. The windows install the service that shows real ones; tests
// install one that records each request and gives the scripted answer, so no test ever waits on
// a box.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace nr4 {

enum class MessageIcon { None, Information, Question, Exclamation, Stop };
enum class MessageButton {
  None = 0,
  Ok = 1,
  Yes = 2,
  No = 4,
  Cancel = 8,
  Retry = 16,
  Ignore = 32,
  Abort = 64
};

struct MessageRequest {
  QString caption;
  QString text; // line breaks as "\n"
  MessageIcon icon = MessageIcon::None;
  QList<MessageButton> buttons{MessageButton::Ok};
  MessageButton defaultButton = MessageButton::Ok;
  bool beep = false;
  // The buttons' captions in their order ("&Yes", "&No"); blank or missing: the standard ones.
  QStringList buttonTexts = {};
};

// What a fatal message adds to its text for a window, whose OK ends the program; a command,
// which has no OK, leaves it out.
QLatin1StringView fatalMessageEnding();

// The printer dialog offers the system's printers and the paper sources of the paper-source
// table, starting from the ones given.
struct PrinterRequest {
  QString caption;
  QString printer;
  int paperSource = 0;
};
struct PrinterChoice {
  QString printer;
  int paperSource = 0;
};

// The file-save dialog starts from `fileName` and offers the files that `filter` names
// ("PDF files (*.pdf)"); a name typed without an ending gets `suffix`.
struct SaveFileRequest {
  QString caption;
  QString fileName;
  QString filter;
  QString suffix;
};

// The directory dialog starts in `directory`.
struct DirectoryRequest {
  QString caption;
  QString directory;
};

class MessageService {
public:
  virtual ~MessageService() = default;
  // Shows the message and returns the button chosen. May be called from any thread.
  virtual MessageButton show(const MessageRequest& request) = 0;
  // Shows the printer dialog: the printer and paper source confirmed, nothing when cancelled.
  // GUI thread only. A service without windows has no dialog: the printer stays as it was.
  virtual std::optional<PrinterChoice> choosePrinter(const PrinterRequest& request);
  // Shows the file-save dialog: the file chosen, nothing when cancelled. GUI thread only. A
  // service without windows has no dialog: nothing is chosen.
  virtual std::optional<QString> chooseSaveFile(const SaveFileRequest& request);
  // Opens the web page at `address` in the system's browser, without waiting for it; whether
  // it opened is not known. GUI thread only. A service without windows opens nothing.
  virtual void openPage(const QString& address);
  // Shows the directory dialog: the directory chosen, nothing when cancelled. GUI thread only.
  // A service without windows has no dialog: nothing is chosen.
  virtual std::optional<QString> chooseDirectory(const DirectoryRequest& request);
  // Ends the program after a fatal message.
  virtual void endProgram(int exitCode) = 0;
};

// The installed service; without one, messages go to standard error and take their
// default button (the headless commands). setMessageService returns the service it replaces
// (nullptr for none), so whoever installs one can put the previous one back.
MessageService* setMessageService(MessageService* service);
MessageService& messageService();

} // namespace nr4
