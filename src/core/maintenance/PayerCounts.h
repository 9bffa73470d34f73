#pragma once
// The payer's two counts of its recipients, PYR:NUMBERONFILE (recipients on file) and
// PYR:NUMBERSLIPSNR (recipients with NR4 data), are 16-bit fields. A payer with more
// recipients than they can count keeps 32767 in them, never a number that wrapped around:
// every place that sets a count passes it through saturatedCount.
#include <QtGlobal>
#include <cstdint>
#include <functional>

namespace nr4 {

inline constexpr std::int32_t kMaxCount = 32767; // the largest SHORT

// The value a count field stores for `actual` recipients: 0 to kMaxCount.
std::int32_t saturatedCount(qint64 actual);

// What a completed recipient form did to its payer's counts, from the recipient's
// EMP:PRINT_NR before the form (unused for an insert) and after it (unused for a delete).
enum class RecipientEdit { Inserted, Changed, Deleted };
struct CountChange {
  int onFile = 0; // change of PYR:NUMBERONFILE
  int slips = 0;  // change of PYR:NUMBERSLIPSNR
};
CountChange countChange(RecipientEdit edit, std::int32_t printBefore, std::int32_t printAfter);

// A stored count after a change of `delta`. A count at kMaxCount says only "at least
// kMaxCount", so lowering it takes the number `recount` gives (the recipients now on file
// that the count counts) instead of guessing.
std::int32_t changedCount(std::int32_t stored, int delta, const std::function<qint64()>& recount);

} // namespace nr4
