#pragma once
// Payers and recipients of the test's data directory, stored with only what the selections and
// the runs over them look at: a payer's name and tax year (the table's defaults for the rest,
// and whatever the test sets), a recipient's name and whether its slip is due.
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/shell/DataDirectory.h"

#include <functional>

namespace nr4test {

struct PayerDesk {
  PayerDesk() {
    if (!payers.open() || !recipients.open()) qFatal("cannot open the tables");
  }
  // A payer of this tax year, as the table's defaults make it, with what `more` sets.
  std::int32_t addPayer(const QString& name, const std::function<void(nr4::Payer&)>& more = {}) {
    payers.prime();
    payers.rec.SLIPNAME_01 = name;
    if (more) more(payers.rec);
    if (payers.insert() != nr4::Status::Ok) qFatal("cannot store a payer");
    return payers.rec.AUTOINC;
  }
  // A payer of tax year `year`.
  std::int32_t addPayer(const QString& name, const char* year) {
    return addPayer(name, [year](nr4::Payer& p) { p.YEAR = QString::fromLatin1(year); });
  }
  std::int32_t addRecipient(std::int32_t payer, const QString& name, bool slipDue = true) {
    recipients.prime();
    recipients.rec.PAYERAUTOINC = payer;
    recipients.rec.NAME_01 = name;
    recipients.rec.PRINT_NR = slipDue ? 1 : 0;
    if (recipients.insert() != nr4::Status::Ok) qFatal("cannot store a recipient");
    return recipients.rec.AUTOINC;
  }

  nr4::Workspace ws{nr4::currentDirectories()};
  nr4::Table<nr4::Payer> payers{ws, nr4::tables::Payer};
  nr4::Table<nr4::Recipient> recipients{ws, nr4::tables::Recipient};
};

} // namespace nr4test
