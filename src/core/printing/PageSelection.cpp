/*
 * Turns the typed page selection into one mark a page, and the marks into the list of pages to
 * print. applyPageSelection first decides whether the whole text is a keyword and rewrites the
 * marks from it; only for a list does it hand the comma-separated items to markItem, which adds
 * marks and clears none. pagesInCopyOrder reads such marks. Typed pages count from 1, while the
 * marks and the resulting list count from 0.
 */
#include "core/printing/PageSelection.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace nr4::printing {
namespace {

// Ten digits reach 9,999,999,999, more than 32 bits hold, so page numbers are qint64 until they
// have been held against the page count.
constexpr qsizetype kItemLength = 10;

// A page number as typed: digits only (an item is short enough for any of them to fit).
std::optional<qint64> number(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  return text.toLongLong();
}

void markItem(const QString& typed, std::vector<bool>& marks) {
  const QString item = typed.trimmed();
  if (item.isEmpty() || item.size() > kItemLength) return;
  const qint64 last = qint64(marks.size());
  qint64 from = 0;
  qint64 to = 0;
  if (const qsizetype dash = item.indexOf(QLatin1Char('-')); dash >= 0) {
    const QString start = item.left(dash).trimmed();
    const QString end = item.mid(dash + 1).trimmed();
    // A side left blank stands for the first or the last page: with 6 pages "-3" gives 1 to 3. A
    // side that is typed but is no number drops the whole item.
    const std::optional<qint64> a = start.isEmpty() ? std::optional<qint64>(1) : number(start);
    const std::optional<qint64> b = end.isEmpty() ? std::optional<qint64>(last) : number(end);
    if (!a || !b) return;
    from = std::min(*a, *b);
    // With 6 pages "9-4" becomes 4 to 6, and "8-9" becomes 8 to 6, which the loop below skips.
    to = std::min(std::max(*a, *b), last);
  } else {
    const std::optional<qint64> page = number(item);
    if (!page || *page > last) return;
    from = to = *page;
  }
  // Page 0 can be typed, so the loop starts at 1 at the least; otherwise page - 1 would index
  // before the first mark.
  for (qint64 page = std::max<qint64>(from, 1); page <= to; ++page)
    marks[std::size_t(page - 1)] = true;
}

} // namespace

bool applyPageSelection(const QString& text, std::vector<bool>& marks) {
  QString typed = text;
  while (!typed.isEmpty() && typed.back().isSpace())
    typed.chop(1);
  if (typed.trimmed().isEmpty()) return false;
  typed = typed.toUpper();

  enum class Keyword { None, All, Even, Odd, List };
  Keyword keyword = Keyword::List;
  if (typed == QLatin1String("ALL") || typed == QLatin1String("TOUS"))
    keyword = Keyword::All;
  else if (typed == QLatin1String("NONE") || typed == QLatin1String("AUCUN"))
    keyword = Keyword::None;
  else if (typed == QLatin1String("EVEN") || typed == QLatin1String("PAIR"))
    keyword = Keyword::Even;
  else if (typed == QLatin1String("ODD") || typed == QLatin1String("IMPAIR"))
    keyword = Keyword::Odd;

  // For a list this sets every mark to false, so the items below need only add theirs.
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const bool even = (i + 1) % 2 == 0;
    marks[i] = keyword == Keyword::All || (keyword == Keyword::Even && even) ||
               (keyword == Keyword::Odd && !even);
  }
  if (keyword == Keyword::List)
    for (const QString& item : typed.split(QLatin1Char(',')))
      markItem(item, marks);
  return true;
}

std::vector<int> pagesInCopyOrder(const std::vector<bool>& marks, int copies) {
  std::vector<int> marked;
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) marked.push_back(int(i));
  std::vector<int> pages;
  // A count of 0 or less still gives one copy. With pages 2 and 4 marked, 2 copies give 1, 3, 1,
  // 3.
  const int n = std::clamp(copies, 1, kMaxCopies);
  pages.reserve(marked.size() * std::size_t(n));
  for (int copy = 0; copy < n; ++copy)
    pages.insert(pages.end(), marked.begin(), marked.end());
  return pages;
}

} // namespace nr4::printing
