#pragma once
// The recipient list: for each payer chosen, every recipient with identifier, name and foreign
// tax identifier (or a joint recipient's second name), address, city, country, province and
// postal code, two lines a recipient.
#include "core/reports/PayerGroups.h"

#include <memory>

namespace nr4::reports {

std::unique_ptr<ReportSource> RptRcptList(const Directories& dirs, const ReportContext& context,
                                          Order order, std::vector<std::int32_t> payers);

} // namespace nr4::reports
