/*
 * Fills sheets with labels and hands each sheet that carries one to the sink. placeLines gives the
 * lines' heights within a label, and add moves them to the label's place on the sheet. add and
 * skip advance through next, which finishes a full sheet; after the last label the caller must
 * call finish, or a partly filled sheet is never sent.
 */
#include "core/printing/LabelSheet.h"

namespace nr4::printing {
namespace {
constexpr qint32 kLineStep = 150;
// Indexed by the number of lines left after blanks are dropped; entry 0 serves an address with
// none.
constexpr qint32 kPlacedTop[kAddressLines + 1] = {0, 50, 50, 275, 200, 125, 50};
} // namespace

LabelStock labelStock(int formType) {
  if (formType == 2)
    return {.across = 3,
            .originX = 200,
            .originY = 500,
            .pitchTwice = 2 * (2625 + 125),
            .lineX = 160,
            .lineWidth = 2300,
            .pointSize = 9};
  return {};
}

std::vector<LabelLine> placeLines(const AddressLines& lines) {
  std::vector<LabelLine> placed;
  for (const QString& line : lines)
    if (!line.trimmed().isEmpty()) placed.push_back({0, line.left(kAddressWidth)});
  const qint32 top = kPlacedTop[placed.size()];
  for (std::size_t i = 0; i < placed.size(); ++i)
    placed[i].y = top + qint32(i) * kLineStep;
  return placed;
}

std::vector<LabelLine> testPattern() {
  AddressLines xs;
  xs.fill(QString(kAddressWidth, u'X'));
  return placeLines(xs);
}

LabelSheet::LabelSheet(LabelStock stock, LabelOffsets offsets, PageSink sink)
    : stock_(stock), offsets_(offsets), sink_(std::move(sink)) {}

bool LabelSheet::next() {
  if (++position_ < stock_.perSheet()) return true;
  position_ = 0;
  return finish();
}

// With 20 labels a sheet, skipping 45 from a fresh start leaves position 5.
bool LabelSheet::skip(std::int64_t count) {
  // Whole sheets of blank positions make no page: only the position on the last one counts.
  if (!printed_ && position_ == 0) count %= stock_.perSheet();
  for (; count > 0; --count)
    if (!next()) return false;
  return true;
}

bool LabelSheet::add(const std::vector<LabelLine>& lines) {
  const int row = position_ / stock_.across;
  const int column = position_ % stock_.across;
  // Halved only after multiplying, so half mils do not add up over the columns: 8375 puts column 1
  // at 4187 from the origin.
  const qint32 left =
      stock_.originX + offsets_.x + qint32((qint64(column) * stock_.pitchTwice) / 2);
  const qint32 top = stock_.originY + offsets_.y + qint32(row) * LabelStock::kLabelHeight;
  for (const LabelLine& line : lines) {
    TextItem t;
    t.x = left + stock_.lineX;
    t.y = top + line.y;
    t.width = stock_.lineWidth;
    t.text = line.text;
    t.family = QStringLiteral("Arial");
    t.pointSize = stock_.pointSize;
    page_.add(std::move(t));
  }
  printed_ = true;
  return next();
}

bool LabelSheet::finish() {
  // A sheet without a label counts as sent; the page is emptied even when the sink refuses it.
  const bool sent = !printed_ || sink_(page_);
  page_ = Page{};
  printed_ = false;
  return sent;
}

} // namespace nr4::printing
