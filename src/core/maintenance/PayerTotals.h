#pragma once
// The recount of one payer's recipients behind the totals window. It reads the recipients
// through the key on the payer, a batch at a time so that the window stays responsive,
// counts them and sums the slip amounts of those with NR4 data; once the pass is over, only
// the two counts are stored in the payer. Stopping before the end stores nothing.
#include "core/base/Decimal.h"
#include "core/data/Records.h"
#include "core/data/Table.h"

#include <QtGlobal>
#include <cstdint>

namespace nr4 {

struct PayerTotals {
  qint64 onFile = 0;    // recipients read
  qint64 slipCount = 0; // of them, those whose EMP:PRINT_NR is not 0
  // Sums over the slips counted; a recipient without NR4 data adds nothing.
  Money box16Gross = kMoney;
  Money box17Withheld = kMoney;
  Money box26Gross = kMoney;
  Money box27Withheld = kMoney;

  Money totalGross() const { return box16Gross + box26Gross; }
  Money totalWithheld() const { return box17Withheld + box27Withheld; }
  // Counts one recipient, its EMP:PRINT_NR taken as stored.
  void add(const Recipient& recipient);
};

class PayerRecount {
public:
  enum class State { Reading, Finished, Failed };

  // The recount of payer `payer`, read through `recipients`: an open table of the recount's
  // own, whose order and buffer the pass takes over.
  PayerRecount(Table<Recipient>& recipients, std::int32_t payer);

  // Reads up to `count` more recipients. Finished once the last has been read; Failed when
  // the table could not be read (reported), after which nothing may be stored.
  State read(int count);
  State state() const { return state_; }
  const PayerTotals& totals() const { return totals_; }
  std::int32_t payer() const { return payer_; }

  // Puts the finished pass's counts into the payer, read anew so that what another station
  // changed in it meanwhile stays; each count keeps at most 32767. False when the payer is
  // gone or could not be stored (reported); the caller may try again.
  bool store(Table<Payer>& payers) const;

private:
  Table<Recipient>& recipients_;
  std::int32_t payer_;
  State state_ = State::Reading;
  PayerTotals totals_;
};

} // namespace nr4
