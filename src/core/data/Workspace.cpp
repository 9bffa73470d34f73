#include "core/data/Workspace.h"

#include "core/base/ErrorManager.h"
#include "core/base/Say.h"
#include "core/data/Records.h"
#include "core/data/TableFile.h"
#include "core/data/TableSql.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <sqlite3.h>

namespace nr4 {
namespace {
// The message of a failure that is neither damage nor refused write access.
void reportOpenFailure(bool creating, const QString& path, const QString& error) {
  ErrorManager::instance().throwMessage(
      creating ? Msg::CannotCreateFile : Msg::CannotOpenFile,
      {.file = QDir::toNativeSeparators(path), .errorText = error});
}

// A file without write access is said so once in the program's life, not at each of the
// several opens a window makes of it.
void tellWriteAccessDenied(const QString& path) {
  static QMutex mutex;
  static QSet<QString> told;
  {
    const QMutexLocker lock(&mutex);
    if (told.contains(path)) return;
    told.insert(path);
  }
  ErrorManager::instance().throwMessage(Msg::WriteAccessDenied,
                                        {.file = QDir::toNativeSeparators(path)});
}
} // namespace

Workspace::Workspace(Directories dirs, int cacheKilobytes)
    : dirs_(std::move(dirs)), cacheKilobytes_(cacheKilobytes) {}
Workspace::~Workspace() = default;

bool Workspace::shareConnection(const std::vector<const TableDef*>& tables,
                                const std::map<const TableDef*, QString>& explicitPaths) {
  std::vector<const TableDef*> set;
  for (const TableDef* member : tables::all())
    if (std::any_of(tables.begin(), tables.end(), [member](const TableDef* t) {
          return t == member || (t->group != RelationGroup::None && t->group == member->group);
        }))
      set.push_back(member);
  for (const TableDef* member : set)
    if ((member->home == FileHome::Explicit && explicitPaths.count(member) == 0) ||
        shared_.count(member) > 0 || groups_.count(groupKey(*member)) > 0)
      return false;
  for (const TableDef* member : set)
    shared_.emplace(member, set.front());
  for (const TableDef* member : set)
    if (const auto path = explicitPaths.find(member); path != explicitPaths.end())
      sharedPaths_.emplace(member, path->second);
  return true;
}

const void* Workspace::groupKey(const TableDef& def) const {
  if (auto shared = shared_.find(&def); shared != shared_.end()) return shared->second;
  // Tables outside a relation group each get a connection of their own.
  if (def.group == RelationGroup::None) return &def;
  return def.group == RelationGroup::Current ? static_cast<const void*>(&tables::Payer)
                                             : static_cast<const void*>(&tables::Payer2);
}

bool Workspace::acquire(const TableDef& def, const QString& explicitPath, OpenFile* file) {
  const void* key = groupKey(def);
  auto it = groups_.find(key);
  if (it == groups_.end()) {
    Group g;
    if (!openGroup(def, explicitPath, &g)) return false;
    it = groups_.emplace(key, std::move(g)).first;
  }
  ++it->second.users;
  *file = it->second.files.at(&def);
  return true;
}

void Workspace::release(const TableDef& def) {
  auto it = groups_.find(groupKey(def));
  if (it != groups_.end() && --it->second.users == 0) groups_.erase(it);
}

const OpenFile* Workspace::sibling(const TableDef& def, const TableDef& other) const {
  auto it = groups_.find(groupKey(def));
  if (it == groups_.end()) return nullptr;
  auto f = it->second.files.find(&other);
  return f == it->second.files.end() ? nullptr : &f->second;
}

bool Workspace::openGroup(const TableDef& def, const QString& explicitPath, Group* group) {
  // A file another station or a long run keeps locked past the engine's wait is no reason to
  // give up (still less to end the program): the user says whether to wait again.
  for (;;) {
    Group g;
    QString busyFile;
    const Opening o = openMembers(def, explicitPath, &g, &busyFile);
    if (o == Opening::Opened) *group = std::move(g);
    if (o != Opening::Busy) return o == Opening::Opened;
    g = Group{}; // lets go of every file before the question waits on the user
    if (ErrorManager::instance().throwMessage(Msg::FileBusyTryAgain,
                                              {.file = QDir::toNativeSeparators(busyFile)}) !=
        MessageButton::Retry)
      return false;
  }
}

Workspace::Opening Workspace::openMembers(const TableDef& def, const QString& explicitPath,
                                          Group* group, QString* busyFile) {
  if (def.group == RelationGroup::None && shared_.count(&def) == 0)
    return openFile(*group, def, dirs_.filePath(def, explicitPath), true, busyFile);
  const void* key = groupKey(def);
  bool first = true;
  for (const TableDef* member : tables::all()) {
    if (groupKey(*member) != key) continue;
    const auto path = sharedPaths_.find(member);
    const Opening o =
        openFile(*group, *member,
                 dirs_.filePath(*member, path == sharedPaths_.end() ? QString() : path->second),
                 first, busyFile);
    if (o != Opening::Opened) return o;
    first = false;
  }
  return Opening::Opened;
}

Workspace::Opening Workspace::openFile(Group& group, const TableDef& def, const QString& path,
                                       bool first, QString* busyFile) {
  QFileInfo info(path);
  if (!info.exists() && !def.createWhenMissing) {
    reportOpenFailure(false, path, say("the file does not exist", "le fichier n'existe pas"));
    return Opening::Failed;
  }
  if (info.isDir()) {
    reportOpenFailure(false, path, say("it is a directory", "c'est un répertoire"));
    return Opening::Failed;
  }
  if (!info.exists()) {
    // Made whole beside its name and renamed: an existing file, even an empty one, is never
    // made anew over what it holds.
    if (QString reason; !layDownTableFile(path, def.layout, nullptr, &reason)) {
      reportOpenFailure(true, path, reason);
      return Opening::Failed;
    }
    info.refresh();
  }
  // Another year's files (the only ones an opener names) are read and never written. Without
  // write access to a file, or to its directory for the journal, the table is still useful for
  // reading: say so (once for the file) and open it read-only.
  bool readOnly = def.home == FileHome::Explicit;
  if (!readOnly && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())) {
    tellWriteAccessDenied(path);
    readOnly = true;
  }
  const QString alias =
      first ? QStringLiteral("main") : QStringLiteral("f%1").arg(group.files.size());
  const QString shown = QDir::toNativeSeparators(path);
  QString error;
  int code = SQLITE_OK;
  const bool opened =
      first ? (group.connection = Connection::open(path, readOnly, false, &error, &code)) != nullptr
            : group.connection->attach(path, alias, readOnly, false, &error, &code);
  if (!opened) {
    if (isBusy(code)) {
      *busyFile = path;
      return Opening::Busy;
    }
    if (isDamage(code)) {
      // The engine cannot even read the file, so there are no keys it could rebuild.
      ErrorManager::instance().throwMessage(Msg::KeyMustBeRebuilt, {.file = shown});
      ErrorManager::instance().throwMessage(Msg::CannotRepairKey,
                                            {.file = shown, .errorText = error});
    } else {
      reportOpenFailure(false, path, error);
    }
    return Opening::Failed;
  }
  if (cacheKilobytes_ > 0)
    group.connection->exec(
        QStringLiteral("PRAGMA %1.cache_size=-%2").arg(alias).arg(cacheKilobytes_));
  OpenFile file{group.connection.get(), alias, path, readOnly};
  Connection& c = *group.connection;
  // Every file is looked over before it is used, so that no run writes into a damaged one.
  int rc = TableSql::ensureSchema(c, alias, def.layout, readOnly, &error);
  if (rc == SQLITE_OK) rc = TableSql::checkFileOnce(c, alias, def.layout, &error);
  if (isBusy(rc)) {
    *busyFile = path;
    return Opening::Busy;
  }
  if (rc != SQLITE_OK) {
    if (!isDamage(rc)) {
      reportOpenFailure(false, path, error);
      return Opening::Failed;
    }
    ErrorManager::instance().throwMessage(Msg::KeyMustBeRebuilt,
                                          {.file = QDir::toNativeSeparators(path)});
    const Rebuilt rebuilt = rebuildKeys(def, file);
    if (rebuilt == Rebuilt::Busy) {
      *busyFile = path;
      return Opening::Busy;
    }
    if (rebuilt == Rebuilt::Failed) return Opening::Failed;
  }
  group.files.emplace(&def, file);
  return Opening::Opened;
}

bool Workspace::repair(const TableDef& def, const OpenFile& file) {
  auto& errors = ErrorManager::instance();
  const QString shown = QDir::toNativeSeparators(file.path);
  errors.throwMessage(Msg::KeyMustBeRebuilt, {.file = shown});
  for (;;) {
    const Rebuilt rebuilt = rebuildKeys(def, file);
    if (rebuilt != Rebuilt::Busy) return rebuilt == Rebuilt::Done;
    if (errors.throwMessage(Msg::FileBusyTryAgain, {.file = shown}) != MessageButton::Retry)
      return false;
  }
}

Workspace::Rebuilt Workspace::rebuildKeys(const TableDef& def, const OpenFile& file) {
  Connection& c = *file.connection;
  int rc = file.readOnly ? SQLITE_READONLY
                         : c.exec(QStringLiteral("REINDEX %1.\"%2\"")
                                      .arg(file.alias, QString::fromLatin1(def.layout.storeName)));
  // A rebuild that waited past the engine's wait for another station's write is no sign that
  // the file is beyond repair: it is busy, like any other open that meets that write.
  if (isBusy(rc)) return Rebuilt::Busy;
  QString error = c.errorText();
  if (rc == SQLITE_OK) rc = TableSql::checkFile(c, file.alias, def.layout, &error);
  if (isBusy(rc)) return Rebuilt::Busy;
  if (rc != SQLITE_OK) {
    ErrorManager::instance().throwMessage(
        Msg::CannotRepairKey, {.file = QDir::toNativeSeparators(file.path), .errorText = error});
    return Rebuilt::Failed;
  }
  return Rebuilt::Done;
}

} // namespace nr4
