#include "core/data/LookupFiles.h"

#include "core/base/Say.h"
#include "core/data/Database.h"
#include "core/data/Records.h"
#include "core/data/TableSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <QTemporaryFile>
#include <memory>
#include <sqlite3.h>

namespace nr4 {
namespace {
const QString kHeader = QStringLiteral("number\ttopic\tcode\tenglish\tfrench");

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

QString lockFailure(const QDir& dir, QLockFile::LockError e) {
  if (!dir.exists()) return say("the directory does not exist", "le répertoire n'existe pas");
  if (e == QLockFile::LockFailedError)
    return say("another program is creating it", "un autre programme le crée");
  return say("the directory cannot be written", "le répertoire est protégé en écriture");
}

// Writes the table into the empty file `path` in one transaction.
bool buildFile(const QString& path, const QList<LookupEntry>& entries, bool french,
               QString* reason) {
  int rc = SQLITE_OK;
  std::unique_ptr<Connection> c = Connection::open(path, false, false, reason, &rc);
  if (!c) return false;
  const Layout& layout = Lookup::layout();
  if (TableSql::ensureSchema(*c, QStringLiteral("main"), layout, false, reason) != SQLITE_OK)
    return false;
  QStringList columns, parameters;
  for (const FieldDef& f : layout.fields) {
    columns << TableSql::quoted(f.name);
    parameters << QStringLiteral("?%1").arg(parameters.size() + 1);
  }
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(TableSql::table(QStringLiteral("main"), layout), columns.join(u','),
                               parameters.join(u','));
  Transaction t(*c);
  rc = t.started();
  Statement* insert = rc == SQLITE_OK ? &c->prepare(sql, &rc) : nullptr;
  for (qsizetype i = 0; i < entries.size() && rc == SQLITE_OK; ++i) {
    const LookupEntry& e = entries[i];
    const Lookup record{e.number, e.topic, e.code, french ? e.french : e.english};
    for (size_t f = 0; f < layout.fields.size(); ++f)
      insert->bind(static_cast<int>(f) + 1, layout.fields[f].get(&record));
    rc = insert->step() == SQLITE_DONE ? SQLITE_OK : c->extendedError();
    insert->reset();
  }
  if (rc == SQLITE_OK) rc = t.commit();
  if (rc != SQLITE_OK) {
    *reason = c->errorText();
    return false;
  }
  return true;
}

// Builds the file beside its final name and renames it into place once it is complete.
bool installFile(const QString& target, const QList<LookupEntry>& entries, bool french,
                 QString* error) {
  QTemporaryFile part(target + QStringLiteral(".XXXXXX"));
  if (!part.open()) {
    *error = cannotBuild(target, part.errorString());
    return false;
  }
  part.close();
  QString reason;
  if (!buildFile(part.fileName(), entries, french, &reason)) {
    *error = cannotBuild(target, reason);
    return false;
  }
  // A temporary file is private to its owner; the table files of a shared start-up
  // directory are readable by everyone, like those the storage engine creates.
  QFile::setPermissions(part.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                             QFile::WriteUser | QFile::ReadGroup |
                                             QFile::ReadOther);
  QFile built(part.fileName());
  if (!built.rename(target) && !QFileInfo::exists(target)) {
    *error = cannotBuild(target, built.errorString());
    return false;
  }
  return true;
}
} // namespace

QList<LookupEntry> deliveredLookupEntries() {
  QFile file(QStringLiteral(":/lookup/lookup-codes.tsv"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  if (lines.isEmpty() || lines.first() != kHeader) return {};
  QList<LookupEntry> entries;
  entries.reserve(lines.size() - 1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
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
  QString firstMissing;
  for (const LookupFileName& f : kFiles) {
    const QString target = dir.filePath(QString::fromLatin1(f.name));
    if (firstMissing.isEmpty() && !QFileInfo::exists(target)) firstMissing = target;
  }
  if (firstMissing.isEmpty()) return true;
  // Programs starting together take turns, so that one never renames its file over the
  // other's; the wait is the one the program allows for any lock.
  QLockFile lock(dir.filePath(QStringLiteral("Lookup.lck")));
  if (!lock.tryLock(10000)) {
    *error = cannotBuild(firstMissing, lockFailure(dir, lock.error()));
    return false;
  }
  const QList<LookupEntry> entries = deliveredLookupEntries();
  for (const LookupFileName& f : kFiles) {
    const QString target = dir.filePath(QString::fromLatin1(f.name));
    if (QFileInfo::exists(target)) continue;
    if (entries.isEmpty()) {
      *error = cannotBuild(target, say("the codes delivered with the program cannot be read",
                                       "les codes livrés avec le programme sont illisibles"));
      return false;
    }
    if (!installFile(target, entries, f.french, error)) return false;
  }
  return true;
}

} // namespace nr4
