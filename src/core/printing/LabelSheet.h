#pragma once
// Sheets of address labels as the label runs fill them: the two label stocks, a label's place
// on its sheet from its position (blank positions included), the address lines placed on a
// label by how many there are, and the test pattern of X's that shows where a label prints.
#include "core/printing/Alignment.h"
#include "core/printing/Page.h"

#include <array>
#include <functional>
#include <vector>

namespace nr4::printing {

// A label stock, by its position in the stock list ("FormType"): labels 1000 high, ten rows a
// sheet, so many across, the first one's top-left corner at the origin (moved by the
// alignment offsets), and the address lines at a distance from the label's left edge.
struct LabelStock {
  int across = 2;
  qint32 originX = 150;
  qint32 originY = 500;
  qint32 pitchTwice = 8375; // twice the distance between two columns' left edges (half mils count)
  qint32 lineX = 500;       // the address lines' left edge, from the label's
  qint32 lineWidth = 3000;
  quint8 pointSize = 10;

  int perSheet() const { return across * kRows; }
  static constexpr int kRows = 10;
  static constexpr qint32 kLabelHeight = 1000;
};
// Stock 1 ("4 x 1", two across: 4000 wide with 187.5 between them) and stock 2 ("2 5/8 x 1",
// three across: 2625 wide with 125 between them); any other "FormType" prints as stock 1.
LabelStock labelStock(int formType);

inline constexpr int kAddressLines = 6;
inline constexpr int kAddressWidth = 50; // the lines' picture, "s50"
using AddressLines = std::array<QString, kAddressLines>;

// A line of a label as it prints: its height from the label's top, in mils, and its text.
struct LabelLine {
  qint32 y = 0;
  QString text;
  bool operator==(const LabelLine&) const = default;
};
// The non-blank lines, each cut to its 50 characters, placed by how many there are: one, two or
// six from 50 down in steps of 150; three centred at 275, 425, 575; four one step down, from
// 200; five at 125 to 725.
std::vector<LabelLine> placeLines(const AddressLines& lines);
// Six lines of 50 X's where six address lines print.
std::vector<LabelLine> testPattern();

// Lays labels on sheets, one position after the other from the top-left, a row at a time; a
// sheet is a page, made once it is full or the run ends. A sheet with no label printed on it
// (positions skipped only) is not made: the partly used sheet it stands for is not fed.
class LabelSheet {
public:
  // `sink` gets each page; false from it stops the sheet (its failure is the caller's).
  using PageSink = std::function<bool(const Page&)>;

  LabelSheet(LabelStock stock, LabelOffsets offsets, PageSink sink);

  // Passes over `count` positions, leaving them blank.
  bool skip(std::int64_t count);
  bool add(const std::vector<LabelLine>& lines);
  // Sends the sheet in progress when a label is on it.
  bool finish();

private:
  bool next();

  LabelStock stock_;
  LabelOffsets offsets_;
  PageSink sink_;
  Page page_;
  int position_ = 0; // the next position on the sheet, from 0
  bool printed_ = false;
};

} // namespace nr4::printing
