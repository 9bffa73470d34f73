#pragma once
// The commands run twice over in these tests: in the test's own process, through a console
// that keeps what they said, and as a user runs them, as the built program in a process of
// its own. Both run on a TestDirs start-up and data directory with a settings file of their
// own.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "cli/Commands.h"
#include "core/shell/StartUp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <functional>

namespace nr4test {

// What a command wrote, line by line, and the progress lines it showed.
class RecordingConsole final : public nr4::cli::Console {
public:
  explicit RecordingConsole(bool progress = false) : progress_(progress) {}
  void out(const QString& line) override { out_ << line; }
  void err(const QString& line) override { err_ << line; }
  bool showsProgress() const override { return progress_; }
  void progressLine(const QString& text) override { progressLines_ << text; }

  QString out() const { return out_.join(u'\n'); }
  QString err() const { return err_.join(u'\n'); }
  const QStringList& errLines() const { return err_; }
  const QStringList& progressLines() const { return progressLines_; }

private:
  bool progress_;
  QStringList out_, err_, progressLines_;
};

// A command's exit status and its words.
struct Ran {
  int status = -1;
  QString out;
  QString err;
};

// The directories of one test, and the settings file beside them ("nr4.ini", written by the
// start of the first run unless the test writes it first).
class CommandDesk {
public:
  CommandDesk() : cwd_(QDir::currentPath()) {}
  ~CommandDesk() {
    // A run makes the start-up directory the working directory and sets the language.
    QDir::setCurrent(cwd_);
    nr4::setInterfaceLanguage(0);
  }
  CommandDesk(const CommandDesk&) = delete;
  CommandDesk& operator=(const CommandDesk&) = delete;

  const TestDirs& dirs() const { return dirs_; }
  QString settingsFile() const { return dirs_.root() + QStringLiteral("nr4.ini"); }
  void writeSettings(const QByteArray& text) const {
    QFile f(settingsFile());
    if (f.open(QIODevice::WriteOnly)) f.write(text);
  }
  // The start options into this desk's directories, after the command's own arguments.
  QStringList withStart(QStringList arguments) const {
    return arguments << QStringLiteral("--start") << dirs_.startPath()
                     << QStringLiteral("--settings") << settingsFile() << QStringLiteral("--data")
                     << dirs_.dataPath();
  }

  // In this process; a table failure's message box is recorded in messages().
  Ran run(const QStringList& arguments, RecordingConsole* console = nullptr) {
    RecordingConsole own;
    RecordingConsole& c = console ? *console : own;
    const int status =
        nr4::cli::runCommandLine(QStringList{QStringLiteral("nr4")} + withStart(arguments), c);
    QDir::setCurrent(cwd_);
    return {status, c.out(), c.err()};
  }
  ScriptedMessages& messages() { return messages_; }

  // As the built program, in `workingDir` (the test's root when empty) and without a display,
  // which no command may need. `arguments` are given as they are; `prepare` may add to the
  // environment and set up the child before it starts (a fault to meet).
  Ran runProgram(const QStringList& arguments, const QString& workingDir = {},
                 const std::function<void(QProcess&, QProcessEnvironment&)>& prepare = {}) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      env.remove(QLatin1String(name));
    if (prepare) prepare(p, env);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingDir.isEmpty() ? dirs_.root() : workingDir);
    p.start(QStringLiteral(NR4_PROGRAM), arguments);
    if (!p.waitForFinished(120000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
  }

private:
  QString cwd_;
  TestDirs dirs_;
  ScriptedMessages messages_;
};

} // namespace nr4test
