/*
 * Helpers for field text: trimming blanks, finding control characters and decoding UTF-8 into a
 * reused string. The decoder handles sequences of up to three bytes itself and hands the rest of
 * the input to Qt at the first one it does not accept.
 */
#include "core/base/Text.h"

#include <QStringDecoder>

namespace nr4 {

QString trimTrailingBlanks(const QString& s) {
  const QStringView text = withoutTrailingBlanks(s);
  // Returning `s` itself when nothing was trimmed shares its data instead of copying it.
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

void decodeUtf8(QString& text, const char* bytes, qsizetype size) {
  text.resize(size); // never more characters than bytes
  auto* out = reinterpret_cast<char16_t*>(text.data());
  const auto* d = reinterpret_cast<const unsigned char*>(bytes);
  // The bounds test comes first, so a sequence cut off at the end is not read past `size`.
  const auto follows = [&](qsizetype at) { return at < size && (d[at] & 0xC0) == 0x80; };
  qsizetype n = 0, i = 0;
  while (i < size) {
    const unsigned b = d[i];
    if (b < 0x80) {
      out[n++] = static_cast<char16_t>(b);
      ++i;
    } else if (b >= 0xC2 && b < 0xE0 && follows(i + 1)) {
      // C3 A9 gives 3 << 6 | 0x29 = 0xE9, "é". Lead bytes C0 and C1 are excluded above, as they
      // could only encode ASCII overlong.
      out[n++] = static_cast<char16_t>((b & 0x1F) << 6 | (d[i + 1] & 0x3F));
      i += 2;
    } else if (b >= 0xE0 && b < 0xF0 && follows(i + 1) && follows(i + 2)) {
      const unsigned c = (b & 0x0F) << 12 | (d[i + 1] & 0x3F) << 6 | (d[i + 2] & 0x3F);
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) break; // overlong, or half a pair
      out[n++] = static_cast<char16_t>(c);
      i += 3;
    } else {
      break;
    }
  }
  if (i < size) {
    // QString::fromUtf8 would take a U+FEFF that begins the text for a byte order mark and drop
    // it.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                    QStringConverter::Flag::Stateless);
    // The first n characters survive the resize, but the buffer may move, so `out` must not be
    // used after it.
    text.resize(n + utf8.requiredSpace(size - i));
    QChar* rest = text.data() + n;
    n += utf8.appendToBuffer(rest, QByteArrayView(bytes + i, size - i)) - rest;
  }
  // The room was sized for the worst case; only n characters were written.
  text.truncate(n);
}

} // namespace nr4
