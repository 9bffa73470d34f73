#pragma once
// The laying down of a new table file: built whole beside its final name and renamed into
// place, so that no program ever opens half a file, and a kill during the building leaves
// nothing under the final name (the next one to lay the file down removes what it left).
#include "core/data/Database.h"
#include "core/data/Schema.h"

#include <QString>
#include <functional>

namespace nr4 {

// Lays down `target` with the table of `layout` and the records `fill` stores (in the same
// transaction as the table; nullptr for none). A target that exists already, or that another
// program laid down meanwhile, is left as it is. False and the reason in `reason` on failure.
bool layDownTableFile(const QString& target, const Layout& layout,
                      const std::function<int(Connection&)>& fill, QString* reason);
// Lays down `target` the same way in place of the file there: the old file stays whole under
// its name until the new one is complete and renamed over it.
bool replaceTableFile(const QString& target, const Layout& layout,
                      const std::function<int(Connection&)>& fill, QString* reason);

} // namespace nr4
