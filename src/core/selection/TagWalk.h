#pragma once
// Tag All and Flip All of a selection list: every record the list shows tagged, or its tag
// flipped, a slice of time at a time, so the window that asked keeps painting and answering on
// a list of 100,000 recipients; a run without a window takes the whole walk in one slice.
#include "core/selection/TagStore.h"

#include <QDeadlineTimer>
#include <functional>

namespace nr4 {

class TagWalk {
public:
  enum class Action { Tag, Flip };

  // `records` is the walk's own handle on the listed table, with the list's condition and an
  // order whose range is the list's, positioned before its first record; `ptr` and `value`
  // give the tag's record number and value from its buffer.
  TagWalk(TagStore& tags, TableBase& records, int job, Action action,
          std::function<std::int32_t()> ptr, std::function<QString()> value);

  // Works through further records as one transaction until `deadline` passes; true while
  // records remain. A failure that has been reported ends the walk.
  bool step(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
  bool done() const { return done_; }
  bool failed() const { return failed_; }

private:
  TagStore& tags_;
  TableBase& records_;
  int job_;
  Action action_;
  std::function<std::int32_t()> ptr_;
  std::function<QString()> value_;
  bool done_ = false;
  bool failed_ = false;
};

} // namespace nr4
