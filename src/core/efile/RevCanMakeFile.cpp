/*
 * Gives the return its list of payers and walks that list through the payer and recipient tables.
 * The tags are read once into a plain list; ReturnSelection then moves along it with nextPayer(),
 * and nextSlipRecipient() steps through the recipients of the payer just read. Both leave what
 * they read in the caller's table buffers.
 */
#include "core/efile/RevCanMakeFile.h"

#include "core/base/Say.h"
#include "core/selection/Selection.h"

namespace nr4 {
namespace {

constexpr QLatin1StringView kWorkFilePrefix("NR4RCTTAX.");

QString payerText(const Payer& p) {
  return say("payer \"%1\" (identifier \"%2\")", "le payeur « %1 » (identifiant « %2 »)")
      .arg(p.SLIPNAME_01, p.USER_ID);
}

} // namespace

WorkResult<std::vector<std::int32_t>> readReturnPayers(Table<TagFile>& tags, std::int32_t user) {
  std::vector<std::int32_t> payers;
  if (!readTaggedPayers(tags, kReturnTagNumber, user, &payers))
    return WorkStatus::failure(say("The tagged payers cannot be read.",
                                   "Les payeurs sélectionnés ne peuvent pas être lus."));
  return payers;
}

ReturnSelection::ReturnSelection(const std::vector<std::int32_t>& payers, Table<Payer>& pyr,
                                 Table<Recipient>& rcp)
    : payers_(payers), pyr_(pyr), rcp_(rcp) {}

WorkResult<ReturnSelection::Read> ReturnSelection::nextPayer() {
  if (next_ == payers_.size()) return Read::End;
  pyr_.clear();
  // The position moves on before the fetch, so the next call passes over a deleted payer instead
  // of meeting it again.
  pyr_.rec.AUTOINC = payers_[next_++];
  const Status found = pyr_.fetch(Payer::KeyAutoInc);
  if (found == Status::NotFound) return Read::Deleted;
  if (found != Status::Ok)
    return WorkStatus::failure(say("The payer of a tag cannot be read.",
                                   "Le payeur d'une sélection ne peut pas être lu."));
  // Reached only for Read::Payer; after Deleted the recipient table still stands where it was.
  rcp_.clear();
  rcp_.rec.PAYERAUTOINC = pyr_.rec.AUTOINC;
  rcp_.setOrder(Recipient::KeyPayer, 1);
  return Read::Payer;
}

WorkResult<bool> ReturnSelection::nextSlipRecipient() {
  Status st;
  while ((st = rcp_.next()) == Status::Ok)
    if (rcp_.rec.PRINT_NR != 0) return true;
  if (st == Status::NotFound) return false;
  return WorkStatus::failure(say("The recipients of %1 cannot be read.",
                                 "Les bénéficiaires de %1 ne peuvent pas être lus.")
                                 .arg(payerText(pyr_.rec)));
}

QString returnWorkFileName(int number) {
  // Padded with zeros to three digits: 12 gives NR4RCTTAX.012.
  return kWorkFilePrefix + QStringLiteral("%1").arg(number, 3, 10, QChar(u'0'));
}

} // namespace nr4
