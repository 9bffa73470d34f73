#pragma once
// A settings file of "[Section]" headers and "key=value" lines, read and written the way the
// program's settings have always been kept: sections and keys are found without regard to
// letter case, a missing file or key gives the caller's default, and a write changes only the
// line of its key, so comments, unknown lines and other sections stay exactly as they were.
// Files are written in UTF-8; one that an older program left in Windows-1252 is read as such
// and, on its first write, converted: its text stays, the bytes of its accented letters change.
//
// Several programs may share the file: each write holds a lock beside it ("Corvane.ini.lock")
// across its read, change and replacement of the file, so that no program's write loses
// another's, and a reader always finds a whole file.
#include <QList>
#include <QString>

namespace nr4 {

class ProfileFile {
public:
  enum class Access { ReadWrite, ReadOnly };

  explicit ProfileFile(QString path, Access access = Access::ReadWrite);

  QString path() const { return path_; }
  bool isReadOnly() const { return access_ == Access::ReadOnly; }

  // The value of `key` in `section`, without the blanks around it and without one pair of
  // quotes enclosing it; `defaultValue` when the file, the section or the key is missing.
  QString readString(const QString& section, const QString& key,
                     const QString& defaultValue = {}) const;
  // The value as a whole decimal number (blanks around it allowed). Anything else, such as
  // "12abc", an empty value or a number out of range, gives `defaultValue`: a damaged setting
  // falls back to its default instead of to a part of itself.
  int readInt(const QString& section, const QString& key, int defaultValue) const;

  // Stores `value`, creating the file and its directory when missing. False, with the file
  // unchanged, when the file is read-only, cannot be read or written, or when the section,
  // key or value cannot be kept in such a file (a line break, a "]" in a section name, an
  // "=" in a key).
  bool writeString(const QString& section, const QString& key, const QString& value);
  bool writeInt(const QString& section, const QString& key, int value);

  // Stores every entry of `entries` in `section` in one write of the file: all of them, or,
  // when any of them cannot be kept, none.
  struct Entry {
    QString key;
    QString value;
  };
  bool write(const QString& section, const QList<Entry>& entries);

  // "Corvane.ini" in the per-user configuration directory.
  static QString defaultSettingsPath();
  // The system settings file "win.ini", kept beside the settings file `settingsPath`.
  static QString systemSettingsPath(const QString& settingsPath);

private:
  QString path_;
  Access access_;
};

} // namespace nr4
