/*
 * Joins a table's file name directly onto the directory its definition selects, adding no
 * separator, so both directory paths must already end with a slash.
 */
#include "core/data/Directories.h"

namespace nr4 {

QString Directories::filePath(const TableDef& def, const QString& explicitPath) const {
  switch (def.home) {
  case FileHome::DataDir:
    return dataPath + QString::fromLatin1(def.fileName);
  case FileHome::StartDir:
    return startPath + QString::fromLatin1(def.fileName);
  case FileHome::LookupDir:
    return startPath + lookupFile;
  case FileHome::Explicit:
    return explicitPath;
  }
  return explicitPath;
}

} // namespace nr4
