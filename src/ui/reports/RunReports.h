#pragma once
// The Reports menu's runs: each opens the report runner in a window of its own inside the main
// window, the reports that go payer by payer first asking for their payers (jobs 104 and 103),
// in preview mode when the preferences say to preview reports.
#include "core/reports/RptPayerStatus.h"

namespace nr4 {

class AppFrame;
class ReportRunner;

enum class MenuReport { PayerStatus, Reconciliation, RecipientList };

// Starts `report` in `order` (G:MenuOption); the runner, or nullptr when none could open.
ReportRunner* RunReport(AppFrame& frame, MenuReport report, reports::Order order);

} // namespace nr4
