#include "core/base/MessageService.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace nr4 {
namespace {

// Used when no window layer has installed a service: the headless commands report on
// standard error and go on with the answer the box would have offered first.
class StandardErrorMessages final : public MessageService {
public:
  MessageButton show(const MessageRequest& request) override {
    QStringView text = request.text;
    if (request.icon == MessageIcon::Stop && text.endsWith(fatalMessageEnding()))
      text.chop(fatalMessageEnding().size());
    const QByteArray line =
        (request.caption + QLatin1String(": ") + text.toString() + u'\n').toUtf8();
    // One write per message, so messages from several threads do not interleave.
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    return request.defaultButton;
  }

  void endProgram(int exitCode) override {
    if (QCoreApplication* app = QCoreApplication::instance()) {
      // exit() belongs to the application's thread and only acts on a running event loop; a
      // queued call meets both, whichever thread raised the fatal message and even when it
      // came before the loop started.
      QMetaObject::invokeMethod(
          app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
    } else {
      std::exit(exitCode);
    }
  }
};

std::atomic<MessageService*> installed{nullptr};

} // namespace

QLatin1StringView fatalMessageEnding() {
  // The fatal boxes say this in English in both languages.
  return QLatin1StringView("  Press OK to end this application");
}

std::optional<PrinterChoice> MessageService::choosePrinter(const PrinterRequest&) {
  return std::nullopt;
}

std::optional<QString> MessageService::chooseSaveFile(const SaveFileRequest&) {
  return std::nullopt;
}

void MessageService::openPage(const QString&) {}

std::optional<QString> MessageService::chooseDirectory(const DirectoryRequest&) {
  return std::nullopt;
}

MessageService* setMessageService(MessageService* service) {
  return installed.exchange(service);
}

MessageService& messageService() {
  static StandardErrorMessages standardError;
  MessageService* service = installed.load();
  return service ? *service : standardError;
}

} // namespace nr4
