/*
 * Keeps one transmitter record: startTransmitter loads the first stored one, or primes a new one,
 * and its result tells the caller whether storeTransmitter is to insert or to update.
 */
#include "core/maintenance/TransmitterRules.h"

#include "core/base/Globals.h"
#include "core/data/LookupCodes.h"

namespace nr4 {
namespace {
const QString kOriginal = QStringLiteral("1");
}

TransmitterStart startTransmitter(Table<Transmitter>& tra, Table<Lookup>& loo) {
  tra.setOrder(Transmitter::KeyAutoInc);
  tra.setStart();
  const Status read = tra.next();
  if (read == Status::Ok) {
    tra.rec.FEDDATATYPE = kOriginal;
    return TransmitterStart::Change;
  }
  // Only NotFound means an empty table; going on after another status could add a second record.
  if (read != Status::NotFound) return TransmitterStart::Failed;
  tra.prime();
  newTransmitterDefaults(tra.rec, loo);
  return TransmitterStart::Insert;
}

void newTransmitterDefaults(Transmitter& t, Table<Lookup>& loo) {
  t.PROV = G.DefaultProv;
  t.PDL_PROV = G.DefaultProvPDL;
  if (const CountryRule rule = provinceCountry(loo, G.DefaultProv); rule.assign)
    t.PDL_COUNTRY = rule.country.AUTOINC;
  t.FEDDATATYPE = kOriginal;
}

Status storeTransmitter(Table<Transmitter>& tra, bool inserting) {
  tra.rec.FEDDATATYPE = kOriginal;
  // A result of 0 or more counts as a failed check, and nothing is stored.
  if (tra.validateAll(true) >= 0) return Status::Invalid;
  return inserting ? tra.insert() : tra.update(true);
}

} // namespace nr4
