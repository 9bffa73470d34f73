#pragma once
// The message service of the tests: it keeps every box the code asks for, answers from a
// script, and notes a fatal message's end of program instead of ending the test. Creating one
// installs it; destroying it puts back the service that was installed before.
//
//   nr4test::ScriptedMessages msgs;
//   msgs.answer(nr4::MessageButton::No);  // the next box is answered No
//   ...run the code...
//   QCOMPARE(msgs.shown().size(), 1);
//   QCOMPARE(msgs.lastCaption(), QStringLiteral("Confirm Delete"));
//   QCOMPARE(msgs.endedWith(), std::nullopt);
//   msgs.answerPrinter(nr4::PrinterChoice{"Office", 2});  // the printer dialog is confirmed
//   msgs.answerSaveFile(dir + "/run.pdf");  // the file-save dialog chooses that file
//   msgs.pagesOpened();  // the web pages the code opened
//   msgs.answerDirectory(dir);  // the directory picker chooses that directory
#include "core/base/MessageService.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <optional>

namespace nr4test {

class ScriptedMessages final : public nr4::MessageService {
public:
  ScriptedMessages() : previous_(nr4::setMessageService(this)) {}
  ~ScriptedMessages() override { nr4::setMessageService(previous_); }
  ScriptedMessages(const ScriptedMessages&) = delete;
  ScriptedMessages& operator=(const ScriptedMessages&) = delete;

  // Queues the answer of the next box. A box with no answer queued takes its default button.
  void answer(nr4::MessageButton button) {
    QMutexLocker lock(&mutex_);
    answers_.enqueue(button);
  }

  // Queues the answer of the next printer dialog: a choice confirms it, nothing cancels it.
  // A dialog with no answer queued is cancelled.
  void answerPrinter(std::optional<nr4::PrinterChoice> choice) {
    QMutexLocker lock(&mutex_);
    printerAnswers_.enqueue(std::move(choice));
  }
  // Every printer dialog asked for, oldest first.
  QList<nr4::PrinterRequest> printerDialogs() const {
    QMutexLocker lock(&mutex_);
    return printerDialogs_;
  }

  // Called with each box before it is answered, on the thread that asked (outside the lock),
  // so a test can act at the moment the code waits on the user.
  void onShow(std::function<void(const nr4::MessageRequest&)> hook) {
    QMutexLocker lock(&mutex_);
    hook_ = std::move(hook);
  }

  // Queues the answer of the next file-save dialog: a name chooses it, nothing cancels it.
  // A dialog with no answer queued is cancelled.
  void answerSaveFile(std::optional<QString> fileName) {
    QMutexLocker lock(&mutex_);
    saveFileAnswers_.enqueue(std::move(fileName));
  }
  // Every file-save dialog asked for, oldest first.
  QList<nr4::SaveFileRequest> saveFileDialogs() const {
    QMutexLocker lock(&mutex_);
    return saveFileDialogs_;
  }

  // The answer to the next directory dialog (nothing: cancelled); without one it is cancelled.
  void answerDirectory(std::optional<QString> directory) {
    QMutexLocker lock(&mutex_);
    directoryAnswers_.enqueue(std::move(directory));
  }
  QList<nr4::DirectoryRequest> directoryDialogs() const {
    QMutexLocker lock(&mutex_);
    return directoryDialogs_;
  }

  // Every box asked for, oldest first.
  QList<nr4::MessageRequest> shown() const {
    QMutexLocker lock(&mutex_);
    return shown_;
  }
  // The latest box; an empty request when none was shown.
  nr4::MessageRequest last() const {
    QMutexLocker lock(&mutex_);
    return shown_.isEmpty() ? nr4::MessageRequest{} : shown_.last();
  }
  QString lastCaption() const { return last().caption; }
  QString lastText() const { return last().text; }

  // The exit code of the latest endProgram call; nothing when the program was not ended.
  std::optional<int> endedWith() const {
    QMutexLocker lock(&mutex_);
    return endedWith_;
  }

  nr4::MessageButton show(const nr4::MessageRequest& request) override {
    std::function<void(const nr4::MessageRequest&)> hook;
    {
      QMutexLocker lock(&mutex_);
      hook = hook_;
    }
    if (hook) hook(request);
    QMutexLocker lock(&mutex_);
    shown_.append(request);
    return answers_.isEmpty() ? request.defaultButton : answers_.dequeue();
  }
  std::optional<nr4::PrinterChoice> choosePrinter(const nr4::PrinterRequest& request) override {
    QMutexLocker lock(&mutex_);
    printerDialogs_.append(request);
    return printerAnswers_.isEmpty() ? std::nullopt : printerAnswers_.dequeue();
  }
  std::optional<QString> chooseSaveFile(const nr4::SaveFileRequest& request) override {
    QMutexLocker lock(&mutex_);
    saveFileDialogs_.append(request);
    return saveFileAnswers_.isEmpty() ? std::nullopt : saveFileAnswers_.dequeue();
  }
  void openPage(const QString& address) override {
    QMutexLocker lock(&mutex_);
    pagesOpened_.append(address);
  }
  // Every web page asked to open, oldest first.
  QStringList pagesOpened() const {
    QMutexLocker lock(&mutex_);
    return pagesOpened_;
  }
  std::optional<QString> chooseDirectory(const nr4::DirectoryRequest& request) override {
    QMutexLocker lock(&mutex_);
    directoryDialogs_.append(request);
    return directoryAnswers_.isEmpty() ? std::nullopt : directoryAnswers_.dequeue();
  }
  void endProgram(int exitCode) override {
    QMutexLocker lock(&mutex_);
    endedWith_ = exitCode;
  }

private:
  mutable QMutex mutex_;
  QList<nr4::MessageRequest> shown_;
  QQueue<nr4::MessageButton> answers_;
  QList<nr4::PrinterRequest> printerDialogs_;
  QQueue<std::optional<nr4::PrinterChoice>> printerAnswers_;
  QList<nr4::SaveFileRequest> saveFileDialogs_;
  QStringList pagesOpened_;
  QQueue<std::optional<QString>> saveFileAnswers_;
  QList<nr4::DirectoryRequest> directoryDialogs_;
  QQueue<std::optional<QString>> directoryAnswers_;
  std::optional<int> endedWith_;
  std::function<void(const nr4::MessageRequest&)> hook_;
  nr4::MessageService* previous_; // last member: installed once the others exist
};

} // namespace nr4test
