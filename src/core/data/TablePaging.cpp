// The table manager's paged reading for the lists of the windows: counts, ranks and pages of the
// range and the condition.
#include "core/data/Table.h"

#include "core/data/TableSql.h"

#include <QStringList>
#include <limits>
#include <sqlite3.h>

namespace nr4 {
qint64 TableBase::countRange() {
  if (!isOpen()) return 0;
  const QStringList where = rangeConditions();
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(
      QStringLiteral("SELECT COUNT(*) FROM %1%2")
          .arg(table_, where.isEmpty()
                           ? QString()
                           : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))),
      &rc);
  if (rc != SQLITE_OK) {
    engineFailure(Msg::CannotReadRecord, rc);
    return 0;
  }
  bindRange(s);
  rc = s.step();
  const qint64 n = rc == SQLITE_ROW ? s.integer(0) : 0;
  s.reset();
  if (rc != SQLITE_ROW) engineFailure(Msg::CannotReadRecord, rc);
  return n;
}

qint64 TableBase::rankOfBuffer() {
  if (!isOpen()) return 0;
  const Layout& l = def_.layout;
  const KeyDef& k = l.keys.at(static_cast<size_t>(key_));
  QStringList where = rangeConditions();
  const QStringList compared =
      TableSql::orderTerms(l, key_).mid(static_cast<qsizetype>(range_.size()));
  const int first = rangeParams() + 1;
  where << QStringLiteral("(%1)<(%2)")
               .arg(compared.join(u','),
                    TableSql::placeholders(first, static_cast<int>(compared.size())));
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                               .arg(table_, where.join(QStringLiteral(" AND "))),
                                           &rc);
  if (rc != SQLITE_OK) {
    engineFailure(Msg::CannotReadRecord, rc);
    return 0;
  }
  bindRange(s);
  int p = first - 1;
  for (size_t i = range_.size(); i < k.components.size(); ++i)
    s.bind(++p, l.fields[static_cast<size_t>(k.components[i])].get(buffer()));
  s.bind(++p, std::numeric_limits<std::int64_t>::min()); // before every record with these values
  rc = s.step();
  const qint64 n = rc == SQLITE_ROW ? s.integer(0) : 0;
  s.reset();
  if (rc != SQLITE_ROW) engineFailure(Msg::CannotReadRecord, rc);
  return n;
}

TableBase::Place TableBase::currentPlace() const {
  Place p;
  p.rowid = rowid_;
  for (int c : def_.layout.keys.at(static_cast<size_t>(key_)).components)
    p.key.push_back(saved_.at(static_cast<size_t>(c)));
  return p;
}

Status TableBase::readPageFrom(const Place* from, bool forward, int count,
                               const std::function<void()>& each) {
  if (!isOpen()) return Status::Error;
  const QStringList terms = TableSql::orderTerms(def_.layout, key_);
  QStringList where = rangeConditions();
  const int first = rangeParams() + 1;
  // The range's components are equal throughout: what is left names the place to seek to.
  const QStringList compared = terms.mid(static_cast<qsizetype>(range_.size()));
  if (from)
    where << QStringLiteral("(%1)%2(%3)")
                 .arg(compared.join(u','), forward ? QStringLiteral(">") : QStringLiteral("<"),
                      TableSql::placeholders(first, static_cast<int>(compared.size())));
  QStringList order;
  for (const QString& t : terms)
    order << t + (forward ? QString() : QStringLiteral(" DESC"));
  const int limit = first + (from ? static_cast<int>(compared.size()) : 0);
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(
      QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?%5")
          .arg(columns_, table_,
               where.isEmpty() ? QString()
                               : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
               order.join(u','))
          .arg(limit),
      &rc);
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotReadRecord, rc);
  bindRange(s);
  if (from) {
    int p = first - 1;
    for (size_t i = range_.size(); i < from->key.size(); ++i)
      s.bind(++p, from->key[i]);
    s.bind(++p, from->rowid);
  }
  s.bind(limit, static_cast<std::int64_t>(count));
  Row row;
  while ((rc = readRow(s, &row)) == SQLITE_ROW) {
    load(row);
    rowid_ = row.rowid;
    saved_ = std::move(row.values);
    each();
  }
  s.reset();
  return rc == SQLITE_DONE ? Status::Ok : engineFailure(Msg::CannotReadRecord, rc);
}

Status TableBase::readPage(qint64 offset, int count, const std::function<void()>& each) {
  if (!isOpen()) return Status::Error;
  if (offset <= 0) return readPageFrom(nullptr, true, count, each);
  // The place of the record before the page, from the key's index alone.
  const Layout& l = def_.layout;
  const KeyDef& k = l.keys.at(static_cast<size_t>(key_));
  const QStringList terms = TableSql::orderTerms(l, key_);
  const QStringList where = rangeConditions();
  const int n = rangeParams();
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(
      QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1 LIMIT 1 OFFSET ?%4")
          .arg(terms.join(u','), table_,
               where.isEmpty() ? QString()
                               : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
          .arg(n + 1),
      &rc);
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotReadRecord, rc);
  bindRange(s);
  s.bind(n + 1, offset - 1);
  rc = s.step();
  Place before;
  if (rc == SQLITE_ROW) {
    for (size_t i = 0; i < k.components.size(); ++i)
      before.key.push_back(
          s.value(static_cast<int>(i), l.fields[static_cast<size_t>(k.components[i])].type));
    before.rowid = s.integer(static_cast<int>(k.components.size()));
  }
  s.reset();
  if (rc == SQLITE_DONE) return Status::Ok; // the range ends before the page
  if (rc != SQLITE_ROW) return engineFailure(Msg::CannotReadRecord, rc);
  return readPageFrom(&before, true, count, each);
}

} // namespace nr4
