#pragma once
// The window of a command that runs in steps, each only when the one before went on: a caption
// and a state line for each step, the run's result once it ends, and Close, which opens then.
// The command names its steps; its text table gives each caption (the step's name) and the
// window's title, and each state line is named after its step with "_STATE". A step's own
// window is a child window of this one, opened with openModalTo; the command closes those
// still open first in its destructor (closeWindowsOver).
#include <QWidget>
#include <span>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace nr4 {

class StepsWindow : public QWidget {
  Q_OBJECT
public:
  StepsWindow(std::span<const char* const> stepNames, QWidget* parent);

protected:
  // What step `index` is at; the window grows where the text is longer than it.
  void setStepState(std::size_t index, const QString& state);
  // The run has ended: how, said under the steps, and Close opens.
  void showResult(const QString& result);
  // Puts `w` between the steps and the result.
  void addAboveResult(QWidget* w);

private:
  QVBoxLayout* layout_;
  std::vector<QLabel*> states_;
  QLabel* result_;
  QPushButton* close_;
};

} // namespace nr4
