/*
 * Defines the shared settings and derives both file names from the data directory.
 */
#include "core/base/Globals.h"

namespace nr4 {

Globals G;

void Globals::setDataPath(const QString& dataPath) {
  DataPath = dataPath;
  FileParent = dataPath + QLatin1String(TaxYear::kPayerFile);
  FileChild = dataPath + QLatin1String(TaxYear::kRecipientFile);
}

} // namespace nr4
