/*
 * Writes a command's lines to the standard streams and turns Ctrl+C into a flag that a running
 * step polls. The meter redraws one line of the terminal, which an error line clears first, and
 * its return value carries the flag to the step. Ctrl+C reaches the flag only while a guard is
 * alive.
 */
#include "cli/Console.h"

#include <QByteArray>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace nr4::cli {
namespace {

void write(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  std::fflush(stream);
}

volatile std::sig_atomic_t interruptSeen = 0;
void (*handlerBefore)(int) = SIG_DFL;

// Runs inside a signal, so it does no more than store a sig_atomic_t and put the earlier handler
// back.
extern "C" void onInterrupt(int) {
  interruptSeen = 1;
  std::signal(SIGINT, handlerBefore);
}

} // namespace

StandardConsole::StandardConsole() : terminal_(isatty(STDERR_FILENO) == 1) {}

void StandardConsole::out(const QString& line) {
  write(stdout, line + u'\n');
}

void StandardConsole::err(const QString& line) {
  progressLine({}); // a message never shares its line with the progress
  write(stderr, line + u'\n');
}

void StandardConsole::progressLine(const QString& text) {
  if (!terminal_ || (text.isEmpty() && !lineShown_)) return;
  // Back to the line's start, the text, then the rest of the old line cleared.
  write(stderr, u'\r' + text + QStringLiteral("\x1b[K"));
  lineShown_ = !text.isEmpty();
}

ProgressMeter::ProgressMeter(Console& console, QString what)
    : console_(console), what_(std::move(what)) {}

// shown_ stays -1 until a figure was drawn, and then there is nothing to clear.
ProgressMeter::~ProgressMeter() {
  if (shown_ >= 0) console_.progressLine({});
}

bool ProgressMeter::operator()(qint64 done, qint64 total) {
  if (console_.showsProgress() && total > 0) {
    // 450 of 1000 gives 45; a count beyond the total stays at 100.
    const int percent = static_cast<int>(qBound(qint64{0}, done * 100 / total, qint64{100}));
    if (percent != shown_) {
      shown_ = percent;
      console_.progressLine(QStringLiteral("%1: %2%").arg(what_).arg(percent));
    }
  }
  return !interrupted();
}

InterruptGuard::InterruptGuard() {
  // Reset before the handler is set, so an interrupt of an earlier run does not stop this one.
  interruptSeen = 0;
  handlerBefore = std::signal(SIGINT, onInterrupt);
  if (handlerBefore == SIG_ERR) handlerBefore = SIG_DFL;
}

InterruptGuard::~InterruptGuard() {
  std::signal(SIGINT, handlerBefore);
}

bool interrupted() {
  return interruptSeen != 0;
}

} // namespace nr4::cli
