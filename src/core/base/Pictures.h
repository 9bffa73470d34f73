#pragma once
// The pictures that give every printed field and every money or telephone entry its text: one
// formatter for the screen and for paper. Exact: amounts are Decimals, whole numbers qint64,
// never floating point. The locale gives the thousands separator and decimal point and is always
// passed in: the program's default locale follows the interface language, so English shows
// "1,234.50" and French "1 234,50"; a print run passes the locale it started in.
//
// A picture is read from its text:
//   "nW.D", "nW" (either case of n)  a number right-aligned in W positions with D decimals and
//                                    thousands separators, "n14.2" → "      1,234.50". A "-"
//                                    after the n ("n-5.2") is accepted; a negative value always
//                                    shows its minus, with or without it, since a total can
//                                    turn negative in any column and a hidden sign would misstate
//                                    it. Decimals beyond D round half away from zero.
//   "sW" (either case of s)          text cut at W characters.
//   "p…p" (either case of p)         a pattern: each "#" takes the next digit of a whole number,
//                                    zero-filled from the left to the number of "#"; every other
//                                    character prints as it stands: "P# #P" of 3 → "0 3".
// A trailing "B" on a number or a pattern ("n14.2B", "P# #PB") leaves the field blank, an empty
// text, when the value is zero. Number and pattern texts are always exactly as wide as the
// picture, so a column of them lines up in a monospaced font.
//
// A value the picture cannot show, whether too wide for it, negative or with decimals in a
// pattern, of the wrong kind for it (text in a number picture), or given to a picture that
// could not be read, prints "#" in each digit position: the whole width of a number picture, each
// "#" of a pattern, a single "#" for an unreadable picture. That is what an accountant cannot
// take for an amount; a cut-off amount or one pushed into the next box could be.
#include "core/base/Decimal.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

namespace nr4 {

class Picture {
public:
  // Reads the picture's text once, for a layout that formats many values with it.
  explicit Picture(QStringView text);
  // An amount as wide as it needs, with exactly `decimals` decimals and never blank: the
  // screen's entries, which have a width and an alignment of their own.
  static Picture amount(int decimals);

  bool isValid() const { return kind_ != Kind::Invalid; }
  // The positions the field takes on paper: W of "nW.D" and "sW", the pattern's length; 0 for an
  // amount as wide as it needs and for an unreadable picture.
  int width() const { return width_; }

  QString text(const Decimal& value, const QLocale& locale) const;
  QString text(qint64 value, const QLocale& locale) const;
  QString text(const QString& value) const;

private:
  enum class Kind { Invalid, Number, Text, Pattern };
  Picture() = default;
  QString number(quint64 magnitude, bool negative, int scale, const QLocale& locale) const;
  QString pattern(quint64 whole) const;
  QString unshowable() const;

  Kind kind_ = Kind::Invalid;
  int width_ = 0;
  int decimals_ = 0;
  bool blankWhenZero_ = false;
  QString pattern_;
};

// A value through a picture given by its text: picture(u"n14.2B", amount, locale).
QString picture(QStringView picture, const Decimal& value, const QLocale& locale);
QString picture(QStringView picture, qint64 value, const QLocale& locale);
QString picture(QStringView picture, const QString& value);

// The amount grouped in thousands, with exactly its scale of decimals: "-1,234.50".
QString moneyText(const Decimal& amount, const QLocale& locale = QLocale());
// An amount typed in either language's way ("1,234.50", "1 234,50", "1234.5") at `scale`;
// blank is zero. Nothing when the text is not an amount of at most `scale` decimals.
std::optional<Decimal> parseMoney(QString text, int scale, const QLocale& locale = QLocale());

// Ten digits shown "(###) ###-####"; blank when 0.
QString phoneText(const Decimal& phone);
// The digits of a typed telephone number, whatever stands between them; blank is 0. Nothing
// when there are digits but not the 10 of the area code and number.
std::optional<Decimal> parsePhone(const QString& text);

// The digits of `text`, in order, without anything else.
QString digitsOnly(const QString& text);

} // namespace nr4
