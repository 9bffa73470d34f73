/*
 * Moves through a record list and tags or flips each record via the TagStore, one transaction per
 * step, until the list ends or something fails.
 */
#include "core/selection/TagWalk.h"

namespace nr4 {

TagWalk::TagWalk(TagStore& tags, TableBase& records, int job, Action action,
                 std::function<std::int32_t()> ptr, std::function<QString()> value)
    : tags_(tags), records_(records), job_(job), action_(action), ptr_(std::move(ptr)),
      value_(std::move(value)) {}

bool TagWalk::step(QDeadlineTimer deadline) {
  if (done_) return false;
  const bool stored = tags_.transaction([this, &deadline] {
    do {
      const Status st = records_.next();
      if (st != Status::Ok) {
        // Running out of records is the normal end; any other status is a failure, yet tags
        // already made in this slice are still stored.
        failed_ = st != Status::NotFound;
        done_ = true;
        return true;
      }
      const std::int32_t ptr = ptr_();
      if (action_ == Action::Flip)
        tags_.FlipOne(job_, ptr, value_());
      else
        tags_.TagOne(job_, ptr, value_());
      if (tags_.failed()) {
        failed_ = done_ = true;
        return true; // what was done before the failure stays done
      }
    } while (!deadline.hasExpired());
    return true;
  });
  if (!stored) failed_ = done_ = true;
  return !done_;
}

} // namespace nr4
