// The table manager's reading: fetching one record by key or by row number, and reading in key
// order within the range and the condition, in batches that grow as a long read goes on.
#include "core/data/Table.h"

#include "core/data/TableSql.h"

#include <QStringList>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace nr4 {
// Looks for a record whose components of `key` all equal the buffer's; the current order, range,
// condition and filter play no part. When several records share the values, one of them is
// returned. If none is found, the buffer and the current record stay as they were.
Status TableBase::fetch(int key) {
  if (!isOpen()) return Status::Error;
  const Layout& l = def_.layout;
  const KeyDef& k = l.keys.at(static_cast<size_t>(key));
  const auto sql = [&] {
    QStringList where;
    int n = 0;
    for (int c : k.components)
      where << QStringLiteral("%1=?%2")
                   .arg(TableSql::quoted(l.fields[static_cast<size_t>(c)].name))
                   .arg(++n);
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
        .arg(columns_, table_, where.join(QStringLiteral(" AND ")));
  };
  // The key's number belongs to the lookup value, since the same values under another key may name
  // another record.
  std::pair<int, std::vector<Value>> wanted{key, {}};
  for (int c : k.components)
    wanted.second.push_back(l.fields[static_cast<size_t>(c)].get(buffer()));
  // For tables of this home the answers are kept in `fetched_` and given again without asking the
  // engine, so a repeated fetch does not notice a change made to the file in between.
  const bool constant = def_.home == FileHome::LookupDir;
  if (constant) {
    if (const auto known = fetched_.find(wanted); known != fetched_.end()) {
      // An entry without a row records that the key was looked for and not found, which saves the
      // repeated search too.
      if (!known->second) return Status::NotFound;
      load(*known->second);
      rowid_ = known->second->rowid;
      saved_ = known->second->values;
      return Status::Ok;
    }
  }
  int rc = SQLITE_OK;
  Statement& s = statement(FetchOfKey + key, sql, &rc);
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotReadRecord, rc);
  int n = 0;
  for (const Value& v : wanted.second)
    s.bind(++n, v);
  const Status found = readOne(s);
  // Only definite answers are kept: after an engine error the next fetch tries again.
  if (constant && (found == Status::Ok || found == Status::NotFound)) {
    // The store is emptied as a whole when full, which bounds its memory without tracking the age
    // of entries.
    if (fetched_.size() >= kMaxFetched) fetched_.clear();
    fetched_[std::move(wanted)] =
        found == Status::Ok ? std::optional<Row>(Row{rowid_, saved_}) : std::nullopt;
  }
  return found;
}

// Expects a bound statement and takes at most one row from it. The reset comes before the result
// is examined, so the statement is free for its next use on every path. Buffer, rowid and saved
// values change together, and only when a row was read.
Status TableBase::readOne(Statement& s) {
  Row row;
  const int rc = readRow(s, &row);
  s.reset();
  if (rc == SQLITE_DONE) return Status::NotFound;
  if (rc != SQLITE_ROW) return engineFailure(Msg::CannotReadRecord, rc);
  load(row);
  rowid_ = row.rowid;
  saved_ = std::move(row.values);
  return Status::Ok;
}

// Counts the whole table, whatever the range, condition or filter; countRange is the one that
// respects the range and condition. A failure is reported and gives 0.
qint64 TableBase::count() {
  if (!isOpen()) return 0;
  int rc = SQLITE_OK;
  Statement& s =
      file_.connection->prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table_), &rc);
  if (rc != SQLITE_OK) {
    engineFailure(Msg::CannotReadRecord, rc);
    return 0;
  }
  rc = s.step();
  const qint64 n = rc == SQLITE_ROW ? s.integer(0) : 0;
  s.reset();
  if (rc != SQLITE_ROW) engineFailure(Msg::CannotReadRecord, rc);
  return n;
}

// The range is copied from the buffer here, so the caller fills the leading components first and
// may change the buffer afterwards. A `fixedComponents` of 0 leaves the whole table, and one above
// the key's size is cut to it.
void TableBase::setOrder(int key, int fixedComponents) {
  ++readings_;
  key_ = key;
  range_.clear();
  const KeyDef& k = def_.layout.keys.at(static_cast<size_t>(key));
  for (int i = 0; i < fixedComponents && i < static_cast<int>(k.components.size()); ++i)
    range_.push_back(
        def_.layout.fields[static_cast<size_t>(k.components[static_cast<size_t>(i)])].get(
            buffer()));
  // Starts small again, as a new reading may end after a few records.
  batchSize_ = 16;
  setStart();
}

// The anchor is kept, so reading goes on from the same place under the new condition.
void TableBase::setCondition(Condition condition) {
  ++readings_;
  condition_ = std::move(condition);
  dropBatch();
  // The statements numbered from ReadInOrder upward are dropped because the condition is written
  // into the text of ordered reads while their number does not show it; one that was kept would go
  // on applying the old condition.
  statements_.erase(statements_.lower_bound(ReadInOrder), statements_.end());
}

// Numbers the placeholders in a fixed order: range, own equalities, then those of each match.
// bindRange and rangeParams must follow the same order and count. Two range components, one
// equality and one match with one equality take ?1 to ?4, so a caller's own parameters begin at
// ?5.
QStringList TableBase::rangeConditions() const {
  const Layout& l = def_.layout;
  const QStringList terms = TableSql::orderTerms(l, key_);
  QStringList where;
  int p = 0;
  for (size_t i = 0; i < range_.size(); ++i)
    where << QStringLiteral("%1=?%2").arg(terms[static_cast<qsizetype>(i)]).arg(++p);
  const auto name = [](const Layout& layout, int field) {
    return TableSql::quoted(layout.fields.at(static_cast<size_t>(field)).name);
  };
  for (const Condition::Equal& e : condition_.equal)
    where << QStringLiteral("%1.%2=?%3").arg(table_, name(l, e.field)).arg(++p);
  for (const Condition::Match& m : condition_.match) {
    // The other table is read by a subquery of the same statement, so it has to be reachable
    // through this connection, under its alias.
    const OpenFile* other = ws_.sibling(def_, *m.table);
    Q_ASSERT_X(other, "TableBase::setCondition", "the matched table is outside the connection");
    const Layout& ol = m.table->layout;
    const QString otherTable = other ? TableSql::table(other->alias, ol) : table_;
    QStringList inner;
    for (const Condition::Equal& e : m.equal)
      inner << QStringLiteral("%1.%2=?%3").arg(otherTable, name(ol, e.field)).arg(++p);
    // Ties the subquery to the outer record. It is built from names alone and takes no parameter,
    // which is why rangeParams does not count it.
    inner << QStringLiteral("%1.%2=%3.%4")
                 .arg(otherTable, name(ol, m.field), table_, name(l, m.ownField));
    where << QStringLiteral("%1EXISTS (SELECT 1 FROM %2 WHERE %3)")
                 .arg(m.present ? QString() : QStringLiteral("NOT "), otherTable,
                      inner.join(QStringLiteral(" AND ")));
  }
  return where;
}

int TableBase::rangeParams() const {
  size_t n = range_.size() + condition_.equal.size();
  for (const Condition::Match& m : condition_.match)
    n += m.equal.size();
  return static_cast<int>(n);
}

// Must run again for every use of a shared statement, since its text holds only placeholders and
// the range may have changed under the same shape.
void TableBase::bindRange(Statement& s) const {
  int p = 0;
  for (const Value& v : range_)
    s.bind(++p, v);
  for (const Condition::Equal& e : condition_.equal)
    s.bind(++p, e.value);
  for (const Condition::Match& m : condition_.match)
    for (const Condition::Equal& e : m.equal)
      s.bind(++p, e.value);
}

// Finds the record wherever it lies, even outside the range and condition, and leaves the anchor
// alone: next and previous go on from where they were.
Status TableBase::fetchRowid(std::int64_t rowid) {
  if (!isOpen()) return Status::Error;
  int rc = SQLITE_OK;
  Statement& s = statement(
      ByRowid,
      [&] { return QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1").arg(columns_, table_); },
      &rc);
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotReadRecord, rc);
  s.bind(1, rowid);
  return readOne(s);
}

// From here next gives the first record of the range, and previous gives NotFound without a query.
void TableBase::setStart() {
  anchor_ = Anchor::Start;
  dropBatch();
}

void TableBase::setEnd() {
  anchor_ = Anchor::End;
  dropBatch();
}

// The place is inclusive in both directions: the first next or previous can return a record with
// exactly these values. They are copied, so the buffer may change before the read.
void TableBase::setAtBuffer() {
  anchorValues_.clear();
  for (int c : def_.layout.keys.at(static_cast<size_t>(key_)).components)
    anchorValues_.push_back(def_.layout.fields[static_cast<size_t>(c)].get(buffer()));
  anchor_ = Anchor::AtValues;
  dropBatch();
}

// Rows go to `spare_` instead of being destroyed, so that readBatch can fill them again. Once the
// batch is empty, step has to read a new one from the anchor.
void TableBase::dropBatch() {
  spare_.insert(spare_.end(), std::make_move_iterator(batch_.begin()),
                std::make_move_iterator(batch_.end()));
  batch_.clear();
}

// Fills `batch_` with the rows that follow the anchor in the given direction. The anchor itself is
// moved by step, row by row, and not here.
Status TableBase::readBatch(bool forward) {
  dropBatch();
  batchPos_ = 0;
  batchForward_ = forward;
  if ((forward && anchor_ == Anchor::End) || (!forward && anchor_ == Anchor::Start))
    return Status::NotFound;
  const bool anchored = anchor_ == Anchor::AtValues || anchor_ == Anchor::After;
  // The range's components drop out of the comparison where the anchor has the same values:
  // what is left names a place in the key's index the engine seeks to, where the whole key
  // would have it read the range from its start again for every batch.
  size_t fixed = 0;
  // With the range (7) and the anchor values (7, 3), `fixed` becomes 1 and only (3, rowid) is
  // compared. A buffer holding 9 in the first component leaves it at 0, and the whole key is
  // compared beside the range.
  while (anchored && fixed < range_.size() && anchorValues_[fixed] == range_[fixed])
    ++fixed;
  // A long read runs the same few statements batch after batch: each is found again by what
  // shapes its text, which is built only the first time.
  const int shape =
      (((key_ * 16 + static_cast<int>(range_.size())) * 16 + static_cast<int>(fixed)) * 4 +
       static_cast<int>(anchor_)) *
          2 +
      (forward ? 1 : 0);
  const auto sql = [&] {
    const QStringList terms = TableSql::orderTerms(def_.layout, key_);
    QStringList where = rangeConditions();
    int param = rangeParams();
    if (anchored) {
      // AtValues lets the named values themselves in; After must be strict, or each batch would
      // begin with the last record of the one before.
      const QString op = anchor_ == Anchor::AtValues
                             ? (forward ? QStringLiteral(">=") : QStringLiteral("<="))
                             : (forward ? QStringLiteral(">") : QStringLiteral("<"));
      const QStringList compared = terms.mid(static_cast<qsizetype>(fixed));
      where << QStringLiteral("(%1)%2(%3)")
                   .arg(compared.join(u','), op,
                        TableSql::placeholders(param + 1, static_cast<int>(compared.size())));
      param += static_cast<int>(compared.size());
    }
    QStringList order;
    for (const QString& t : terms)
      order << t + (forward ? QString() : QStringLiteral(" DESC"));
    return QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?%5")
        .arg(columns_, table_,
             where.isEmpty() ? QString()
                             : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
             order.join(u','))
        .arg(param + 1);
  };
  int rc = SQLITE_OK;
  Statement& s = statement(ReadInOrder + shape, sql, &rc);
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotReadRecord, rc);
  bindRange(s);
  int p = rangeParams();
  if (anchored) {
    for (size_t i = fixed; i < anchorValues_.size(); ++i)
      s.bind(++p, anchorValues_[i]);
    // For AtValues the extreme rowid takes in all records with equal values. For After the exact
    // one separates duplicates: with rowids 10, 11 and 12 under the same values and the anchor at
    // 11, reading goes on with 12 forward and 10 backward.
    const std::int64_t rowid = anchor_ == Anchor::After ? anchorRowid_
                               : forward                ? std::numeric_limits<std::int64_t>::min()
                                                        : std::numeric_limits<std::int64_t>::max();
    s.bind(++p, rowid);
  }
  // The size is a parameter and not part of the text, so one statement serves growing batches: 16,
  // 32, 64 and so on, reaching 1024 with the seventh.
  s.bind(++p, static_cast<std::int64_t>(batchSize_));
  for (;;) {
    Row row;
    if (!spare_.empty()) {
      row = std::move(spare_.back());
      spare_.pop_back();
    }
    if ((rc = readRow(s, &row)) != SQLITE_ROW) {
      // The row taken for the read that found nothing goes back, so it is not lost to later
      // batches.
      spare_.push_back(std::move(row));
      break;
    }
    batch_.push_back(std::move(row));
  }
  s.reset();
  if (rc != SQLITE_DONE) return engineFailure(Msg::CannotReadRecord, rc);
  // Long reads fetch ever larger batches; a browse that shows one page reads little.
  batchSize_ = std::min(batchSize_ * 2, 1024);
  return batch_.empty() ? Status::NotFound : Status::Ok;
}

// Hands out the batch row by row and reads a new one when it is used up or the direction turns,
// until a row passes the filter or the range ends. Without a filter, the buffer changes only when
// a record is returned.
Status TableBase::step(bool forward) {
  if (!isOpen()) return Status::Error;
  // Put back when the read ends after the filter refused rows it had loaded; without a filter
  // the buffer is untouched until a row is found.
  const std::vector<Value> kept = filter_ ? bufferValues() : std::vector<Value>{};
  const KeyDef& k = def_.layout.keys.at(static_cast<size_t>(key_));
  for (;;) {
    // On a turn the rest of the batch is useless: after three of sixteen rows, previous drops the
    // other thirteen and reads backward from the third, giving the second.
    if (batchPos_ >= batch_.size() || batchForward_ != forward) {
      const Status st = readBatch(forward);
      if (st != Status::Ok) {
        for (size_t i = 0; i < kept.size(); ++i)
          def_.layout.fields[i].set(buffer(), kept[i]);
        // The anchor rests at the end reached, so another step the same way finds nothing without
        // a query and a step back gives the outermost record. After an error it stays put, and a
        // new call retries from the same place.
        if (st == Status::NotFound) anchor_ = forward ? Anchor::End : Anchor::Start;
        return st;
      }
    }
    Row& row = batch_[batchPos_++];
    // Moved before the filter is asked, so that a refused row is passed for good and the next
    // batch does not begin with it again.
    anchor_ = Anchor::After;
    anchorRowid_ = row.rowid;
    anchorValues_.clear();
    for (int c : k.components)
      anchorValues_.push_back(row.values[static_cast<size_t>(c)]);
    load(row);
    // The filter looks at the buffer, so the row has to be loaded first. A refused row never
    // becomes the current record: `rowid_` and `saved_` still belong to the one accepted before.
    if (filter_ && !filter_(buffer())) continue;
    rowid_ = row.rowid;
    // The row gets the values of the record read before, which the buffer no longer shares.
    saved_.swap(row.values);
    return Status::Ok;
  }
}

Status TableBase::next() {
  return step(true);
}

Status TableBase::previous() {
  return step(false);
}

} // namespace nr4
