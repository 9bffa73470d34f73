#pragma once
// Where a command's words go: its results on standard output, its refusals and progress on
// standard error. The program writes to the real streams; the tests give a console of their
// own and read what a run said.
#include <QString>
#include <QtGlobal>

namespace nr4::cli {

class Console {
public:
  virtual ~Console() = default;
  virtual void out(const QString& line) = 0; // one line of standard output
  virtual void err(const QString& line) = 0; // one line of standard error
  // Progress is shown only to a person watching: standard error is a terminal.
  virtual bool showsProgress() const = 0;
  // Writes `text` over the progress line of standard error; an empty text clears it.
  virtual void progressLine(const QString& text) = 0;
};

// The process's standard output and standard error, in UTF-8.
class StandardConsole final : public Console {
public:
  StandardConsole();
  void out(const QString& line) override;
  void err(const QString& line) override;
  bool showsProgress() const override { return terminal_; }
  void progressLine(const QString& text) override;

private:
  bool terminal_;
  bool lineShown_ = false;
};

// The progress of one long step ("Work records: 45%"), told as the core runs report it, shown
// only when the console shows progress and only when the figure changes. Its call operator is
// a progress callback: false once the user interrupted the command (Ctrl+C), so the step ends
// the way its Cancel would, leaving nothing half written.
class ProgressMeter {
public:
  ProgressMeter(Console& console, QString what);
  ~ProgressMeter();
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

  bool operator()(qint64 done, qint64 total);

private:
  Console& console_;
  QString what_;
  int shown_ = -1; // the percentage on the line
};

// While one lives, the first Ctrl+C asks the running step to stop instead of killing the
// program; a second one meets the handling there was before (by default, the end).
class InterruptGuard {
public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
};
bool interrupted();

} // namespace nr4::cli
