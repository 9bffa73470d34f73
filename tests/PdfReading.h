#pragma once
// Reading a printed PDF back as poppler-utils read it: every word with its box in mils (from
// `pdftotext -bbox-layout`, which gives points), and the pages' sizes (from `pdfinfo`). A test
// needing them checks first that the tools are there (NR4_REQUIRE_FIXTURE on their paths).
#include "core/printing/Page.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

namespace nr4test {

inline const QString kPdfToText = QStringLiteral("/usr/bin/pdftotext");
inline const QString kPdfInfo = QStringLiteral("/usr/bin/pdfinfo");

struct PdfWord {
  int page = 0; // 0-based
  QString text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // mils from the page's top-left corner
};

inline QString runTool(const QString& tool, const QStringList& arguments) {
  QProcess p;
  p.start(tool, arguments);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline std::vector<PdfWord> pdfWords(const QString& pdf) {
  std::vector<PdfWord> words;
  QXmlStreamReader xml(
      runTool(kPdfToText, {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}));
  int page = -1;
  const auto mils = [&xml](const char* name) {
    return xml.attributes().value(QLatin1String(name)).toDouble() * 1000.0 / 72.0;
  };
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QLatin1String("page")) {
      ++page;
    } else if (xml.name() == QLatin1String("word")) {
      PdfWord w{page, {}, mils("xMin"), mils("yMin"), mils("xMax"), mils("yMax")};
      w.text = xml.readElementText();
      words.push_back(w);
    }
  }
  return words;
}

// The words of the file, one page a string, separated by single spaces.
inline QStringList pdfText(const QString& pdf) {
  QStringList pages;
  for (const PdfWord& w : pdfWords(pdf)) {
    while (pages.size() <= w.page)
      pages << QString();
    if (!pages[w.page].isEmpty()) pages[w.page] += u' ';
    pages[w.page] += w.text;
  }
  return pages;
}

inline constexpr double kTolerance = 3; // mils: how far a text may land from its place

// The words poppler found for a text item: those of its line from its first word on, on the
// item's page and within the tolerance of its top.
inline std::vector<PdfWord> wordsOf(const std::vector<PdfWord>& words,
                                    const nr4::printing::TextItem& t, int page = 0) {
  const QStringList wanted = t.text.split(u' ', Qt::SkipEmptyParts);
  for (std::size_t i = 0; i + wanted.size() <= words.size(); ++i) {
    bool all = true;
    for (qsizetype k = 0; k < wanted.size() && all; ++k) {
      const PdfWord& w = words[i + std::size_t(k)];
      // A clipped field's last word holds as much as fits.
      const bool same = w.text == wanted[k] || (t.width > 0 && k == wanted.size() - 1 &&
                                                !w.text.isEmpty() && wanted[k].startsWith(w.text));
      all = same && w.page == page && qAbs(w.yMin - t.y) <= kTolerance;
    }
    if (!all) continue;
    const auto first = words.begin() + qsizetype(i);
    std::vector<PdfWord> found(first, first + wanted.size());
    const double left = found.front().xMin, right = found.back().xMax;
    const double at = t.width == 0 || t.align == nr4::printing::Align::Left ? left - t.x
                      : t.align == nr4::printing::Align::Right
                          ? right - (t.x + t.width)
                          : (left + right) / 2 - (t.x + t.width / 2.0);
    if (qAbs(at) <= kTolerance) return found;
  }
  return {};
}

// The words on the line whose top is within 5 mils of `y`, from the first that starts within
// 5 mils of `x` up to `right`, joined by single spaces, and the box they take; blank when no
// word starts there.
struct PdfLine {
  QString text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
inline PdfLine lineAt(const std::vector<PdfWord>& words, int page, double x, double y,
                      double right = 1e9) {
  constexpr double tolerance = 5;
  std::vector<const PdfWord*> line;
  for (const PdfWord& w : words)
    if (w.page == page && qAbs(w.yMin - y) <= tolerance && w.xMin >= x - tolerance &&
        w.xMin < right)
      line.push_back(&w);
  std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->xMin < b->xMin; });
  if (line.empty() || qAbs(line.front()->xMin - x) > tolerance) return {};
  PdfLine found{{}, line.front()->xMin, line.front()->yMin, line.back()->xMax, 0};
  QStringList texts;
  for (const PdfWord* w : line) {
    texts << w->text;
    found.yMin = qMin(found.yMin, w->yMin);
    found.yMax = qMax(found.yMax, w->yMax);
  }
  found.text = texts.join(u' ');
  return found;
}

// "612 x 792 pts (letter)" and so on, one line a page.
inline QStringList pdfPageSizes(const QString& pdf) {
  QStringList sizes;
  const QString info = runTool(kPdfInfo, {QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("9999"), pdf});
  for (const QString& line : info.split(u'\n'))
    if (line.startsWith(QLatin1String("Page")) && line.contains(QLatin1String(" size:")))
      sizes << line.section(QStringLiteral("size:"), 1).trimmed();
  return sizes;
}

} // namespace nr4test
