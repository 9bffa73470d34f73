/*
 * Turns the operator's corrections into a nine-character text and back into offsets, and keeps the
 * running sum between kMinOffsets and kMaxOffsets. alignmentResult encodes a choice and two
 * corrections; AlignmentCycle::answer decodes such a text and adds its mils to the offsets the
 * cycle holds. The cycle stores nothing itself: the caller passes its offsets to
 * writeLabelOffsets.
 */
#include "core/printing/Alignment.h"

#include "core/printing/PrintSettings.h"
#include "core/shell/ProfileFile.h"

#include <QRegularExpression>
#include <algorithm>

namespace nr4::printing {
namespace {
const QString kXpos = QStringLiteral("LaserXpos");
const QString kYpos = QStringLiteral("LaserYpos");
// The base keeps each field positive and four digits wide: corrections of -100 to 100 hundredths
// give 2000 to 4000.
constexpr int kFieldBase = 3000;
constexpr int kResultLength = 9;
} // namespace

bool offsetsInRange(LabelOffsets offsets) {
  return offsets.x >= kMinOffsets.x && offsets.x <= kMaxOffsets.x && offsets.y >= kMinOffsets.y &&
         offsets.y <= kMaxOffsets.y;
}

LabelOffsets readLabelOffsets(const ProfileFile& settings) {
  return {settings.readInt(labelSection(), kXpos, 0), settings.readInt(labelSection(), kYpos, 0)};
}

bool writeLabelOffsets(ProfileFile& settings, LabelOffsets offsets) {
  return settings.write(labelSection(),
                        {{kXpos, QString::number(offsets.x)}, {kYpos, QString::number(offsets.y)}});
}

QString alignmentResult(AlignmentChoice choice, int xHundredths, int yHundredths) {
  switch (choice) {
  case AlignmentChoice::Cancel:
    return QStringLiteral("Cancel").leftJustified(kResultLength);
  case AlignmentChoice::Closed:
    return QString(kResultLength, u' ');
  case AlignmentChoice::PrintTest:
  case AlignmentChoice::PrintData:
    break;
  }
  // A hundredth is 10 mils: -25 gives 3000 - 250 = 2750, and 150 is first limited to 100, giving
  // 4000.
  const auto field = [](int hundredths) {
    return QString::number(kFieldBase +
                           10 * std::clamp(hundredths, -kMaxCorrection, kMaxCorrection));
  };
  return QLatin1String(choice == AlignmentChoice::PrintTest ? "0" : "1") + field(xHundredths) +
         field(yHundredths);
}

AlignmentCycle::Next AlignmentCycle::answer(const QString& result) {
  static const QRegularExpression printing(QStringLiteral("^([01])([0-9]{4})([0-9]{4})$"));
  const QRegularExpressionMatch m = printing.match(result);
  if (!m.hasMatch()) return Next::Stop;
  // A stored offset far out of range (a settings file edited by hand) is limited like any other.
  const auto add = [](std::int32_t offset, const QString& field, std::int32_t min,
                      std::int32_t max) {
    // Added in 64 bits so that a stored offset near the 32-bit limit cannot overflow before it is
    // limited. From x = -200, field "2900" adds -100, and the sum -300 becomes -250.
    return std::int32_t(std::clamp<qint64>(qint64(offset) + field.toInt() - kFieldBase, min, max));
  };
  offsets_.x = add(offsets_.x, m.captured(2), kMinOffsets.x, kMaxOffsets.x);
  offsets_.y = add(offsets_.y, m.captured(3), kMinOffsets.y, kMaxOffsets.y);
  return m.captured(1) == QLatin1String("0") ? Next::PrintTest : Next::PrintData;
}

} // namespace nr4::printing
