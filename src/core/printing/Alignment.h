#pragma once
// The alignment of a label run: the operator corrects the print position in hundredths of an
// inch, prints test labels with the corrected position as often as needed, then prints the
// labels or cancels. The dialog answers with a text of nine characters; the corrections add
// up to offsets that the settings file keeps, so the next run starts where this one ended.
#include <QString>
#include <cstdint>

namespace nr4 {
class ProfileFile;
}

namespace nr4::printing {

// Where the labels print, in mils right of and below the stock's own origin.
struct LabelOffsets {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const LabelOffsets&) const = default;
};
// How far a printer can be made to move the print: less to the left and up, where the page's
// edge is near, than to the right and down.
inline constexpr LabelOffsets kMinOffsets{-250, -198};
inline constexpr LabelOffsets kMaxOffsets{1000, 1000};
bool offsetsInRange(LabelOffsets offsets);

// "LaserXpos" and "LaserYpos" of section "Labels", 0 when missing; written together or not at all.
LabelOffsets readLabelOffsets(const ProfileFile& settings);
bool writeLabelOffsets(ProfileFile& settings, LabelOffsets offsets);

// A correction of the dialog, in hundredths of an inch, -100 to 100 each way.
inline constexpr int kMaxCorrection = 100;

enum class AlignmentChoice { PrintTest, PrintData, Cancel, Closed };

// The dialog's result: "0" (test) or "1" (data) followed by 3000 plus each correction in mils,
// four digits each ("130003000" without a correction); "Cancel" padded to nine characters; nine
// spaces when the dialog was closed without a choice. A correction beyond the limits is limited.
QString alignmentResult(AlignmentChoice choice, int xHundredths = 0, int yHundredths = 0);

// The cycle of one run, from the stored offsets: each result of the dialog adds its
// corrections to the running offsets, limited to their range, and says what comes next. Only
// PrintData makes the running offsets the ones to store.
class AlignmentCycle {
public:
  enum class Next { PrintTest, PrintData, Stop };

  explicit AlignmentCycle(LabelOffsets stored) : offsets_(stored) {}

  // Anything but a test or a data result, the nine spaces of a dialog closed without a choice
  // included, stops the run as Cancel does: nothing printed, nothing stored.
  Next answer(const QString& result);
  LabelOffsets offsets() const { return offsets_; }

private:
  LabelOffsets offsets_;
};

} // namespace nr4::printing
