#pragma once
// The reconciliation report: for each payer chosen, the recipients with amounts, their two
// income lines, the payer's totals and its income and currency codes with their descriptions:
// the list the filer checks the slips against the payer's own books with before filing. It
// exists in English only.
#include "core/reports/PayerGroups.h"

#include <memory>

namespace nr4::reports {

std::unique_ptr<ReportSource> RptRecon(const Directories& dirs, const ReportContext& context,
                                       Order order, std::vector<std::int32_t> payers);

} // namespace nr4::reports
