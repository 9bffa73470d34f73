/*
 * Flattens payers and their recipients into one sequence of steps, so that a run can stop and go
 * on between any two of them. Each call of next handles one recipient or moves on to the next
 * payer; inPayer_ says which is due, and the derived report prints through its hooks.
 */
#include "core/reports/PayerGroups.h"

namespace nr4::reports {

std::optional<std::vector<std::int32_t>> taggedPayers(Table<TagFile>& tags, int job,
                                                      std::int32_t user) {
  tags.clear();
  tags.rec.USR = user;
  tags.rec.TBL = job;
  tags.setOrder(TagFile::PayerKey, 2);
  std::vector<std::int32_t> payers;
  Status st;
  while ((st = tags.next()) == Status::Ok)
    payers.push_back(tags.rec.PTR);
  // NotFound is the normal end of the walk. Any other status discards the partial list, while a
  // user without tags gets an empty one.
  if (st != Status::NotFound) return std::nullopt;
  return payers;
}

PayerGroups::PayerGroups(const Directories& dirs, const ReportContext& context, Order order,
                         std::vector<std::int32_t> payers)
    : context_(context), ws_(dirs), order_(order), payers_(std::move(payers)) {}

bool PayerGroups::open() {
  return pyr_.open() && rcp_.open() && loo_.open();
}

ReportSource::Read PayerGroups::next(BandWriter& out) {
  if (inPayer_) {
    const Status st = rcp_.next();
    if (st == Status::Ok) {
      recipient(out);
      return Read::Record;
    }
    // Comes before newPage, so the payer's last bands stay on its own pages, and while pyr_.rec
    // still holds that payer.
    endPayer(out);
    inPayer_ = false;
    if (!out.newPage()) return Read::End;
    if (st != Status::NotFound) return Read::End; // the table layer reported it
  }
  while (nextPayer_ < payers_.size()) {
    pyr_.clear();
    pyr_.rec.AUTOINC = payers_[nextPayer_++];
    const Status found = pyr_.fetch(Payer::KeyAutoInc);
    if (found == Status::NotFound) continue; // deleted since it was chosen: nothing to list
    if (found != Status::Ok) return Read::End;
    startPayer();
    rcp_.clear();
    rcp_.rec.PAYERAUTOINC = pyr_.rec.AUTOINC;
    rcp_.setOrder(order_ == Order::ByName ? Recipient::KeyName : Recipient::KeyUser, 1);
    inPayer_ = true;
    // The payer counts as a record itself; its first recipient is read by the next call.
    return Read::Record;
  }
  return Read::End;
}

} // namespace nr4::reports
