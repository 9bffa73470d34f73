/*
 * Wraps the system calls behind durable file writing, with one set of functions for Windows and
 * one for POSIX systems, chosen at compile time. A writer opens a file, may call startWriting as
 * parts are finished, and relies on syncFile for the data; syncDirectory covers the name under
 * which the file is found.
 */
#include "core/base/Platform.h"

#include <QtGlobal>
#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace nr4::platform {

#ifdef Q_OS_WIN

// Windows opens a link only where one was made on purpose, which needs rights a clerk lacks.
bool openExisting(QFile& file, const QString& name, QIODevice::OpenMode mode, QString* error) {
  file.setFileName(name);
  if (file.open(mode | QIODevice::ExistingOnly)) return true;
  *error = file.errorString();
  return false;
}

bool syncFile(QFileDevice& file, QString* error) {
  // The flush must come first: it empties Qt's own buffer, which _commit cannot see.
  if (file.flush() && _commit(file.handle()) == 0) return true;
  *error = qt_error_string(errno);
  return false;
}

void startWriting(QFileDevice&, qint64, qint64) {}

// NTFS keeps its directories' entries in its journal.
bool syncDirectory(const QString&, QString*) {
  return true;
}

#else

bool openExisting(QFile& file, const QString& name, QIODevice::OpenMode mode, QString* error) {
  // Without O_CREAT a missing name fails. O_NOFOLLOW covers only the last component of the path,
  // so links among its directories are still followed.
  int flags = O_CLOEXEC | O_NOFOLLOW;
  if (mode & QIODevice::WriteOnly)
    flags |= (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
  else
    flags |= O_RDONLY;
  const int fd = ::open(QFile::encodeName(name).constData(), flags);
  if (fd < 0) {
    *error = qt_error_string(errno);
    return false;
  }
  // Once this succeeds, `file` owns the descriptor and closes it; on failure it is still ours and
  // is closed below.
  if (file.open(fd, mode, QFileDevice::AutoCloseHandle)) return true;
  *error = file.errorString();
  ::close(fd);
  return false;
}

bool syncFile(QFileDevice& file, QString* error) {
  if (!file.flush()) {
    *error = file.errorString();
    return false;
  }
  if (::fsync(file.handle()) == 0) return true;
  *error = qt_error_string(errno);
  return false;
}

void startWriting(QFileDevice& file, qint64 from, qint64 length) {
#ifdef Q_OS_LINUX
  (void)::sync_file_range(file.handle(), from, length, SYNC_FILE_RANGE_WRITE);
#else
  (void)file;
  (void)from;
  (void)length;
#endif
}

bool syncDirectory(const QString& dir, QString* error) {
  // fsync needs a descriptor, and a directory can be opened only for reading.
  const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = qt_error_string(errno);
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  // The reason is taken before close, which may overwrite errno.
  if (!synced) *error = qt_error_string(errno);
  ::close(fd);
  return synced;
}

#endif

} // namespace nr4::platform
