/*
 * Turns a picture's text into a small parsed form once, then formats values through it with
 * integer arithmetic alone. The constructor settles the kind, width, decimals and blank flag; the
 * text overloads check that the value suits that kind and hand its magnitude and sign to number()
 * or pattern(), with unshowable() as the common answer for a misfit. The free functions wrap this
 * for one-off use, for money and for telephones, and the parse functions go the other way, from
 * typed text to a Decimal.
 */
#include "core/base/Pictures.h"

#include <algorithm>

namespace nr4 {
namespace {
// Wide enough for any positions a page or a report line can hold, and for any decimals an amount
// of this program has; beyond that a picture's text is taken for a mistake.
constexpr int kWidest = 255;
constexpr int kMostDecimals = 9;
// 10^19 is the largest power of ten an unsigned 64-bit magnitude holds.
constexpr int kLargestPower = 19;

// Exact only for n up to 19, as 10^20 would wrap around; callers test against kLargestPower first.
quint64 pow10(int n) {
  quint64 r = 1;
  for (int i = 0; i < n; ++i)
    r *= 10;
  return r;
}

// The size of a value without its sign, so that the smallest qint64 has one too.
quint64 magnitudeOf(qint64 value) {
  // Unsigned subtraction wraps modulo 2^64, so -2^63 yields 2^63, where negating the signed value
  // would overflow.
  return value < 0 ? quint64(0) - static_cast<quint64>(value) : static_cast<quint64>(value);
}

// Reads the unsigned count at `at`, moving past it; nothing when there are no digits or the
// count is above `most`.
std::optional<int> countAt(QStringView text, qsizetype& at, int most) {
  int n = 0;
  const qsizetype start = at;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    n = n * 10 + (text[at].unicode() - u'0');
    // Tested after each digit, so n stops growing just past `most` and a long run of digits cannot
    // overflow it.
    if (n > most) return std::nullopt;
  }
  if (at == start) return std::nullopt;
  return n;
}
} // namespace

// kind_ is set only once the text has passed its checks, so an early return leaves the picture
// Invalid.
Picture::Picture(QStringView text) {
  if (text.isEmpty()) return;
  const QChar letter = text[0].toLower();
  if (letter == u'p') {
    const bool blank =
        text.size() > 2 && text.back() == u'B' && text[text.size() - 2].toLower() == u'p';
    // "P# #PB" loses its B here, and the mid() below strips both letters, leaving "# #" with a
    // width of 3.
    const QStringView inner = text.chopped(blank ? 1 : 0);
    if (inner.size() < 3 || inner.back().toLower() != u'p' || !inner.contains(u'#') ||
        inner.size() - 2 > kWidest)
      return;
    pattern_ = inner.mid(1, inner.size() - 2).toString();
    width_ = int(pattern_.size());
    blankWhenZero_ = blank;
    kind_ = Kind::Pattern;
    return;
  }
  if (letter != u'n' && letter != u's') return;
  qsizetype at = 1;
  if (letter == u'n' && at < text.size() && text[at] == u'-') ++at;
  const std::optional<int> width = countAt(text, at, kWidest);
  // A width of 0 is refused because width_ == 0 is how amount() marks a text without a fixed
  // width.
  if (!width || *width == 0) return;
  int decimals = 0;
  bool blank = false;
  if (letter == u'n') {
    if (at < text.size() && text[at] == u'.') {
      const std::optional<int> d = countAt(text, ++at, kMostDecimals);
      if (!d) return;
      decimals = *d;
    }
    if (at < text.size() && text[at] == u'B') {
      blank = true;
      ++at;
    }
  }
  // Anything left over makes the picture unreadable: "s10.2" stops at the point, since only
  // numbers take decimals.
  if (at != text.size()) return;
  kind_ = letter == u'n' ? Kind::Number : Kind::Text;
  width_ = *width;
  decimals_ = decimals;
  blankWhenZero_ = blank;
}

// width_ stays 0, so number() neither pads nor limits the text. Decimals outside 0 to 9 give an
// Invalid picture, which prints "#".
Picture Picture::amount(int decimals) {
  Picture p;
  if (decimals < 0 || decimals > kMostDecimals) return p;
  p.kind_ = Kind::Number;
  p.decimals_ = decimals;
  return p;
}

QString Picture::text(const Decimal& value, const QLocale& locale) const {
  if (value.scale() < 0) return unshowable();
  const quint64 magnitude = magnitudeOf(value.units());
  if (kind_ == Kind::Number) return number(magnitude, value.isNegative(), value.scale(), locale);
  if (kind_ != Kind::Pattern || value.isNegative()) return unshowable();
  // A pattern takes whole numbers only; decimals it would have to drop make it unshowable.
  if (value.scale() > kLargestPower) return magnitude == 0 ? pattern(0) : unshowable();
  const quint64 unit = pow10(value.scale());
  // 300 units at scale 2 are the whole number 3 and fit; 350 units are 3.50 and do not.
  return magnitude % unit == 0 ? pattern(magnitude / unit) : unshowable();
}

QString Picture::text(qint64 value, const QLocale& locale) const {
  return text(Decimal(value, 0), locale);
}

QString Picture::text(const QString& value) const {
  return kind_ == Kind::Text ? value.left(width_) : unshowable();
}

QString Picture::number(quint64 magnitude, bool negative, int scale, const QLocale& locale) const {
  if (scale > decimals_) {
    // Round half away from zero to the picture's decimals.
    const int drop = scale - decimals_;
    // Past 19 dropped digits the divisor would not fit in 64 bits, and a magnitude of at most 2^63
    // is less than half of it, so it rounds to zero.
    if (drop > kLargestPower) {
      magnitude = 0;
    } else {
      const quint64 divisor = pow10(drop);
      // Working on the magnitude is what rounds away from zero for both signs: 12.345 at two
      // decimals has remainder 5 of 10, so 1234 becomes 1235.
      const bool up = magnitude % divisor >= divisor / 2;
      magnitude = magnitude / divisor + (up ? 1 : 0);
    }
    scale = decimals_;
  }
  // Tested after rounding, so -0.004 at two decimals shows "0.00" without a minus, or nothing with
  // a "B".
  if (magnitude == 0) {
    if (blankWhenZero_) return {};
    negative = false;
  }
  // At least one digit must stand before the point: 5 units at scale 2 become "005", split into
  // "0" and "05".
  const QString digits = QString::number(magnitude).rightJustified(scale + 1, u'0');
  QString whole = digits.left(digits.size() - scale);
  // Going from the right keeps the positions still to come valid: "1234567" takes separators at 4,
  // then at 1.
  for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
    whole.insert(i, locale.groupSeparator());
  QString shown = negative ? QStringLiteral("-") + whole : whole;
  if (decimals_ > 0)
    shown += locale.decimalPoint() + digits.right(scale) + QString(decimals_ - scale, u'0');
  if (width_ == 0) return shown;
  // Separators, point and minus count towards the width: "1,234.56" takes 8 positions and
  // overflows "n7.2".
  return shown.size() > width_ ? unshowable() : shown.rightJustified(width_, u' ');
}

QString Picture::pattern(quint64 whole) const {
  if (whole == 0 && blankWhenZero_) return {};
  const auto places = pattern_.count(u'#');
  QString digits = QString::number(whole);
  if (digits.size() > places) return unshowable();
  // Padding to exactly one digit per "#" keeps digits[next++] in range in the loop below.
  digits = digits.rightJustified(places, u'0');
  QString shown = pattern_;
  qsizetype next = 0;
  for (QChar& c : shown)
    if (c == u'#') c = digits[next++];
  return shown;
}

QString Picture::unshowable() const {
  return kind_ == Kind::Pattern ? pattern_ : QString(std::max(width_, 1), u'#');
}

QString picture(QStringView picture, const Decimal& value, const QLocale& locale) {
  return Picture(picture).text(value, locale);
}

QString picture(QStringView picture, qint64 value, const QLocale& locale) {
  return Picture(picture).text(value, locale);
}

QString picture(QStringView picture, const QString& value) {
  return Picture(picture).text(value);
}

QString moneyText(const Decimal& amount, const QLocale& locale) {
  return Picture::amount(amount.scale()).text(amount, locale);
}

// Separators go before the decimal point is converted, so that a locale grouping with "." does not
// confuse the two. The no-break spaces U+00A0 and U+202F are removed as well, whichever the locale
// reports.
std::optional<Decimal> parseMoney(QString text, int scale, const QLocale& locale) {
  // Either locale's way of writing it: "1,234.50", "1 234,50".
  text.remove(locale.groupSeparator());
  text.remove(QChar(0x00A0));
  text.remove(QChar(0x202F));
  text.remove(u' ');
  if (locale.decimalPoint() != QStringLiteral("."))
    text.replace(locale.decimalPoint(), QStringLiteral("."));
  if (text.trimmed().isEmpty()) return Decimal(0, scale);
  return Decimal::parse(text, scale);
}

QString phoneText(const Decimal& phone) {
  static const Picture telephone(u"P(###) ###-####PB");
  // Read once, at the first call, and shared afterwards. The locale passed below has no effect, as
  // patterns use none.
  return telephone.text(phone, QLocale());
}

std::optional<Decimal> parsePhone(const QString& text) {
  const QString d = digitsOnly(text);
  if (!d.isEmpty() && d.size() != 10) return std::nullopt;
  // Ten digits can exceed 32 bits, hence toLongLong. Leading zeros are lost here and restored by
  // the zero-filling in phoneText.
  return Decimal(d.isEmpty() ? 0 : d.toLongLong(), 0);
}

QString digitsOnly(const QString& text) {
  QString d;
  for (QChar c : text)
    if (c.isDigit()) d += c;
  return d;
}

} // namespace nr4
