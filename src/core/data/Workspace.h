#pragma once
// The table handles of one window (or one run): each window owns a workspace, so opening a
// table in one window never moves another window's position or changes its buffer. A
// workspace opens its tables in the directories it was given. A relation group is one
// connection with the group's files attached.
#include "core/data/Database.h"
#include "core/data/Directories.h"
#include "core/data/Schema.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace nr4 {

struct OpenFile {
  Connection* connection = nullptr;
  QString alias; // schema of the file inside the connection
  QString path;
  bool readOnly = false;
};

class Workspace {
public:
  // A long run that writes (a transfer of payers) changes the pages of every index of tables with
  // tens of thousands of records: a cache that holds them saves writing them out and reading them
  // back during the run. The memory is taken only as pages are read. The runs that only read
  // in key order (the return) keep the engine's cache, so their memory stays as it is.
  static constexpr int kLongRunCacheKilobytes = 64 * 1024;

  // `cacheKilobytes` is each file's page cache; 0 leaves the engine's own (a window's).
  explicit Workspace(Directories dirs, int cacheKilobytes = 0);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const Directories& directories() const { return dirs_; }

  // Puts `tables`, each with the rest of its relation group, on one connection, so that one
  // transaction spans all their files (an import commits its operators, transmitter, payers
  // and recipients at once, or none of them). Before any of them is open, and only tables
  // whose file the directories name, or another year's whose file `explicitPaths` names (read
  // by the same statements that write this year's: a carry-over copies last year's recipients
  // in one); false, and nothing changed, otherwise.
  bool shareConnection(const std::vector<const TableDef*>& tables,
                       const std::map<const TableDef*, QString>& explicitPaths = {});

  // Opens the files of the table's group (counted), each looked over first; false after the
  // failure was reported. A file kept busy by another program past the engine's wait is
  // asked about (Msg::FileBusyTryAgain), never a reason to end the program.
  // `explicitPath` names the file of a table whose directory the opener chooses.
  bool acquire(const TableDef& def, const QString& explicitPath, OpenFile* file);
  void release(const TableDef& def);
  // The open file of another table of the same connection (a relation's child), or nullptr.
  const OpenFile* sibling(const TableDef& def, const TableDef& other) const;

  // Reports damage found in a table's file and rebuilds its keys; false when that fails. A
  // rebuild kept waiting by another program's write is asked about, as a busy open is.
  bool repair(const TableDef& def, const OpenFile& file);

private:
  struct Group {
    std::unique_ptr<Connection> connection;
    std::map<const TableDef*, OpenFile> files;
    int users = 0;
  };
  enum class Opening { Opened, Failed, Busy }; // Failed once reported; Busy names the file
  enum class Rebuilt { Done, Failed, Busy };   // Failed once reported
  Rebuilt rebuildKeys(const TableDef& def, const OpenFile& file);
  const void* groupKey(const TableDef& def) const;
  bool openGroup(const TableDef& def, const QString& explicitPath, Group* group);
  Opening openMembers(const TableDef& def, const QString& explicitPath, Group* group,
                      QString* busyFile);
  Opening openFile(Group& group, const TableDef& def, const QString& path, bool first,
                   QString* busyFile);

  Directories dirs_;
  int cacheKilobytes_;
  std::map<const void*, Group> groups_;
  // The tables that shareConnection put together, each to the first table of its set.
  std::map<const TableDef*, const TableDef*> shared_;
  std::map<const TableDef*, QString> sharedPaths_; // of the other years' tables among them
};

} // namespace nr4
