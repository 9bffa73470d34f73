// The table manager's checks of the buffer: whether each field can be stored as it is, and the
// table's rules of lists and ranges.
#include "core/data/Table.h"

#include "core/base/Cp1252.h"
#include "core/base/Decimal.h"
#include "core/base/ErrorManager.h"
#include "core/base/Say.h"
#include "core/base/Text.h"

#include <QDate>
#include <limits>

namespace nr4 {
namespace {
// Whether every character is printable Latin-1, which Windows-1252 holds as itself and which
// holds no control character: nearly every text is, and one pass that tells so spares the
// two searches below on every field of every record written.
bool printableLatin1(QStringView text) {
  // Without a branch, so that the loop is vectorised: below 0x20, from 0x80 to 0x9F, past 0xFF.
  const char16_t* chars = text.utf16();
  char16_t other = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = chars[i];
    other |= char16_t(u < 0x20) | char16_t(char16_t(u - 0x80) < 0x20) | char16_t(u > 0xFF);
  }
  return other == 0;
}

// The values an integer field can hold.
std::pair<std::int64_t, std::int64_t> rangeOf(FieldType type) {
  switch (type) {
  case FieldType::Byte:
    return {0, 255};
  case FieldType::Short:
    return {-32768, 32767};
  case FieldType::UShort:
    return {0, 65535};
  default:
    return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
  }
}
} // namespace

QString TableBase::fieldCheck() {
  for (size_t i = 0; i < def_.layout.fields.size(); ++i)
    if (QString problem = fieldProblem(static_cast<int>(i)); !problem.isEmpty()) return problem;
  return {};
}

QString TableBase::fieldProblem(int field) {
  const FieldDef& f = def_.layout.fields.at(static_cast<size_t>(field));
  // Named only when a check fails: the checks run on every insert and update.
  const auto name = [&] {
    return QString::fromLatin1(def_.prefix) + u':' + QString::fromLatin1(f.name);
  };
  if (f.type == FieldType::String) {
    // Read in place: a copy of every text of every record written would cost more than its
    // checks. Once the buffer takes the trimmed text, the view is of that text.
    const QString& stored = *f.text(buffer());
    QStringView text = withoutTrailingBlanks(stored);
    if (text.size() != stored.size()) {
      f.set(buffer(), text.toString());
      text = stored;
    }
    if (text.size() > f.size)
      return say("%1 holds %2 characters; it can hold %3",
                 "%1 contient %2 caractères; il peut en contenir %3")
          .arg(name())
          .arg(text.size())
          .arg(f.size);
    if (printableLatin1(text)) return {};
    if (const qsizetype at = cp1252::firstForeign(text); at >= 0)
      return say("%1 holds the character \"%2\", which the Windows-1252 character set cannot store",
                 "%1 contient le caractère « %2 », que le jeu de caractères Windows-1252 ne peut "
                 "enregistrer")
          .arg(name(), text.mid(at, text[at].isHighSurrogate() ? 2 : 1).toString());
    // The notes keep their line breaks; no field keeps another control character.
    if (const auto c = controlCharacter(text, false))
      return say("%1 holds a control character (U+%2), which a text field cannot store",
                 "%1 contient un caractère de commande (U+%2), qu'un champ de texte ne peut "
                 "enregistrer")
          .arg(name(), characterCode(*c));
    return {};
  }
  const std::int64_t n = std::get<std::int64_t>(f.get(buffer()));
  if (numberFits(f, n)) return {};
  switch (f.type) {
  case FieldType::Decimal: {
    const Decimal d(n, f.scale);
    return say("%1 holds %2, which has more than %3 digits",
               "%1 contient %2, qui a plus de %3 chiffres")
        .arg(name(), d.toString())
        .arg(f.size);
  }
  case FieldType::Date:
    return say("%1 holds %2, which is not a date", "%1 contient %2, qui n'est pas une date")
        .arg(name())
        .arg(n);
  default: {
    const auto [low, high] = rangeOf(f.type);
    return say("%1 holds %2; it must be between %3 and %4",
               "%1 contient %2; il doit se situer entre %3 et %4")
        .arg(name())
        .arg(n)
        .arg(low)
        .arg(high);
  }
  }
}

bool TableBase::numberFits(const FieldDef& f, std::int64_t n) {
  switch (f.type) {
  case FieldType::Decimal:
    return Decimal(n, f.scale).fits(f.size);
  case FieldType::Date:
    return n == 0 || QDate(static_cast<int>(n / 10000), static_cast<int>(n / 100 % 100),
                           static_cast<int>(n % 100))
                         .isValid();
  default: {
    const auto [low, high] = rangeOf(f.type);
    return n >= low && n <= high;
  }
  }
}

bool TableBase::validateField(int field, bool show) {
  for (const FieldRule& r : def_.layout.rules) {
    if (r.field != field) continue;
    const Value v = def_.layout.fields[static_cast<size_t>(field)].get(buffer());
    bool ok = true;
    if (r.kind == FieldRule::List) {
      // A blank value passes: the field was simply not filled in.
      const QString clipped = trimTrailingBlanks(std::get<QString>(v));
      ok = clipped.isEmpty() || QString::fromLatin1(r.list).contains(u']' + clipped + u'[');
    } else {
      const std::int64_t n = std::get<std::int64_t>(v);
      ok = n >= r.low && n <= r.high;
    }
    if (!ok) {
      if (show)
        ErrorManager::instance().throwMessage(r.kind == FieldRule::List ? Msg::ValueNotInList
                                                                        : Msg::ValueOutOfRange,
                                              {.field = QString::fromUtf8(r.fieldDescription),
                                               .message = QString::fromUtf8(r.valueText)});
      return false;
    }
  }
  return true;
}

int TableBase::validateAll(bool show) {
  for (const FieldRule& r : def_.layout.rules)
    if (!validateField(r.field, show)) return r.field;
  return -1;
}

} // namespace nr4
