/*
 * Writes payers with their recipients in two levels of transaction. writeAll() opens a batch and
 * calls back for payer after payer; the callback uses write(), which puts one payer and its
 * recipients in a transaction of its own inside the batch. A stored payer waits in pending_ and
 * counts as written only when its batch commits, while a payer that fails goes to the result's
 * failures at once.
 */
#include "core/transfer/PayerWriter.h"

#include "core/base/Say.h"
#include "core/maintenance/PayerCounts.h"

#include <QElapsedTimer>

namespace nr4 {

PayerWriter::PayerWriter(Table<Payer>& payers, Table<Recipient>& recipients, TransferResult& result)
    : payers_(payers), recipients_(recipients), result_(result) {}

// Gives the first problem in layout order as "FIELD: problem", or an empty string when every field
// of the current record can be stored.
QString PayerWriter::fieldProblems(TableBase& table) {
  const std::vector<FieldDef>& fields = table.def().layout.fields;
  for (size_t f = 0; f < fields.size(); ++f)
    if (const QString p = table.fieldProblem(static_cast<int>(f)); !p.isEmpty())
      return QString::fromLatin1(fields[f].name) + QStringLiteral(": ") + p;
  return {};
}

// The result is false in either case, so a transaction body can record its reason and give up in
// one return statement.
bool PayerWriter::fail(const QString& reason, const Recipient* recipient) {
  if (failed_) return false; // the first failure is the one that stopped the payer
  failed_ = true;
  failure_.reason = reason;
  if (recipient) {
    failure_.recipientName = recipient->NAME_01;
    failure_.recipientId = recipient->USER_ID;
  }
  return false;
}

bool PayerWriter::insertPayer() {
  // Checked before the insert so that the failure names the field instead of giving a general
  // reason.
  if (const QString problem = fieldProblems(payers_); !problem.isEmpty()) return fail(problem);
  switch (payers_.insert(true)) {
  case Status::Ok:
    return true;
  case Status::Cancelled:
    return fail(say("the file stayed busy and the wait was given up",
                    "le fichier est resté occupé et l'attente a été abandonnée"));
  default: // the table manager has said why
    return fail(say("it could not be written (see the message before)",
                    "il n'a pu être écrit (voir le message précédent)"));
  }
}

bool PayerWriter::writeAll(const std::function<bool()>& next) {
  constexpr qint64 kCommitEveryMs = 500;
  for (bool more = true; more;) {
    bool began = false;
    QElapsedTimer batch;
    batch.start();
    const bool committed = payers_.transaction([&] {
      // transaction() also gives false when the commit fails; this flag tells that case from a
      // transaction that never started.
      began = true;
      // The time is looked at only between payers, so one payer is never split over two commits.
      // Payers of 200 ms each start at 0, 200 and 400 ms, and the three share a commit.
      while (more && batch.elapsed() < kCommitEveryMs)
        more = next();
      return true;
    });
    if (!began) return false; // the write lock could not be had (reported)
    if (committed) {
      result_.payersWritten += static_cast<qint64>(pending_.size());
      result_.recipientsWritten += pendingRecipients_;
    } else {
      // write() has already returned true for these payers, but their batch was not kept, so each
      // one turns into a failure here.
      for (TransferFailure& f : pending_) {
        f.reason = say("it could not be written (see the message before)",
                       "il n'a pu être écrit (voir le message précédent)");
        result_.failures.push_back(f);
      }
    }
    pending_.clear();
    pendingRecipients_ = 0;
  }
  return true;
}

// True means stored within the current batch, not yet committed. The reason for a failure is
// gathered in failure_, which starts afresh for each payer.
bool PayerWriter::write(const Payer& payer, TableBase& from, const Keep& keep,
                        const QString& unreadable, bool recount) {
  failed_ = false;
  failure_ = {payer.SLIPNAME_01, payer.USER_ID, {}, {}, {}};
  qint64 written = 0, skipped = 0;
  const bool stored = payers_.transaction([&] {
    payers_.rec = payer;
    payers_.rec.AUTOINC = 0;
    if (recount) payers_.rec.NUMBERONFILE = payers_.rec.NUMBERSLIPSNR = 0;
    if (!insertPayer()) return false;
    // The number the new payer received, read after the insert because each recipient must point
    // to it instead of to the source's payer.
    const std::int32_t number = payers_.rec.AUTOINC;
    qint64 slips = 0;
    const TableBase::Copies copies = recipients_.insertCopies(
        from,
        [&] {
          Recipient& r = recipients_.rec;
          if (keep && !keep(r)) {
            ++skipped;
            return false;
          }
          r.PAYERAUTOINC = number;
          r.AUTOINC = 0;
          slips += r.PRINT_NR;
          // Clears the tallies made by the callback above, so records gone through again are not
          // added twice; written is taken from copies.count afterwards.
          return true;
        },
        [&] { slips = skipped = 0; });
    written = copies.count;
    switch (copies.end) {
    case TableBase::Copies::End::Done:
      break;
    case TableBase::Copies::End::Refused:
      // The reason is worked out from the refused record, which is still the current one in
      // recipients_.
      return fail(fieldProblems(recipients_), &recipients_.rec);
    case TableBase::Copies::End::ReadFailed:
      return fail(unreadable);
    case TableBase::Copies::End::WriteFailed: // the table manager has said why
      return fail(say("it could not be written (see the message before)",
                      "il n'a pu être écrit (voir le message précédent)"),
                  &recipients_.rec);
    }
    if (!recount) return true;
    // The counts are known only after the recipients are in, hence a second write of the payer.
    // With PRINT_NR 1, 0 and 2 and the second recipient left out by keep, they are 2 recipients
    // and 3 slips.
    payers_.rec.NUMBERONFILE = saturatedCount(written);
    payers_.rec.NUMBERSLIPSNR = saturatedCount(slips);
    if (payers_.update() == Status::Ok) return true;
    return fail(say("its counts could not be written (see the message before)",
                    "ses comptes n'ont pu être écrits (voir le message précédent)"));
  });
  if (stored) {
    // Kept in the form of a failure without a reason, so writeAll() can report it as one if the
    // commit fails.
    pending_.push_back({payer.SLIPNAME_01, payer.USER_ID, {}, {}, {}});
    pendingRecipients_ += written;
    result_.recipientsSkipped += skipped;
    return true;
  }
  // Reached without a reason when the transaction itself failed rather than a step inside it.
  if (!failed_)
    fail(say("it could not be written (see the message before)",
             "il n'a pu être écrit (voir le message précédent)"));
  result_.failures.push_back(failure_);
  return false;
}

} // namespace nr4
