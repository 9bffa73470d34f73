#include "maintenance/TransmitterRules.h"

#include "data/LookupCodes.h"
#include "shell/Globals.h"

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
  if (read != Status::NotFound) return TransmitterStart::Failed;
  tra.prime();
  tra.rec.PROV = G.DefaultProv;
  tra.rec.PDL_PROV = G.DefaultProvPDL;
  if (const CountryRule rule = provinceCountry(loo, G.DefaultProv); rule.assign)
    tra.rec.PDL_COUNTRY = rule.country.AUTOINC;
  tra.rec.FEDDATATYPE = kOriginal;
  return TransmitterStart::Insert;
}

Status storeTransmitter(Table<Transmitter>& tra, bool inserting) {
  tra.rec.FEDDATATYPE = kOriginal;
  if (tra.validateAll(true) >= 0) return Status::Invalid;
  return inserting ? tra.insert() : tra.update(true);
}

} // namespace nr4
