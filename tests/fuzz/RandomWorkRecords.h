#pragma once
// Random work records and damaged work files for the fuzz tests of the work-file reader and the
// XML return: every field filled from its layout, its text in Windows-1252, and the ways a work
// file gets damaged on the disk (cut short, bytes changed, bytes put in, a record of the wrong
// length).
#include "core/base/Cp1252.h"
#include "core/data/WorkRecord.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <type_traits>
#include <variant>

namespace nr4test {

// Text of up to `width` characters, now and then longer than its field: mostly letters, blanks
// and the characters the XML escapes, with `anyByte` also any Windows-1252 byte, control
// characters included.
inline QString randomText(QRandomGenerator& random, int width, bool anyByte) {
  const int n = random.bounded(width + (random.bounded(8) == 0 ? 10 : 1));
  QByteArray bytes;
  for (int i = 0; i < n; ++i) {
    const int pick = random.bounded(anyByte ? 6 : 5);
    if (pick == 5)
      bytes += char(random.bounded(256));
    else if (pick == 4)
      bytes += "&<>\"' \xE9"[random.bounded(7)];
    else
      bytes += char('A' + random.bounded(26));
  }
  return nr4::cp1252::decode(bytes);
}

template <nr4::WorkRecord R> R randomRecord(QRandomGenerator& random, bool anyByte) {
  R record;
  for (const auto& f : nr4::WorkLayout<R>::fields) {
    const qint64 below = [&f] {
      qint64 n = 1;
      for (int i = 0; i < f.width && i < 15; ++i)
        n *= 10;
      return n;
    }();
    std::visit(
        [&](auto member) {
          using V = std::remove_cvref_t<decltype(record.*member)>;
          if constexpr (std::is_same_v<V, QString>)
            record.*member = randomText(random, f.width, anyByte);
          else if constexpr (std::is_same_v<V, std::int64_t>)
            record.*member = random.bounded(below);
          else
            record.*member =
                nr4::Decimal::money(random.bounded(10) == 0 ? 0 : random.bounded(below));
        },
        f.member);
  }
  return record;
}

// `bytes` damaged one of the ways a file gets damaged, or as it was when `kind` is 0; `kind`
// runs from 0 to 5.
inline QByteArray damaged(QRandomGenerator& random, QByteArray bytes, int kind, int recordLength) {
  const auto anywhere = [&random, &bytes] {
    return bytes.isEmpty() ? 0 : random.bounded(int(bytes.size()));
  };
  switch (kind) {
  case 1: // cut short
    bytes.truncate(anywhere());
    break;
  case 2: // bytes changed, to any value
    for (int i = random.bounded(1, 6); i > 0 && !bytes.isEmpty(); --i)
      bytes[anywhere()] = char(random.bounded(256));
    break;
  case 3: // bytes put in or taken out, so every record after them is shifted
    if (random.bounded(2) == 0)
      bytes.insert(anywhere(), QByteArray(random.bounded(1, 4), '\x1A'));
    else
      bytes.remove(anywhere(), random.bounded(1, 4));
    break;
  case 4: // a record of the wrong length at the end
    bytes += QByteArray(random.bounded(1, 2 * recordLength), '0');
    break;
  case 5: // whole records cut off, so the file is sound and its content incomplete
    bytes.truncate(bytes.size() / recordLength / 2 * recordLength);
    break;
  default:
    break;
  }
  return bytes;
}

} // namespace nr4test
