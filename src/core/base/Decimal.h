#pragma once
// Exact decimal numbers: an integer count of units of 10^-scale. Money is scale 2 (cents),
// telephone numbers scale 0. No floating point is ever involved.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace nr4 {

class Decimal {
public:
  constexpr Decimal() = default;
  constexpr Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}

  static constexpr Decimal money(std::int64_t cents) { return Decimal(cents, 2); }

  // Parses "1234.5", "-0.07", "1,234.50" (group separators allowed between digits) into
  // the given scale. Refuses more decimals than the scale holds, letters and empty text.
  static std::optional<Decimal> parse(const QString& text, int scale);

  constexpr std::int64_t units() const { return units_; }
  constexpr int scale() const { return scale_; }
  constexpr bool isZero() const { return units_ == 0; }
  constexpr bool isNegative() const { return units_ < 0; }

  // The number of digits of the integer part plus the scale that the value needs.
  int digits() const;
  // True when the value fits DECIMAL(precision, scale).
  bool fits(int precision) const;

  // Plain text with exactly `scale` decimals and no grouping: "1234.50", "-0.07", "42".
  QString toString() const;

  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator-() const { return Decimal(-units_, scale_); }
  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
  // Same value at another scale; a smaller scale rounds half away from zero.
  Decimal rescaled(int scale) const;

  bool operator==(const Decimal& o) const { return compare(o) == 0; }
  std::strong_ordering operator<=>(const Decimal& o) const {
    const int c = compare(o);
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
  }

private:
  int compare(const Decimal& o) const;
  std::int64_t units_ = 0;
  int scale_ = 0;
};

} // namespace nr4
