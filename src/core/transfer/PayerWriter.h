#pragma once
// The writing side of the transfer runs: each payer goes into the target tables with all its
// recipients as one transaction, so a failure, a Cancel or a killed program never leaves half
// a payer there. Every field is checked before it is written; a value the target cannot hold
// fails the payer once, naming the recipient and why, instead of a message per record.
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/transfer/TransferResult.h"

#include <functional>

namespace nr4 {

class PayerWriter {
public:
  // Adds one recipient of the payer being written; false once the payer has failed.
  using AddRecipient = std::function<bool(const Recipient&)>;
  // Gives the payer's recipients to `add` in turn; false when they could not be read (the
  // reason put in `*why`) or `add` refused one.
  using Recipients = std::function<bool(const AddRecipient& add, QString* why)>;

  // `payers` and `recipients` are the target tables, open, of one relation group.
  PayerWriter(Table<Payer>& payers, Table<Recipient>& recipients, TransferResult& result);

  // Writes `payer` under a new number with the recipients `each` gives, each under a new
  // number; with `recount` its two counts are those of the recipients written, else they are
  // kept as they are. Counted in the result, or recorded there as a failure; true when written.
  bool write(const Payer& payer, const Recipients& each, bool recount);

private:
  // The first field of the buffer its table cannot store, as "FIELD: why"; empty when none.
  static QString fieldProblems(TableBase& table);
  bool insert(TableBase& table);
  bool fail(const QString& reason, const Recipient* recipient = nullptr);

  Table<Payer>& payers_;
  Table<Recipient>& recipients_;
  TransferResult& result_;
  TransferFailure failure_;
  bool failed_ = false;
};

} // namespace nr4
