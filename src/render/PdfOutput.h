#pragma once
// Pages into a PDF file, as the headless commands write them and as the printer is sent them.
#include "core/printing/PageSpool.h"

#include <QString>
#include <vector>

namespace nr4::render {

// Writes the listed pages (0-based, in order, repeats allowed) of the spool to one PDF, Letter
// or the pages' own size, zero margins, full page; under a temporary name, renamed when complete.
bool writePdf(const printing::PageSpool& spool, const std::vector<int>& pages,
              const QString& fileName, QString* error);

} // namespace nr4::render
