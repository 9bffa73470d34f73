#pragma once
// The few file operations Qt and the standard library do not offer, kept here so that the rest
// of the program stays portable: opening a file by name without following a link planted at
// that name, and making what was written, and a directory's entries, reach the disk.
#include <QFile>
#include <QString>

namespace nr4::platform {

// Opens the existing file named `name` into `file` in `mode`, never creating it and refusing a
// symbolic link at the name. False with the system's reason in `error`.
bool openExisting(QFile& file, const QString& name, QIODevice::OpenMode mode, QString* error);

// Makes what was written to the open `file` reach the disk. False with the system's reason.
bool syncFile(QFileDevice& file, QString* error);

// Starts writing the bytes [from, from + length) of the open `file` to the disk without waiting
// for them, so that a syncFile at the end of a long file waits only for its last part. A hint:
// where the system has no such call, it does nothing, and syncFile still waits for all of it.
void startWriting(QFileDevice& file, qint64 from, qint64 length);

// Makes the entries of the directory `dir` (a file created or renamed there) reach the disk.
bool syncDirectory(const QString& dir, QString* error);

} // namespace nr4::platform
