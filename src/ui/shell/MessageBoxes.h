#pragma once
// The message service of the windows: real message boxes, shown on the GUI thread whichever
// thread asks, the system's printer dialog, the file-save dialog, the directory picker, and the end
// of the program after a fatal message.
#include "core/base/MessageService.h"

#include <QObject>

namespace nr4 {

class MessageBoxes final : public QObject, public MessageService {
  Q_OBJECT
public:
  MessageBoxes();
  ~MessageBoxes() override;
  MessageButton show(const MessageRequest& request) override;
  std::optional<PrinterChoice> choosePrinter(const PrinterRequest& request) override;
  std::optional<QString> chooseSaveFile(const SaveFileRequest& request) override;
  void openPage(const QString& address) override;
  std::optional<QString> chooseDirectory(const DirectoryRequest& request) override;
  void endProgram(int exitCode) override;

private:
  MessageButton showHere(const MessageRequest& request);
  MessageService* previous_ = nullptr;
};

} // namespace nr4
