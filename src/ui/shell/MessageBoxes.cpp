/*
 * Turns the program's requests for an answer into Qt dialogs and their results back into the
 * program's own types. While an object of this class exists it is the installed message service. A
 * message asked for on another thread is passed to the object's own thread, and the asker waits;
 * the pickers open on the calling thread, so they need the GUI thread.
 */
#include "ui/shell/MessageBoxes.h"

#include "ui/printing/PrinterDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QThread>
#include <QUrl>

namespace nr4 {
namespace {
// Used both to add the buttons and to find the pressed one, so two choices must not share a value.
QMessageBox::StandardButton standard(MessageButton b) {
  switch (b) {
  case MessageButton::Ok:
    return QMessageBox::Ok;
  case MessageButton::Yes:
    return QMessageBox::Yes;
  case MessageButton::No:
    return QMessageBox::No;
  case MessageButton::Cancel:
    return QMessageBox::Cancel;
  case MessageButton::Retry:
    return QMessageBox::Retry;
  case MessageButton::Ignore:
    return QMessageBox::Ignore;
  case MessageButton::Abort:
    return QMessageBox::Abort;
  case MessageButton::None:
    break;
  }
  return QMessageBox::NoButton;
}

QMessageBox::Icon icon(MessageIcon i) {
  switch (i) {
  case MessageIcon::Information:
    return QMessageBox::Information;
  case MessageIcon::Question:
    return QMessageBox::Question;
  case MessageIcon::Exclamation:
    return QMessageBox::Warning;
  case MessageIcon::Stop:
    return QMessageBox::Critical;
  case MessageIcon::None:
    break;
  }
  return QMessageBox::NoIcon;
}
} // namespace

// Each service puts back the pointer it found here, so nested ones must end in reverse order of
// creation.
MessageBoxes::MessageBoxes() : previous_(setMessageService(this)) {}
MessageBoxes::~MessageBoxes() {
  setMessageService(previous_);
}

MessageButton MessageBoxes::showHere(const MessageRequest& request) {
  if (request.beep) QApplication::beep();
  QMessageBox box(icon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  for (qsizetype i = 0; i < request.buttons.size(); ++i) {
    QPushButton* button = box.addButton(standard(request.buttons[i]));
    // The list of texts may be shorter than that of the buttons: value(i) is then empty and Qt's
    // own label stays. A new label does not change the button's standard value, which the search
    // below relies on.
    if (!request.buttonTexts.value(i).isEmpty()) button->setText(request.buttonTexts[i]);
  }
  box.setDefaultButton(standard(request.defaultButton));
  const int chosen = box.exec();
  for (MessageButton b : request.buttons)
    if (standard(b) == chosen) return b;
  // Closed without a choice: the box's escape answer, never a Yes.
  return request.buttons.contains(MessageButton::No) ? MessageButton::No : request.buttons.value(0);
}

MessageButton MessageBoxes::show(const MessageRequest& request) {
  // A blocking queued call to the current thread would wait for itself for ever.
  if (QThread::currentThread() == thread()) return showHere(request);
  MessageButton answer = MessageButton::None;
  // The caller sleeps until the lambda has run, so holding its locals by reference is sound.
  QMetaObject::invokeMethod(
      this, [&] { answer = showHere(request); }, Qt::BlockingQueuedConnection);
  return answer;
}

std::optional<PrinterChoice> MessageBoxes::choosePrinter(const PrinterRequest& request) {
  return showPrinterDialog(request, QApplication::activeWindow());
}

std::optional<QString> MessageBoxes::chooseSaveFile(const SaveFileRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), request.caption, request.fileName,
                     request.filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added only to a name without a suffix: with "txt", "list" becomes "list.txt" and "list.csv"
  // stays.
  dialog.setDefaultSuffix(request.suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

void MessageBoxes::openPage(const QString& address) {
  // An address is taken as it stands: its own escapes are kept, not escaped a second time.
  QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

std::optional<QString> MessageBoxes::chooseDirectory(const DirectoryRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), request.caption, request.directory);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

void MessageBoxes::endProgram(int exitCode) {
  // Queued, because an exit asked for before the event loop runs would have no effect.
  QMetaObject::invokeMethod(
      qApp, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

} // namespace nr4
