/*
 * Runs a piece of work on its own thread while a dialog shows how far it is. The work reports
 * through a callback that stores the counts, and a timer in the window's thread turns them into
 * bar and text. Cancelling only sets a flag, which the work learns from the callback's next
 * answer; done() is emitted when the work returns, cancelled or not.
 */
#include "ui/kit/ProgressWindow.h"

#include "ui/kit/Texts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace nr4 {

ProgressWindow::ProgressWindow(const QString& title, QWidget* parent)
    : QDialog(parent), status_(new QLabel(this)), bar_(new QProgressBar(this)) {
  setObjectName(QStringLiteral("ProgressWindow"));
  setWindowTitle(title);
  status_->setObjectName(QStringLiteral("PROGRESSTEXT"));
  bar_->setObjectName(QStringLiteral("PROGRESS"));
  // An empty range shows a busy bar until the work reports a total.
  bar_->setRange(0, 0);
  auto* cancel = new QPushButton(say("Cancel", "Annuler"), this);
  cancel->setObjectName(QStringLiteral("CANCEL"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  layout->addWidget(bar_);
  layout->addWidget(cancel, 0, Qt::AlignRight);
  resize(380, 120);
  connect(cancel, &QPushButton::clicked, this, &ProgressWindow::cancel);
  // The run reports often; the window looks at it a few times a second.
  auto* tick = new QTimer(this);
  connect(tick, &QTimer::timeout, this, [this] {
    const qint64 total = total_, done = done_;
    if (total > 0) {
      bar_->setRange(0, 1000);
      // Scaled to thousandths, so 45 of 90 gives 500 and large 64-bit counts still fit the bar's
      // int.
      bar_->setValue(static_cast<int>(done * 1000 / total));
      status_->setText(say("%1 of %2", "%1 sur %2").arg(done).arg(total));
    }
  });
  tick->start(100);
}

ProgressWindow::~ProgressWindow() {
  if (thread_) {
    // The work writes to this window's members, so the thread must end before they go.
    cancelled_ = true;
    thread_->wait();
  }
}

void ProgressWindow::run(std::function<QVariant(const Progress&)> work) {
  thread_ = QThread::create([this, work = std::move(work)] {
    const QVariant result = work([this](qint64 done, qint64 total) {
      done_ = done;
      total_ = total;
      return !cancelled_;
    });
    // Queued to the window's thread, because a thread cannot wait for its own end.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
          thread_->wait();
          delete thread_;
          // Cleared before the dialog closes, since a set thread_ makes reject() and closeEvent()
          // keep it open.
          thread_ = nullptr;
          emit done(result);
          QDialog::accept();
        },
        Qt::QueuedConnection);
  });
  thread_->start();
}

void ProgressWindow::cancel() {
  cancelled_ = true;
  status_->setText(say("Cancelling...", "Annulation..."));
}

void ProgressWindow::reject() {
  if (thread_)
    cancel();
  else
    QDialog::reject();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  if (thread_) {
    cancel();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

} // namespace nr4
