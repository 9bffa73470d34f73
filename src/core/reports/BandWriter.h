#pragma once
// The band writer under every report: a report hands it bands (a detail line, a payer's heading,
// a totals block, the closing band) and it lays them down page after page into the run's spool,
// opening each page with the report's page header and starting a new page where the next band
// does not fit. A report is a layout over the writer: it says what a band holds and where a
// group starts, never where on a page a band lands.
//
// The reports print in 10-point "Courier New" through the font map, one character in
// kCharWidth mils, so a column is a character position and the pictures line up.
#include "core/printing/Page.h"

#include <QString>
#include <functional>
#include <vector>

namespace nr4::printing {
class PageSpool;
}

namespace nr4::reports {

// 10-point Courier: 6 points a character, 1/12 of an inch.
inline constexpr double kCharWidth = 1000.0 / 12.0;
// One printed line of 10-point text with a little lead.
inline constexpr qint32 kLineHeight = 150;

// One band: its items placed from the band's own top-left corner (x from the page's left
// edge, y from the band's top), and its height. A shaded band lies on the light grey box of
// the green bar.
struct Band {
  qint32 height = 0;
  std::vector<printing::PageItem> items;
  bool shaded = false;
  qint32 shadeWidth = 0; // the green bar's width from the sheet's side; 0: across the sheet

  void add(printing::PageItem item) { items.push_back(std::move(item)); }
};

// The character columns of a report: a field of `width` characters starting at character
// `at` of the line, aligned in it (and clipped to it).
struct Column {
  int at = 0;
  int width = 0;
  printing::Align align = printing::Align::Left;
};

// Where the columns of a report's lines start on the page.
class Columns {
public:
  Columns(qint32 left, std::vector<Column> columns) : left_(left), columns_(std::move(columns)) {}

  qint32 left() const { return left_; }
  // The x of character position `at`.
  qint32 x(int at) const;
  // The mils from the first column's left edge to the last column's right edge.
  qint32 span() const;
  // A field of column `index` at `y` of its band.
  printing::TextItem field(std::size_t index, qint32 y, const QString& text) const;
  // Text at character position `at` of the line, as wide as it is.
  printing::TextItem text(int at, qint32 y, const QString& text) const;
  // An empty band of `height` whose green bar, when `shaded`, runs under the columns only.
  Band band(qint32 height, bool shaded = false) const;
  // Adds one line of fields to `band` at `y`: texts[i] in column i, blanks left out.
  void line(Band& band, qint32 y, const std::vector<QString>& texts) const;

private:
  qint32 left_;
  std::vector<Column> columns_;
};

// The page the reports print on, and the part of it the bands fill.
struct Sheet {
  qint32 width = printing::kLetterHeight; // landscape Letter: the wide reports
  qint32 height = printing::kLetterWidth;
  qint32 top = 350;
  qint32 bottom = 350;
  qint32 side = 300; // left and right: the green bar runs between them
};

class BandWriter {
public:
  // Gives the page header band of page `number` (from 1): the report's date, time, title,
  // the heading of the group printed on it and the column headings.
  using Header = std::function<Band(int number)>;

  BandWriter(printing::PageSpool& spool, Sheet sheet, Header header);

  // Places the band below the last one, first ending the page when the band, with
  // `keepWith` mils of what follows it, would not fit above the bottom margin. False when a
  // finished page could not be written (error() says why); nothing is placed after that.
  bool add(const Band& band, qint32 keepWith = 0);
  // The next band starts a page of its own (each payer of a report that names its payer in
  // the page header). A page is never left empty: this only ends the page that is open.
  bool newPage();
  // Writes the last page; the writer takes no band after it.
  bool finish();

  // The pages begun so far, the open one included.
  int pages() const { return pages_; }
  const QString& error() const { return error_; }

private:
  bool endPage();
  void beginPage();

  printing::PageSpool& spool_;
  Sheet sheet_;
  Header header_;
  printing::Page page_;
  bool open_ = false;
  bool bandsOnPage_ = false; // beyond the page header
  qint32 y_ = 0;
  int pages_ = 0;
  QString error_;
};

// The light grey of the green bar.
inline constexpr quint8 kGreenBarGrey = 225;

} // namespace nr4::reports
