// The table manager's referential actions: what a delete or a change of a parent record does to
// the records of its children, inside the parent's own transaction.
#include "core/data/Table.h"

#include "core/data/Records.h"
#include "core/data/TableSql.h"

#include <QStringList>
#include <sqlite3.h>

namespace nr4 {
// Carries a parent's delete or key change to child rows with one SQL statement per relation, run
// on the connection of the child's open file. Both methods pick the relations whose parent is this
// very definition, compared by address, and turn each link pair (parent field, child field) into
// numbered parameters. They stop at the first failure without undoing the relations already
// handled, so that is left to the caller's transaction.
Status TableBase::cascadeDelete(const std::vector<Value>& parentValues) {
  for (const RelationDef& r : tables::relations()) {
    if (&r.parent != &def_) continue;
    const OpenFile* child = ws_.sibling(def_, r.child);
    if (!child) return Status::Error;
    QStringList where;
    int n = 0;
    for (const auto& [p, ch] : r.link)
      where << QStringLiteral("%1=?%2")
                   .arg(TableSql::quoted(r.child.layout.fields[static_cast<size_t>(ch)].name))
                   .arg(++n);
    int rc = SQLITE_OK;
    Statement& s =
        child->connection->prepare(QStringLiteral("DELETE FROM %1 WHERE %2")
                                       .arg(TableSql::table(child->alias, r.child.layout),
                                            where.join(QStringLiteral(" AND "))),
                                   &rc);
    if (rc != SQLITE_OK) return Status::Error;
    // Counts again from 1 over the same links in the same order: only the number ties a value to
    // its column.
    n = 0;
    for (const auto& [p, ch] : r.link)
      s.bind(++n, parentValues[static_cast<size_t>(p)]);
    rc = s.step();
    s.reset();
    // A parent without children also ends in SQLITE_DONE, so it is no error.
    if (rc != SQLITE_DONE) return Status::Error;
  }
  return Status::Ok;
}

Status TableBase::cascadeUpdate(const std::vector<Value>& before, const std::vector<Value>& after) {
  for (const RelationDef& r : tables::relations()) {
    if (&r.parent != &def_ || !r.cascadeUpdate) continue;
    bool changed = false;
    for (const auto& [p, ch] : r.link)
      changed = changed || before[static_cast<size_t>(p)] != after[static_cast<size_t>(p)];
    // An edit that leaves the linked fields alone needs neither the child's file nor a statement.
    if (!changed) continue;
    const OpenFile* child = ws_.sibling(def_, r.child);
    if (!child) return Status::Error;
    QStringList sets, where;
    const int links = static_cast<int>(r.link.size());
    int n = 0;
    for (const auto& [p, ch] : r.link) {
      const QString col = TableSql::quoted(r.child.layout.fields[static_cast<size_t>(ch)].name);
      ++n;
      // New values take the first numbers, old ones follow: with two links, SET uses ?1 and ?2,
      // WHERE uses ?3 and ?4.
      sets << QStringLiteral("%1=?%2").arg(col).arg(n);
      where << QStringLiteral("%1=?%2").arg(col).arg(n + links);
    }
    int rc = SQLITE_OK;
    Statement& s =
        child->connection->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                       .arg(TableSql::table(child->alias, r.child.layout),
                                            sets.join(u','), where.join(QStringLiteral(" AND "))),
                                   &rc);
    if (rc != SQLITE_OK) return Status::Error;
    n = 0;
    for (const auto& [p, ch] : r.link) {
      ++n;
      s.bind(n, after[static_cast<size_t>(p)]);
      s.bind(n + links, before[static_cast<size_t>(p)]);
    }
    rc = s.step();
    // Reset before the result is tested, so a failed statement is not left active either.
    s.reset();
    if (rc != SQLITE_DONE) return Status::Error;
  }
  return Status::Ok;
}

} // namespace nr4
