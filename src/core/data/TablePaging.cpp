// The table manager's paged reading for the lists of the windows: counts, ranks, places and
// pages of the range and the condition.
#include "core/data/Table.h"

#include "core/data/TableSql.h"

#include <QStringList>
#include <limits>
#include <sqlite3.h>

namespace nr4 {
namespace {
// An empty list gives an empty string, so a table read without range, condition or place gets no
// WHERE at all rather than one with nothing behind it.
QString whereOf(const QStringList& where) {
  return where.isEmpty() ? QString()
                         : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}
} // namespace

// Builds a row value comparison, which the engine decides term by term from the left, the rowid
// last, so records with equal key values still have a definite side. With a key of three
// components, one of them in the range, and `*param` at 1, the result compares two components and
// the rowid with ?2, ?3 and ?4 and leaves `*param` at 4.
QString TableBase::sideOf(const char* op, int* param) const {
  // The range's components are equal throughout: what is left names the place to seek to.
  const QStringList compared =
      TableSql::orderTerms(def_.layout, key_).mid(static_cast<qsizetype>(range_.size()));
  const int first = *param + 1;
  *param += static_cast<int>(compared.size());
  return QStringLiteral("(%1)%2(%3)")
      .arg(compared.join(u','), QLatin1String(op),
           TableSql::placeholders(first, static_cast<int>(compared.size())));
}

// Binds in the order in which sideOf numbered its placeholders: the components beyond the range,
// then the rowid. The place's leading components are not bound, so they must equal the range's.
// The number returned is the last one used, from which the next place or the limit goes on.
int TableBase::bindPlace(Statement& s, int param, const Place& place) const {
  for (size_t i = range_.size(); i < place.key.size(); ++i)
    s.bind(++param, place.key[i]);
  s.bind(++param, place.rowid);
  return param;
}

// The lowest rowid decides how records with the buffer's own values count: they lie after this
// place, and none of them before it.
TableBase::Place TableBase::bufferPlace() {
  Place p;
  for (int c : def_.layout.keys.at(static_cast<size_t>(key_)).components)
    p.key.push_back(def_.layout.fields[static_cast<size_t>(c)].get(buffer()));
  p.rowid = std::numeric_limits<std::int64_t>::min(); // before every record with these values
  return p;
}

// Gives a statement bound and ready to step, or null once the failure has been reported. Both
// places are exclusive, and `last` is the limit or, for PlaceAfter, the offset. The caller resets
// the statement when done.
Statement* TableBase::prepareBetween(Paged form, const Place* after, const Place* before,
                                     std::optional<std::int64_t> last) {
  const int sides = (after ? 1 : 0) + (before ? 2 : 0);
  // Each factor leaves room for the part added after it: 16 range sizes, 4 combinations of sides,
  // 8 forms. Key 2 with one range component and only `after` gives ((2*16+1)*4+1)*8 = 1064 plus
  // the form. The condition shapes the text as well but is not in the number, so a kept statement
  // must not outlive a change of condition.
  const int shape =
      ((key_ * 16 + static_cast<int>(range_.size())) * 4 + sides) * 8 + static_cast<int>(form);
  const auto sql = [&] {
    QStringList where = rangeConditions();
    int param = rangeParams();
    if (after) where << sideOf(">", &param);
    if (before) where << sideOf("<", &param);
    const QStringList terms = TableSql::orderTerms(def_.layout, key_);
    const QString from = QStringLiteral(" FROM ") + table_ + whereOf(where);
    const QString limit = QStringLiteral(" LIMIT ?%1").arg(param + 1);
    switch (form) {
    case Paged::Count:
      return QStringLiteral("SELECT COUNT(*)") + from;
    case Paged::CountUpTo: // stops reading the key's index at the limit, where COUNT(*) goes on
      return QStringLiteral("SELECT COUNT(*) FROM (SELECT 1") + from + limit + u')';
    case Paged::PlaceAfter: // the records skipped are stepped over in the key's index alone
      return QStringLiteral("SELECT ") + terms.join(u',') + from + QStringLiteral(" ORDER BY ") +
             terms.join(u',') + QStringLiteral(" LIMIT 1 OFFSET ?%1").arg(param + 1);
    case Paged::PageForward:
      return QStringLiteral("SELECT ") + columns_ + from + QStringLiteral(" ORDER BY ") +
             terms.join(u',') + limit;
    // DESC has to stand on every term, the rowid included, for the order to be the exact reverse
    // of the forward one; the record nearest to the place comes first.
    case Paged::PageBackward:
      return QStringLiteral("SELECT ") + columns_ + from + QStringLiteral(" ORDER BY ") +
             terms.join(QStringLiteral(" DESC,")) + QStringLiteral(" DESC") + limit;
    }
    return QString();
  };
  int rc = SQLITE_OK;
  Statement& s = statement(PagedRead + shape, sql, &rc);
  if (rc != SQLITE_OK) {
    engineFailure(Msg::CannotReadRecord, rc);
    return nullptr;
  }
  // The binding follows the numbering of the text: range and condition, `after`, `before`, then
  // the limit or offset.
  bindRange(s);
  int p = rangeParams();
  if (after) p = bindPlace(s, p, *after);
  if (before) p = bindPlace(s, p, *before);
  if (last) s.bind(p + 1, *last);
  return &s;
}

// With a limit of 500, a result of 500 means at least 500 records. The largest qint64 stands for
// no limit. A failure is reported and also gives 0, so 0 alone does not prove the range empty.
qint64 TableBase::countBetween(const Place* after, const Place* before, qint64 most) {
  if (!isOpen()) return 0;
  const bool bounded = most < std::numeric_limits<qint64>::max();
  Statement* s = bounded ? prepareBetween(Paged::CountUpTo, after, before, most)
                         : prepareBetween(Paged::Count, after, before, {});
  if (!s) return 0;
  const int rc = s->step();
  const qint64 n = rc == SQLITE_ROW ? s->integer(0) : 0;
  s->reset();
  if (rc != SQLITE_ROW) engineFailure(Msg::CannotReadRecord, rc);
  return n;
}

qint64 TableBase::countRange() {
  return countBetween(nullptr, nullptr);
}

// Taken from the values of the record last read, not from the buffer, so changes made to the
// buffer since do not move the place. `saved_` must hold a record, as at() throws on an empty
// vector.
TableBase::Place TableBase::currentPlace() const {
  Place p;
  p.rowid = rowid_;
  for (int c : def_.layout.keys.at(static_cast<size_t>(key_)).components)
    p.key.push_back(saved_.at(static_cast<size_t>(c)));
  return p;
}

// A skip of 0 gives the first record beyond `from`, or the first of the range when `from` is null.
// `place` is written only when the result is Ok.
Status TableBase::placeAfter(const Place* from, qint64 skip, Place* place) {
  if (!isOpen()) return Status::Error;
  const Layout& l = def_.layout;
  const KeyDef& k = l.keys.at(static_cast<size_t>(key_));
  Statement* s = prepareBetween(Paged::PlaceAfter, from, nullptr, skip);
  if (!s) return Status::Error;
  const int rc = s->step();
  if (rc == SQLITE_ROW) {
    place->key.clear();
    for (size_t i = 0; i < k.components.size(); ++i)
      place->key.push_back(
          s->value(static_cast<int>(i), l.fields[static_cast<size_t>(k.components[i])].type));
    place->rowid = s->integer(static_cast<int>(k.components.size()));
  }
  // The columns have been copied out by now; the reset ends the row they belong to.
  s->reset();
  if (rc == SQLITE_ROW) return Status::Ok;
  if (rc == SQLITE_DONE) return Status::NotFound; // the range ends before it
  return engineFailure(Msg::CannotReadRecord, rc);
}

// Each record becomes the current one before `each` is called, and the last stays current
// afterwards. The filter is not consulted, and the anchor of next and previous does not move. The
// statement is still being stepped while `each` runs, so `each` must not start another page read
// of the same shape on this table.
Status TableBase::readPageFrom(const Place* from, bool forward, int count,
                               const std::function<void()>& each) {
  if (!isOpen()) return Status::Error;
  Statement* s = prepareBetween(forward ? Paged::PageForward : Paged::PageBackward,
                                forward ? from : nullptr, forward ? nullptr : from, count);
  if (!s) return Status::Error;
  Row row;
  int rc = SQLITE_OK;
  while ((rc = readRow(*s, &row)) == SQLITE_ROW) {
    load(row);
    rowid_ = row.rowid;
    saved_ = std::move(row.values);
    each();
  }
  s->reset();
  return rc == SQLITE_DONE ? Status::Ok : engineFailure(Msg::CannotReadRecord, rc);
}

Status TableBase::readPage(qint64 offset, int count, const std::function<void()>& each) {
  if (offset <= 0) return readPageFrom(nullptr, true, count, each);
  Place before; // the record before the page, found from the key's index alone
  // For offset 40 this skips 39 records and finds the fortieth; the page then starts strictly
  // after it, with the forty-first.
  const Status found = placeAfter(nullptr, offset - 1, &before);
  if (found == Status::NotFound) return Status::Ok; // the range ends before the page
  if (found != Status::Ok) return found;
  return readPageFrom(&before, true, count, each);
}

// setOrder and setCondition advance `readings_`, and the engine's total counts the rows changed
// through this connection, so either kind of change makes a later stamp differ from an earlier
// one.
TableBase::ReadStamp TableBase::readStamp() {
  if (!isOpen()) return {};
  return {dataVersion(), sqlite3_total_changes64(file_.connection->handle()), readings_};
}

} // namespace nr4
