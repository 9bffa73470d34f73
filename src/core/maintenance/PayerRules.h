#pragma once
// The rules of the payer windows: the name-and-address panel of the payer browse, the values a
// new payer starts with, and the save of the payer form (its one check, the year, the codes
// re-derived from their record numbers, the table's rules and the store itself).
#include "core/data/Records.h"
#include "core/data/Table.h"

#include <QString>
#include <array>

namespace nr4 {

// The five lines of the panel: the name and address lines that are not blank, moved up; the
// city on the next line with the province and postal code after it, or, outside Canada and
// the USA ("ZZ"), the country's description (from `loo`, which is open) on the line after it,
// or after line 5 once all five are taken. A "ZZ" address shows no postal code.
using NameAddressLines = std::array<QString, 5>;
NameAddressLines payerNameAddress(const Payer& payer, Table<Lookup>& loo);

// A new payer, after the table's defaults: the default province and country of the settings
// with the province → country rule, the income code "00" and the currency "CAD" on both
// lines (where the codes hold them), and a period ending on 31 December of the tax year.
void applyNewPayerDefaults(Payer& payer, Table<Lookup>& loo);

// What the save of the payer form found.
struct PayerSave {
  Status status = Status::Ok;
  // Province "ZZ" with the country Canada or the USA: refused before anything was checked or
  // stored, and not yet told; the form says so.
  bool mismatch = false;
  // The field whose table rule failed (its message shown), or -1.
  int failedField = -1;
};

// What the save does to the payer before its checks: PYR:YEAR from the period's end, and the
// country, currency and income codes re-derived from their record numbers (a number that
// names no entry takes the fallback entry). False, with nothing changed, for province "ZZ"
// with the country Canada or the USA, which is never saved.
bool preparePayerForSave(Table<Lookup>& loo, Payer& p);

// The return takes the payers of the tax year alone, so a period that ends in another year
// keeps the payer out of it. Such a payer is still stored (a clerk may be keeping next year's
// payer ready), but told: the warning in the current language, or empty for a period that ends
// within the tax year or no period's end at all.
QString periodEndWarning(const Payer& p);

// Saves the payer in the buffer, new (`inserting`) or changed: prepares it (refusing "ZZ"
// with Canada or the USA), checks the table's rules and stores. A change that another station made
// first is not overwritten: the buffer then holds the stored values
// (Msg::AnotherStationsChangesShown) and the status is Changed.
PayerSave savePayer(Table<Payer>& payers, Table<Lookup>& loo, bool inserting);

} // namespace nr4
