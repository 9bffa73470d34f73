#pragma once
// The progress window of a long run: the run goes on a thread of its own (with its own table
// handles), the window shows how far it is and offers Cancel, and the GUI never waits.
//
//   auto* progress = new ProgressWindow(title);
//   frame->openChild(progress);          // or openModalTo(opener, progress)
//   progress->run([](const Progress& report) { return QVariant::fromValue(doTheWork(report)); });
//   connect(progress, &ProgressWindow::done, ...);   // on the GUI thread, with the work's result
#include "core/base/Progress.h"

#include <QDialog>
#include <QVariant>
#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;
class QThread;

namespace nr4 {

class ProgressWindow : public QDialog {
  Q_OBJECT
public:
  explicit ProgressWindow(const QString& title, QWidget* parent = nullptr);
  ~ProgressWindow() override;

  // Starts `work` on its own thread; its result comes back through done(), after which the
  // window closes. The progress `work` is given shows in the window, and is false once Cancel
  // was pressed.
  void run(std::function<QVariant(const Progress&)> work);
  bool cancelRequested() const { return cancelled_; }
  // Closing or Esc while the run goes on asks it to stop; the window goes when it has.
  void reject() override;

signals:
  void done(const QVariant& result);

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void cancel();

  QLabel* status_;
  QProgressBar* bar_;
  QThread* thread_ = nullptr;
  std::atomic<bool> cancelled_{false};
  std::atomic<qint64> done_{0}, total_{0};
};

} // namespace nr4
