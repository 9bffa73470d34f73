#include "core/base/Text.h"

namespace nr4 {

QString trimTrailingBlanks(const QString& s) {
  const QStringView text = withoutTrailingBlanks(s);
  return text.size() == s.size() ? s : text.toString();
}

QStringView withoutTrailingBlanks(QStringView s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == u' ')
    --n;
  return s.first(n);
}

std::optional<char16_t> controlCharacter(QStringView text, bool lineBreaksToo) {
  for (const QChar c : text)
    if (c.unicode() < 0x20 && (lineBreaksToo || (c != u'\n' && c != u'\r'))) return c.unicode();
  return std::nullopt;
}

QString characterCode(char16_t c) {
  return QString::number(c, 16).toUpper().rightJustified(4, u'0');
}

} // namespace nr4
