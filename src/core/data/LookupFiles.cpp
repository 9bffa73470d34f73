#include "core/data/LookupFiles.h"

#include "core/base/Say.h"
#include "core/data/Database.h"
#include "core/data/Records.h"
#include "core/data/TableFile.h"
#include "core/data/TableSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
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

// Stores the entries, each with the description of its language, in the new file of `c`.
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
  return rc;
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
  QList<LookupEntry> entries;
  for (const LookupFileName& f : kFiles) {
    const QString target = dir.filePath(QString::fromLatin1(f.name));
    if (QFileInfo::exists(target)) continue;
    if (entries.isEmpty()) entries = deliveredLookupEntries();
    if (entries.isEmpty()) {
      *error = cannotBuild(target, say("the codes delivered with the program cannot be read",
                                       "les codes livrés avec le programme sont illisibles"));
      return false;
    }
    QString reason;
    const auto store = [&entries, &f](Connection& c) { return fill(c, entries, f.french); };
    if (!layDownTableFile(target, Lookup::layout(), store, &reason)) {
      *error = cannotBuild(target, reason);
      return false;
    }
  }
  return true;
}

} // namespace nr4
