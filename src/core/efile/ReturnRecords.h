#pragma once
// How the return's work records are filled from the tables, field by field: the transmitter
// record, a recipient's slip record and a payer's summary record, and a slip's share of its
// payer's summary. Pure functions of the records read, so each rule is checked without a file.
#include "core/data/Records.h"
#include "core/data/WorkRecord.h"

#include <QString>

namespace nr4 {

// Record types of the work file.
inline constexpr std::int64_t kTransmitterRecordType = 916;
inline constexpr std::int64_t kSlipRecordType = 220;
inline constexpr std::int64_t kSummaryRecordType = 421;

// The contact a summary names when its payer uses the default contact: the operator's.
struct ReturnContact {
  QString name;
  Decimal phone = kPhone;
};
// The operator's contact given name and surname, one blank between them (a blank given name
// leaves the surname alone), and the operator's telephone; blank and 0 without an operator.
ReturnContact defaultContact(const Users* op);

// A postal code with its blank between the two groups taken out: when the fourth character is
// a blank it is removed and the rest moves up ("K1A 0B1" gives "K1A0B1").
QString withoutMiddleBlank(const QString& postalCode);

// The transmitter record; `countryCode` is the abbreviation of the transmitter's country entry
// in the lookup codes, empty when it has none.
WorkResult<RctDataNR4> transmitterRecord(const Transmitter& tra, const QString& countryCode);

// The slip record of a recipient; income codes and currencies come from its payer.
WorkResult<RCSlipNR4> slipRecord(const Recipient& emp, const Payer& pyr);

// The summary record of a payer before its slips are counted: no slip, totals zero, work-file
// number 0. `contact` is the default contact, used when the payer asks for it.
WorkResult<RCSumsNR4> summaryRecord(const Payer& pyr, const ReturnContact& contact);

// Counts the slip into its payer's summary and adds its four amounts to the totals.
void addToSummary(RCSumsNR4& sums, const RCSlipNR4& slip);

} // namespace nr4
