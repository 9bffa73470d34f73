#include "core/shell/DataDirectory.h"

#include "core/base/Globals.h"
#include "core/base/TaxYear.h"
#include "core/shell/DirCount.h"

#include <QDir>

namespace nr4 {
namespace {
QString clipped(QString text) {
  while (text.endsWith(u' '))
    text.chop(1);
  return text;
}
} // namespace

Directories currentDirectories() {
  return {.startPath = G.StartPath,
          .dataPath = G.DataPath,
          .lookupFile = G.LookupFile,
          .taxYear = G.CurrentTaxYear};
}

QString withFinalSlash(const QString& path) {
  return path.endsWith(u'/') ? path : path + u'/';
}

void useDataPath(const QString& dataPath) {
  G.setDataPath(dataPath);
  G.CurrentPayer = 0;
  G.CurrentPayerName.clear();
}

bool holdsPayerFile(const QString& dataPath) {
  return FnDirCount(dataPath + QLatin1String(TaxYear::kPayerFile), DirAttr::Files, false) > 0;
}

bool isNewDirFormat(const QString& typed) {
  const QString path = clipped(typed);
  return path.size() >= 2 && path.startsWith(u'/') && !path.contains(u'?') && !path.contains(u'*');
}

QStringList newDirLevels(const QString& path) {
  QStringList levels;
  QString level;
  for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
    level += u'/' + part;
    levels.append(level);
  }
  return levels;
}

NewDirResult createNewDir(const QString& typed) {
  if (!isNewDirFormat(typed)) return {NewDirOutcome::IncorrectFormat, {}};
  // Cleaning first keeps "." and ".." levels from leaving stray directories behind and gives
  // the data directory one spelling.
  const QString path = QDir::cleanPath(clipped(typed));
  QDir root;
  for (const QString& level : newDirLevels(path))
    root.mkdir(level);
  // The final "/" lets only a directory count: a file of that name is no data directory.
  const QString directory = withFinalSlash(path);
  if (FnDirCount(directory, DirAttr::Directories, false) == 0)
    return {NewDirOutcome::CannotCreate, {}};
  return {NewDirOutcome::Created, directory};
}

} // namespace nr4
