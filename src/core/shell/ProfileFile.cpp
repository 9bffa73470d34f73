#include "core/shell/ProfileFile.h"

#include "core/base/Cp1252.h"
#include "core/base/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace nr4 {
namespace {

// How long a write waits for another program's write, the wait the program allows for any
// lock; a lock older than that was left by a program that ended without removing it.
constexpr int kLockWaitMs = 10000;

// One lock for every settings file of the process: two windows may each hold a ProfileFile
// on the same file, and a write reads, changes and replaces the whole file.
QMutex& fileMutex() {
  static QMutex mutex;
  return mutex;
}

struct Line {
  QString text; // without its line end
  QString end;  // "\r\n", "\n", or empty on a last line without one
};

enum class Kind { Other, Section, Key };

struct Parsed {
  Kind kind = Kind::Other;
  QStringView name;         // of the section or key, without the blanks around it
  qsizetype valueStart = 0; // of a key line: after the "=" and the blanks that follow it
};

// The blanks that settings files have always ignored around names and values; Ctrl+Z is
// the end-of-file mark old editors leave behind.
bool isBlank(QChar c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r') || c == QChar(0x1A);
}

QStringView trimBlanks(QStringView s) {
  qsizetype from = 0;
  qsizetype to = s.size();
  while (from < to && isBlank(s[from]))
    ++from;
  while (to > from && isBlank(s[to - 1]))
    --to;
  return s.sliced(from, to - from);
}

Parsed parse(QStringView text) {
  Parsed p;
  qsizetype i = 0;
  if (!text.isEmpty() && text[0] == QChar(0xFEFF)) // the byte-order mark of the first line
    i = 1;
  while (i < text.size() && isBlank(text[i]))
    ++i;
  const QStringView rest = text.sliced(i);
  if (rest.startsWith(u'[')) {
    const qsizetype close = rest.lastIndexOf(u']');
    p.kind = Kind::Section;
    p.name = trimBlanks(close < 0 ? rest.sliced(1) : rest.sliced(1, close - 1));
    return p;
  }
  if (rest.startsWith(u';')) return p;
  const qsizetype eq = text.indexOf(u'=', i);
  if (eq < 0) return p;
  p.name = trimBlanks(text.sliced(i, eq - i));
  if (p.name.isEmpty()) return p;
  p.kind = Kind::Key;
  p.valueStart = eq + 1;
  while (p.valueStart < text.size() && isBlank(text[p.valueStart]))
    ++p.valueStart;
  return p;
}

bool enclosedInQuotes(QStringView v) {
  return v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front();
}

QString valueOf(QStringView text, const Parsed& p) {
  QStringView v = trimBlanks(text.sliced(p.valueStart));
  if (enclosedInQuotes(v)) v = v.sliced(1, v.size() - 2);
  return v.toString();
}

// A value whose surrounding blanks or quotes reading would take away is written in quotes.
QString encodeValue(const QString& value) {
  if (trimBlanks(value).size() != value.size() || enclosedInQuotes(value))
    return u'"' + value + u'"';
  return value;
}

bool sameName(QStringView a, QStringView b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(QStringView s) {
  return s.contains(u'\n') || s.contains(u'\r');
}

enum class Load { Ok, Missing, Failed };

Load load(const QString& path, QList<Line>* lines) {
  QFile file(path);
  if (!file.exists()) return Load::Missing;
  if (!file.open(QIODevice::ReadOnly)) return Load::Failed;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return Load::Failed;
  // The mark is kept as a character so that writing the file back gives its bytes again.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) // a file written by an older program in Windows-1252
    text = cp1252::decode(bytes);
  qsizetype start = 0;
  while (start < text.size()) {
    const qsizetype newline = text.indexOf(u'\n', start);
    if (newline < 0) {
      lines->append({text.sliced(start), {}});
      break;
    }
    const qsizetype end = newline > start && text[newline - 1] == u'\r' ? newline - 1 : newline;
    lines->append({text.sliced(start, end - start), text.sliced(end, newline + 1 - end)});
    start = newline + 1;
  }
  return Load::Ok;
}

QString join(const QList<Line>& lines) {
  QString text;
  for (const Line& l : lines)
    text += l.text + l.end;
  return text;
}

// The line end the file already uses, so that added lines match it.
QString lineEnd(const QList<Line>& lines) {
  for (const Line& l : lines)
    if (!l.end.isEmpty()) return l.end;
#ifdef Q_OS_WIN
  return QStringLiteral("\r\n");
#else
  return QStringLiteral("\n");
#endif
}

struct Found {
  qsizetype section = -1;    // line of the first header of the section
  qsizetype sectionEnd = -1; // line of the next header, or the number of lines
  qsizetype key = -1;        // line of the first entry of the key in that section
};

Found find(const QList<Line>& lines, QStringView section, QStringView key) {
  Found f;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const Parsed p = parse(lines[i].text);
    if (p.kind == Kind::Section) {
      if (f.section >= 0) {
        f.sectionEnd = i;
        return f;
      }
      if (sameName(p.name, section)) f.section = i;
    } else if (p.kind == Kind::Key && f.section >= 0 && f.key < 0 && sameName(p.name, key)) {
      f.key = i;
    }
  }
  if (f.section >= 0) f.sectionEnd = lines.size();
  return f;
}

void insertLine(QList<Line>& lines, qsizetype at, const QString& text, const QString& end) {
  if (at > 0 && lines[at - 1].end.isEmpty()) lines[at - 1].end = end;
  lines.insert(at, Line{text, end});
}

// Puts `key`=`value` into `section` of `lines`.
void setLine(QList<Line>& lines, QStringView sectionName, QStringView keyName,
             const QString& value) {
  const QString end = lineEnd(lines);
  const QString keyLine = keyName.toString() + u'=' + encodeValue(value);
  const Found f = find(lines, sectionName, keyName);
  if (f.key >= 0) {
    // The key keeps its spelling and the blanks around its "=".
    Line& line = lines[f.key];
    line.text = line.text.left(parse(line.text).valueStart) + encodeValue(value);
  } else if (f.section >= 0) {
    // After the section's last entry, before the blank lines that set off the next section.
    qsizetype at = f.section + 1;
    for (qsizetype i = f.section + 1; i < f.sectionEnd; ++i)
      if (!trimBlanks(lines[i].text).isEmpty()) at = i + 1;
    insertLine(lines, at, keyLine, end);
  } else {
    if (!lines.isEmpty() && !trimBlanks(lines.last().text).isEmpty())
      insertLine(lines, lines.size(), QString(), end);
    insertLine(lines, lines.size(), u'[' + sectionName.toString() + u']', end);
    insertLine(lines, lines.size(), keyLine, end);
  }
}

// What a write makes of the file as it is now.
struct Edit {
  Load state = Load::Failed; // never replace a file whose other settings could not be read
  QString before;
  QString after;
  bool needless() const { return state == Load::Ok && after == before; }
};

Edit edit(const QString& path, QStringView sectionName, const QList<ProfileFile::Entry>& entries) {
  QList<Line> lines;
  Edit e;
  e.state = load(path, &lines);
  e.before = join(lines);
  for (const ProfileFile::Entry& entry : entries)
    setLine(lines, sectionName, trimBlanks(entry.key), entry.value);
  e.after = join(lines);
  return e;
}

bool save(const QString& path, const QString& text) {
  // The new text goes to a temporary file of a new name that, once on the disk, replaces the
  // old one, so a crash or a full disk never leaves half a settings file.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(text.toUtf8());
  QString why;
  return file.commit() && platform::syncDirectory(QFileInfo(path).absolutePath(), &why);
}

} // namespace

ProfileFile::ProfileFile(QString path, Access access) : path_(std::move(path)), access_(access) {}

QString ProfileFile::readString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
  // Read afresh on every call: other windows, and other copies of the program, write too.
  QMutexLocker lock(&fileMutex());
  QList<Line> lines;
  if (load(path_, &lines) != Load::Ok) return defaultValue;
  const Found f = find(lines, trimBlanks(section), trimBlanks(key));
  if (f.key < 0) return defaultValue;
  const QString& text = lines[f.key].text;
  return valueOf(text, parse(text));
}

int ProfileFile::readInt(const QString& section, const QString& key, int defaultValue) const {
  bool ok = false;
  const int value = readString(section, key).toInt(&ok, 10);
  return ok ? value : defaultValue;
}

bool ProfileFile::writeString(const QString& section, const QString& key, const QString& value) {
  return write(section, {{key, value}});
}

bool ProfileFile::writeInt(const QString& section, const QString& key, int value) {
  return writeString(section, key, QString::number(value));
}

bool ProfileFile::write(const QString& section, const QList<Entry>& entries) {
  if (isReadOnly()) return false;
  const QStringView sectionName = trimBlanks(section);
  if (sectionName.isEmpty() || sectionName.contains(u']') || hasLineBreak(sectionName))
    return false;
  for (const Entry& e : entries) {
    const QStringView keyName = trimBlanks(e.key);
    if (keyName.isEmpty() || keyName.contains(u'=') || keyName.startsWith(u'[') ||
        keyName.startsWith(u';') || hasLineBreak(keyName) || hasLineBreak(e.value))
      return false;
  }

  QMutexLocker lock(&fileMutex());
  // A write that changes nothing takes no lock: a start that finds its settings as they are
  // costs nothing, even where the file cannot be written.
  Edit e = edit(path_, sectionName, entries);
  if (e.state == Load::Failed || e.needless()) return e.state != Load::Failed;
  if (!QDir().mkpath(QFileInfo(path_).absolutePath())) return false;
  QLockFile otherPrograms(path_ + QStringLiteral(".lock"));
  otherPrograms.setStaleLockTime(kLockWaitMs);
  if (!otherPrograms.tryLock(kLockWaitMs)) return false;
  e = edit(path_, sectionName, entries); // afresh, as another program may have written
  if (e.state == Load::Failed || e.needless()) return e.state != Load::Failed;
  return save(path_, e.after);
}

QString ProfileFile::defaultSettingsPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (dir.isEmpty()) dir = QDir::homePath();
  return dir + QStringLiteral("/Corvane.ini");
}

QString ProfileFile::systemSettingsPath(const QString& settingsPath) {
  return QFileInfo(settingsPath).absolutePath() + QStringLiteral("/win.ini");
}

} // namespace nr4
