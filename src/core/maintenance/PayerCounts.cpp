/*
 * Computes how a recipient edit moves a payer's two counts and keeps the results from 0 to 32767.
 */
#include "core/maintenance/PayerCounts.h"

#include <algorithm>

namespace nr4 {

std::int32_t saturatedCount(qint64 actual) {
  return static_cast<std::int32_t>(std::clamp<qint64>(actual, 0, kMaxCount));
}

CountChange countChange(RecipientEdit edit, std::int32_t printBefore, std::int32_t printAfter) {
  // Any value but 0 marks a slip, as the recount reads the field.
  const int before = printBefore != 0 ? 1 : 0;
  const int after = printAfter != 0 ? 1 : 0;
  switch (edit) {
  case RecipientEdit::Inserted:
    return {1, after};
  case RecipientEdit::Deleted:
    return {-1, -before};
  case RecipientEdit::Changed:
    // A flag going from 0 to 5 gives 1; from 5 to 7 gives 0.
    return {0, after - before};
  }
  return {};
}

std::int32_t changedCount(std::int32_t stored, int delta, const std::function<qint64()>& recount) {
  // With 39999 left on file the count stays 32767, not 32766.
  if (delta < 0 && stored >= kMaxCount && recount) return saturatedCount(recount());
  return saturatedCount(qint64{stored} + delta);
}

} // namespace nr4
