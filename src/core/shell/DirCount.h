#pragma once
// Tells whether a file or a directory exists by counting the directory entries that match a
// name; the size form also tells a missing or empty file (0) from one that holds data.
#include <QFileInfoList>
#include <QString>

namespace nr4 {

enum class DirAttr {
  Files,      // ordinary files only
  Directories // ordinary files and directories
};

// The entries that match `path`: a file or directory name whose last component may hold the
// wildcards "*" and "?". A path ending with "/" names the directory itself. "." and ".." are
// never listed; names match as the platform matches them (letter case counts on Linux).
QFileInfoList dirEntries(const QString& path, DirAttr filter);

// The number of entries that match `path`; with `wantSize`, when exactly one entry matches,
// its size in bytes instead (a directory counts as size 0).
qint64 FnDirCount(const QString& path, DirAttr filter, bool wantSize);

} // namespace nr4
