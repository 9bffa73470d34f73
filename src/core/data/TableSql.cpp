#include "core/data/TableSql.h"

#include "core/base/Say.h"

#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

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

namespace {
// The statements that make the table and its key indexes, each index under its name.
struct Ddl {
  QString table;
  std::vector<std::pair<QString, QString>> indexes; // name as stored, statement
};

Ddl ddlOf(const QString& alias, const Layout& layout) {
  Ddl ddl;
  QStringList cols;
  for (int i = 0; i < static_cast<int>(layout.fields.size()); ++i)
    cols << columnDefinition(layout, i);
  ddl.table = QStringLiteral("CREATE TABLE %1 (%2)").arg(table(alias, layout), cols.join(u','));
  for (size_t k = 0; k < layout.keys.size(); ++k) {
    const KeyDef& key = layout.keys[k];
    if (key.components.size() == 1 && isRowIdField(layout, key.components.front())) continue;
    QStringList terms = orderTerms(layout, static_cast<int>(k));
    terms.removeLast(); // every index ends with the row id anyway
    const QString name = indexName(layout, key);
    ddl.indexes.emplace_back(name.mid(1, name.size() - 2),
                             QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
                                 .arg(key.unique ? QStringLiteral("UNIQUE ") : QString(), alias,
                                      name, quoted(layout.storeName), terms.join(u',')));
  }
  return ddl;
}

// The texts of the first column of every row a statement gives; SQLITE_DONE when all were read.
int readTexts(Connection& c, const QString& sql, const QStringList& params, QStringList* out) {
  int rc = SQLITE_OK;
  Statement& s = c.prepare(sql, &rc);
  if (rc != SQLITE_OK) return c.extendedError();
  for (qsizetype i = 0; i < params.size(); ++i)
    s.bind(static_cast<int>(i) + 1, params[i]);
  while ((rc = s.step()) == SQLITE_ROW)
    *out << s.text(0);
  s.reset();
  return rc == SQLITE_DONE ? rc : c.extendedError();
}

int failure(Connection& c, QString* error) {
  *error = c.errorText();
  const int rc = c.extendedError();
  return rc == SQLITE_OK ? SQLITE_ERROR : rc;
}

// Whether a table's statement gives its no-case columns the collation of files made before.
bool inFoldedOrder(const QString& tableSql) {
  static const QRegularExpression folded(
      QStringLiteral("COLLATE\\s+\"?%1(?!\\w)").arg(QLatin1String(kFoldedCollation)),
      QRegularExpression::CaseInsensitiveOption);
  return tableSql.contains(folded);
}

// The table made anew with the present collation and its rows copied with their row ids (the
// record numbers the other files and the tags point at), then its keys built: one
// transaction, so that the file is either as it was or wholly in the present order.
int rebuildInPresentOrder(Connection& c, const QString& alias, const Layout& layout,
                          QString* error) {
  const Ddl ddl = ddlOf(alias, layout);
  const QString before = quoted(
      (QString::fromLatin1(layout.storeName) + QStringLiteral("_folded")).toLatin1().constData());
  const QString cols = columns(layout);
  Transaction t(c);
  int rc = t.started();
  if (rc == SQLITE_OK)
    rc = c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table(alias, layout), before));
  if (rc == SQLITE_OK) rc = c.exec(ddl.table);
  if (rc == SQLITE_OK)
    rc = c.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3.%4")
                    .arg(table(alias, layout), cols, alias, before));
  if (rc == SQLITE_OK) rc = c.exec(QStringLiteral("DROP TABLE %1.%2").arg(alias, before));
  for (const auto& [name, statement] : ddl.indexes)
    if (rc == SQLITE_OK) rc = c.exec(statement);
  if (rc == SQLITE_OK) rc = t.commit();
  return rc == SQLITE_OK ? rc : failure(c, error);
}
} // namespace

int createSchema(Connection& c, const Layout& layout, QString* error) {
  const Ddl ddl = ddlOf(QStringLiteral("main"), layout);
  Transaction t(c);
  int rc = t.started();
  if (rc == SQLITE_OK) rc = c.exec(ddl.table);
  for (const auto& [name, statement] : ddl.indexes)
    if (rc == SQLITE_OK) rc = c.exec(statement);
  if (rc == SQLITE_OK) rc = t.commit();
  return rc == SQLITE_OK ? rc : failure(c, error);
}

int ensureSchema(Connection& c, const QString& alias, const Layout& layout, bool readOnly,
                 QString* error) {
  const QString storeName = QString::fromLatin1(layout.storeName);
  QStringList present;
  if (readTexts(c, QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2)"), {storeName, alias},
                &present) != SQLITE_DONE)
    return failure(c, error);
  QStringList expected;
  for (const FieldDef& f : layout.fields)
    expected << QString::fromLatin1(f.name);
  // A file without the table (empty, or its table renamed) is never made a new one: what it
  // held would be hidden behind an empty table.
  if (present.isEmpty()) {
    *error =
        say("the file holds no %1 table", "le fichier ne contient aucune table %1").arg(storeName);
    return SQLITE_MISMATCH;
  }
  if (present != expected) {
    *error = QStringLiteral("the file holds a %1 table of another layout").arg(storeName);
    return SQLITE_MISMATCH;
  }
  if (readOnly) return SQLITE_OK;
  QStringList tableSql;
  if (readTexts(c,
                QStringLiteral("SELECT sql FROM %1.sqlite_schema WHERE type='table' AND name=?1")
                    .arg(alias),
                {storeName}, &tableSql) != SQLITE_DONE)
    return failure(c, error);
  if (inFoldedOrder(tableSql.value(0))) return rebuildInPresentOrder(c, alias, layout, error);
  QStringList indexes;
  if (readTexts(c,
                QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type='index' AND "
                               "tbl_name=?1")
                    .arg(alias),
                {storeName}, &indexes) != SQLITE_DONE)
    return failure(c, error);
  // Only a key missing from the file needs the write lock: opening a table another station is
  // writing to waits for nothing.
  const Ddl ddl = ddlOf(alias, layout);
  std::vector<QString> missing;
  for (const auto& [name, statement] : ddl.indexes)
    if (!indexes.contains(name)) missing.push_back(statement);
  if (missing.empty()) return SQLITE_OK;
  Transaction t(c);
  int rc = t.started();
  for (const QString& statement : missing)
    if (rc == SQLITE_OK) rc = c.exec(statement);
  if (rc == SQLITE_OK) rc = t.commit();
  return rc == SQLITE_OK ? rc : failure(c, error);
}

int checkFile(Connection& c, const QString& alias, const Layout& layout, QString* error) {
  QStringList result;
  if (readTexts(c, QStringLiteral("PRAGMA %1.quick_check(1)").arg(alias), {}, &result) !=
      SQLITE_DONE) {
    const int rc = failure(c, error);
    return isDamage(rc) ? SQLITE_CORRUPT : rc;
  }
  if (result != QStringList{QStringLiteral("ok")}) {
    *error = result.join(u' ');
    return SQLITE_CORRUPT;
  }
  // The engine keeps whatever a column is given; a number of ours stored as text would read
  // as 0, so it is damage like any other. One pass finds the first record that holds one, and
  // the field that does.
  QString kinds;
  QStringList values;
  for (const FieldDef& f : layout.fields) {
    kinds += f.type == FieldType::String ? u't' : u'i';
    values << quoted(f.name);
  }
  int rc = SQLITE_OK;
  Statement& s = c.prepare(
      QStringLiteral("SELECT rowid,wrong FROM (SELECT rowid,%1('%2',%3) AS wrong FROM "
                     "%4) WHERE wrong<>0 LIMIT 1")
          .arg(QLatin1String(kWrongTypeFunction), kinds, values.join(u','), table(alias, layout)),
      &rc);
  if (rc != SQLITE_OK) return failure(c, error);
  rc = s.step();
  const std::int64_t record = rc == SQLITE_ROW ? s.integer(0) : 0;
  const std::int64_t field = rc == SQLITE_ROW ? s.integer(1) : 0;
  s.reset();
  if (rc == SQLITE_DONE) return SQLITE_OK;
  if (rc != SQLITE_ROW) return failure(c, error);
  *error = say("record %1 holds a value of the wrong type in %2",
               "l'enregistrement %1 contient une valeur du mauvais type dans %2")
               .arg(record)
               .arg(QString::fromLatin1(layout.fields[static_cast<size_t>(field) - 1].name));
  return SQLITE_CORRUPT;
}

namespace {
// What tells one state of a file from another: the count of changes the engine keeps in the
// file's header, its size, and the time of its last write (which a change made outside the
// engine moves too).
struct FileState {
  std::uint32_t changes = 0;
  sqlite3_int64 size = 0;
  std::filesystem::file_time_type written;
  bool operator==(const FileState&) const = default;
};

// Read through the engine's own handle of the file: opening the file a second time and closing
// it would let go of the locks the engine holds on it.
bool stateOf(Connection& c, const QString& alias, FileState* state) {
  sqlite3_file* file = nullptr;
  const QByteArray schema = alias.toUtf8();
  if (sqlite3_file_control(c.handle(), schema.constData(), SQLITE_FCNTL_FILE_POINTER, &file) !=
          SQLITE_OK ||
      !file || !file->pMethods)
    return false;
  unsigned char header[28];
  if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK ||
      file->pMethods->xFileSize(file, &state->size) != SQLITE_OK)
    return false;
  state->changes = std::uint32_t{header[24]} << 24 | std::uint32_t{header[25]} << 16 |
                   std::uint32_t{header[26]} << 8 | std::uint32_t{header[27]};
  std::error_code failed;
  const char* name = sqlite3_db_filename(c.handle(), schema.constData());
  state->written =
      std::filesystem::last_write_time(std::filesystem::path(name ? name : ""), failed);
  return !failed;
}
} // namespace

int checkFileOnce(Connection& c, const QString& alias, const Layout& layout, QString* error) {
  static QMutex mutex;
  static std::map<std::string, FileState> sound; // by the file's name as the engine opened it
  // Under the read lock, so that no program writes the file between its state and its check.
  Transaction read(c, Transaction::Read);
  QStringList first;
  if (read.started() != SQLITE_OK ||
      readTexts(c, QStringLiteral("SELECT 1 FROM %1.sqlite_schema LIMIT 1").arg(alias), {},
                &first) != SQLITE_DONE)
    return failure(c, error);
  const char* name = sqlite3_db_filename(c.handle(), alias.toUtf8().constData());
  const std::string key = name ? name : "";
  FileState state;
  const bool known = stateOf(c, alias, &state);
  if (known && !key.empty()) {
    const QMutexLocker lock(&mutex);
    if (const auto it = sound.find(key); it != sound.end() && it->second == state) return SQLITE_OK;
  }
  const int rc = checkFile(c, alias, layout, error);
  if (rc == SQLITE_OK && known && !key.empty()) {
    const QMutexLocker lock(&mutex);
    sound[key] = state;
  }
  return rc;
}

} // namespace nr4::TableSql
