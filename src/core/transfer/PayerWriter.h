#pragma once
// The writing side of the transfer runs: each payer goes into the target tables with all its
// recipients as one transaction, so a failure, a Cancel or a killed program never leaves half
// a payer there. Every field is checked before it is written; a value the target cannot hold
// fails the payer once, naming the recipient and why, instead of a message per record.
//
// The payers of about half a second go to the disk in one commit, each inside it as a
// savepoint of its own: a commit per payer would wait for the disk a hundred times more often
// than the writing takes, and half a second keeps the lock short for other stations.
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/transfer/TransferResult.h"

#include <functional>

namespace nr4 {

class PayerWriter {
public:
  // Sees each recipient about to be written, its numbers only (its texts blank), and may change
  // them; false leaves the recipient behind.
  using Keep = std::function<bool(Recipient&)>;

  // `payers` and `recipients` are the target tables, open, of one relation group.
  PayerWriter(Table<Payer>& payers, Table<Recipient>& recipients, TransferResult& result);

  // Calls `next` until it returns false, each call writing at most one payer with write();
  // the payers written are counted in the result once they are committed (or, when their
  // commit fails, recorded there as failures). False when the target could not be written at
  // all (reported).
  bool writeAll(const std::function<bool()>& next);

  // Writes `payer` under a new number with the recipients of `from`'s range (a recipient table,
  // open), each under a new number, those `keep` refuses left behind (counted in the result as
  // skipped once the payer is written); with `recount` its two counts are those of the
  // recipients written, else they are kept as they are. `unreadable` is the failure's reason
  // when `from` cannot be read. Recorded in the result as a failure, or counted once
  // committed; true when written.
  bool write(const Payer& payer, TableBase& from, const Keep& keep, const QString& unreadable,
             bool recount);

private:
  // The first field of the buffer its table cannot store, as "FIELD: why"; empty when none.
  static QString fieldProblems(TableBase& table);
  bool insertPayer();
  bool fail(const QString& reason, const Recipient* recipient = nullptr);

  Table<Payer>& payers_;
  Table<Recipient>& recipients_;
  TransferResult& result_;
  TransferFailure failure_;
  bool failed_ = false;
  // Written since the latest commit: the payers, and the number of their recipients.
  std::vector<TransferFailure> pending_;
  qint64 pendingRecipients_ = 0;
};

} // namespace nr4
