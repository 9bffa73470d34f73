#pragma once
// The filing lock: one return at a time is made from a start-up directory. The tags of the
// filing job and the work files (NR4RCTTAX.nnn, RCSumsNR4) live there, shared by every data
// directory and every station that starts from it, so a second run would re-tag or overwrite
// what the first one is filing. The lock is a write transaction held on the small table
// FilingLock in the start-up directory: the engine's file lock ends with its process on
// whichever station it ran, however the process ended, which no lock file could tell. The
// table's one row names the holder, so a run refused is told who files and since when.
#include "core/data/Database.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace nr4 {

struct FilingHolder {
  QString operatorName;
  QString host;
  qint64 process = 0;
  QDateTime since;
};

class FilingLock {
public:
  enum class Taken {
    Held,   // this run holds the lock until release() or its end
    Busy,   // another run holds it: holder() says which
    Failed, // the lock table cannot be used: message() says why
  };

  // The lock of the start-up directory `startPath` (ending with "/").
  explicit FilingLock(QString startPath);
  ~FilingLock();
  FilingLock(const FilingLock&) = delete;
  FilingLock& operator=(const FilingLock&) = delete;

  // One attempt, for a run of operator `operatorName`.
  Taken tryTake(const QString& operatorName);
  // Attempts again every quarter of a second while it is busy and `goOn` says so; Busy when
  // `goOn` said to stop.
  Taken take(const QString& operatorName, const std::function<bool()>& goOn);
  void release();

  bool held() const { return held_; }
  const FilingHolder& holder() const { return holder_; }
  // Busy: who holds the lock and since when; Failed: why it cannot be taken.
  QString message() const;

  // The name of the lock table's file in the start-up directory.
  static constexpr const char* kFileName = "FilingLock";

private:
  Taken busy();
  Taken failed(const QString& why);
  bool readHolder(QString* token);

  QString path_;
  std::unique_ptr<Connection> c_;
  bool held_ = false;
  FilingHolder holder_;
  QString error_;
};

// Removes the XML returns that runs ended before completing left under their temporary name
// (NR4-*.xml.part) in `directory`. Only a holder of the filing lock may, so no running return's
// file is taken for one left behind.
void removeInterruptedReturns(const FilingLock& held, const QString& directory);

} // namespace nr4
