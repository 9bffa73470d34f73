#pragma once
// How a long run (the return, its check, the import) tells how far it is: `done` of `total`,
// in the unit the run names, called now and then on the run's own thread. Returning false asks
// the run to stop; it then ends as cancelled and leaves nothing half-written.
#include <QtGlobal>
#include <functional>

namespace nr4 {

using Progress = std::function<bool(qint64 done, qint64 total)>;

} // namespace nr4
