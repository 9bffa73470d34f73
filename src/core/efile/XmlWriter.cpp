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

} // namespace

void XmlWriter::putEscaped(QStringView text) {
  qsizetype plain = 0; // start of the characters not yet put
  for (qsizetype i = 0; i < text.size(); ++i) {
    QStringView entity;
    switch (text[i].unicode()) {
    case u'&':
      entity = u"&amp;";
      break;
    case u'<':
      entity = u"&lt;";
      break;
    case u'"':
      entity = u"&quot;";
      break;
    case u'>':
      entity = u"&gt;";
      break;
    case u'\'':
      entity = u"&apos;";
      break;
    default:
      continue;
    }
    put(text.sliced(plain, i - plain));
    put(entity);
    plain = i + 1;
  }
  put(text.sliced(plain));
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
  startLine();
  put(u"<");
  put(name);
  put(u">");
  putEscaped(kept);
  put(u"</");
  put(name);
  put(u">");
  writeLine();
}

} // namespace nr4
