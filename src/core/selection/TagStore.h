#pragma once
// The tags: the records (payers or recipients) an operator has picked for one job, in table
// TagFile_. The selection windows make and remove them through a TagStore; the print, report,
// filing and copy runs only read them. A tag belongs to the tag user (the operator, see
// SetTagUser) and to one job number, so jobs and operators never see each other's tags.
#include "core/data/Records.h"
#include "core/data/Table.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace nr4 {

// The operator the tag operations write into TF_:USR and look up; shared by every window and
// guarded by a lock. The selection windows set it to G.User when they open.
void SetTagUser(std::int32_t user);
std::int32_t GetTagUser();

// What TF_:VAL holds for a value given: a number right-aligned in its 10 characters ("42" as
// eight blanks and "42"), any other text as it is, cut to 10 characters.
QString tagValue(const QString& value);

class TagStore {
public:
  // The store works on `ws`, the workspace of the window or run that uses it; it opens the tag
  // table itself, so its users need no open or close of their own.
  explicit TagStore(Workspace& ws);

  // Tags record `ptr` for job `table` with `value`; a tag already there only takes the new
  // value. True when a new tag was inserted.
  bool TagOne(int table, std::int32_t ptr, const QString& value);
  void UntagOne(int table, std::int32_t ptr);
  // Removes the tag when there is one, else makes it.
  void FlipOne(int table, std::int32_t ptr, const QString& value);
  bool IsTagged(int table, std::int32_t ptr);
  // Removes every tag of the tag user for job `table`, and no other.
  void UntagAll(int table);

  // True when the latest operation's change of the table failed (its message was shown).
  bool failed() const { return failed_; }
  // The record buffer: after TagOne the tag written, after FlipOne the tag written or nothing,
  // after IsTagged the tag or nothing, after UntagOne and UntagAll nothing.
  const TagFile& rec() const { return tags_.rec; }

  // Runs `work` as one transaction on the tag table's connection, which the payer, recipient
  // and print-sequence tables of the same workspace share: all of it is stored or none.
  bool transaction(const std::function<bool()>& work);

private:
  bool ready();
  // Puts (tag user, table, ptr) into the buffer's key fields and fetches the tag.
  bool lookUp(int table, std::int32_t ptr, Status* found);
  void insertNew(int table, std::int32_t ptr, const QString& value);

  Table<TagFile> tags_;
  bool failed_ = false;
};

} // namespace nr4
