#pragma once
// "Make Rev&Can NR4 file": the filing command's own window inside the main window. It runs the
// steps in turn, each only when the one before succeeded: the file name of the return, the
// selection of the payers to file (job 107), the check of what the return would hold (its
// problems shown for mending, or gone on with), the work records, the XML return, and then the
// return's two reports on the Print Setup printer (beside the return as PDF files on a
// computer without one). The window shows where the run is and, at the end, what was written
// or why the run stopped; the windows of the steps block this window only.
#include "core/reports/ReturnReports.h"
#include "ui/kit/StepsWindow.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QPlainTextEdit;

namespace nr4 {

class FilingLock;
class PendingWorkRecords;
class ProfileFile;
class ProgressWindow;
struct ReturnCheckResult;
struct ReturnPayer;

class FilingCommand : public StepsWindow {
  Q_OBJECT
public:
  enum class Step { FileName, Payers, Check, WorkRecords, XmlReturn, Reports };
  enum class Outcome { Running, Written, Stopped };

  // The reports read their printer and runner texts from `settings`.
  explicit FilingCommand(const ProfileFile& settings, QWidget* parent = nullptr);
  ~FilingCommand() override;

  // Starts with the file-name window; call once the window is shown.
  void start();
  Outcome outcome() const { return outcome_; }

signals:
  void finished(nr4::FilingCommand::Outcome outcome);
  // Each window a step opens, as it opens (tests answer them).
  void stepWindow(nr4::FilingCommand::Step step, QWidget* window);
  // The selection or a payer's form changed the current payer.
  void currentPayerChanged();

private:
  void chooseFileName();
  // Takes the filing lock, held from the selection of the payers to the end of the run; false
  // once the user was told who holds it.
  bool takeFilingLock();
  void choosePayers();
  void checkReturn();
  void showProblems(const ReturnCheckResult& result);
  // The work records the check wrote, filed when no record changed since; else made again
  // from `payers`, those the check read.
  void fileWorkRecords(const std::shared_ptr<PendingWorkRecords>& pending,
                       const std::vector<std::int32_t>& payers);
  void makeXml(const QStringList& workFiles);
  // Lists the payers the return files, then those it leaves out with why.
  void showPayers(const std::vector<ReturnPayer>& filed, const std::vector<ReturnPayer>& leftOut);
  void setStep(Step step, const QString& state);
  // The run ends without a return, saying why ("The return was not made." when `why` is empty).
  void stop(const QString& why);
  // The step ended without its result: cancelled or failed, and why (the run's own words when
  // it gave none).
  void stepFailed(Step step, bool cancelled, const QString& why);
  void written(const QString& summary);
  // The return is complete: its reports, one after the other, from report `index` on.
  void printReports(const QString& summary, std::size_t index);

  QPlainTextEdit* payers_; // hidden until the check has named them
  Outcome outcome_ = Outcome::Running;
  std::unique_ptr<FilingLock> lock_;
  const QString settingsPath_;
  QString sumsFile_; // the run's file of summaries, which the reports read
  std::array<reports::ReturnReportOutcome, 2> reports_{};
};

} // namespace nr4
