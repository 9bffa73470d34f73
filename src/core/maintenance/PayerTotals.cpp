/*
 * Recounts a payer's recipients in steps and writes the two counts back. The constructor positions
 * the table, the caller repeats read until the state leaves Reading, and store then accepts a
 * Finished pass only. The totals build up in the object between calls.
 */
#include "core/maintenance/PayerTotals.h"

#include "core/base/ErrorManager.h"
#include "core/base/Globals.h"
#include "core/maintenance/PayerCounts.h"

namespace nr4 {

void PayerTotals::add(const Recipient& recipient) {
  ++onFile;
  if (recipient.PRINT_NR == 0) return;
  ++slipCount;
  box16Gross += recipient.BOX16_GROSS;
  box17Withheld += recipient.BOX17_WITHHELD;
  box26Gross += recipient.BOX26_GROSS;
  box27Withheld += recipient.BOX27_WITHHELD;
}

PayerRecount::PayerRecount(Table<Recipient>& recipients, std::int32_t payer)
    : recipients_(recipients), payer_(payer) {
  // The payer number is set after clear, which would otherwise wipe it, and before setStart, which
  // positions the pass.
  recipients_.clear();
  recipients_.rec.PAYERAUTOINC = payer_;
  recipients_.setOrder(Recipient::KeyPayer, 1);
  recipients_.setStart();
}

PayerRecount::State PayerRecount::read(int count) {
  // Once the state has left Reading, further calls read nothing and return the same state.
  for (int i = 0; i < count && state_ == State::Reading; ++i) {
    switch (recipients_.next()) {
    case Status::Ok:
      totals_.add(recipients_.rec);
      break;
    case Status::NotFound:
      state_ = State::Finished;
      break;
    default:
      state_ = State::Failed;
      break;
    }
  }
  return state_;
}

bool PayerRecount::store(Table<Payer>& payers) const {
  // A partial pass would store counts that are too low.
  if (state_ != State::Finished) return false;
  payers.clear();
  payers.rec.AUTOINC = payer_;
  const Status found = payers.fetch(Payer::KeyAutoInc);
  if (found == Status::NotFound)
    ErrorManager::instance().throwMessage(
        Msg::ChangedOrDeletedByAnotherStation,
        {.file = QString::fromLatin1(tables::Payer.name),
         .errorText = G.Language == 1 ? QStringLiteral("le payeur n'existe plus")
                                      : QStringLiteral("the payer no longer exists")});
  if (found != Status::Ok) return false;
  payers.rec.NUMBERONFILE = saturatedCount(totals_.onFile);
  payers.rec.NUMBERSLIPSNR = saturatedCount(totals_.slipCount);
  return payers.update() == Status::Ok;
}

} // namespace nr4
