#include "core/efile/XmlWriter.h"

#include <algorithm>
#include <array>

namespace nr4 {
namespace {

// Room for the text of any amount: a sign, 17 digits, the period and the cents.
using AmountRoom = std::array<char16_t, 24>;

// The text of amountText(), written from the end of `room`: amounts are most of the numbers of
// a return, and are written in place.
QStringView amountIn(const Decimal& amount, AmountRoom& room) {
  if (amount.isZero()) return {};
  const std::int64_t cents = amount.rescaled(2).units();
  std::uint64_t magnitude =
      cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  char16_t* const end = room.data() + room.size();
  char16_t* p = end;
  for (int i = 0; i < 2; ++i, magnitude /= 10)
    *--p = static_cast<char16_t>(u'0' + magnitude % 10);
  *--p = u'.';
  do {
    *--p = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (cents < 0) *--p = u'-';
  return QStringView(p, end);
}

// The entity of each character that needs one, and none for the others.
QStringView entityOf(char16_t c) {
  switch (c) {
  case u'&':
    return u"&amp;";
  case u'<':
    return u"&lt;";
  case u'"':
    return u"&quot;";
  case u'>':
    return u"&gt;";
  case u'\'':
    return u"&apos;";
  default:
    return {};
  }
}

// The size of `text` with its entities, counted in a pass without a branch (vectorised): few
// values hold a character that needs one.
qsizetype escapedSize(QStringView text) {
  qsizetype size = text.size();
  const char16_t* chars = text.utf16();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = chars[i];
    size +=
        4 * (c == u'&') + 3 * (c == u'<') + 5 * (c == u'"') + 3 * (c == u'>') + 5 * (c == u'\'');
  }
  return size;
}

char16_t* copied(QStringView text, char16_t* out) {
  return std::copy_n(text.utf16(), text.size(), out);
}

// Writes `text` with its entities, escapedSize(text) characters, from `out` on.
char16_t* escapedInto(QStringView text, qsizetype escaped, char16_t* out) {
  if (escaped == text.size()) return copied(text, out);
  for (const QChar c : text) {
    const QStringView entity = entityOf(c.unicode());
    if (entity.isEmpty())
      *out++ = c.unicode();
    else
      out = copied(entity, out);
  }
  return out;
}

} // namespace

void XmlWriter::putEscaped(QStringView text) {
  const qsizetype escaped = escapedSize(text);
  const std::size_t at = line_.size();
  line_.resize(at + static_cast<std::size_t>(escaped));
  escapedInto(text, escaped, line_.data() + at);
}

QString XmlWriter::amountText(const Decimal& amount) {
  AmountRoom room;
  return amountIn(amount, room).toString();
}

void XmlWriter::raw(QStringView text) {
  if (!status_) return;
  status_ = out_.add(text);
}

void XmlWriter::openRoot(const QString& name, const QStringList& startTagLines) {
  for (const QString& l : startTagLines)
    raw(l);
  open_.append(name);
}

void XmlWriter::open(const QString& name, const QList<XmlAttribute>& attributes) {
  startLine();
  put(u"<");
  put(name);
  for (const XmlAttribute& a : attributes) {
    put(u" ");
    put(a.name);
    put(u"=\"");
    putEscaped(a.value);
    put(u"\"");
  }
  put(u">");
  writeLine();
  open_.append(name);
}

void XmlWriter::close() {
  if (open_.isEmpty()) return;
  const QString name = open_.takeLast();
  startLine();
  put(u"</");
  put(name);
  put(u">");
  writeLine();
}

void XmlWriter::required(QStringView name, QStringView value) {
  leaf(name, value, true);
}

void XmlWriter::optional(QStringView name, QStringView value) {
  leaf(name, value, false);
}

void XmlWriter::amount(QStringView name, const Decimal& amount) {
  AmountRoom room;
  leaf(name, amountIn(amount, room), false);
}

void XmlWriter::leaf(QStringView name, QStringView value, bool isRequired) {
  qsizetype end = value.size();
  while (end > 0 && value[end - 1] == u' ')
    --end;
  const QStringView kept = value.first(end);
  if (!isRequired) {
    // A numeric code of nothing but zeros ("00") says "none", as a blank one does.
    const bool allZeros = !value.isEmpty() && std::all_of(value.begin(), value.end(),
                                                          [](QChar c) { return c == u'0'; });
    if (kept.isEmpty() || allZeros) return;
  }
  // The whole line is made at once: an indent, the start tag, the value and the end tag.
  const qsizetype escaped = escapedSize(kept);
  const qsizetype indent = depth() * kIndent;
  line_.resize(static_cast<std::size_t>(indent + 2 * name.size() + 5 + escaped));
  char16_t* out = std::fill_n(line_.data(), indent, u' ');
  *out++ = u'<';
  out = copied(name, out);
  *out++ = u'>';
  out = escapedInto(kept, escaped, out);
  *out++ = u'<';
  *out++ = u'/';
  out = copied(name, out);
  *out = u'>';
  writeLine();
}

} // namespace nr4
