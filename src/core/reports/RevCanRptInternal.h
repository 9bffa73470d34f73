#pragma once
// The return's internal report: one line for every summary of the return just made, with the
// payer, its slip count and its totals, and grand totals at the end: the filer's own control
// list of what was filed. Read from the file of summaries the work records kept, in the order
// of the run; it always gives a page, with its headings, even for a run without summaries.
#include "core/reports/ReportRun.h"

#include <memory>

namespace nr4::reports {

// `sumsFile` is the run's file of summaries (RCSumsNR4); `xmlFileName` the return's short file
// name, printed under the title.
std::unique_ptr<ReportSource> RevCanRptInternal(const QString& sumsFile, const QString& xmlFileName,
                                                const ReportContext& context);

} // namespace nr4::reports
