#pragma once
// The element writer of the XML return: one line per tag or leaf element, indented three blanks
// for each level of nesting, written straight through to the return file so that nothing of
// the document is kept beyond the line being written.
#include "core/base/Decimal.h"
#include "core/data/WorkFiles.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <string>

namespace nr4 {

struct XmlAttribute {
  QString name;
  QString value;
};

class XmlWriter {
public:
  static constexpr int kIndent = 3;

  explicit XmlWriter(OutputXML& out) : out_(out) {}

  // Two decimals with a period, no grouping, no leading blanks: 1234.56, 0.50; zero is blank.
  static QString amountText(const Decimal& amount);

  // A line at the left margin, as it is.
  void raw(QStringView line);
  // Opens an element whose start tag is given as whole lines at the left margin: the root,
  // whose namespace declarations stand on lines of their own.
  void openRoot(const QString& name, const QStringList& startTagLines);
  void open(const QString& name, const QList<XmlAttribute>& attributes = {});
  // Closes the innermost open element.
  void close();

  // Leaf elements take their value as it stands in its fixed-width field: the trailing blanks
  // are not written, the leading ones are. A required element is written whatever its value,
  // an empty one as its two tags on one line; an optional one only when its value is neither
  // blank nor a field of nothing but "0" characters. Values and attribute values are escaped:
  // "&", "<", """, ">" and "'" as their entities, and an entity already in the text is text
  // too, so "A&amp;B" becomes "A&amp;amp;B".
  void required(QStringView name, QStringView value);
  void optional(QStringView name, QStringView value);
  // An optional element holding amountText(amount), so a zero amount is never written.
  void amount(QStringView name, const Decimal& amount);

  // Elements opened and not yet closed, the root included.
  qsizetype depth() const { return open_.size(); }
  // The first failure of the file; once one happened nothing more is written.
  const WorkStatus& status() const { return status_; }

private:
  void leaf(QStringView name, QStringView value, bool required);
  // The line is made in line_, whose room is kept from one line to the next.
  void startLine() { line_.assign(static_cast<std::size_t>(depth() * kIndent), u' '); }
  void put(QStringView text) { line_.append(text.utf16(), static_cast<std::size_t>(text.size())); }
  void putEscaped(QStringView text);
  void writeLine() { raw(line_); }

  OutputXML& out_;
  QStringList open_; // as deep as the document's nesting, never longer
  std::u16string line_;
  WorkStatus status_;
};

} // namespace nr4
