#pragma once
// The transmittal report of the return just made: one page, the T619 form filled in for the
// transmitter (record 1) and the run's summaries, with the filing instructions. The summaries
// are read from the file the work records kept of them, in the order of the run; a run without
// any prints nothing. The page is one band over the whole sheet, so the report gets the
// runner's progress, Cancel and note like every other.
#include "core/data/Directories.h"
#include "core/reports/ReportRun.h"

#include <memory>

namespace nr4::reports {

// `sumsFile` is the run's file of summaries (RCSumsNR4), `fileName` the return's short file
// name; `context` gives the date in the program's language.
std::unique_ptr<ReportSource> RevCanRptTransmittal(const Directories& dirs, const QString& sumsFile,
                                                   const QString& fileName,
                                                   const ReportContext& context);

} // namespace nr4::reports
