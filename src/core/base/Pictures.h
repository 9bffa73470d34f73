#pragma once
// The text of money and telephone numbers, as every entry, list and printed slip shows them
// and as an entry reads them back. Exact: amounts are Decimals, never floating point. The
// locale gives the thousands separator and decimal point: the program's default locale follows
// the interface language, so English shows "1,234.50" and French "1 234,50".
#include "core/base/Decimal.h"

#include <QLocale>
#include <QString>
#include <optional>

namespace nr4 {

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
