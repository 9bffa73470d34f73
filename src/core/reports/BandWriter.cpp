/*
 * Turns character positions into mils and stacks bands down a page, handing each finished page to
 * the spool. Columns builds a band's items relative to the band's top; BandWriter::add shifts
 * copies of them by the running y_ and puts them in page_. A page is opened by the first band that
 * needs it and closed when the next one does not fit or the caller ends it. Once a page could not
 * be written, error_ holds the reason and add refuses further bands.
 */
#include "core/reports/BandWriter.h"

#include "core/printing/PageSpool.h"

#include <cmath>

namespace nr4::reports {
namespace {

// A band's items are placed from its top; on the page they move down to where it lands.
template <class Item> void moveDown(Item& item, qint32 dy) {
  item.y += dy;
}
// A line has two y values and no plain y, so it gets this overload, which the compiler prefers to
// the template.
void moveDown(printing::LineItem& line, qint32 dy) {
  line.y1 += dy;
  line.y2 += dy;
}

} // namespace

qint32 Columns::x(int at) const {
  // Rounds the whole product each time, so rounding errors do not add up along a line: positions
  // 1, 2 and 3 lie 83, 167 and 250 mils from left_.
  return left_ + qint32(std::lround(at * kCharWidth));
}

qint32 Columns::span() const {
  // The farthest right edge counts, whatever order the columns are listed in.
  int end = 0;
  for (const Column& c : columns_)
    end = std::max(end, c.at + c.width);
  return x(end) - left_;
}

printing::TextItem Columns::field(std::size_t index, qint32 y, const QString& text) const {
  const Column& c = columns_.at(index);
  // A little over the characters' own width, so that rounding to mils never leaves a field's
  // last character out.
  return printing::TextItem{.x = x(c.at),
                            .y = y,
                            .width = x(c.at + c.width) - x(c.at) + 2,
                            .text = text,
                            .align = c.align};
}

printing::TextItem Columns::text(int at, qint32 y, const QString& text) const {
  return printing::TextItem{.x = x(at), .y = y, .text = text};
}

Band Columns::band(qint32 height, bool shaded) const {
  Band b;
  b.height = height;
  b.shaded = shaded;
  b.shadeWidth = x(0) - left_ + span();
  return b;
}

void Columns::line(Band& band, qint32 y, const std::vector<QString>& texts) const {
  // Texts past the last column are dropped, which also keeps the index valid for field(), whose
  // at() throws on a bad one.
  for (std::size_t i = 0; i < texts.size() && i < columns_.size(); ++i)
    if (!texts[i].trimmed().isEmpty()) band.add(field(i, y, texts[i]));
}

BandWriter::BandWriter(printing::PageSpool& spool, Sheet sheet, Header header)
    : spool_(spool), sheet_(sheet), header_(std::move(header)) {}

void BandWriter::beginPage() {
  page_ = printing::Page{};
  page_.width = sheet_.width;
  page_.height = sheet_.height;
  open_ = true;
  ++pages_;
  y_ = sheet_.top;
  const Band header = header_ ? header_(pages_) : Band{};
  for (printing::PageItem item : header.items) {
    std::visit([this](auto& i) { moveDown(i, y_); }, item);
    page_.add(std::move(item));
  }
  y_ += header.height;
}

bool BandWriter::add(const Band& band, qint32 keepWith) {
  if (!error_.isEmpty()) return false;
  // A band may end exactly on this line. With a floor of 8150, a band of 150 at y 8000 stays, but
  // with a keepWith of 150 it starts a new page.
  const qint32 floor = sheet_.height - sheet_.bottom;
  // A band taller than a whole page still goes on a page of its own rather than nowhere.
  if (open_ && y_ + band.height + keepWith > floor && bandsOnPage_) {
    if (!endPage()) return false;
  }
  if (!open_) beginPage();
  if (band.shaded)
    page_.add(printing::ShadeItem{.x = sheet_.side,
                                  .y = y_,
                                  .width = band.shadeWidth > 0 ? band.shadeWidth
                                                               : sheet_.width - 2 * sheet_.side,
                                  .height = band.height,
                                  .grey = kGreenBarGrey});
  // Works on copies, so the caller's band keeps its own coordinates and can be added again.
  for (printing::PageItem item : band.items) {
    std::visit([this](auto& i) { moveDown(i, y_); }, item);
    page_.add(std::move(item));
  }
  y_ += band.height;
  bandsOnPage_ = true;
  return true;
}

bool BandWriter::newPage() {
  return open_ ? endPage() : error_.isEmpty();
}

bool BandWriter::finish() {
  return open_ ? endPage() : error_.isEmpty();
}

bool BandWriter::endPage() {
  // Closed before the write, so a later newPage or finish does not write a failed page a second
  // time.
  open_ = false;
  bandsOnPage_ = false;
  QString why;
  if (!spool_.append(page_, &why)) {
    error_ = why;
    return false;
  }
  page_ = printing::Page{};
  return true;
}

} // namespace nr4::reports
