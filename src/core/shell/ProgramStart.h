#pragma once
// The start every run of the program shares, the window's and each command's: the start-up
// directory made the working directory, the program-wide settings from the settings file,
// the data directory of this run, the lookup files laid down when missing, and the operators'
// table open for the whole run.
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/shell/ProfileFile.h"

#include <QString>
#include <optional>

namespace nr4 {

// The options that hold for the window and for every command. Relative names are taken from
// the working directory the program was started in.
struct StartOptions {
  QString start;    // the start-up directory; empty: the working directory
  QString settings; // the settings file; empty: the per-user default
  QString data;     // the data directory for this run only; empty: the one stored
};

class ProgramStart {
public:
  ProgramStart() = default;
  ProgramStart(const ProgramStart&) = delete;
  ProgramStart& operator=(const ProgramStart&) = delete;

  // False with the reason in `error` (in the program's language once the settings are read;
  // empty when the table layer has already reported it). A data directory of `options` is
  // used for this run and never stored in the settings file; one that does not exist is
  // refused. The workspace and the operators' table are there once it has succeeded.
  bool begin(const StartOptions& options, QString* error);

  // The stored data directory when it does not exist (a share not mounted), else empty. The
  // start goes on without it: a window lets the user choose another, a command refuses.
  const QString& missingDataPath() const { return missingDataPath_; }

  ProfileFile& settings() { return *settings_; }
  Workspace& workspace() { return *ws_; }
  Table<Users>& users() { return *users_; }

private:
  std::optional<ProfileFile> settings_;
  // On the directories of this run, which are known only once the settings are read.
  std::optional<Workspace> ws_;
  std::optional<Table<Users>> users_;
  QString missingDataPath_;
};

// "The data directory … does not exist.", in the program's language.
QString missingDataDirectoryText(const QString& dir);

} // namespace nr4
