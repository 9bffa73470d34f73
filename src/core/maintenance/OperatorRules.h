#pragma once
// The rules of the operators: who is current once the operator browse closes, whether the
// first operator has yet to be entered, the contact name the browse shows, and the save of
// the operator form under the table's checks.
#include "core/data/Records.h"
#include "core/data/Table.h"

#include <QString>
#include <cstdint>

namespace nr4 {

// The current operator once the operator browse has closed, given `current` (G.User): the
// only operator on file when exactly one is; 0 when `current` names no operator any longer;
// otherwise `current`. A failure to read keeps `current` (the failure has been reported).
// `users` is open; its buffer is used.
std::int32_t operatorAfterBrowse(Table<Users>& users, std::int32_t current);

// True when no operator is on file yet: the splash window then starts the operator browse so
// that the first one can be entered. `users` is open.
bool noOperatorOnFile(Table<Users>& users);

// The summary contact of an operator as one name (L:SUMCONTACTNAME): given name, one blank,
// surname. A missing part leaves no stray blank.
QString summaryContactName(const Users& user);

// Stores the operator in the buffer, new (`inserting`) or changed, after the table's checks
// (the tax office range among them); a failed check or a refused store has been reported.
// A change refused because another station changed the operator leaves its stored values in
// the buffer (Msg::AnotherStationsChangesShown), for the form to show.
Status storeOperator(Table<Users>& users, bool inserting);

} // namespace nr4
