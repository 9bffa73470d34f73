#include "core/selection/TagStore.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace nr4 {
namespace {
QMutex tagUserLock;
std::int32_t tagUser = 0;

constexpr int kValueWidth = 10; // TF_:VAL

} // namespace

void SetTagUser(std::int32_t user) {
  QMutexLocker lock(&tagUserLock);
  tagUser = user;
}

std::int32_t GetTagUser() {
  QMutexLocker lock(&tagUserLock);
  return tagUser;
}

QString tagValue(const QString& value) {
  static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  const QString trimmed = value.trimmed();
  if (!trimmed.isEmpty() && number.match(trimmed).hasMatch())
    return trimmed.rightJustified(kValueWidth, u' ', true);
  return value.left(kValueWidth);
}

TagStore::TagStore(Workspace& ws) : tags_(ws, tables::TagFile_) {}

bool TagStore::ready() {
  // Open from the first operation to the store's end: opening anew for each operation would
  // build its statements anew, which costs more than running them.
  return tags_.isOpen() || tags_.open();
}

bool TagStore::lookUp(int table, std::int32_t ptr, Status* found) {
  tags_.clear();
  tags_.rec.USR = GetTagUser();
  tags_.rec.TBL = table;
  tags_.rec.PTR = ptr;
  *found = tags_.fetch(TagFile::PtrKey);
  if (*found == Status::Error) failed_ = true;
  return *found != Status::Error;
}

void TagStore::insertNew(int table, std::int32_t ptr, const QString& value) {
  tags_.prime(); // every field cleared, TF_:PAYERAUTOINC 0 until the selection is confirmed
  tags_.rec.USR = GetTagUser();
  tags_.rec.TBL = table;
  tags_.rec.PTR = ptr;
  tags_.rec.VAL = tagValue(value);
  failed_ = tags_.insert() != Status::Ok;
}

bool TagStore::TagOne(int table, std::int32_t ptr, const QString& value) {
  failed_ = false;
  if (table == 0 || ptr == 0) return false;
  Status found = Status::Ok;
  if (!ready() || !lookUp(table, ptr, &found)) {
    failed_ = true;
    return false;
  }
  if (found == Status::Ok) {
    tags_.rec.VAL = tagValue(value);
    failed_ = tags_.update() != Status::Ok;
    return false;
  }
  insertNew(table, ptr, value);
  return !failed_;
}

void TagStore::UntagOne(int table, std::int32_t ptr) {
  failed_ = false;
  if (table == 0 || ptr == 0) return;
  Status found = Status::Ok;
  if (!ready() || !lookUp(table, ptr, &found))
    failed_ = true;
  else if (found == Status::Ok)
    failed_ = tags_.remove() != Status::Ok;
  tags_.clear();
}

void TagStore::FlipOne(int table, std::int32_t ptr, const QString& value) {
  failed_ = false;
  if (table == 0 || ptr == 0) return;
  Status found = Status::Ok;
  if (!ready() || !lookUp(table, ptr, &found)) {
    failed_ = true;
    return;
  }
  if (found == Status::Ok) {
    // A failed delete has been reported as "Record was not deleted"; the record stays tagged.
    failed_ = tags_.remove() != Status::Ok;
    tags_.clear();
    return;
  }
  insertNew(table, ptr, value);
}

bool TagStore::IsTagged(int table, std::int32_t ptr) {
  failed_ = false;
  if (table == 0 || ptr == 0) return false;
  Status found = Status::Ok;
  if (ready() && lookUp(table, ptr, &found) && found == Status::Ok) return true;
  tags_.clear();
  return false;
}

void TagStore::UntagAll(int table) {
  failed_ = false;
  if (table == 0) return;
  if (!ready()) {
    failed_ = true;
    return;
  }
  // One statement, however many tags the job holds: the emptying is as cheap as the engine
  // makes it, and all or nothing.
  tags_.clear();
  tags_.rec.USR = GetTagUser();
  tags_.rec.TBL = table;
  tags_.setOrder(TagFile::PtrKey, 2);
  failed_ = tags_.removeRange() < 0;
  tags_.clear();
}

bool TagStore::transaction(const std::function<bool()>& work) {
  return ready() && tags_.transaction(work);
}

} // namespace nr4
