#include "efile/XmlWriter.h"

#include <algorithm>

namespace nr4 {

QString XmlWriter::escape(const QString& text) {
  QString result;
  result.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
    case u'&':
      result += QLatin1String("&amp;");
      break;
    case u'<':
      result += QLatin1String("&lt;");
      break;
    case u'"':
      result += QLatin1String("&quot;");
      break;
    case u'>':
      result += QLatin1String("&gt;");
      break;
    case u'\'':
      result += QLatin1String("&apos;");
      break;
    default:
      result += c;
    }
  }
  return result;
}

QString XmlWriter::amountText(const Decimal& amount) {
  if (amount.isZero()) return {};
  return amount.rescaled(2).toString();
}

void XmlWriter::raw(const QString& text) {
  if (!status_) return;
  status_ = out_.add(text);
}

void XmlWriter::line(const QString& text) {
  raw(indent() + text);
}

void XmlWriter::openRoot(const QString& name, const QStringList& startTagLines) {
  for (const QString& l : startTagLines)
    raw(l);
  open_.append(name);
}

void XmlWriter::open(const QString& name, const QList<XmlAttribute>& attributes) {
  QString tag = u'<' + name;
  for (const XmlAttribute& a : attributes)
    tag += u' ' + a.name + QLatin1String("=\"") + escape(a.value) + u'"';
  line(tag + u'>');
  open_.append(name);
}

void XmlWriter::close() {
  if (open_.isEmpty()) return;
  const QString name = open_.takeLast();
  line(QLatin1String("</") + name + u'>');
}

void XmlWriter::required(const QString& name, const QString& value) {
  leaf(name, value, true);
}

void XmlWriter::optional(const QString& name, const QString& value) {
  leaf(name, value, false);
}

void XmlWriter::amount(const QString& name, const Decimal& amount) {
  leaf(name, amountText(amount), false);
}

void XmlWriter::leaf(const QString& name, const QString& value, bool isRequired) {
  qsizetype end = value.size();
  while (end > 0 && value[end - 1] == u' ')
    --end;
  const QString kept = value.first(end);
  if (!isRequired) {
    // A numeric code of nothing but zeros ("00") says "none", as a blank one does.
    const bool allZeros = !value.isEmpty() && std::all_of(value.begin(), value.end(),
                                                          [](QChar c) { return c == u'0'; });
    if (kept.isEmpty() || allZeros) return;
  }
  line(u'<' + name + u'>' + escape(kept) + QLatin1String("</") + name + u'>');
}

} // namespace nr4
