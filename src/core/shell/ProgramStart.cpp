#include "core/shell/ProgramStart.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/data/LookupFiles.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/StartUp.h"

#include <QDir>
#include <QFileInfo>

namespace nr4 {

QString missingDataDirectoryText(const QString& dir) {
  return say("The data directory %1 does not exist.", "Le répertoire de données %1 n'existe pas.")
      .arg(QDir::toNativeSeparators(dir));
}

bool ProgramStart::begin(const StartOptions& options, QString* error) {
  // Every name is fixed before the start-up directory becomes the working directory.
  const QDir here = QDir::current();
  const QString startDir =
      here.absoluteFilePath(options.start.isEmpty() ? QStringLiteral(".") : options.start);
  const QString settingsFile = options.settings.isEmpty() ? ProfileFile::defaultSettingsPath()
                                                          : here.absoluteFilePath(options.settings);
  const QString dataDir = options.data.isEmpty() ? QString() : here.absoluteFilePath(options.data);

  settings_.emplace(settingsFile);
  if (!QFileInfo(startDir).isDir() || !QDir::setCurrent(startDir)) {
    // Said in the language last chosen, as every other message of the start.
    setInterfaceLanguage(
        settings_->readInt(QStringLiteral("Global"), QStringLiteral("Language"), 0));
    *error = say("The start-up directory %1 does not exist.",
                 "Le répertoire de démarrage %1 n'existe pas.")
                 .arg(QDir::toNativeSeparators(startDir));
    return false;
  }
  startUpSettings(startDir, *settings_);
  // Only now, after the stored data directory was written back: this one is not stored.
  if (!dataDir.isEmpty()) {
    if (!QFileInfo(dataDir).isDir()) {
      *error = missingDataDirectoryText(dataDir);
      return false;
    }
    useDataPath(withFinalSlash(QDir(dataDir).canonicalPath()));
  } else if (!QFileInfo(G.DataPath).isDir()) {
    // A stored directory on a share that is not mounted: found now, before any window or run
    // could fail on it midway.
    missingDataPath_ = G.DataPath;
  }
  // The lookup files are delivered inside the program and laid down on first start.
  if (!installLookupFiles(G.StartPath, error)) return false;
  ws_.emplace(currentDirectories());
  users_.emplace(*ws_, tables::Users);
  if (!users_->open()) {
    error->clear(); // reported by the table layer
    return false;
  }
  return true;
}

} // namespace nr4
