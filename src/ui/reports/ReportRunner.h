#pragma once
// The report runner's window: a window of its own inside the main window that reads the
// report's records in timer-driven batches (25 a tick, one after Ignore), so that it and every
// other window keep answering; it shows the thermometer and how far the run is, offers Cancel
// with its questions, and ends in the report preview or on the printer, or with the note that
// there is nothing to show.
#include "core/base/MessageService.h"
#include "core/reports/ReportRun.h"
#include "ui/reports/ITPreviewer.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace nr4 {

class ProfileFile;

class ReportRunner : public QWidget {
  Q_OBJECT
public:
  enum class Outcome {
    Running,
    Delivered, // the pages went to the preview, or were printed
    Nothing,   // the report made no page: the note said so
    Cancelled, // a confirmed Cancel: nothing shown or printed
    Failed,    // the reason was shown
  };

  // A run in preview mode (or on the printer) that reads its texts from the system settings
  // file beside `settings`, with the Print Setup printer as the run's printer.
  ReportRunner(bool preview, const ProfileFile& settings, QWidget* parent = nullptr);
  ~ReportRunner() override;

  // Starts reading `source`; the window is shown. Call once.
  void start(std::unique_ptr<reports::ReportSource> source);
  // In print mode on a computer without a printer, the pages are written to `pdfFile` (under
  // a temporary name, renamed when complete) in place of asking for a file: the return's
  // reports go beside the return so.
  void setPdfWithoutPrinter(const QString& pdfFile) { pdfWithoutPrinter_ = pdfFile; }
  // The file the pages were written to that way; blank when they went elsewhere.
  const QString& pdfWritten() const { return pdfWritten_; }

  // Ends the window without a run: the payer selection chose nothing.
  void abandon();

  // Cancel, Esc and the window's close box: the question, and each answer's result.
  void requestCancel();

  Outcome outcome() const { return outcome_; }
  int recordsPerTick() const { return perTick_; }
  const reports::ReportRun* run() const { return run_.get(); }
  const reports::RunnerTexts& texts() const { return texts_; }

signals:
  // After every tick of the timer, with the records read so far.
  void ticked(qint64 recordsRead);
  void ended(nr4::ReportRunner::Outcome outcome);

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void tick();
  void showProgress();
  // The records are at their end, or a partial preview was asked for.
  void complete();
  void deliver();
  void end(Outcome outcome);
  MessageButton ask(const QString& title, const QString& text, const QString& buttons,
                    QList<MessageButton> answers);

  const bool preview_;
  const int language_;
  const reports::RunnerTexts texts_;
  render::PrintJob job_;
  QString pdfWithoutPrinter_;
  QString pdfWritten_;
  std::unique_ptr<reports::ReportRun> run_;
  QTimer timer_;
  int perTick_ = 25;
  bool asking_ = false;
  qint64 shown_ = -1;
  Outcome outcome_ = Outcome::Running;

  QProgressBar* bar_;
  QLabel* userText_;
  QLabel* progress_;
  QPushButton* cancel_;
};

} // namespace nr4
