#pragma once
// The one transmitter record of the installation: what the transmitter form starts with and
// how it is saved. Whatever was stored, the federal data type the form works with and saves
// is "1" (original).
#include "core/data/Records.h"
#include "core/data/Table.h"

namespace nr4 {

enum class TransmitterStart {
  Change, // the buffer holds the stored record
  Insert, // the table is empty: the buffer holds a new record
  Failed, // the table could not be read (reported)
};

// Reads the first transmitter record into the buffer, or primes a new one: the table's
// defaults, the default province of the settings (G.DefaultProv, G.DefaultProvPDL) and the
// country that follows from it. Either way the federal data type becomes original. `tra`
// and `loo` are open.
TransmitterStart startTransmitter(Table<Transmitter>& tra, Table<Lookup>& loo);

// What a new transmitter takes after the table's defaults: the default province of the
// settings, the country that follows from it, original data.
void newTransmitterDefaults(Transmitter& t, Table<Lookup>& loo);

// Stores the transmitter in the buffer, as original, new (`inserting`) or changed, after the
// table's checks (the salutation among them); a failed check or a refused store has been
// reported. A change refused because another station changed the record leaves its stored
// values in the buffer (Msg::AnotherStationsChangesShown).
Status storeTransmitter(Table<Transmitter>& tra, bool inserting);

} // namespace nr4
