#include "core/base/Pictures.h"

namespace nr4 {

QString moneyText(const Decimal& amount, const QLocale& locale) {
  const QString plain = amount.toString();
  const bool negative = plain.startsWith(u'-');
  QString whole = plain.mid(negative ? 1 : 0).section(u'.', 0, 0);
  const QString cents = plain.section(u'.', 1, 1);
  for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
    whole.insert(i, locale.groupSeparator());
  return (negative ? QStringLiteral("-") : QString()) + whole + locale.decimalPoint() + cents;
}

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
  if (phone.isZero()) return {};
  const QString s = QString::number(phone.units()).rightJustified(10, u'0');
  return QStringLiteral("(%1) %2-%3").arg(s.left(3), s.mid(3, 3), s.mid(6));
}

std::optional<Decimal> parsePhone(const QString& text) {
  const QString d = digitsOnly(text);
  if (!d.isEmpty() && d.size() != 10) return std::nullopt;
  return Decimal(d.isEmpty() ? 0 : d.toLongLong(), 0);
}

QString digitsOnly(const QString& text) {
  QString d;
  for (QChar c : text)
    if (c.isDigit()) d += c;
  return d;
}

} // namespace nr4
