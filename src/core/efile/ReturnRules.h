#pragma once
// The rules of the return check, one record at a time. Each rule holds a value against what the
// tax authority's schema requires of the element the return writer makes of it, and is applied
// to the value as the writer would write it: the work record is made by the same functions
// the return run uses, so a field cut to its width, a postal code without its middle blank or
// a province that only a recipient in the USA files is checked as it would stand in the return.
// A value the work records cannot hold at all (a letter in a number, a character without a
// Windows-1252 byte, a negative amount) is reported too, since the return could not be made.
#include "core/efile/ReturnCheck.h"
#include "core/efile/ReturnRecords.h"

#include <vector>

namespace nr4 {

using ReturnProblems = std::vector<ReturnProblem>;

// The problems of the transmitter record; `countryCode` as for transmitterRecord.
void checkTransmitter(const Transmitter& tra, const QString& countryCode, ReturnProblems& out);

// What a payer's slips bring to its summary: the income lines they use and their totals.
struct PayerSlips {
  qint64 count = 0;
  bool line1 = false; // some slip has an amount on line 1 (boxes 16 and 17)
  bool line2 = false; // on line 2 (boxes 26 and 27)
  Decimal box16 = Decimal::money(0);
  Decimal box17 = Decimal::money(0);
  Decimal box26 = Decimal::money(0);
  Decimal box27 = Decimal::money(0);

  void add(const Recipient& emp);
};

// The problems of a recipient with a slip of payer `pyr`, whose slip record `made` is
// (slipRecord(emp, pyr)): the record the return writes is the one held to the rules. The
// payer's own fields (account number, income codes, currencies) are the payer's problems, not
// the recipient's.
void checkRecipient(const Recipient& emp, const Payer& pyr, const WorkResult<RCSlipNR4>& made,
                    ReturnProblems& out);

// The problems of a payer with slips, whose summary names `contact` when it asks for the
// default contact (the operator's).
void checkPayer(const Payer& pyr, const ReturnContact& contact, const PayerSlips& slips,
                ReturnProblems& out);

// The problems of a payer of the selection without a slip: no summary of it is filed, so the
// amounts that only its summary carries would not reach the tax authority.
void checkPayerWithoutSlips(const Payer& pyr, ReturnProblems& out);

// Why the return leaves a payer out: it has no slip, or its tax year is not `taxYear`.
QString noSlipReason();
QString otherYearReason(const Payer& pyr, const QString& taxYear);

// The transmitter record is missing, or no payer of the selection has a slip.
ReturnProblem noTransmitterProblem();
ReturnProblem noSlipProblem(bool anyPayerTagged);

} // namespace nr4
