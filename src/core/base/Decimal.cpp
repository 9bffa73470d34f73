/*
 * Does decimal arithmetic on whole 64-bit counts of units. Text becomes such a count in parse, and
 * toString turns it back. Operations on two values first bring both to the larger scale through
 * rescaled, so they round nothing; only a move to a smaller scale rounds.
 */
#include "core/base/Decimal.h"

#include <algorithm>

namespace nr4 {
namespace {
constexpr std::int64_t pow10(int n) {
  std::int64_t r = 1;
  for (int i = 0; i < n; ++i)
    r *= 10;
  return r;
}
} // namespace

std::optional<Decimal> Decimal::parse(const QString& input, int scale) {
  const QString text = input.trimmed();
  if (text.isEmpty()) return std::nullopt;
  int i = 0;
  bool negative = false;
  if (text[0] == u'-' || text[0] == u'+') {
    negative = text[0] == u'-';
    ++i;
  }
  std::int64_t whole = 0;
  int wholeDigits = 0;
  bool lastWasDigit = false;
  for (; i < text.size() && text[i] != u'.'; ++i) {
    const QChar c = text[i];
    // A comma passes only between two digits, but groups need not be of three: "1,2" reads as 12.
    if (c == u',' && lastWasDigit && i + 1 < text.size() && text[i + 1].isDigit()) {
      lastWasDigit = false;
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    if (++wholeDigits > 17) return std::nullopt;
    whole = whole * 10 + (c.unicode() - u'0');
    lastWasDigit = true;
  }
  std::int64_t fraction = 0;
  int fractionDigits = 0;
  if (i < text.size()) {
    for (++i; i < text.size(); ++i) {
      const QChar c = text[i];
      if (c < u'0' || c > u'9') return std::nullopt;
      if (++fractionDigits > scale) {
        if (c != u'0') // trailing zeros beyond the scale change nothing
          return std::nullopt;
        continue;
      }
      fraction = fraction * 10 + (c.unicode() - u'0');
    }
  }
  // Refuses a lone sign or point, while ".5" and "5." pass.
  if (wholeDigits == 0 && fractionDigits == 0) return std::nullopt;
  // Pads the fraction to the full scale: "1.5" at scale 2 gives 5 * 10 = 50, so 150 units. The min
  // matters when extra trailing zeros were counted.
  fraction *= pow10(scale - std::min(fractionDigits, scale));
  const std::int64_t units = whole * pow10(scale) + fraction;
  return Decimal(negative ? -units : units, scale);
}

int Decimal::digits() const {
  std::int64_t wholePart = units_ / pow10(scale_);
  if (wholePart < 0) wholePart = -wholePart;
  int n = 0;
  while (wholePart > 0) {
    ++n;
    wholePart /= 10;
  }
  // A zero whole part adds no digit, so 0.05 at scale 2 needs 2.
  return n + scale_;
}

bool Decimal::fits(int precision) const {
  return digits() <= precision;
}

QString Decimal::toString() const {
  // The sign is set apart because -7 / 100 is 0 and would lose it: -7 units at scale 2 print as
  // "-0.07".
  const std::int64_t magnitude = units_ < 0 ? -units_ : units_;
  QString s = QString::number(magnitude / pow10(scale_));
  if (scale_ > 0)
    s += u'.' + QString::number(magnitude % pow10(scale_)).rightJustified(scale_, u'0');
  return units_ < 0 ? u'-' + s : s;
}

Decimal Decimal::rescaled(int scale) const {
  if (scale >= scale_) return Decimal(units_ * pow10(scale - scale_), scale);
  const std::int64_t divisor = pow10(scale_ - scale);
  const std::int64_t magnitude = (units_ < 0 ? -units_ : units_);
  // Adding half the divisor to the magnitude rounds halves away from zero: -125 from scale 2 to 1
  // gives (125 + 5) / 10 = 13, so -13.
  const std::int64_t rounded = (magnitude + divisor / 2) / divisor;
  return Decimal(units_ < 0 ? -rounded : rounded, scale);
}

Decimal Decimal::operator+(const Decimal& o) const {
  const int s = std::max(scale_, o.scale_);
  return Decimal(rescaled(s).units_ + o.rescaled(s).units_, s);
}

Decimal Decimal::operator-(const Decimal& o) const {
  return *this + (-o);
}

int Decimal::compare(const Decimal& o) const {
  const int s = std::max(scale_, o.scale_);
  const std::int64_t a = rescaled(s).units_, b = o.rescaled(s).units_;
  return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace nr4
