#pragma once
// A printed page as the layouts make it: drawing items placed in thousandths of an inch
// ("mils") on a sheet of a given size, as the documentation gives every position. Layouts
// produce pages and never paint; the painter (render/) is the one place that turns mils into
// device units, for the preview, a PDF file and a printer alike.
#include <QString>
#include <QtGlobal>
#include <variant>
#include <vector>

namespace nr4::printing {

inline constexpr qint32 kLetterWidth = 8500;
inline constexpr qint32 kLetterHeight = 11000;

enum class Align : quint8 { Left, Center, Right };

// Text whose line box has its top-left corner at (x, y). With a width above 0 the field is
// fixed: the text is aligned in it and clipped to it (labels, the X pattern of the alignment
// test). A point size of 0 draws nothing but keeps the text in the page's text, as the closing
// band of a report does.
struct TextItem {
  qint32 x = 0;
  qint32 y = 0;
  qint32 width = 0; // 0: as wide as the text
  QString text;
  QString family = QStringLiteral("Courier New"); // the layout's name; the font map resolves it
  quint8 pointSize = 10;
  bool bold = false;
  Align align = Align::Left;
  bool operator==(const TextItem&) const = default;
};

struct LineItem {
  qint32 x1 = 0;
  qint32 y1 = 0;
  qint32 x2 = 0;
  qint32 y2 = 0;
  qint32 thickness = 10;
  bool operator==(const LineItem&) const = default;
};

struct BoxItem {
  qint32 x = 0;
  qint32 y = 0;
  qint32 width = 0;
  qint32 height = 0;
  qint32 thickness = 10;
  bool operator==(const BoxItem&) const = default;
};

// A filled box without an outline: the green bar of the reports, the shaded boxes of a form.
struct ShadeItem {
  qint32 x = 0;
  qint32 y = 0;
  qint32 width = 0;
  qint32 height = 0;
  quint8 grey = 230; // 0 black … 255 white
  bool operator==(const ShadeItem&) const = default;
};

// A form drawing (an SVG resource of lines, boxes and shading, such as ":/forms/nr4-slip.svg")
// scaled into the given box.
struct FormItem {
  QString resource;
  qint32 x = 0;
  qint32 y = 0;
  qint32 width = 0;
  qint32 height = 0;
  bool operator==(const FormItem&) const = default;
};

using PageItem = std::variant<TextItem, LineItem, BoxItem, ShadeItem, FormItem>;

struct Page {
  qint32 width = kLetterWidth; // a landscape page is 11000 wide and 8500 high
  qint32 height = kLetterHeight;
  std::vector<PageItem> items;

  bool landscape() const { return width > height; }
  void add(PageItem item) { items.push_back(std::move(item)); }
  // The page's words as a search finds them: its text items in order, one a line.
  QString text() const;
  bool operator==(const Page&) const = default;
};

} // namespace nr4::printing
