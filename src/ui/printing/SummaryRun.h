#pragma once
// Forms › NR4 › Summary: the summary run's own window inside the main window. It runs the steps
// in turn, each only when the one before went on: the payers to print (job 106, the current
// payer tagged to start), the print setup of the summary, the pages made with their progress
// and Cancel, then the preview (when forms are previewed) or the printer. The window shows
// where the run is and, at the end, what was printed or why the run stopped.
#include "core/printing/PrintSettings.h"
#include "ui/kit/StepsWindow.h"

namespace nr4 {

class ProfileFile;

class SummaryRun : public StepsWindow {
  Q_OBJECT
public:
  enum class Step { Payers, Setup, Pages, Output };
  enum class Outcome { Running, Printed, Stopped };

  explicit SummaryRun(ProfileFile& settings, QWidget* parent = nullptr);
  ~SummaryRun() override;

  // Starts with the payer selection; call once the window is shown.
  void start();
  Outcome outcome() const { return outcome_; }

signals:
  void finished(nr4::SummaryRun::Outcome outcome);
  // Each window a step opens, as it opens (tests answer them).
  void stepWindow(nr4::SummaryRun::Step step, QWidget* window);
  // The selection changed the current payer.
  void currentPayerChanged();

private:
  void choosePayers();
  void chooseSetup();
  void makePages(const printing::SlipPrintSettings& setup, int copies);
  void setStep(Step step, const QString& state);
  void end(Outcome outcome, const QString& why);

  ProfileFile& settings_;
  Outcome outcome_ = Outcome::Running;
};

} // namespace nr4
