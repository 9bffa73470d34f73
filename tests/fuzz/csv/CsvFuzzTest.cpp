// The spreadsheet file reader over damaged and random input: whatever the bytes, the reading
// ends, goes forward only, and every record it gives is either whole or has a problem.
// A fixed seed and a fixed number of inputs keep each run the same and bounded.
#include "TestMain.h"
#include "core/importing/CsvReader.h"

#include <QRandomGenerator>
#include <QTest>

using namespace nr4;

namespace {
// Bytes that steer the reader: quoting, separators, line ends, controls, encodings' leads.
constexpr char kSpecialBytes[] = "\",;\r\n\t \"\"a1\0\x01\x7F\xC2\x85\xC2\xA0\xE9\x81\xC3\xA9"
                                 "\xEF\xBB\xBF\xFF\xFE";
const QByteArray kSpecial(kSpecialBytes, sizeof kSpecialBytes - 1);

// A well-formed file of a few records, the start of every damaged one.
QByteArray wellFormed(QRandomGenerator& random) {
  const char separator = random.bounded(2) ? ',' : ';';
  const int columns = 1 + random.bounded(6);
  static const char* const cells[] = {"a",
                                      "12.50",
                                      "Zo\xC3\xA9",
                                      "\"x, \"\"y\"\"\"",
                                      "\"two\r\nlines\"",
                                      "",
                                      " ",
                                      "Montr\xE9"
                                      "al"};
  QByteArray out = random.bounded(4) ? QByteArray() : QByteArray("\xEF\xBB\xBF");
  for (int c = 0; c < columns; ++c)
    out += (c ? QByteArray(1, separator) : QByteArray()) + "C" + QByteArray::number(c);
  const int rows = random.bounded(12);
  static const char* const ends[] = {"\n", "\r\n", "\r"};
  for (int r = 0; r < rows; ++r) {
    out += ends[random.bounded(3)];
    for (int c = 0; c < columns; ++c)
      out += (c ? QByteArray(1, separator) : QByteArray()) + cells[random.bounded(8)];
  }
  return out;
}

QByteArray randomPiece(QRandomGenerator& random, int size) {
  QByteArray out;
  for (int i = 0; i < size; ++i)
    out += random.bounded(3) ? kSpecial[random.bounded(static_cast<int>(kSpecial.size()))]
                             : static_cast<char>(random.bounded(256));
  return out;
}

// A few random cuts, insertions, copies and byte changes.
QByteArray damaged(QRandomGenerator& random) {
  QByteArray bytes = wellFormed(random);
  const int changes = 1 + random.bounded(6);
  for (int i = 0; i < changes; ++i) {
    const int at = random.bounded(static_cast<int>(bytes.size()) + 1);
    switch (random.bounded(5)) {
    case 0:
      bytes.insert(at, randomPiece(random, 1 + random.bounded(4)));
      break;
    case 1:
      bytes.remove(at, random.bounded(8));
      break;
    case 2:
      if (at < bytes.size())
        bytes[at] = kSpecial[random.bounded(static_cast<int>(kSpecial.size()))];
      break;
    case 3:
      bytes.insert(at, bytes.mid(random.bounded(static_cast<int>(bytes.size()) + 1), 20));
      break;
    default:
      bytes.truncate(at);
    }
  }
  return bytes;
}

// Physical lines of the bytes: line breaks (CRLF counting once) plus one.
int lineCount(const QByteArray& bytes) {
  int lines = 1;
  for (qsizetype i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
      ++lines;
  return lines;
}
} // namespace

class CsvFuzzTest : public QObject {
  Q_OBJECT

  // Reads the whole input; false, with the input shown, when what must hold of any fails.
  bool survives(const QByteArray& bytes) {
    readAll(bytes);
    if (!QTest::currentTestFailed()) return true;
    qWarning("input (%lld bytes): %s", static_cast<long long>(bytes.size()),
             bytes.left(300).toPercentEncoding().constData());
    return false;
  }

  void readAll(const QByteArray& bytes) {
    CsvReader reader;
    CsvRecord record;
    if (!reader.setData(bytes)) {
      QVERIFY(!reader.problem().isEmpty());
      QVERIFY(reader.header().isEmpty());
      QVERIFY(!reader.next(record));
      return;
    }
    QVERIFY(!reader.header().isEmpty());
    for (const QString& name : reader.header())
      QVERIFY(!name.isEmpty() && name == name.trimmed());
    const int lines = lineCount(bytes);
    const qsizetype columns = reader.header().size();
    int line = 0;
    qint64 position = reader.position();
    qint64 records = 0;
    while (reader.next(record)) {
      // Every record takes at least one byte: more records than bytes is a reading that
      // does not end.
      QVERIFY(++records <= reader.size());
      QVERIFY(record.line > line);
      QVERIFY(record.line <= lines);
      line = record.line;
      QVERIFY(reader.position() > position);
      QVERIFY(reader.position() <= reader.size());
      position = reader.position();
      QVERIFY(record.problemColumn >= 0 && record.problemColumn <= columns);
      if (record.problem.isEmpty()) {
        QCOMPARE(record.cells.size(), columns);
        QCOMPARE(record.problemColumn, 0);
      }
    }
    QCOMPARE(reader.position(), reader.size());
    QVERIFY(!reader.next(record));
  }

  // Everything the reader tells of the input, read in chunks of `chunkBytes`.
  static QStringList transcript(const QByteArray& bytes, qsizetype chunkBytes) {
    CsvReader reader(chunkBytes);
    QStringList out;
    if (!reader.setData(bytes)) return {reader.problem()};
    out << reader.header().join(u'|') + reader.separator() + (reader.isUtf8() ? u'8' : u'W');
    CsvRecord record;
    while (reader.next(record))
      out << QStringLiteral("%1:%2:%3:%4 @%5")
                 .arg(record.line)
                 .arg(record.problemColumn)
                 .arg(record.problem,
                      record.problem.isEmpty() ? record.cells.join(u'|') : QString())
                 .arg(reader.position());
    return out;
  }

  // Read in chunks of a random size, the input reads as in one piece: a record split across
  // chunks, a line end, a UTF-8 sequence or a byte-order mark split across two.
  bool sameInChunks(QRandomGenerator& random, const QByteArray& bytes) {
    const qsizetype chunk = 1 + random.bounded(random.bounded(2) ? 8 : 300);
    [&] { QCOMPARE(transcript(bytes, chunk), transcript(bytes, kChunkBytes)); }();
    if (!QTest::currentTestFailed()) return true;
    qWarning("input (%lld bytes, chunks of %lld): %s", static_cast<long long>(bytes.size()),
             static_cast<long long>(chunk), bytes.left(300).toPercentEncoding().constData());
    return false;
  }

private slots:
  void damagedFiles() {
    QRandomGenerator random(20090101);
    for (int i = 0; i < 20000; ++i) {
      if (!survives(damaged(random))) return;
    }
  }

  void randomBytes() {
    QRandomGenerator random(4180);
    for (int i = 0; i < 5000; ++i) {
      if (!survives(randomPiece(random, random.bounded(400)))) return;
    }
  }

  void chunkBoundaries() {
    QRandomGenerator random(2009);
    for (int i = 0; i < 5000; ++i)
      if (!sameInChunks(random, damaged(random))) return;
    // Records near the length limit, and a file of many chunks.
    for (int i = 0; i < 20; ++i) {
      QByteArray bytes = damaged(random);
      const int size = kMaxRecordBytes - 8 + random.bounded(16);
      bytes.insert(random.bounded(static_cast<int>(bytes.size()) + 1),
                   random.bounded(2) ? QByteArray(size, 'x') : randomPiece(random, size));
      if (!sameInChunks(random, bytes)) return;
    }
    QByteArray many;
    while (many.size() < 3 * kChunkBytes)
      many += damaged(random).mid(1) + "\n";
    if (!sameInChunks(random, many)) return;
  }

  // A line end or a UTF-8 sequence at each place around where the first buffer of a record
  // ends, read a byte at a time: as in one piece.
  void boundarySweep() {
    const QByteArray rows = (QByteArray(1023, '1') + '\n').repeated(kMaxRecordBytes / 1024);
    for (int shift = 0; shift < 24; ++shift) {
      const QByteArray fill(kMaxRecordBytes + shift, 'y');
      const QByteArray inputs[] = {
          "a\nx\"" + fill + "\r\n1\r\n",                                  // skipped after a fault
          "a\n" + QByteArray(kMaxRecordBytes + shift, ' ') + "\r\n1\r\n", // a blank line
          "a\n" + rows + QByteArray(shift, '2') + "\xE2\x82\xAC\n",       // tells UTF-8
          "a\n\xC3\xA9\n" + rows + QByteArray(shift, '2') + "\xF0\x9F\x98\x80\n" // stays UTF-8
      };
      for (const QByteArray& bytes : inputs) {
        [&] { QCOMPARE(transcript(bytes, 1), transcript(bytes, kChunkBytes)); }();
        if (QTest::currentTestFailed()) {
          qWarning("shift %d, input %s…", shift, bytes.left(40).toPercentEncoding().constData());
          return;
        }
      }
    }
  }

  // Records past the length limit, with and without a quote left open, in the middle of
  // damaged lines.
  void longRecords() {
    QRandomGenerator random(65536);
    for (int i = 0; i < 40; ++i) {
      QByteArray bytes = damaged(random);
      const int at = random.bounded(static_cast<int>(bytes.size()) + 1);
      const int size = kMaxRecordBytes - 8 + random.bounded(16);
      bytes.insert(at, random.bounded(2) ? QByteArray(size, 'x') : randomPiece(random, size));
      if (!survives(bytes)) return;
    }
  }
};

NR4_TEST(CsvFuzzTest)
#include "CsvFuzzTest.moc"
