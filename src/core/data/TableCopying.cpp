// The table manager's copying of many records at once: the records of another table of the same
// layout inserted under new numbers, each taken from the engine's row and given back to it
// without becoming a record buffer unless it has to.
#include "core/data/Table.h"

#include "core/data/TableSql.h"

#include <QStringList>
#include <cstring>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace nr4 {
namespace {
// Whether the bytes are all printable ASCII, told eight at a time: a byte outside 0x20-0x7e
// has its high bit set, or keeps it clear once its high bit is set and 0x20 taken away, or
// sets it when 1 is added.
bool printableAscii(const unsigned char* text, int bytes) {
  constexpr std::uint64_t ones = 0x0101010101010101, highs = ones * 0x80;
  std::uint64_t outside = 0;
  int i = 0;
  for (; i + 8 <= bytes; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text + i, 8);
    outside |= w | (~((w | highs) - ones * 0x20)) | (w + ones);
  }
  for (; i < bytes; ++i) {
    const std::uint64_t b = text[i];
    outside |= (b | ~((b | 0x80) - 0x20) | (b + 1)) & 0x80;
  }
  return (outside & highs) == 0;
}

// Whether a text value is stored by a field of `width` exactly as it is: printable Latin-1 (the
// letters past U+009F in their two bytes of UTF-8, C2 A0 to C3 BF), at most `width` characters,
// no trailing blank. Such a text passes every check of a text field, and its UTF-8 is what the
// field would store.
bool plainText(sqlite3_value* v, int width) {
  if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
  const unsigned char* text = sqlite3_value_text(v);
  const int bytes = sqlite3_value_bytes(v);
  if (bytes > 0 && text[bytes - 1] == ' ') return false;
  if (bytes <= width && printableAscii(text, bytes)) return true;
  int characters = 0;
  for (int i = 0; i < bytes; ++characters) {
    const unsigned char b = text[i];
    const unsigned char next = i + 1 < bytes ? text[i + 1] : 0;
    if (b >= 0x20 && b <= 0x7e)
      i += 1;
    else if ((b == 0xC2 && next >= 0xA0 && next <= 0xBF) ||
             (b == 0xC3 && next >= 0x80 && next <= 0xBF))
      i += 2;
    else
      return false;
  }
  return characters <= width;
}

// As Statement::text reads a column.
QString textOf(sqlite3_value* v) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// A statement's reading ended on every way out, so that it holds no lock on its file.
struct ResetAtEnd {
  Statement& s;
  ~ResetAtEnd() { s.reset(); }
};
} // namespace

// One insertCopies. Inside one connection the engine does the whole copy in one INSERT …
// SELECT, which opens its cursors and its statement journal once, where an insert of each row
// costs 2.4 times as much; it hands each row to take() and asks give() for the numbers the
// row's copy stores, and stores its texts as the row holds them. A record whose texts must be
// stored otherwise is held back and inserted after the statement under the number it was given
// in its turn, as the engine would have numbered it. Across two connections each row is read by
// one statement and written by another.
struct TableBase::CopyRun final : RowCopier {
  using End = Copies::End;
  TableBase& target;
  TableBase& source;
  const std::function<bool()>& keep;
  const std::vector<FieldDef>& fields;
  Copies copies;
  // The copies are never read again, even when they land in the range being read: the copy
  // reads the range's rows up to its last one before the copy began.
  std::int64_t lastRowid = 0;
  std::int64_t rowid = -1; // of the record in hand
  bool plainRecord = true; // whether its texts are stored as the engine holds them
  bool refused = false;
  // The one statement numbers the copies itself, one above the target's largest number each,
  // as the engine numbers an insert: a record held back keeps its place in the order.
  int autoField = -1;
  std::int64_t number = 0; // the copy in hand's
  // The field whose number give() gave last for the copy in hand; none may be asked again nor
  // before it, and none of a copy that the statement does not store.
  size_t given = std::numeric_limits<size_t>::max();
  struct Held {
    std::int64_t number;
    std::vector<Value> values;
  };
  std::vector<Held> held;

  CopyRun(TableBase& t, TableBase& s, const std::function<bool()>& k)
      : target(t), source(s), keep(k), fields(t.def_.layout.fields),
        autoField(t.def_.layout.autoNumberField()) {}

  enum class Taken { LeftBehind, Copied, Refused };
  // The record's numbers go through the buffer, where `keep` sees them and may change them; a
  // record with a text that is not plain is loaded whole and checked as insert checks it.
  Taken take(sqlite3_value** values) {
    target.resetBuffer();
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].type != FieldType::String)
        fields[i].set(target.buffer(), std::int64_t{sqlite3_value_int64(values[i])});
    if (!keep()) return Taken::LeftBehind;
    plainRecord = true;
    for (size_t i = 0; i < fields.size() && plainRecord; ++i)
      plainRecord =
          fields[i].type == FieldType::String
              ? plainText(values[i], fields[i].size)
              : numberFits(fields[i], std::get<std::int64_t>(fields[i].get(target.buffer())));
    if (plainRecord) return Taken::Copied;
    loadTexts(values);
    return target.fieldCheck().isEmpty() ? Taken::Copied : Taken::Refused;
  }

  void loadTexts(sqlite3_value** values) {
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i].type == FieldType::String) fields[i].set(target.buffer(), textOf(values[i]));
  }

  // The texts of the record in hand, read again after the statement that held them failed;
  // left blank when even that read fails (the failure itself is reported).
  void loadTextsAgain() {
    if (!plainRecord || rowid < 0) return; // loaded already, or none in hand
    int rc = SQLITE_OK;
    Statement& s = source.file_.connection->prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1").arg(source.columns_, source.table_),
        &rc);
    if (rc != SQLITE_OK) return;
    const ResetAtEnd reading{s};
    s.bind(1, rowid);
    if (s.step() != SQLITE_ROW) return;
    std::vector<sqlite3_value*> values(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
      values[i] = sqlite3_column_value(s.get(), static_cast<int>(i) + 1);
    loadTexts(values.data());
  }

  // RowCopier: the engine's calls during the one statement.
  void take(sqlite3_context* c, std::int64_t row, int count, sqlite3_value** values) override {
    if (count != static_cast<int>(fields.size())) {
      sqlite3_result_error(c, "a copy's row has other fields than its table", -1);
      return;
    }
    rowid = row;
    given = std::numeric_limits<size_t>::max();
    switch (take(values)) {
    case Taken::LeftBehind:
      sqlite3_result_int(c, 0);
      return;
    case Taken::Copied:
      ++copies.count;
      ++number;
      if (plainRecord)
        given = 0;
      else
        held.push_back({number, target.bufferValues()});
      sqlite3_result_int(c, plainRecord ? 1 : 0);
      return;
    case Taken::Refused:
      refused = true;
      sqlite3_result_error(c, "a field cannot be stored", -1);
      return;
    }
  }
  void give(sqlite3_context* c, int field) override {
    // The engine evaluates a row's condition before its values, each row's in turn and its
    // values in the order of the columns: a value asked out of that order could be another
    // row's, stored with the wrong record.
    const auto f = static_cast<size_t>(field);
    if (field < 0 || f >= fields.size() || f < given || fields[f].type == FieldType::String) {
      sqlite3_result_error(c, "a copy's value was asked out of turn", -1);
      return;
    }
    given = f + 1;
    sqlite3_result_int64(
        c, field == autoField ? number : std::get<std::int64_t>(fields[f].get(target.buffer())));
  }

  Copies ended(End end) {
    copies.end = end;
    return copies;
  }
  Copies readFailed(Transaction& t, int code) {
    // The reason, taken before the rollback (on a shared connection) replaces it.
    const QString error = source.file_.connection->errorText();
    t.rollback();
    source.engineFailure(Msg::CannotReadRecord, code, error);
    return ended(End::ReadFailed);
  }
  Copies writeFailed(Transaction& t) {
    target.abandon(t, Msg::CannotInsertRecord);
    return ended(End::WriteFailed);
  }

  // The largest row number of `table` now (0 when it has none).
  static int largestRowid(TableBase& table, std::int64_t* rowid) {
    int rc = SQLITE_OK;
    Statement& last = table.file_.connection->prepare(
        QStringLiteral("SELECT max(rowid) FROM %1").arg(table.table_), &rc);
    if (rc == SQLITE_OK) {
      const int stepped = last.step();
      rc = stepped == SQLITE_ROW ? SQLITE_OK : stepped;
    }
    *rowid = rc == SQLITE_OK ? last.integer(0) : 0;
    last.reset();
    return rc;
  }
  // The range's last row now, and the range's terms with the one that keeps the copies out.
  int range(QStringList* where) {
    const int rc = largestRowid(source, &lastRowid);
    *where = source.rangeConditions();
    *where << QStringLiteral("rowid<=?%1").arg(source.rangeParams() + 1);
    return rc;
  }
  void bindRange(Statement& s) {
    source.bindRange(s);
    s.bind(source.rangeParams() + 1, lastRowid);
  }
  QString orderBy() const {
    return TableSql::orderTerms(source.def_.layout, source.key_).join(u',');
  }

  // Empty when the copy is left to rowByRow, none of it kept: when the statement failed for a
  // reason of the engine's and the transaction around the copy is still open (the copy row by
  // row then tells the read that failed from the write, and which record's), or when the
  // target's numbers come so near the engine's largest that it chooses them itself.
  std::optional<Copies> inOneStatement() {
    Connection& connection = *target.file_.connection;
    Transaction t(connection);
    int rc = t.started();
    if (rc != SQLITE_OK) {
      target.engineFailure(Msg::CannotInsertRecord, rc);
      return ended(End::WriteFailed);
    }
    if ((rc = largestRowid(target, &number)) != SQLITE_OK) return writeFailed(t);
    if (number > std::numeric_limits<std::int64_t>::max() / 2) return std::nullopt;
    QStringList where;
    if ((rc = range(&where)) != SQLITE_OK) return readFailed(t, rc);
    QStringList columns, values, taken{QStringLiteral("rowid")};
    for (size_t i = 0; i < fields.size(); ++i) {
      const QString name = TableSql::quoted(fields[i].name);
      columns << name;
      taken << name;
      values << (fields[i].type == FieldType::String
                     ? name
                     : QStringLiteral("%1(%2)").arg(QLatin1String(kCopyValueFunction)).arg(i));
    }
    // The record is handed over only once every term of the range holds for it: the engine
    // may test the other terms in another order than they are written, but not those of a CASE.
    const QString terms = where.join(QStringLiteral(" AND "));
    Statement& copy = connection.prepare(
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5 AND CASE WHEN %5 THEN "
                       "%6(%7) ELSE 0 END ORDER BY %8")
            .arg(target.table_, columns.join(u','), values.join(u','), source.table_, terms,
                 QLatin1String(kCopyTakeFunction), taken.join(u','), orderBy()),
        &rc);
    if (rc != SQLITE_OK) return writeFailed(t);
    bindRange(copy);
    {
      const ResetAtEnd copying{copy};
      const Connection::CopyingRows handing(connection, this);
      rc = copy.step();
    }
    if (refused) {
      t.rollback();
      return ended(End::Refused);
    }
    if (rc != SQLITE_DONE) {
      if (!sqlite3_get_autocommit(connection.handle())) {
        t.rollback();
        return std::nullopt;
      }
      // The engine gave up the transaction whole (a full disk, a failing device): nothing can
      // be tried again inside it. The record in hand is the one that failed, or the last one
      // read before the failing read.
      const Copies failed = writeFailed(t);
      loadTextsAgain();
      return failed;
    }
    if (!insertHeld()) return writeFailed(t);
    if (t.commit() != SQLITE_OK) return writeFailed(t);
    return ended(End::Done);
  }

  // The records held back, each under its number; false, the buffer holding the record that
  // failed, when one cannot be written.
  bool insertHeld() {
    if (held.empty()) return true;
    int rc = SQLITE_OK;
    Statement& write = target.statement(
        InsertGiven, [&] { return target.insertSql(false); }, &rc);
    if (rc != SQLITE_OK) return false;
    for (const Held& h : held) {
      for (size_t i = 0; i < fields.size(); ++i) {
        fields[i].set(target.buffer(), h.values[i]);
        const int p = static_cast<int>(i) + 1;
        if (p - 1 == autoField)
          write.bind(p, h.number);
        else
          write.bind(p, h.values[i]);
      }
      rc = write.step();
      write.reset();
      if (rc != SQLITE_DONE) return false;
    }
    return true;
  }

  Copies rowByRow() {
    copies = {};
    plainRecord = true;
    Transaction t(*target.file_.connection);
    int rc = t.started();
    if (rc != SQLITE_OK) {
      target.engineFailure(Msg::CannotInsertRecord, rc);
      return ended(End::WriteFailed);
    }
    Statement& write = target.statement(
        InsertNumbered, [&] { return target.insertSql(true); }, &rc);
    if (rc != SQLITE_OK) return writeFailed(t);
    QStringList where;
    if ((rc = range(&where)) != SQLITE_OK) return readFailed(t, rc);
    Statement& read = source.file_.connection->prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
            .arg(source.columns_, source.table_, where.join(QStringLiteral(" AND ")), orderBy()),
        &rc);
    if (rc != SQLITE_OK) return readFailed(t, rc);
    const ResetAtEnd reading{read};
    bindRange(read);
    sqlite3_stmt* const row = read.get();
    sqlite3_stmt* const insert = write.get();
    std::vector<sqlite3_value*> values(fields.size());
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
      // The row's own values, read in place (a connection of ours locks nothing, so they need
      // no protecting copy): asking the statement for each column costs as much again. The
      // row's column of field i is i + 1 (after its rowid), as the insert's parameter is.
      for (size_t i = 0; i < fields.size(); ++i)
        values[i] = sqlite3_column_value(row, static_cast<int>(i) + 1);
      const Taken taken = take(values.data());
      if (taken == Taken::LeftBehind) continue;
      if (taken == Taken::Refused) {
        t.rollback();
        return ended(End::Refused);
      }
      for (size_t i = 0; i < fields.size(); ++i) {
        const int p = static_cast<int>(i) + 1;
        if (p - 1 == autoField) continue;
        if (fields[i].type != FieldType::String)
          sqlite3_bind_int64(insert, p, std::get<std::int64_t>(fields[i].get(target.buffer())));
        else if (plainRecord) // the row's own copy, which stays until the row is stepped on
          sqlite3_bind_text(insert, p, reinterpret_cast<const char*>(sqlite3_value_text(values[i])),
                            sqlite3_value_bytes(values[i]), SQLITE_STATIC);
        else
          write.bind(p, std::get<QString>(fields[i].get(target.buffer())));
      }
      rc = write.step();
      write.reset();
      if (rc != SQLITE_DONE) {
        if (plainRecord) loadTexts(values.data());
        return writeFailed(t);
      }
      ++copies.count;
    }
    if (rc != SQLITE_DONE) return readFailed(t, rc);
    if (t.commit() != SQLITE_OK) return writeFailed(t);
    return ended(End::Done);
  }
};

TableBase::Copies TableBase::insertCopies(TableBase& source, const std::function<bool()>& keep,
                                          const std::function<void()>& startingOver) {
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
  // Neither a refused record nor a failure leaves this table's buffer taken for a stored record.
  rowid_ = 0;
  saved_.clear();
  CopyRun run(*this, source, keep);
  // The one statement numbers the copies in their turn; a table without numbers would give a
  // record held back a later row than its turn.
  if (source.file_.connection == file_.connection && def_.layout.autoNumberField() >= 0) {
    if (std::optional<Copies> done = run.inOneStatement()) return *done;
    if (startingOver) startingOver();
  }
  return run.rowByRow();
}

} // namespace nr4
