// The table manager's writing: insert with auto-numbering, update that refuses to overwrite
// another station's change, delete of one record or of a range, and the check for a repeated
// unique key that insert and update make.
#include "core/data/Table.h"

#include "core/base/ErrorManager.h"
#include "core/base/Say.h"
#include "core/data/Records.h"
#include "core/data/TableSql.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace nr4 {
// Stores the buffer's record in its SQLite table, or deletes stored ones, and keeps rowid_ and
// saved_ in step with the table. saved_ holds the values as last known to be stored: update
// compares the table with it, and update and remove hand it to their cascades. The check for a
// repeated key runs inside the transaction that does the write, so its answer still holds when the
// write comes. A failed write leaves rowid_ and saved_ as they were, so they go on describing the
// same record.
Status TableBase::findDuplicate(std::int64_t ownRowid) {
  const Layout& l = def_.layout;
  const int autoField = l.autoNumberField();
  for (size_t k = 0; k < l.keys.size(); ++k) {
    const KeyDef& key = l.keys[k];
    if (!key.unique) continue;
    const bool hasAuto =
        std::find(key.components.begin(), key.components.end(), autoField) != key.components.end();
    // A key ending with the record number is unique by construction, and so is the number
    // the insert is about to take.
    if (hasAuto &&
        (key.components.size() > 1 ||
         std::get<std::int64_t>(l.fields[static_cast<size_t>(autoField)].get(buffer())) == 0))
      continue;
    // A key of two fields a and b gives a=?1 AND b=?2 AND rowid<>?3; the last condition keeps a
    // record from being its own duplicate.
    const auto sql = [&] {
      QStringList where;
      int n = 0;
      for (int c : key.components)
        where << QStringLiteral("%1=?%2")
                     .arg(TableSql::quoted(l.fields[static_cast<size_t>(c)].name))
                     .arg(++n);
      return QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND rowid<>?%3 LIMIT 1")
          .arg(table_, where.join(QStringLiteral(" AND ")))
          .arg(n + 1);
    };
    int rc = SQLITE_OK;
    Statement& s = statement(DuplicateOfKey + static_cast<int>(k), sql, &rc);
    if (rc != SQLITE_OK) return Status::Error;
    int n = 0;
    for (int c : key.components)
      s.bind(++n, l.fields[static_cast<size_t>(c)].get(buffer()));
    s.bind(n + 1, ownRowid);
    rc = s.step();
    s.reset();
    if (rc == SQLITE_ROW) {
      ErrorManager::instance().throwMessage(Msg::DuplicateKey,
                                            {.file = QString::fromLatin1(def_.name),
                                             .message = def_.keyDescription(static_cast<int>(k))});
      return Status::Duplicate;
    }
    // No message is shown here: both callers turn Error into one through their own fail().
    if (rc != SQLITE_DONE) return Status::Error;
  }
  return Status::Ok;
}

// A placeholder keeps its field's position even when the number is left out: with the number first
// of three fields the values are NULL,?2,?3. So insert can bind field i to i + 1 in both forms.
QString TableBase::insertSql(bool numbering) const {
  const Layout& l = def_.layout;
  const int autoField = l.autoNumberField();
  QStringList cols, values;
  for (size_t i = 0; i < l.fields.size(); ++i) {
    cols << TableSql::quoted(l.fields[i].name);
    // The number is the row id, which the engine takes inside the insert (one above the
    // largest), under the file's write lock: two programs inserting at once never take the
    // same number.
    values << (numbering && static_cast<int>(i) == autoField ? QStringLiteral("NULL")
                                                             : QStringLiteral("?%1").arg(i + 1));
  }
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(table_, cols.join(u','), values.join(u','));
}

Status TableBase::insert(bool fieldsChecked) {
  if (!isOpen() || !writable(Msg::CannotInsertRecord)) return Status::Error;
  if (const QString problem = fieldsChecked ? QString() : fieldCheck(); !problem.isEmpty()) {
    ErrorManager::instance().throwMessage(
        Msg::CannotInsertRecord, {.file = QString::fromLatin1(def_.name), .errorText = problem});
    return Status::Invalid;
  }
  const Layout& l = def_.layout;
  const int autoKey = l.autoNumberKey();
  const int autoField = l.autoNumberField();
  // A zero in the number field asks for a new number; any other value is inserted as given.
  const bool numbering =
      autoField >= 0 &&
      std::get<std::int64_t>(l.fields[static_cast<size_t>(autoField)].get(buffer())) == 0;
  const auto sql = [&] { return insertSql(numbering); };
  // Goes round again only when the user answers Yes to the message at the end; every other path
  // returns.
  for (;;) {
    Connection& c = *file_.connection;
    // Inside a larger transaction the write lock is held already and a failed insert
    // statement changes nothing, so the insert needs no transaction of its own there.
    std::optional<Transaction> own;
    if (c.depth() == 0) own.emplace(c);
    // Only a transaction opened here is abandoned. Inside a caller's transaction the failure is
    // reported and the rest is left to that caller.
    const auto fail = [&] {
      return own ? abandon(*own, Msg::CannotInsertRecord)
                 : engineFailure(Msg::CannotInsertRecord, c.extendedError(), c.errorText());
    };
    int rc = own ? own->started() : SQLITE_OK;
    if (rc == SQLITE_OK) {
      // The new record has no row id yet, so the smallest 64-bit number is passed as one that no
      // record is expected to have, and the whole table is compared.
      if (const Status dup = findDuplicate(std::numeric_limits<std::int64_t>::min());
          dup != Status::Ok) {
        if (dup != Status::Duplicate) return fail();
        return dup;
      }
      Statement& s = statement(numbering ? InsertNumbered : InsertGiven, sql, &rc);
      if (rc == SQLITE_OK) {
        readBuffer(inserted_);
        for (size_t i = 0; i < l.fields.size(); ++i)
          if (!(numbering && static_cast<int>(i) == autoField))
            s.bind(static_cast<int>(i) + 1, inserted_[i]);
        rc = s.step();
        // Read straight after the step, because the connection remembers only its latest insert.
        // The value is used only if the insert, and the commit when there is one here, succeeded.
        const std::int64_t rowid = c.lastInsertRowid();
        s.reset();
        if (rc == SQLITE_DONE) rc = own ? own->commit() : SQLITE_OK;
        if (rc == SQLITE_OK) {
          // The buffer gets its number only now, so a failed try leaves the zero in place and the
          // next one asks for a number again.
          if (autoField >= 0) {
            l.fields[static_cast<size_t>(autoField)].set(buffer(), rowid);
            inserted_[static_cast<size_t>(autoField)] = rowid;
          }
          rowid_ = rowid;
          saved_.swap(inserted_);
          return Status::Ok;
        }
      }
      if (!(own && numbering && isBusy(c.extendedError()))) return fail();
    } else if (!(numbering && isBusy(rc))) {
      return engineFailure(Msg::CannotInsertRecord, rc);
    }
    // Another program held the file for the whole lock wait: the number could not be taken.
    const QString error = c.errorText();
    // The error text is taken before the rollback, which could replace it, and the rollback comes
    // before the message, so that the file is not locked while the user decides.
    if (own) own->rollback();
    if (ErrorManager::instance().throwMessage(Msg::AutoNumberFailedTryAgain,
                                              {.file = QString::fromLatin1(def_.name),
                                               .key = def_.keyDescription(autoKey),
                                               .errorText = error}) != MessageButton::Yes)
      return Status::Cancelled;
  }
}

Status TableBase::update(bool showStored) {
  if (!isOpen() || !writable(Msg::CannotUpdateRecord)) return Status::Error;
  if (rowid_ == 0 && saved_.empty()) return Status::NotFound;
  if (const QString problem = fieldCheck(); !problem.isEmpty()) {
    ErrorManager::instance().throwMessage(
        Msg::CannotUpdateRecord, {.file = QString::fromLatin1(def_.name), .errorText = problem});
    return Status::Invalid;
  }
  const Layout& l = def_.layout;
  Connection& c = *file_.connection;
  // Reading, comparing and writing share one transaction, so no other program can change the
  // record between the comparison and the write.
  Transaction t(c);
  int rc = t.started();
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotUpdateRecord, rc);
  const auto fail = [&] { return abandon(t, Msg::CannotUpdateRecord); };
  Statement& read = statement(
      ByRowid,
      [&] { return QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1").arg(columns_, table_); },
      &rc);
  if (rc != SQLITE_OK) return fail();
  read.bind(1, rowid_);
  Row stored;
  rc = readRow(read, &stored);
  read.reset();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail();
  if (rc == SQLITE_DONE) {
    t.rollback();
    ErrorManager::instance().throwMessage(
        Msg::ChangedOrDeletedByAnotherStation,
        {.file = QString::fromLatin1(def_.name),
         .errorText = say("the record no longer exists", "l'enregistrement n'existe plus")});
    return Status::Changed;
  }
  // With showStored the user's edits give way to the stored values, and saved_ follows, so a later
  // update can pass this test. Without it buffer and saved_ stay as they are, and a repeated
  // update is refused again.
  if (stored.values != saved_) {
    t.rollback();
    if (showStored) {
      load(stored);
      saved_ = std::move(stored.values);
    }
    ErrorManager::instance().throwMessage(showStored ? Msg::AnotherStationsChangesShown
                                                     : Msg::ChangedByAnotherStation,
                                          {.file = QString::fromLatin1(def_.name)});
    return Status::Changed;
  }
  if (const Status dup = findDuplicate(rowid_); dup != Status::Ok) {
    if (dup != Status::Duplicate) return fail();
    return dup;
  }
  Statement& write = statement(
      UpdateAll,
      [&] {
        QStringList sets;
        for (size_t i = 0; i < l.fields.size(); ++i)
          sets << QStringLiteral("%1=?%2").arg(TableSql::quoted(l.fields[i].name)).arg(i + 1);
        return QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3 RETURNING rowid")
            .arg(table_, sets.join(u','))
            .arg(l.fields.size() + 1);
      },
      &rc);
  if (rc != SQLITE_OK) return fail();
  const std::vector<Value> after = bufferValues();
  for (size_t i = 0; i < after.size(); ++i)
    write.bind(static_cast<int>(i) + 1, after[i]);
  write.bind(static_cast<int>(after.size()) + 1, rowid_);
  // Writing the number field can change the row id itself, say from 7 to 9, so the statement
  // returns the new one. That row comes first, and a second step is needed to reach SQLITE_DONE.
  std::int64_t newRowid = rowid_;
  rc = write.step();
  if (rc == SQLITE_ROW) {
    newRowid = write.integer(0);
    rc = write.step();
  }
  write.reset();
  if (rc != SQLITE_DONE) return fail();
  // The cascade needs the old values beside the new ones, so saved_ is replaced only after the
  // commit.
  if (cascadeUpdate(saved_, after) != Status::Ok) return fail();
  if (t.commit() != SQLITE_OK) return fail();
  rowid_ = newRowid;
  saved_ = after;
  return Status::Ok;
}

// Returns how many records were deleted, 0 for an empty range, or -1 on failure.
qint64 TableBase::removeRange() {
  if (!isOpen() || !writable(Msg::CannotDeleteRecord)) return -1;
  bool parent = false;
  // Compares addresses, not contents: def_ must be the very object the relation refers to.
  for (const RelationDef& r : tables::relations())
    parent = parent || &r.parent == &def_;
  // Records of a parent table go one by one through remove, so that each has its cascade; a table
  // that is no parent needs just one DELETE.
  if (parent) {
    qint64 n = 0;
    const bool ok = transaction([&] {
      setStart();
      Status st;
      while ((st = next()) == Status::Ok) {
        if (remove() != Status::Ok) return false;
        ++n;
      }
      // Running out of records is the normal end; any other status makes the whole deletion fail.
      return st == Status::NotFound;
    });
    return ok ? n : -1;
  }
  // With no conditions the WHERE is left out and every record of the table is deleted.
  const QStringList where = rangeConditions();
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(
      QStringLiteral("DELETE FROM %1%2")
          .arg(table_, where.isEmpty()
                           ? QString()
                           : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))),
      &rc);
  if (rc != SQLITE_OK) {
    engineFailure(Msg::CannotDeleteRecord, rc);
    return -1;
  }
  bindRange(s);
  rc = s.step();
  s.reset();
  if (rc != SQLITE_DONE) {
    engineFailure(Msg::CannotDeleteRecord, rc);
    return -1;
  }
  batch_.clear();
  // SQLite counts the rows of the latest finished write on the connection, so no other write may
  // come between the DELETE and this call.
  return sqlite3_changes64(file_.connection->handle());
}

Status TableBase::remove() {
  if (!isOpen() || !writable(Msg::CannotDeleteRecord)) return Status::Error;
  if (saved_.empty()) return Status::NotFound;
  Connection& c = *file_.connection;
  Transaction t(c);
  int rc = t.started();
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotDeleteRecord, rc);
  // The cascade works from saved_, not the buffer, so a key edited but not stored has no effect on
  // it.
  if (cascadeDelete(saved_) == Status::Ok) {
    Statement& s = c.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(table_), &rc);
    if (rc == SQLITE_OK) {
      s.bind(1, rowid_);
      rc = s.step();
      s.reset();
      // A DELETE that matches no row also ends in SQLITE_DONE, so a record already gone counts as
      // removed.
      if (rc == SQLITE_DONE && t.commit() == SQLITE_OK) {
        // With both cleared, a second remove or an update answers NotFound until a record is read
        // or inserted.
        rowid_ = 0;
        saved_.clear();
        return Status::Ok;
      }
    }
  }
  // Nothing of a failed cascade stays done: the payer keeps every one of its recipients.
  return abandon(t, Msg::CannotDeleteRecord);
}

} // namespace nr4
