#include "core/data/TableSql.h"

#include <QStringList>
#include <sqlite3.h>

namespace nr4::TableSql {
namespace {
bool inNoCaseKey(const Layout& layout, int field) {
  for (const KeyDef& k : layout.keys)
    if (k.noCase)
      for (int c : k.components)
        if (c == field) return true;
  return false;
}

// The single auto-numbered LONG primary key becomes the row id, so it costs no index.
bool isRowIdField(const Layout& layout, int field) {
  return layout.autoNumberField() == field;
}

QString columnDefinition(const Layout& layout, int i) {
  const FieldDef& f = layout.fields[static_cast<size_t>(i)];
  QString def = quoted(f.name);
  if (isRowIdField(layout, i)) return def + QStringLiteral(" INTEGER PRIMARY KEY");
  if (f.type == FieldType::String) {
    def += QStringLiteral(" TEXT NOT NULL DEFAULT ''");
    if (inNoCaseKey(layout, i))
      def += QStringLiteral(" COLLATE ") + QString::fromLatin1(kNoCaseCollation);
    return def;
  }
  return def + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
}

QString indexName(const Layout& layout, const KeyDef& k) {
  return quoted((QString::fromLatin1(layout.storeName) + u'_' + QString::fromLatin1(k.name))
                    .toLatin1()
                    .constData());
}
} // namespace

QString quoted(const char* name) {
  return u'"' + QString::fromLatin1(name) + u'"';
}

QString table(const QString& alias, const Layout& layout) {
  return alias + u'.' + quoted(layout.storeName);
}

QString columns(const Layout& layout) {
  QStringList c{QStringLiteral("rowid")};
  for (const FieldDef& f : layout.fields)
    c << quoted(f.name);
  return c.join(u',');
}

QStringList orderTerms(const Layout& layout, int key) {
  QStringList terms;
  for (int c : layout.keys[static_cast<size_t>(key)].components)
    terms << quoted(layout.fields[static_cast<size_t>(c)].name);
  terms << QStringLiteral("rowid");
  return terms;
}

QString placeholders(int first, int count) {
  QStringList p;
  for (int i = 0; i < count; ++i)
    p << QStringLiteral("?%1").arg(first + i);
  return p.join(u',');
}

int ensureSchema(Connection& c, const QString& alias, const Layout& layout, bool readOnly,
                 QString* error) {
  int rc = SQLITE_OK;
  const QString storeName = QString::fromLatin1(layout.storeName);
  QStringList present;
  {
    Statement& info = c.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2)"), &rc);
    if (rc == SQLITE_OK) {
      info.bind(1, storeName);
      info.bind(2, alias);
      while ((rc = info.step()) == SQLITE_ROW)
        present << info.text(0);
      info.reset();
    }
    if (rc != SQLITE_DONE) {
      *error = c.errorText();
      return rc == SQLITE_OK ? SQLITE_ERROR : c.extendedError();
    }
    rc = SQLITE_OK;
  }
  QStringList expected;
  for (const FieldDef& f : layout.fields)
    expected << QString::fromLatin1(f.name);
  if (!present.isEmpty() && present != expected) {
    *error = QStringLiteral("the file holds a %1 table of another layout").arg(storeName);
    return SQLITE_MISMATCH;
  }
  if (readOnly) {
    if (present.isEmpty()) {
      *error = QStringLiteral("the file holds no %1 table").arg(storeName);
      return SQLITE_MISMATCH;
    }
    return SQLITE_OK;
  }
  QStringList ddl;
  QStringList cols;
  for (int i = 0; i < static_cast<int>(layout.fields.size()); ++i)
    cols << columnDefinition(layout, i);
  ddl << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
             .arg(table(alias, layout), cols.join(u','));
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    const KeyDef& key = layout.keys[k];
    if (key.components.size() == 1 && isRowIdField(layout, key.components.front())) continue;
    QStringList terms = orderTerms(layout, static_cast<int>(k));
    terms.removeLast(); // every index ends with the row id anyway
    ddl << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2.%3 ON %4 (%5)")
               .arg(key.unique ? QStringLiteral("UNIQUE ") : QString(), alias,
                    indexName(layout, key), quoted(layout.storeName), terms.join(u','));
  }
  // Two programs may create the same file at once: the write lock orders them.
  Transaction t(c);
  rc = t.started();
  for (const QString& statement : ddl)
    if (rc == SQLITE_OK) rc = c.exec(statement);
  if (rc == SQLITE_OK) rc = t.commit();
  if (rc != SQLITE_OK) {
    *error = c.errorText();
    rc = c.extendedError();
  }
  return rc;
}

int quickCheck(Connection& c, const QString& alias, QString* error) {
  int rc = SQLITE_OK;
  Statement& s = c.prepare(QStringLiteral("PRAGMA %1.quick_check(1)").arg(alias), &rc);
  if (rc != SQLITE_OK) {
    *error = c.errorText();
    return rc;
  }
  rc = s.step();
  const QString result = rc == SQLITE_ROW ? s.text(0) : c.errorText();
  s.reset();
  if (result != QStringLiteral("ok")) {
    *error = result;
    return SQLITE_CORRUPT;
  }
  return SQLITE_OK;
}

} // namespace nr4::TableSql
