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

Status TableBase::readPage(qint64 offset, int count, const std::function<void()>& each) {
  if (!isOpen()) return Status::Error;
  const Layout& l = def_.layout;
  const QStringList where = rangeConditions();
  const int n = rangeParams();
  int rc = SQLITE_OK;
  Statement& s = file_.connection->prepare(
      QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?%5 OFFSET ?%6")
          .arg(columns_, table_,
               where.isEmpty() ? QString()
                               : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
               TableSql::orderTerms(l, key_).join(u','))
          .arg(n + 1)
          .arg(n + 2),
      &rc);
  if (rc != SQLITE_OK) return engineFailure(Msg::CannotReadRecord, rc);
  bindRange(s);
  s.bind(n + 1, static_cast<std::int64_t>(count));
  s.bind(n + 2, offset);
  Row row;
  while ((rc = readRow(s, &row)) == SQLITE_ROW) {
    load(row);
    rowid_ = row.rowid;
    saved_ = row.values;
    each();
  }
  s.reset();
  return rc == SQLITE_DONE ? Status::Ok : engineFailure(Msg::CannotReadRecord, rc);
}

} // namespace nr4
