#include "core/data/LookupFiles.h"

#include "core/base/Say.h"
#include "core/data/Database.h"
#include "core/data/Records.h"
#include "core/data/TableFile.h"
#include "core/data/TableSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>
#include <sqlite3.h>

namespace nr4 {
namespace {
const QString kHeader = QStringLiteral("number\ttopic\tcode\tenglish\tfrench");
const QString kVersion = QStringLiteral("version\t");

struct LookupFileName {
  const char* name;
  bool french;
};
constexpr LookupFileName kFiles[] = {{"English.TPS", false}, {"French.TPS", true}};

QString cannotBuild(const QString& target, const QString& reason) {
  const QString file = QDir::toNativeSeparators(target);
  return say("The file %1 cannot be created: %2", "Impossible de créer le fichier %1 : %2")
      .arg(file, reason);
}

// The lines of the delivered data: its version line, the header, the entries.
QStringList deliveredLines() {
  QFile file(QStringLiteral(":/lookup/lookup-codes.tsv"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// An entry of a lookup file as it is stored: one language's description.
struct StoredEntry {
  std::int32_t number;
  std::int32_t topic;
  QString code;
  QString description;
};

// Stores the entries, each with the description of its language, in the new file of `c`,
// and marks the file with the version of the data.
int fill(Connection& c, const QList<LookupEntry>& entries, bool french) {
  const Layout& layout = Lookup::layout();
  QStringList columns, parameters;
  for (const FieldDef& f : layout.fields) {
    columns << TableSql::quoted(f.name);
    parameters << QStringLiteral("?%1").arg(parameters.size() + 1);
  }
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(TableSql::table(QStringLiteral("main"), layout), columns.join(u','),
                               parameters.join(u','));
  int rc = SQLITE_OK;
  Statement& insert = c.prepare(sql, &rc);
  for (qsizetype i = 0; i < entries.size() && rc == SQLITE_OK; ++i) {
    const LookupEntry& e = entries[i];
    const Lookup record{e.number, e.topic, e.code, french ? e.french : e.english};
    for (size_t f = 0; f < layout.fields.size(); ++f)
      insert.bind(static_cast<int>(f) + 1, layout.fields[f].get(&record));
    rc = insert.step() == SQLITE_DONE ? SQLITE_OK : c.extendedError();
    insert.reset();
  }
  if (rc == SQLITE_OK)
    rc = c.exec(QStringLiteral("PRAGMA main.user_version=%1").arg(deliveredLookupVersion()));
  return rc;
}

// The version a lookup file was made from (0: before files had one) and, when that is below
// `current`, its entries; false when the file cannot be read.
bool readLookupFile(const QString& path, int current, int* version, QList<StoredEntry>* entries,
                    QString* reason) {
  int rc = SQLITE_OK;
  std::unique_ptr<Connection> c = Connection::open(path, true, false, reason, &rc);
  if (!c) return false;
  Statement& v = c->prepare(QStringLiteral("PRAGMA main.user_version"), &rc);
  if (rc != SQLITE_OK || v.step() != SQLITE_ROW) {
    *reason = c->errorText();
    return false;
  }
  *version = static_cast<int>(v.integer(0));
  v.reset();
  if (*version >= current) return true; // the start of every run: nothing more to read
  Statement& rows = c->prepare(QStringLiteral("SELECT AUTOINC, TOPIC, ABBREVIATION, \"DESC\" FROM "
                                              "%1 ORDER BY AUTOINC")
                                   .arg(TableSql::table(QStringLiteral("main"), Lookup::layout())),
                               &rc);
  if (rc != SQLITE_OK) {
    *reason = c->errorText();
    return false;
  }
  while ((rc = rows.step()) == SQLITE_ROW)
    entries->append({static_cast<std::int32_t>(rows.integer(0)),
                     static_cast<std::int32_t>(rows.integer(1)), rows.text(2), rows.text(3)});
  rows.reset();
  if (rc != SQLITE_DONE) {
    *reason = c->errorText();
    return false;
  }
  return true;
}

// The entries of an older file brought up to date: each keeps its record number and takes the
// delivered description; a delivered entry the file lacks comes after them, under its
// delivered number when the file does not use it, else after the highest.
QList<LookupEntry> upToDate(const QList<StoredEntry>& stored, const QList<LookupEntry>& delivered,
                            bool french) {
  const auto key = [](std::int32_t topic, const QString& code) {
    return QString::number(topic) + u':' + code.toUpper();
  };
  QHash<QString, const LookupEntry*> byCode;
  for (const LookupEntry& e : delivered)
    byCode.insert(key(e.topic, e.code), &e);
  QList<LookupEntry> result;
  QSet<std::int32_t> used;
  QSet<QString> kept;
  std::int32_t highest = 0;
  for (const StoredEntry& s : stored) {
    LookupEntry e{s.number, s.topic, s.code, s.description, s.description};
    if (const LookupEntry* d = byCode.value(key(s.topic, s.code))) {
      e.code = d->code;
      e.english = d->english;
      e.french = d->french;
    }
    (french ? e.english : e.french) = QString(); // the other language is not this file's
    result.append(e);
    used.insert(s.number);
    kept.insert(key(s.topic, s.code));
    highest = std::max(highest, s.number);
  }
  for (const LookupEntry& d : delivered)
    highest = std::max(highest, d.number);
  for (const LookupEntry& d : delivered) {
    if (kept.contains(key(d.topic, d.code))) continue;
    LookupEntry e = d;
    if (used.contains(e.number)) e.number = ++highest;
    used.insert(e.number);
    result.append(e);
  }
  return result;
}
} // namespace

int deliveredLookupVersion() {
  static const int version = [] {
    const QStringList lines = deliveredLines();
    if (lines.isEmpty() || !lines.first().startsWith(kVersion)) return 0;
    bool ok = false;
    const int v = lines.first().mid(kVersion.size()).toInt(&ok);
    return ok && v > 0 ? v : 0;
  }();
  return version;
}

QList<LookupEntry> deliveredLookupEntries() {
  const QStringList lines = deliveredLines();
  if (lines.size() < 2 || !lines.first().startsWith(kVersion) || lines[1] != kHeader) return {};
  QList<LookupEntry> entries;
  entries.reserve(lines.size() - 2);
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList f = lines[i].split(u'\t');
    bool numberOk = false, topicOk = false;
    if (f.size() != 5) return {};
    entries.append({f[0].toInt(&numberOk), f[1].toInt(&topicOk), f[2], f[3], f[4]});
    if (!numberOk || !topicOk) return {};
  }
  return entries;
}

bool installLookupFiles(const QString& startDir, QString* error) {
  const QDir dir(startDir);
  QList<LookupEntry> entries;
  for (const LookupFileName& f : kFiles) {
    const QString target = dir.filePath(QString::fromLatin1(f.name));
    const bool exists = QFileInfo::exists(target);
    int version = 0;
    QList<StoredEntry> stored;
    QString reason;
    if (exists) {
      // A file that cannot be read as a lookup file is not ours to replace: it stays as it is,
      // and the table manager says what is wrong with it when it is opened.
      if (!readLookupFile(target, deliveredLookupVersion(), &version, &stored, &reason) ||
          version >= deliveredLookupVersion())
        continue;
    }
    if (entries.isEmpty()) entries = deliveredLookupEntries();
    if (entries.isEmpty() || deliveredLookupVersion() == 0) {
      *error = cannotBuild(target, say("the codes delivered with the program cannot be read",
                                       "les codes livrés avec le programme sont illisibles"));
      return false;
    }
    const QList<LookupEntry> written = exists ? upToDate(stored, entries, f.french) : entries;
    const auto store = [&written, &f](Connection& c) { return fill(c, written, f.french); };
    if (!(exists ? replaceTableFile(target, Lookup::layout(), store, &reason)
                 : layDownTableFile(target, Lookup::layout(), store, &reason))) {
      *error = cannotBuild(target, reason);
      return false;
    }
  }
  return true;
}

} // namespace nr4
