// The table manager's copying of many records at once: the records of another table of the same
// layout inserted under new numbers, each taken from the engine's row and given back to it
// without becoming a record buffer unless it has to.
#include "core/data/Table.h"

#include "core/data/TableSql.h"

#include <QStringList>
#include <sqlite3.h>
#include <vector>

namespace nr4 {
namespace {
// Whether a text value is stored by a field of `width` exactly as it is: printable ASCII, at
// most `width` characters, no trailing blank. Such a text passes every check of a text field,
// and its UTF-8 is what the field would store.
bool plainText(sqlite3_value* v, int width) {
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  const unsigned char* text = sqlite3_value_text(v);
  const int bytes = sqlite3_value_bytes(v);
  if (bytes > width || (bytes > 0 && text[bytes - 1] == ' ')) return false;
  for (int i = 0; i < bytes; ++i)
    if (text[i] < 0x20 || text[i] > 0x7e) return false;
  return true;
}

// A statement's reading ended on every way out, so that it holds no lock on its file.
struct ResetAtEnd {
  Statement& s;
  ~ResetAtEnd() { s.reset(); }
};
} // namespace

TableBase::Copies TableBase::insertCopies(TableBase& source, const std::function<bool()>& keep) {
  using End = Copies::End;
  Copies copies;
  if (!source.isOpen()) {
    copies.end = End::ReadFailed;
    return copies;
  }
  if (!isOpen() || !writable(Msg::CannotInsertRecord)) {
    copies.end = End::WriteFailed;
    return copies;
  }
  const std::vector<FieldDef>& fields = def_.layout.fields;
  const int autoField = def_.layout.autoNumberField();
  // Neither a refused record nor a failure leaves this table's buffer taken for a stored record.
  rowid_ = 0;
  saved_.clear();
  Transaction t(*file_.connection);
  int rc = t.started();
  if (rc != SQLITE_OK) {
    engineFailure(Msg::CannotInsertRecord, rc);
    copies.end = End::WriteFailed;
    return copies;
  }
  Statement& write = statement(
      InsertNumbered, [&] { return insertSql(true); }, &rc);
  if (rc != SQLITE_OK) {
    abandon(t, Msg::CannotInsertRecord);
    copies.end = End::WriteFailed;
    return copies;
  }
  const auto readFailed = [&](int code) {
    // The reason, taken before the rollback (on a shared connection) replaces it.
    const QString error = source.file_.connection->errorText();
    t.rollback();
    source.engineFailure(Msg::CannotReadRecord, code, error);
    copies.end = End::ReadFailed;
    return copies;
  };
  // The copies are never read again, even when they land in the range being read.
  Statement& last = source.file_.connection->prepare(
      QStringLiteral("SELECT max(rowid) FROM %1").arg(source.table_), &rc);
  if (rc == SQLITE_OK) {
    const int stepped = last.step();
    rc = stepped == SQLITE_ROW ? SQLITE_OK : stepped;
  }
  const std::int64_t lastRowid = rc == SQLITE_OK ? last.integer(0) : 0;
  last.reset();
  if (rc != SQLITE_OK) return readFailed(rc);
  QStringList where = source.rangeConditions();
  where << QStringLiteral("rowid<=?%1").arg(source.rangeParams() + 1);
  Statement& read = source.file_.connection->prepare(
      QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
          .arg(source.columns_, source.table_,
               QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
               TableSql::orderTerms(source.def_.layout, source.key_).join(u',')),
      &rc);
  if (rc != SQLITE_OK) return readFailed(rc);
  const ResetAtEnd reading{read};
  source.bindRange(read);
  read.bind(source.rangeParams() + 1, lastRowid);
  sqlite3_stmt* const row = read.get();
  sqlite3_stmt* const insert = write.get();
  // The row's column of field i is i + 1 (after its rowid), as the insert's parameter is.
  const auto loadTexts = [&] {
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].type == FieldType::String)
        fields[i].set(buffer(), read.text(static_cast<int>(i) + 1));
  };
  std::vector<sqlite3_value*> values(fields.size());
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    // The row's own values, read in place (a connection of ours locks nothing, so they need no
    // protecting copy): asking the statement for each column costs as much again.
    for (size_t i = 0; i < fields.size(); ++i)
      values[i] = sqlite3_column_value(row, static_cast<int>(i) + 1);
    resetBuffer();
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].type != FieldType::String)
        fields[i].set(buffer(), std::int64_t{sqlite3_value_int64(values[i])});
    if (!keep()) continue;
    bool plain = true;
    for (size_t i = 0; i < fields.size() && plain; ++i)
      plain = fields[i].type == FieldType::String ? plainText(values[i], fields[i].size)
                                                  : fieldProblem(static_cast<int>(i)).isEmpty();
    if (!plain) {
      loadTexts();
      if (!fieldCheck().isEmpty()) {
        t.rollback();
        copies.end = End::Refused;
        return copies;
      }
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      const int p = static_cast<int>(i) + 1;
      if (p - 1 == autoField) continue;
      if (fields[i].type != FieldType::String)
        sqlite3_bind_int64(insert, p, std::get<std::int64_t>(fields[i].get(buffer())));
      else if (plain) // the row's own copy, which stays until the row is stepped on
        sqlite3_bind_text(insert, p, reinterpret_cast<const char*>(sqlite3_value_text(values[i])),
                          sqlite3_value_bytes(values[i]), SQLITE_STATIC);
      else
        write.bind(p, std::get<QString>(fields[i].get(buffer())));
    }
    rc = write.step();
    write.reset();
    if (rc != SQLITE_DONE) {
      if (plain) loadTexts();
      abandon(t, Msg::CannotInsertRecord);
      copies.end = End::WriteFailed;
      return copies;
    }
    ++copies.count;
  }
  if (rc != SQLITE_DONE) return readFailed(rc);
  if (t.commit() != SQLITE_OK) {
    abandon(t, Msg::CannotInsertRecord);
    copies.end = End::WriteFailed;
  }
  return copies;
}

} // namespace nr4
