#pragma once
// The mailing-label runs of the menu: payer labels, and recipient labels chosen
// by recipient (G.MenuOption 1) or by payer (2). The run's own window inside
// the main window goes through the steps in turn, each only when the one before
// went on: the selection, the label print setup, then the alignment cycle, in
// which each test print returns to the alignment, until the labels print or the
// operator stops. The windows of the steps block this window only.
//
// The sheet position ("SkipQty") moves only for labels that went to paper (a
// printer or a PDF file), test labels included; a run stopped or a preview left
// without printing leaves it.
#include "core/printing/Alignment.h"
#include "core/printing/PrintSettings.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;

namespace nr4 {

class ProfileFile;
struct PreviewOutcome;

class LabelRun : public QWidget {
  Q_OBJECT
public:
  enum class Outcome { Running, Printed, Stopped };

  LabelRun(ProfileFile& settings, printing::LabelJob job, QWidget* parent = nullptr);
  ~LabelRun() override;

  // Starts with the selection; call once the window is shown.
  void start();
  Outcome outcome() const { return outcome_; }

signals:
  void finished(nr4::LabelRun::Outcome outcome);
  // Each window a step opens, as it opens (tests answer them).
  void stepWindow(QWidget* window);
  // The selection changed the current payer.
  void currentPayerChanged();

private:
  void choose();
  void setUp();
  void align();
  void print(bool test);
  // After the pages of a print went to the preview or to paper: a test print returns to the
  // alignment, the labels end the run.
  void continueAfter(const PreviewOutcome& outcome, std::int64_t labels, bool test);
  void setState(const QString& state);
  void stop(const QString& why);

  ProfileFile& settings_;
  const printing::LabelJob job_;
  std::unique_ptr<printing::AlignmentCycle> cycle_;
  QLabel* state_;
  QPushButton* close_;
  Outcome outcome_ = Outcome::Running;
};

} // namespace nr4
