#pragma once
// The program's command line: `nr4` alone starts the window; `nr4 COMMAND …` runs a command
// without one (import-csv, import-prior-year, copy-payers, check-return, make-return, print,
// report). The start options (--start, --settings, --data) hold for the window and for every
// command; `nr4 --help` and `nr4 COMMAND --help` describe them. A command's exit status is 0 on
// success, 1 when it refused its input (the reasons on standard error) and 2 on wrong usage
// (with the usage text); make-return ends with 3 when the return was written but its reports
// were not printed.
#include "cli/Console.h"
#include "core/shell/ProgramStart.h"

#include <QString>
#include <QStringList>

namespace nr4::cli {

inline constexpr int kSuccess = 0;
inline constexpr int kRefused = 1;
inline constexpr int kWrongUsage = 2;
inline constexpr int kReturnWithoutReports = 3;

// What one start of the program is asked for.
struct Invocation {
  enum class Kind { Window, Command, Help, WrongUsage };
  Kind kind = Kind::Window;
  StartOptions options;  // the start options given before the command
  QString command;       // Command: its name
  QStringList arguments; // Command: the arguments after its name
  QString error;         // WrongUsage: what is wrong
  // WrongUsage from options the command line does not know and no command: the window's
  // toolkit takes options of its own (-style, -platform …), so the window may still start.
  bool toolkitMayKnow = false;
};

// `arguments` as the program received them, its own name first.
Invocation parseInvocation(const QStringList& arguments);

// Runs what the invocation asks for other than the window: the help, the usage text of a wrong
// usage, or the command. Needs a QGuiApplication, as the print commands paint;
// returns the exit status.
int run(const Invocation& invocation, Console& console);

// parseInvocation and run in one; the window is wrong usage here.
int runCommandLine(const QStringList& arguments, Console& console);

} // namespace nr4::cli
