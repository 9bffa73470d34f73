#pragma once
// The payer status report: every payer of the data directory with its contact, how it files,
// whether its filing is done and its slip counts, so the filer sees at a glance which payers
// are still open. It lists all payers, by name or by identifier, and always gives a page.
#include "core/data/Directories.h"
#include "core/reports/ReportRun.h"

#include <memory>

namespace nr4::reports {

// The order the Reports menu runs a report in (G:MenuOption).
enum class Order { ByName = 1, ByIdentifier = 2 };

// How a payer files, by its filing method read as a number (blank is 0): "Internet" above 2,
// else "Paper"; done ("Yes") when even, "No" when odd. In the context's language.
QString filingText(const QString& filingMethod, const ReportContext& context);
QString doneText(const QString& filingMethod, const ReportContext& context);

std::unique_ptr<ReportSource> RptPayerStatus(const Directories& dirs, const ReportContext& context,
                                             Order order);

} // namespace nr4::reports
