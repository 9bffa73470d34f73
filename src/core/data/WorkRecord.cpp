#include "core/data/WorkRecord.h"

#include "core/base/Cp1252.h"
#include "core/base/Say.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace nr4 {
namespace {

// 10 to the power of 0 to 18: the bound of each picture's digits.
constexpr auto kPowersOfTen = [] {
  std::array<std::int64_t, 19> powers{1};
  for (std::size_t i = 1; i < powers.size(); ++i)
    powers[i] = powers[i - 1] * 10;
  return powers;
}();

// What the messages need to name a field.
struct FieldRef {
  const char* prefix;
  const char* name;
  const char* picture;
  int width;

  QString label() const { return QString::fromLatin1(prefix) + u':' + QString::fromLatin1(name); }
};

WorkStatus fieldFailure(const FieldRef& f, const QString& what) {
  return WorkStatus::failure(f.label() + QStringLiteral(": ") + what);
}

WorkStatus encodeText(const QString& text, const FieldRef& f, char* out) {
  // Filling a fixed field keeps its leading characters; a character that has no byte is never
  // replaced by another one.
  const QStringView kept = QStringView(text).first(std::min<qsizetype>(text.size(), f.width));
  if (!encodeWindows1252(kept, out))
    return fieldFailure(f, foreignCharacterText(kept.toString()) + u'.');
  return {};
}

// `shown` gives the number as the messages show it; it is made only for a failure.
template <class Shown>
WorkStatus encodeDigits(std::int64_t units, const Shown& shown, const FieldRef& f,
                        const WorkPicture& p, char* out) {
  if (units < 0)
    return fieldFailure(f, say("the negative number %1 cannot be written in picture %2.",
                               "le nombre négatif %1 ne peut pas être écrit selon le format %2.")
                               .arg(shown(), QLatin1String(f.picture)));
  if (units >= kPowersOfTen[static_cast<std::size_t>(p.width)])
    return fieldFailure(f, say("%1 does not fit in the %2 digits of picture %3.",
                               "%1 ne tient pas dans les %2 chiffres du format %3.")
                               .arg(shown())
                               .arg(p.width)
                               .arg(QLatin1String(f.picture)));
  for (int i = p.width - 1; i >= 0; --i, units /= 10)
    out[i] = static_cast<char>('0' + units % 10);
  return {};
}

WorkStatus encodeAmount(const Decimal& amount, const FieldRef& f, const WorkPicture& p, char* out) {
  const bool sameScale = amount.scale() == p.decimals; // nearly every amount: exact as it is
  const Decimal exact = sameScale ? amount : amount.rescaled(p.decimals);
  if (!sameScale && exact != amount)
    return fieldFailure(f, say("%1 has more decimals than picture %2 holds.",
                               "%1 a plus de décimales que le format %2 n'en permet.")
                               .arg(amount.toString(), QLatin1String(f.picture)));
  return encodeDigits(
      exact.units(), [&] { return amount.toString(); }, f, p, out);
}

std::optional<std::int64_t> decodeDigits(QByteArrayView bytes) {
  const QByteArrayView digits = bytes.trimmed();
  std::int64_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

WorkResult<std::int64_t> decodeNumber(QByteArrayView bytes, const FieldRef& f) {
  const auto n = decodeDigits(bytes);
  if (!n)
    return fieldFailure(
        f, say("\"%1\" is not a number of picture %2.", "« %1 » n'est pas un nombre du format %2.")
               .arg(cp1252::decode(bytes.toByteArray()), QLatin1String(f.picture)));
  return *n;
}

// The bytes without their trailing blanks, eight at a time: most of a record is blank.
QByteArrayView withoutTrailingBlanks(QByteArrayView bytes) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020;
  qsizetype end = bytes.size();
  std::uint64_t eight = 0;
  while (end >= 8) {
    std::memcpy(&eight, bytes.data() + end - 8, 8);
    if (eight != kBlanks) break;
    end -= 8;
  }
  while (end > 0 && bytes[end - 1] == ' ')
    --end;
  return bytes.first(end);
}

// Into `target`, whose room is used again when it has enough.
WorkStatus decodeText(QByteArrayView bytes, const FieldRef& f, QString& target) {
  const QByteArrayView kept = withoutTrailingBlanks(bytes);
  if (kept.isEmpty()) {
    target.truncate(0);
    return {};
  }
  // Outside 0x80 to 0x9F the bytes of Windows-1252 are those of Latin-1, and nearly every
  // field holds none of them: they are read as Latin-1 in a pass without a branch
  // (vectorised), and again through the character set's table only when one is there.
  target.resize(kept.size());
  QChar* out = target.data();
  unsigned c1 = 0;
  for (qsizetype i = 0; i < kept.size(); ++i) {
    const auto b = static_cast<unsigned char>(kept[i]);
    c1 |= (b >= 0x80) & (b < 0xA0);
    out[i] = QChar(static_cast<char16_t>(b));
  }
  if (!c1) return {};
  for (const char raw : kept) {
    const auto b = static_cast<unsigned char>(raw);
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
      return fieldFailure(f, say("the byte 0x%1 is not a Windows-1252 character.",
                                 "l'octet 0x%1 n'est pas un caractère Windows-1252.")
                                 .arg(b, 2, 16, QChar(u'0')));
  }
  target = cp1252::decode(kept.toByteArray());
  return {};
}

template <class R> FieldRef refOf(const WorkField<R>& f) {
  return {WorkLayout<R>::prefix, f.name, f.picture, f.width};
}

// The pictures of a layout, read from their text once rather than for every record.
template <WorkRecord R> constexpr auto picturesOf() {
  std::array<WorkPicture, WorkLayout<R>::fields.size()> pictures{};
  for (std::size_t i = 0; i < pictures.size(); ++i)
    pictures[i] = parseWorkPicture(WorkLayout<R>::fields[i].picture);
  return pictures;
}
template <WorkRecord R> constexpr auto kPictures = picturesOf<R>();

} // namespace

bool encodeWindows1252(QStringView text, char* out) {
  // ASCII, nearly every text, is its own bytes: one pass without a branch (vectorised) writes
  // them and tells whether that was all. The other Latin-1 characters outside the C1 controls
  // are their own bytes too; the rest go through the character set's table.
  const char16_t* chars = text.utf16();
  char16_t any = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    any |= chars[i];
    out[i] = static_cast<char>(chars[i]);
  }
  if (any < 0x80) return true;
  const auto latin1 = [](char16_t c) { return c < 0x80 || (c >= 0xA0 && c <= 0xFF); };
  if (std::all_of(chars, chars + text.size(), latin1)) return true;
  const auto bytes = cp1252::encode(text.toString());
  if (!bytes) return false;
  std::memcpy(out, bytes->constData(), static_cast<std::size_t>(bytes->size()));
  return true;
}

QString foreignCharacterText(const QString& text) {
  const qsizetype at = cp1252::firstForeign(text);
  const bool pair =
      text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
  const char32_t point =
      pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : char32_t(text[at].unicode());
  const QString shown = text.mid(at, pair ? 2 : 1);
  const QString code = QString::number(point, 16).toUpper().rightJustified(4, u'0');
  return say("the character \"%1\" (U+%2) cannot be written in Windows-1252",
             "le caractère « %1 » (U+%2) ne peut pas être écrit en Windows-1252")
      .arg(shown, code);
}

template <WorkRecord R> WorkResult<QByteArray> encodeRecord(const R& record) {
  QByteArray bytes(WorkLayout<R>::length, ' ');
  for (std::size_t i = 0; i < WorkLayout<R>::fields.size(); ++i) {
    const auto& f = WorkLayout<R>::fields[i];
    const FieldRef ref = refOf(f);
    const WorkPicture& p = kPictures<R>[i];
    char* out = bytes.data() + f.offset;
    const WorkStatus s = std::visit(
        [&](auto member) -> WorkStatus {
          const auto& value = record.*member;
          using V = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<V, QString>)
            return encodeText(value, ref, out);
          else if constexpr (std::is_same_v<V, std::int64_t>)
            return encodeDigits(
                value, [&] { return QString::number(value); }, ref, p, out);
          else
            return encodeAmount(value, ref, p, out);
        },
        f.member);
    if (!s) return s;
  }
  return bytes;
}

template <WorkRecord R> WorkStatus decodeRecord(QByteArrayView bytes, R& record) {
  if (bytes.size() != WorkLayout<R>::length)
    return WorkStatus::failure(say("A %1 record is %2 bytes long, not %3.",
                                   "Un enregistrement %1 compte %2 octets, et non %3.")
                                   .arg(QLatin1String(WorkLayout<R>::name))
                                   .arg(WorkLayout<R>::length)
                                   .arg(bytes.size()));
  for (std::size_t i = 0; i < WorkLayout<R>::fields.size(); ++i) {
    const auto& f = WorkLayout<R>::fields[i];
    const FieldRef ref = refOf(f);
    const WorkPicture& p = kPictures<R>[i];
    const QByteArrayView field = bytes.sliced(f.offset, f.width);
    const WorkStatus s = std::visit(
        [&](auto member) -> WorkStatus {
          auto& target = record.*member;
          using V = std::remove_cvref_t<decltype(target)>;
          if constexpr (std::is_same_v<V, QString>) {
            return decodeText(field, ref, target);
          } else {
            auto n = decodeNumber(field, ref);
            if (!n) return n.status();
            if constexpr (std::is_same_v<V, std::int64_t>)
              target = n.value();
            else
              target = Decimal(n.value(), p.decimals);
            return {};
          }
        },
        f.member);
    if (!s) return s;
  }
  return {};
}

template <WorkRecord R> WorkResult<R> decodeRecord(QByteArrayView bytes) {
  R record;
  if (const WorkStatus s = decodeRecord(bytes, record); !s) return s;
  return record;
}

template WorkResult<QByteArray> encodeRecord(const RctDataNR4&);
template WorkResult<QByteArray> encodeRecord(const RCSlipNR4&);
template WorkResult<QByteArray> encodeRecord(const RCSumsNR4&);
template WorkStatus decodeRecord(QByteArrayView, RctDataNR4&);
template WorkStatus decodeRecord(QByteArrayView, RCSlipNR4&);
template WorkStatus decodeRecord(QByteArrayView, RCSumsNR4&);
template WorkResult<RctDataNR4> decodeRecord(QByteArrayView);
template WorkResult<RCSlipNR4> decodeRecord(QByteArrayView);
template WorkResult<RCSumsNR4> decodeRecord(QByteArrayView);

} // namespace nr4
