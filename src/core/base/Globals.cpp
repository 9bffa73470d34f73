#include "core/base/Globals.h"

namespace nr4 {

Globals G;

void Globals::setDataPath(const QString& dataPath) {
  DataPath = dataPath;
  FileParent = dataPath + QStringLiteral("NR4P090.TPS");
  FileChild = dataPath + QStringLiteral("NR4C090.TPS");
}

} // namespace nr4
