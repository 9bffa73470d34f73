/*
 * Turns a path into the directory entries it matches, and those into a count or a size. A path
 * takes one of three routes: a final slash tests the directory itself, a plain name is looked up
 * directly, and a name with wildcards is matched against a listing of its parent. Wildcards work
 * in the last component only.
 */
#include "core/shell/DirCount.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace nr4 {
namespace {
// Wildcard listings compare names the way the platform's own file lookup does, so that a
// pattern and an exact name agree about the same file.
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif

bool admitted(const QFileInfo& info, DirAttr filter) {
  return info.isFile() || (filter == DirAttr::Directories && info.isDir());
}

// Only "*" and "?" are wildcards; every other character, "[" included, stands for itself.
QRegularExpression wildcard(const QString& pattern) {
  QString rx;
  for (const QChar c : pattern) {
    if (c == u'*')
      rx += QStringLiteral(".*");
    else if (c == u'?')
      rx += u'.';
    else
      rx += QRegularExpression::escape(QString(c));
  }
  // Anchoring makes the pattern cover the whole name: "*.dat" matches "a.dat" but not "a.dat.bak".
  return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                            kNamesIgnoreCase ? QRegularExpression::CaseInsensitiveOption
                                             : QRegularExpression::NoPatternOption);
}
} // namespace

QFileInfoList dirEntries(const QString& nativePath, DirAttr filter) {
  const QString path = QDir::fromNativeSeparators(nativePath);
  if (path.isEmpty()) return {};
  if (path.endsWith(u'/')) {
    const QFileInfo self(path);
    if (filter == DirAttr::Directories && self.isDir()) return {self};
    return {};
  }
  const qsizetype slash = path.lastIndexOf(u'/');
  const QString name = path.mid(slash + 1);
  if (name == u'.' || name == QStringLiteral("..")) return {};
  if (!name.contains(u'*') && !name.contains(u'?')) {
    const QFileInfo info(path);
    if (info.exists() && admitted(info, filter)) return {info};
    return {};
  }
  const QDir dir(slash < 0 ? QStringLiteral(".") : path.left(slash + 1));
  // Hidden entries are listed too, because the exact-name route also finds them.
  QDir::Filters kinds = QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot;
  if (filter == DirAttr::Directories) kinds |= QDir::Dirs;
  const QRegularExpression match = wildcard(name);
  QFileInfoList found;
  for (const QFileInfo& info : dir.entryInfoList(kinds, QDir::Name))
    if (match.match(info.fileName()).hasMatch()) found.append(info);
  return found;
}

qint64 FnDirCount(const QString& path, DirAttr filter, bool wantSize) {
  const QFileInfoList found = dirEntries(path, filter);
  // An empty file gives 0 just as no match does, and with several matches the result is their
  // count, not bytes.
  if (wantSize && found.size() == 1) return found.front().isDir() ? 0 : found.front().size();
  return found.size();
}

} // namespace nr4
