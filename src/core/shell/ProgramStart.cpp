#include "core/shell/ProgramStart.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/data/LookupFiles.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/StartUp.h"

#include <QDir>
#include <QFileInfo>

namespace nr4 {

bool ProgramStart::begin(const StartOptions& options, QString* error) {
  // Every name is fixed before the start-up directory becomes the working directory.
  const QDir here = QDir::current();
  const QString startDir =
      here.absoluteFilePath(options.start.isEmpty() ? QStringLiteral(".") : options.start);
  const QString settingsFile = options.settings.isEmpty() ? ProfileFile::defaultSettingsPath()
                                                          : here.absoluteFilePath(options.settings);
  const QString dataDir = options.data.isEmpty() ? QString() : here.absoluteFilePath(options.data);

  if (!QFileInfo(startDir).isDir() || !QDir::setCurrent(startDir)) {
    *error = QStringLiteral("The start-up directory %1 does not exist.")
                 .arg(QDir::toNativeSeparators(startDir));
    return false;
  }
  settings_.emplace(settingsFile);
  startUpSettings(startDir, *settings_);
  // Only now, after the stored data directory was written back: this one is not stored.
  if (!dataDir.isEmpty()) {
    if (!QFileInfo(dataDir).isDir()) {
      *error =
          say("The data directory %1 does not exist.", "Le répertoire de données %1 n'existe pas.")
              .arg(QDir::toNativeSeparators(dataDir));
      return false;
    }
    useDataPath(withFinalSlash(QDir(dataDir).canonicalPath()));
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
