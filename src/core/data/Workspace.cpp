#include "core/data/Workspace.h"

#include "core/base/ErrorManager.h"
#include "core/base/Say.h"
#include "core/data/Records.h"
#include "core/data/TableSql.h"

#include <QDir>
#include <QFileInfo>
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
} // namespace

Workspace::Workspace(Directories dirs, int cacheKilobytes)
    : dirs_(std::move(dirs)), cacheKilobytes_(cacheKilobytes) {}
Workspace::~Workspace() = default;

bool Workspace::shareConnection(const std::vector<const TableDef*>& tables) {
  std::vector<const TableDef*> set;
  for (const TableDef* member : tables::all())
    if (std::any_of(tables.begin(), tables.end(), [member](const TableDef* t) {
          return t == member || (t->group != RelationGroup::None && t->group == member->group);
        }))
      set.push_back(member);
  for (const TableDef* member : set)
    if (member->home == FileHome::Explicit || shared_.count(member) > 0 ||
        groups_.count(groupKey(*member)) > 0)
      return false;
  for (const TableDef* member : set)
    shared_.emplace(member, set.front());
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
  if (def.group == RelationGroup::None && shared_.count(&def) == 0)
    return openFile(*group, def, dirs_.filePath(def, explicitPath), true);
  const void* key = groupKey(def);
  bool first = true;
  for (const TableDef* member : tables::all()) {
    if (groupKey(*member) != key) continue;
    if (!openFile(*group, *member, dirs_.filePath(*member), first)) return false;
    first = false;
  }
  return true;
}

bool Workspace::openFile(Group& group, const TableDef& def, const QString& path, bool first) {
  const QFileInfo info(path);
  const bool exists = info.exists();
  if (!exists && !def.createWhenMissing) {
    reportOpenFailure(false, path, say("the file does not exist", "le fichier n'existe pas"));
    return false;
  }
  if (exists && info.isDir()) {
    reportOpenFailure(false, path, say("it is a directory", "c'est un répertoire"));
    return false;
  }
  // Without write access to the file, or to its directory for the journal, the table is
  // still useful for reading: say so and open it read-only.
  bool readOnly = false;
  if (exists && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())) {
    ErrorManager::instance().throwMessage(Msg::WriteAccessDenied,
                                          {.file = QDir::toNativeSeparators(path)});
    readOnly = true;
  }
  const QString alias =
      first ? QStringLiteral("main") : QStringLiteral("f%1").arg(group.files.size());
  QString error;
  int code = SQLITE_OK;
  const bool opened =
      first
          ? (group.connection = Connection::open(path, readOnly, !exists, &error, &code)) != nullptr
          : group.connection->attach(path, alias, readOnly, !exists, &error, &code);
  if (!opened) {
    if (isDamage(code)) {
      // The engine cannot even read the file, so there are no keys it could rebuild.
      ErrorManager::instance().throwMessage(Msg::KeyMustBeRebuilt,
                                            {.file = QDir::toNativeSeparators(path)});
      ErrorManager::instance().throwMessage(
          Msg::CannotRepairKey, {.file = QDir::toNativeSeparators(path), .errorText = error});
    } else {
      reportOpenFailure(!exists, path, error);
    }
    return false;
  }
  if (cacheKilobytes_ > 0)
    group.connection->exec(
        QStringLiteral("PRAGMA %1.cache_size=-%2").arg(alias).arg(cacheKilobytes_));
  OpenFile file{group.connection.get(), alias, path, readOnly};
  const int rc = TableSql::ensureSchema(*group.connection, alias, def.layout, readOnly, &error);
  if (rc != SQLITE_OK) {
    if (isDamage(rc)) {
      if (!repair(def, file)) return false;
    } else {
      reportOpenFailure(!exists, path, error);
      return false;
    }
  }
  group.files.emplace(&def, file);
  return true;
}

bool Workspace::repair(const TableDef& def, const OpenFile& file) {
  auto& errors = ErrorManager::instance();
  const QString shown = QDir::toNativeSeparators(file.path);
  errors.throwMessage(Msg::KeyMustBeRebuilt, {.file = shown});
  Connection& c = *file.connection;
  int rc = file.readOnly ? SQLITE_READONLY
                         : c.exec(QStringLiteral("REINDEX %1.\"%2\"")
                                      .arg(file.alias, QString::fromLatin1(def.layout.storeName)));
  QString error = c.errorText();
  if (rc == SQLITE_OK) {
    rc = TableSql::quickCheck(c, file.alias, &error);
  }
  if (rc != SQLITE_OK) {
    errors.throwMessage(Msg::CannotRepairKey, {.file = shown, .errorText = error});
    return false;
  }
  return true;
}

} // namespace nr4
