#include "core/base/Cp1252.h"

#include <utility>

namespace nr4::cp1252 {
namespace {
// Unicode of the bytes 0x80..0x9F; 0 where Windows-1252 defines no character.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Windows-1252 byte of a character, or -1 when it has none.
int byteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == c) return 0x80 + i;
  return -1;
}

char32_t foldWide(char32_t c) {
  if (c >= u'a' && c <= u'z') return c - 0x20;
  if (c < 0x80) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  switch (c) {
  case 0xFF:
    return 0x0178;
  case 0x0161:
    return 0x0160;
  case 0x0153:
    return 0x0152;
  case 0x017E:
    return 0x017D;
  default:
    return c;
  }
}

// Sort weight of a folded character: its Windows-1252 byte; characters outside the
// repertoire (never stored, but the comparison must stay total) sort after all of them.
int weight(char32_t c) {
  const int b = byteOf(c);
  return b >= 0 ? b : 0x100 + static_cast<int>(c);
}

// The base letters of a folded character: one, or two for the ligatures and ß ("Œ" -> "OE");
// a character that is no accented letter is its own.
struct Base {
  char32_t first;
  char32_t second = 0;
};
Base baseOf(char32_t c) {
  if (c < 0xC0) return {c};
  if (c <= 0xC5) return {u'A'};
  switch (c) {
  case 0xC6:
    return {u'A', u'E'};
  case 0xC7:
    return {u'C'};
  case 0xC8:
  case 0xC9:
  case 0xCA:
  case 0xCB:
    return {u'E'};
  case 0xCC:
  case 0xCD:
  case 0xCE:
  case 0xCF:
    return {u'I'};
  case 0xD0:
    return {u'D'};
  case 0xD1:
    return {u'N'};
  case 0xD2:
  case 0xD3:
  case 0xD4:
  case 0xD5:
  case 0xD6:
  case 0xD8:
    return {u'O'};
  case 0xD9:
  case 0xDA:
  case 0xDB:
  case 0xDC:
    return {u'U'};
  case 0xDD:
  case 0x0178:
    return {u'Y'};
  case 0xDF:
    return {u'S', u'S'};
  case 0x0152:
    return {u'O', u'E'};
  case 0x0160:
    return {u'S'};
  case 0x017D:
    return {u'Z'};
  case 0x0192:
    return {u'F'};
  default:
    return {c};
  }
}

// Decodes one UTF-8 sequence at p (bounded by end); malformed bytes count as themselves.
char32_t nextUtf8(const unsigned char*& p, const unsigned char* end) {
  const unsigned char b = *p++;
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : (b >= 0xE0 ? 2 : (b >= 0xC0 ? 1 : 0));
  char32_t c = extra == 3 ? (b & 0x07) : (extra == 2 ? (b & 0x0F) : (b & 0x1F));
  if (extra == 0) return b;
  while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80)
    c = (c << 6) | (*p++ & 0x3F);
  return c;
}
// The folded characters of a text, from UTF-16 or from UTF-8 alike.
struct Utf16Chars {
  const QChar* p;
  const QChar* end;
  bool more() const { return p < end; }
  char32_t next() { return foldWide((p++)->unicode()); }
};
struct Utf8Chars {
  const unsigned char* p;
  const unsigned char* end;
  bool more() const { return p < end; }
  char32_t next() { return foldWide(nextUtf8(p, end)); }
};

// The base letters of a text one at a time, the second letter of a ligature held back.
template <class Chars> struct BaseLetters {
  Chars chars;
  char32_t held = 0;
  bool accented = false; // whether a character of the text is not its own base letter
  bool more() const { return held != 0 || chars.more(); }
  char32_t next() {
    if (held != 0) return std::exchange(held, 0);
    const char32_t c = chars.next();
    const Base b = baseOf(c);
    if (b.first != c || b.second != 0) accented = true;
    held = b.second;
    return b.first;
  }
};

// The comparison of the folded characters alone, by their Windows-1252 bytes.
template <class Chars> int compareFolded(Chars a, Chars b) {
  while (a.more() && b.more()) {
    const int wa = weight(a.next()), wb = weight(b.next());
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  return a.more() ? 1 : (b.more() ? -1 : 0);
}

template <class Chars> int compareBaseThenFolded(Chars a, Chars b) {
  BaseLetters<Chars> ba{a}, bb{b};
  while (ba.more() && bb.more()) {
    const int wa = weight(ba.next()), wb = weight(bb.next());
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  if (ba.more() || bb.more()) return ba.more() ? 1 : -1;
  // The same base letters: only accents can tell the two apart.
  if (!ba.accented && !bb.accented) return 0;
  return compareFolded(a, b);
}
} // namespace

qsizetype firstForeign(QStringView text) {
  // Nearly every text is Latin-1 outside the C1 controls, which Windows-1252 holds as it is:
  // one pass without a branch (vectorised) tells, and only the others are looked at one by one.
  char16_t beyond = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.utf16()[i];
    beyond |= static_cast<char16_t>((c & 0xFF00) | ((c & 0xFFE0) == 0x80));
  }
  if (beyond == 0) return -1;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (byteOf(text[i].unicode()) < 0) return i;
  return -1;
}

bool holds(QStringView text) {
  return firstForeign(text) < 0;
}

std::optional<QByteArray> encode(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const int b = byteOf(ch.unicode());
    if (b < 0) return std::nullopt;
    out.append(static_cast<char>(b));
  }
  return out;
}

QString decode(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (const char raw : bytes) {
    const auto b = static_cast<unsigned char>(raw);
    if (b >= 0x80 && b < 0xA0)
      out.append(QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(0xFFFD)));
    else
      out.append(QChar(char16_t(b)));
  }
  return out;
}

char16_t fold(char16_t c) {
  return static_cast<char16_t>(foldWide(c));
}

QString baseLetters(QStringView text) {
  QString out;
  out.reserve(text.size());
  BaseLetters<Utf16Chars> letters{{text.data(), text.data() + text.size()}};
  while (letters.more()) {
    const char32_t c = letters.next();
    out.append(QChar(static_cast<char16_t>(c)));
  }
  return out;
}

qsizetype noCasePrefixLength(QStringView text, QStringView prefix) {
  const QString wanted = baseLetters(prefix);
  qsizetype covered = 0, matched = 0;
  while (matched < wanted.size()) {
    if (covered == text.size()) return -1;
    const QString letters = baseLetters(text.mid(covered++, 1));
    for (QChar c : letters)
      if (matched < wanted.size() && c != wanted[matched++]) return -1;
  }
  return covered;
}

int compareNoCase(QStringView a, QStringView b) {
  return compareBaseThenFolded(Utf16Chars{a.data(), a.data() + a.size()},
                               Utf16Chars{b.data(), b.data() + b.size()});
}

int compareNoCaseUtf8(const char* a, int lengthA, const char* b, int lengthB) {
  auto pa = reinterpret_cast<const unsigned char*>(a);
  auto pb = reinterpret_cast<const unsigned char*>(b);
  return compareBaseThenFolded(Utf8Chars{pa, pa + lengthA}, Utf8Chars{pb, pb + lengthB});
}

int compareFoldedUtf8(const char* a, int lengthA, const char* b, int lengthB) {
  auto pa = reinterpret_cast<const unsigned char*>(a);
  auto pb = reinterpret_cast<const unsigned char*>(b);
  const auto ea = pa + lengthA, eb = pb + lengthB;
  while (pa < ea && pb < eb) {
    if (*pa < 0x80 && *pb < 0x80) { // the common case: plain ASCII
      const int ca = foldWide(*pa++), cb = foldWide(*pb++);
      if (ca != cb) return ca < cb ? -1 : 1;
      continue;
    }
    const int wa = weight(foldWide(nextUtf8(pa, ea))), wb = weight(foldWide(nextUtf8(pb, eb)));
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  return pa == ea ? (pb == eb ? 0 : -1) : 1;
}

} // namespace nr4::cp1252
