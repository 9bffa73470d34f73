#pragma once
// The directories a workspace opens its tables in: the start-up directory of the shared tables
// and a data directory of payers and recipients. A workspace keeps the ones it was given, so
// two workspaces on different directories work side by side in one process (a copy from one
// data directory to another, an import from a prior year's).
#include "core/base/TaxYear.h"
#include "core/data/Schema.h"

#include <QString>

namespace nr4 {

struct Directories {
  QString startPath; // the shared tables (operators, transmitter, tags, lookups); ends with "/"
  QString dataPath;  // the payer and recipient files; ends with "/"
  QString lookupFile = QStringLiteral("English.TPS"); // in the start-up directory
  QString taxYear = QLatin1String(TaxYear::kYear);    // the year a new payer files for

  // The full name of a table's file; `explicitPath` for a table whose opener names its file.
  QString filePath(const TableDef& def, const QString& explicitPath = {}) const;
};

} // namespace nr4
