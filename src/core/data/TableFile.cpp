#include "core/data/TableFile.h"

#include "core/base/Platform.h"
#include "core/base/Say.h"
#include "core/data/TableSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <sqlite3.h>

namespace nr4 {
namespace {
// The building file's name: the target's and six characters more.
QString partPattern(const QString& target) {
  return target + QStringLiteral(".XXXXXX");
}

QString lockFailure(const QFileInfo& target, QLockFile::LockError e) {
  if (!target.dir().exists())
    return say("the directory does not exist", "le répertoire n'existe pas");
  if (e == QLockFile::LockFailedError)
    return say("another program is creating it", "un autre programme le crée");
  return say("the directory cannot be written", "le répertoire est protégé en écriture");
}

// What a program killed while building the file left: its part file and that file's journal.
// Only the holder of the target's lock builds it, so none of these is still being written.
void removeLeftovers(const QFileInfo& target) {
  const QDir dir = target.dir();
  const QString part = target.fileName() + QStringLiteral(".??????");
  for (const QString& name :
       dir.entryList({part, part + QStringLiteral("-journal")}, QDir::Files | QDir::Hidden))
    QFile::remove(dir.filePath(name));
}

bool build(const QString& path, const Layout& layout, const std::function<int(Connection&)>& fill,
           QString* reason) {
  int rc = SQLITE_OK;
  std::unique_ptr<Connection> c = Connection::open(path, false, false, reason, &rc);
  if (!c) return false;
  // No program sees the file before its rename, and one that fails is removed: it needs no
  // journal to undo half a table, and reaches the disk once, whole, before the rename.
  rc = c->exec(QStringLiteral("PRAGMA main.journal_mode=OFF; PRAGMA main.synchronous=OFF"));
  if (rc != SQLITE_OK) {
    *reason = c->errorText();
    return false;
  }
  Transaction t(*c);
  rc = t.started();
  if (rc == SQLITE_OK)
    rc = TableSql::createSchema(*c, layout, reason);
  else
    *reason = c->errorText();
  if (rc == SQLITE_OK && fill) {
    rc = fill(*c);
    if (rc != SQLITE_OK) *reason = c->errorText();
  }
  if (rc == SQLITE_OK) {
    rc = t.commit();
    if (rc != SQLITE_OK) *reason = c->errorText();
  }
  return rc == SQLITE_OK;
}
} // namespace

namespace {
bool layDown(const QString& target, const Layout& layout,
             const std::function<int(Connection&)>& fill, bool replace, QString* reason) {
  if (target.isEmpty()) {
    *reason = say("no file name", "aucun nom de fichier");
    return false;
  }
  const QFileInfo info(target);
  if (info.exists() && !replace) return true;
  // Programs laying down the same file take turns, so that one never renames its file over
  // the other's; the wait is the one the program allows for any lock.
  QLockFile lock(target + QStringLiteral(".lck"));
  if (!lock.tryLock(10000)) {
    *reason = lockFailure(info, lock.error());
    return false;
  }
  if (QFileInfo::exists(target) && !replace) return true;
  removeLeftovers(info);
  QTemporaryFile part(partPattern(target));
  if (!part.open()) {
    *reason = part.errorString();
    return false;
  }
  part.close();
  if (!build(part.fileName(), layout, fill, reason)) return false;
  if (!part.open()) {
    *reason = part.errorString();
    return false;
  }
  if (!platform::syncFile(part, reason)) return false;
  part.close();
  // A temporary file is private to its owner; the table files of a shared directory are
  // readable by everyone, like those the storage engine creates.
  QFile::setPermissions(part.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                             QFile::WriteUser | QFile::ReadGroup |
                                             QFile::ReadOther);
  if (replace) {
    // Over the old file in one step, which the toolkit's rename does not do.
    std::error_code notRenamed;
    std::filesystem::rename(part.fileName().toStdU16String(), target.toStdU16String(), notRenamed);
    if (notRenamed) {
      *reason = QString::fromLocal8Bit(notRenamed.message());
      return false;
    }
  } else if (!part.rename(target)) {
    *reason = part.errorString();
    return false;
  }
  part.setAutoRemove(false);
  // The new name reaches the disk too: a file laid down is there after a crash.
  return platform::syncDirectory(info.absolutePath(), reason);
}
} // namespace

bool layDownTableFile(const QString& target, const Layout& layout,
                      const std::function<int(Connection&)>& fill, QString* reason) {
  return layDown(target, layout, fill, false, reason);
}

bool replaceTableFile(const QString& target, const Layout& layout,
                      const std::function<int(Connection&)>& fill, QString* reason) {
  return layDown(target, layout, fill, true, reason);
}

} // namespace nr4
