// The spreadsheet file reader: quoting, line ends, encodings, blank lines, and every malformed
// record found with its line and field while the reading goes on.
#include "core/importing/CsvReader.h"
#include "Fixtures.h"
#include "TestMain.h"
#include "core/base/Cp1252.h"
#include "core/base/Globals.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <future>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace nr4;

namespace {
using Table = QList<QStringList>;

// A cell in double quotes, its quotes doubled.
QString quotedCell(const QString& cell) {
  QString out = cell;
  out.replace(u'"', QStringLiteral("\"\""));
  return u'"' + out + u'"';
}

// A random cell from pieces that stress the quoting, the line ends and the encodings; in a
// Windows-1252 file only characters it holds.
QString randomCell(QRandomGenerator& random, bool wide) {
  static const QStringList common = {
      QStringLiteral("a"),     QStringLiteral("Zoé"), QStringLiteral("12.50"),
      QStringLiteral(","),     QStringLiteral(";"),   QStringLiteral("\""),
      QStringLiteral("\"\""),  QStringLiteral("\n"),  QStringLiteral("\r"),
      QStringLiteral("\r\n"),  QStringLiteral(" "),   QStringLiteral("\t"),
      QStringLiteral("€"),     QStringLiteral("ÿŒ"),  QStringLiteral("«»"),
      QStringLiteral("\u00A0")};
  static const QStringList foreign = {QStringLiteral("Ş"), QStringLiteral("中文"),
                                      QStringLiteral("\U0001F600"), QStringLiteral("\uFEFF")};
  const qsizetype foreignCount = wide ? foreign.size() : 0;
  QString cell;
  const int pieces = random.bounded(5); // none: an empty cell
  for (int i = 0; i < pieces; ++i) {
    const qsizetype pick = random.bounded(static_cast<int>(common.size() + foreignCount + 1));
    if (pick < common.size())
      cell += common[pick];
    else if (pick - common.size() < foreignCount)
      cell += foreign[pick - common.size()];
    else // longer than the cell buffers the reader keeps
      cell += QString(300 + random.bounded(200), u'x');
  }
  return cell;
}
} // namespace

class CsvReaderTest : public QObject {
  Q_OBJECT

private slots:
  // Random tables written with quoting read back cell for cell, each record at its line.
  void roundTrip_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("encoding"); // "utf8", "bom" or "cp1252"
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<quint32>("seed");
    quint32 seed = 1;
    for (const QChar sep : {QChar(u','), QChar(u';')})
      for (const char* encoding : {"utf8", "bom", "cp1252"})
        for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
          const QString end = QString::fromLatin1(lineEnd);
          QTest::addRow("%c %s %s", sep.toLatin1(), encoding,
                        end == u"\n" ? "LF" : (end == u"\r" ? "CR" : "CRLF"))
              << sep << QString::fromLatin1(encoding) << end << seed++;
        }
  }
  void roundTrip() {
    QFETCH(QChar, separator);
    QFETCH(QString, encoding);
    QFETCH(QString, lineEnd);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const bool cp = encoding == u"cp1252";
    // "Né" followed by a separator cannot be UTF-8 in Windows-1252; the quoted name holds the
    // separator.
    const QStringList header = {QStringLiteral("Name"), QStringLiteral("Né"),
                                QStringLiteral("City%1 Prov").arg(separator),
                                QStringLiteral("Amount")};
    QString text =
        QStringLiteral("  Name %1Né%1%2%1Amount").arg(separator).arg(quotedCell(header[2]));
    Table written;
    QList<int> lines;
    int line = 1;
    for (int r = 0; r < 60; ++r) {
      text += lineEnd;
      ++line;
      if (random.bounded(6) == 0) { // blank lines between records
        text += lineEnd + QStringLiteral(" \t") + lineEnd;
        line += 2;
      }
      QStringList row;
      for (int c = 0; c < header.size(); ++c)
        row << randomCell(random, !cp);
      // A row of empty cells but one would be a blank line when that one is blank too.
      row[0] += u'.';
      lines << line;
      for (int c = 0; c < row.size(); ++c) {
        const QString& cell = row[c];
        const bool quote = random.bounded(4) == 0 || cell.contains(separator) ||
                           cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r');
        text += (c ? QString(separator) : QString()) + (quote ? quotedCell(cell) : cell);
        line += cell.count(u'\n') + cell.count(u'\r') - cell.count(QStringLiteral("\r\n"));
      }
      written << row;
    }
    if (random.bounded(2) == 0) text += lineEnd;

    QByteArray bytes = cp ? cp1252::encode(text).value() : text.toUtf8();
    if (encoding == u"bom") bytes.prepend("\xEF\xBB\xBF");
    CsvReader reader;
    QVERIFY2(reader.setData(bytes), qPrintable(reader.problem()));
    QCOMPARE(reader.isUtf8(), !cp);
    QCOMPARE(reader.separator(), separator);
    QCOMPARE(reader.header(), header);

    Table read;
    QList<int> readLines;
    CsvRecord record;
    qint64 position = reader.position();
    while (reader.next(record)) {
      QVERIFY2(record.problem.isEmpty(), qPrintable(record.problem));
      QVERIFY(reader.position() > position);
      position = reader.position();
      read << record.cells; // kept while the reader goes on with the same record
      readLines << record.line;
    }
    QCOMPARE(reader.position(), reader.size());
    QCOMPARE(read.size(), written.size());
    for (qsizetype r = 0; r < written.size(); ++r)
      QCOMPARE(read[r], written[r]);
    QCOMPARE(readLines, lines);
  }

  // Each record read: "line" without a problem, "line:column" with one (0: the record).
  void malformed_data() {
    QTest::addColumn<QByteArray>("body"); // after the header "a,b,c" and a line end
    QTest::addColumn<QString>("expected");
    const QByteArray longCell(kMaxRecordBytes - 4, 'x');
    QTest::newRow("well formed") << QByteArray("1,\"2,\"\"two\"\"\",3\n,,\n\"\",\"\",\"\"")
                                 << "2 3 4";
    QTest::newRow("quote inside a field") << QByteArray("x,y\"z,w\n1,2,3") << "2:2 3";
    QTest::newRow("quote after spaces") << QByteArray("1, \"2\",3\n1,2,3") << "2:2 3";
    QTest::newRow("text after the closing quote") << QByteArray("\"x\"y,2,3\n1,2,3") << "2:1 3";
    QTest::newRow("quote never closed") << QByteArray("1,\"abc\n4,5,6\n7,8,9") << "2:2";
    QTest::newRow("doubled quote at the end") << QByteArray("1,2,\"3\"\"") << "2:3";
    QTest::newRow("too many fields") << QByteArray("1,2,3,4\n1,2,3") << "2:0 3";
    QTest::newRow("too few fields") << QByteArray("1,2\r\n1,2,3") << "2:0 3";
    QTest::newRow("one field") << QByteArray("1\n1,2,3") << "2:0 3";
    QTest::newRow("fault past the header's fields") << QByteArray("1,2,3,\"x\n1,2,3") << "2:0";
    QTest::newRow("resynchronised at the line end")
        << QByteArray("1,2\"\n\"3,4,5\n7,8,9") << "2:2 3:1";
    QTest::newRow("NUL") << QByteArray("1,a\0b,3\n1,2,3", 13) << "2:2 3";
    QTest::newRow("control character in quotes, lines counted")
        << QByteArray("1,\"a\r\nb\x01\",3\n1,2,3") << "2:2 4";
    QTest::newRow("DEL") << QByteArray("1,2,\x7F\n1,2,3") << "2:3 3";
    QTest::newRow("C1 control in UTF-8") << QByteArray("1,\xC2\x85,3\n1,2,3") << "2:2 3";
    QTest::newRow("no-break space in UTF-8") << QByteArray("1,\xC2\xA0,\"\xC2\xA0\"") << "2";
    QTest::newRow("byte undefined in Windows-1252") << QByteArray("1,\x81,3\n\xE9,2,3") << "2:2 3";
    QTest::newRow("tab is text") << QByteArray("1,\t,\"\t\"") << "2";
    QTest::newRow("blank lines") << QByteArray("\n  \n1,2,3\r\n\r\n\t\r4,5,6\n\n") << "4 7";
    QTest::newRow("lone CR line ends") << QByteArray("1,\"\r\",3\r\r4,5,6\r") << "2 5";
    QTest::newRow("longest record") << longCell + ",2,3\n1,2,3"
                                    << "2 3";
    QTest::newRow("record too long") << longCell + "x,2,3\n1,2,3"
                                     << "2:3 3";
    // Blanks beyond what the reader holds at a time: a blank line, or one too long.
    QTest::newRow("long blank line") << QByteArray(kMaxRecordBytes + kChunkBytes, '\t') + "\n1,2,3"
                                     << "3";
    QTest::newRow("text past long blanks")
        << QByteArray(kMaxRecordBytes + kChunkBytes, ' ') + "x,2,3\n1,2,3"
        << "2:1 3";
    QTest::newRow("quote open past the limit") << "1,\"" + longCell + "x\n1,2,3"
                                               << "2:2 3";
  }
  void malformed() {
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    CsvReader reader;
    QVERIFY2(reader.setData("a,b,c\n" + body), qPrintable(reader.problem()));
    QStringList got;
    CsvRecord record;
    int line = 0;
    while (reader.next(record)) {
      QVERIFY(record.line > line);
      line = record.line;
      QVERIFY(reader.position() <= reader.size());
      if (record.problem.isEmpty()) {
        QCOMPARE(record.cells.size(), 3);
        got << QString::number(record.line);
      } else {
        got << QStringLiteral("%1:%2").arg(record.line).arg(record.problemColumn);
      }
    }
    QCOMPARE(got.join(u' '), expected);
  }

  void problemTexts_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("count") << QByteArray("1,2,3,4,5") << 0
                           << "The line has 5 fields; the header has 3.";
    QTest::newRow("count, one") << QByteArray("1") << 0
                                << "The line has 1 field; the header has 3.";
    QTest::newRow("count, French")
        << QByteArray("1,2") << 1 << "La ligne a 2 champs ; l’en-tête en a 3.";
    QTest::newRow("unclosed, French")
        << QByteArray("\"1,2,3") << 1 << "Un guillemet est ouvert et jamais fermé.";
    QTest::newRow("too long") << QByteArray(kMaxRecordBytes + 1, 'x') << 0
                              << "The line is longer than 64 KB.";
  }
  void problemTexts() {
    QFETCH(QByteArray, body);
    QFETCH(int, language);
    QFETCH(QString, expected);
    const int saved = G.Language;
    G.Language = language;
    CsvReader reader;
    CsvRecord record;
    QVERIFY(reader.setData("a,b,c\n" + body));
    QVERIFY(reader.next(record));
    G.Language = saved;
    QCOMPARE(record.problem, expected);
  }

  // Files that cannot be read at all: open fails, with a reason, and nothing is read.
  void refused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("blank lines only") << QByteArray("\r\n  \n\t");
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                             "a\0,\0b\0",
                                             8);
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0a\0,\0b", 8);
    QTest::newRow("UTF-32 LE") << QByteArray("\xFF\xFE\0\0a\0\0\0", 8);
    QTest::newRow("UTF-32 BE") << QByteArray("\0\0\xFE\xFF\0\0\0a", 8);
    QTest::newRow("UTF-16 without a mark") << QByteArray("a\0,\0b\0\n\0", 8);
    QTest::newRow("binary") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    QTest::newRow("both separators") << QByteArray("a,b;c\n1,2,3");
    QTest::newRow("header quote never closed") << QByteArray("a,\"b\n1,2");
    QTest::newRow("header text after quote") << QByteArray("a,\"b\"c\n1,2");
    QTest::newRow("header stray quote") << QByteArray("a,b\"c\n1,2");
    QTest::newRow("unnamed column") << QByteArray("a, ,c\n1,2,3");
    QTest::newRow("trailing separator") << QByteArray("a,b,\n1,2,");
    QTest::newRow("marked UTF-8, is not") << QByteArray("\xEF\xBB\xBF"
                                                        "a,b\n\xE9,1");
    QTest::newRow("UTF-8 header broken") << QByteArray("N\xC3\xA9,\xE9\n1,2");
    QTest::newRow("header past blanks longer than a record")
        << QByteArray(kMaxRecordBytes + kChunkBytes, ' ') + "a,b\n1,2";
  }
  void refused() {
    QFETCH(QByteArray, bytes);
    CsvReader reader;
    QVERIFY(!reader.setData(bytes));
    QVERIFY(!reader.problem().isEmpty());
    QVERIFY(reader.header().isEmpty());
    CsvRecord record;
    QVERIFY(!reader.next(record));
  }

  // What decides the encoding, and the characters read in each.
  void encoding_data() {
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ASCII") << QByteArray("abc") << true << "abc";
    QTest::newRow("UTF-8") << QByteArray("Zo\xC3\xA9 \xE2\x82\xAC") << true << "Zoé €";
    QTest::newRow("four-byte UTF-8") << QByteArray("\xF0\x9F\x98\x80") << true << "\U0001F600";
    QTest::newRow("four-byte UTF-8 between accents")
        << QByteArray("\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC\xC3\xA8") << true << "é\U0001F600€è";
    QTest::newRow("U+FEFF that begins a cell is kept") << QByteArray("\xEF\xBB\xBF"
                                                                     "a\xEF\xBB\xBF")
                                                       << true << QStringLiteral("\uFEFFa\uFEFF");
    QTest::newRow("lowest three-byte character, and U+FFFD as written")
        << QByteArray("\xE0\xA0\x80\xEF\xBF\xBD") << true << "\u0800\uFFFD";
    QTest::newRow("Windows-1252") << QByteArray("Zo\xE9 \x80 \x9C") << false << "Zoé € œ";
    QTest::newRow("overlong form is not UTF-8") << QByteArray("\xC0\xAF") << false << "À¯";
    QTest::newRow("surrogate is not UTF-8") << QByteArray("\xED\xA0\x80") << false << "í\u00A0€";
    QTest::newRow("cut sequence is not UTF-8") << QByteArray("\xC3") << false << "Ã";
    QTest::newRow("UTF-8 in quotes")
        << QByteArray("\"\xC3\xA9,\"\"\xC3\xA9\"\"\"") << true << "é,\"é\"";
  }
  void encoding() {
    QFETCH(QByteArray, cell);
    QFETCH(bool, utf8);
    QFETCH(QString, expected);
    for (const QByteArray& bom : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
      if (!utf8 && !bom.isEmpty()) continue;
      CsvReader reader;
      QVERIFY2(reader.setData(bom + "name\n" + cell), qPrintable(reader.problem()));
      QCOMPARE(reader.isUtf8(), utf8);
      QCOMPARE(reader.header(), QStringList{QStringLiteral("name")});
      CsvRecord record;
      QVERIFY(reader.next(record));
      QCOMPARE(record.problem, QString());
      QCOMPARE(record.cells, QStringList{expected});
    }
  }

  // A UTF-8 file that breaks its UTF-8 further on: the record of the first byte that breaks
  // it is a problem at that byte's line, and nothing after it is read. "line" is a record
  // without a problem, "line:column" one with a problem, "!line" the record of the break.
  void mixedEncoding_data() {
    QTest::addColumn<QByteArray>("body"); // after the header "a,b" and a line end
    QTest::addColumn<QString>("expected");
    QTest::newRow("lone byte on a later line")
        << QByteArray("Zo\xC3\xA9,1\n2,2\n3,3\n\xE9,4\n5,5\n") << "2 3 4 !5";
    QTest::newRow("in a cell of several lines")
        << QByteArray("\xC3\xA9,1\n\"x\ny\",\"z\r\n\xE9\"\n5,5") << "2 !5";
    QTest::newRow("after a malformed record's fault")
        << QByteArray("\xC3\xA9,1\n1,x\"y\xE9\n4,4") << "2 !3";
    QTest::newRow("cut sequence at the end") << QByteArray("\xC3\xA9,1\n2,\xC3") << "2 !3";
    QTest::newRow("surrogate") << QByteArray("\xE2\x82\xAC,1\n\xED\xA0\x80,2") << "2 !3";
    QTest::newRow("C1 lead at the end") << QByteArray("\xC3\xA9,1\n2,\xC2") << "2 !3";
    // Past the first chunk, and past the first record's length with a byte-order mark.
    QByteArray rows;
    QStringList lines;
    for (int line = 2; rows.size() < 2 * kChunkBytes; ++line) {
      rows += "Montr\xC3\xA9"
              "al," +
              QByteArray::number(line) + "\r\n";
      lines << QString::number(line);
    }
    const qsizetype next = 2 + lines.size();
    QTest::newRow("far in the file")
        << rows + "x\xE9,1\r\n1,1" << lines.join(u' ') + QStringLiteral(" !%1").arg(next);
    QTest::newRow("far in a marked file")
        << "\xEF\xBB\xBF" + rows + "\"\n\xFF\",1"
        << lines.join(u' ') + QStringLiteral(" !%1").arg(next + 1);
    // Windows-1252 from its first byte that is not ASCII, whatever follows: read as it was.
    QTest::newRow("Windows-1252 throughout") << QByteArray("Montr\xE9"
                                                           "al,1\n\xC3\xA9,2\n\x81,3")
                                             << "2 3 4:1";
  }
  void mixedEncoding() {
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    const bool bom = body.startsWith("\xEF\xBB\xBF");
    CsvReader reader;
    QVERIFY2(reader.setData((bom ? "\xEF\xBB\xBF"
                                   "a,b\n" +
                                       body.mid(3)
                                 : "a,b\n" + body)),
             qPrintable(reader.problem()));
    QStringList got;
    CsvRecord record;
    QString broken;
    while (reader.next(record)) {
      if (record.problem.isEmpty())
        got << QString::number(record.line);
      else if (record.problem.contains(QStringLiteral("UTF-8"))) {
        got << QStringLiteral("!%1").arg(record.line);
        broken = record.problem;
      } else
        got << QStringLiteral("%1:%2").arg(record.line).arg(record.problemColumn);
    }
    QCOMPARE(got.join(u' '), expected);
    QCOMPARE(reader.position(), reader.size());
    if (!broken.isEmpty()) {
      QVERIFY(reader.isUtf8());
      QCOMPARE(broken, QStringLiteral("The line holds a byte that is not UTF-8, while the file "
                                      "is UTF-8 before it: save the file again as CSV UTF-8."));
    }
  }

  // The cells of a Windows-1252 file that begins with what would be UTF-8 further on.
  void windows1252AsBefore() {
    CsvReader reader;
    QVERIFY(reader.setData("name,city\nC\xF4t\xE9,Montr\xC3\xA9"
                           "al\n\x80,\xC2\x85\n"));
    QVERIFY(!reader.isUtf8());
    CsvRecord record;
    QVERIFY(reader.next(record));
    QCOMPARE(record.cells, (QStringList{QStringLiteral("Côté"), QStringLiteral("MontrÃ©al")}));
    QVERIFY(reader.next(record));
    QCOMPARE(record.cells, (QStringList{QStringLiteral("€"), QStringLiteral("Â…")}));
    QVERIFY(!reader.next(record));
  }

  // What is not a regular file is refused before anything is read: a device gives bytes
  // without end and opening a pipe waits for a writer.
  void notAFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << QStringLiteral("folder");
#ifdef Q_OS_UNIX
    QTest::newRow("device") << QStringLiteral("/dev/zero");
    QTest::newRow("pipe") << QStringLiteral("pipe");
#endif
  }
  void notAFile() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = kind;
    if (kind == u"folder") path = dir.path();
    if (kind.startsWith(u'/')) NR4_REQUIRE_FIXTURE(path);
    std::promise<void> opened;
    std::thread unblock;
#ifdef Q_OS_UNIX
    if (kind == u"pipe") {
      path = dir.filePath(QStringLiteral("rows.csv"));
      QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
      // Should the open wait for a writer after all, one comes and goes, so that the test
      // fails rather than waits for ever.
      unblock = std::thread([&path, done = opened.get_future()] {
        if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return;
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      });
    }
#endif
    CsvReader reader;
    const bool ok = reader.open(path);
    opened.set_value();
    if (unblock.joinable()) unblock.join();
    QVERIFY(!ok);
    QCOMPARE(reader.problem(),
             QStringLiteral("This is not a file but a folder, a device or a pipe: choose a CSV "
                            "file."));
    QCOMPARE(reader.position(), 0);
    CsvRecord record;
    QVERIFY(!reader.next(record));
  }

  // A file of many chunks: every record read whole, across the chunks' boundaries, at its line,
  // while the reader holds no more than a chunk and a record of it.
  void largeFileInBoundedBuffer() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFUSER_ID;SURNAME_1;ADDR_01\r\n");
    constexpr int kRows = 150000;
    for (int i = 0; i < kRows; ++i)
      file.write(QByteArray::number(i) + ";C\xC3\xB4t\xC3\xA9 " + QByteArray::number(i) + ";\"" +
                 QByteArray::number(i % 97) + " rue \"\"Haute\"\"\r\napp. 5\"\r\n");
    file.close();
    QVERIFY(file.size() > 20 * kChunkBytes);

    CsvReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.problem()));
    QCOMPARE(reader.size(), file.size());
    CsvRecord record;
    int rows = 0;
    while (reader.next(record)) {
      QVERIFY2(record.problem.isEmpty(), qPrintable(record.problem));
      QCOMPARE(record.line, 2 + 2 * rows);
      if (record.cells.at(0) != QString::number(rows) ||
          record.cells.at(1) != QStringLiteral("Côté %1").arg(rows) ||
          record.cells.at(2) != QStringLiteral("%1 rue \"Haute\"\r\napp. 5").arg(rows % 97))
        QFAIL(qPrintable(record.cells.join(u'|')));
      ++rows;
    }
    QCOMPARE(rows, kRows);
    QCOMPARE(reader.position(), reader.size());
    QVERIFY(reader.bufferBytes() <= kChunkBytes + kMaxRecordBytes + 16);
  }

  void header() {
    CsvReader reader;
    // Names as written but for the blanks around them; the separator inside quotes is text.
    QVERIFY(reader.setData("\n\n Payer\t;\"Name, given\";\"a;b\"\r\n"));
    QCOMPARE(reader.separator(), QChar(u';'));
    QCOMPARE(reader.header(), (QStringList{QStringLiteral("Payer"), QStringLiteral("Name, given"),
                                           QStringLiteral("a;b")}));
    CsvRecord record;
    QVERIFY(!reader.next(record)); // a header alone: no record
    QCOMPARE(reader.position(), reader.size());

    // One column: nothing tells a semicolon file, so a semicolon is text.
    QVERIFY(reader.setData("single\n1;2\n"));
    QCOMPARE(reader.separator(), QChar(u','));
    QCOMPARE(reader.header(), QStringList{QStringLiteral("single")});
    QVERIFY(reader.next(record));
    QCOMPARE(record.line, 2);
    QCOMPARE(record.cells, QStringList{QStringLiteral("1;2")});
  }

  void openFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBFUSER_ID;SURNAME_1\r\n1;\"Côté\"\r\n");
    file.close();

    CsvReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.problem()));
    QCOMPARE(reader.header(),
             (QStringList{QStringLiteral("USER_ID"), QStringLiteral("SURNAME_1")}));
    CsvRecord record;
    QVERIFY(reader.next(record));
    QCOMPARE(record.cells, (QStringList{QStringLiteral("1"), QStringLiteral("Côté")}));

    // A failed open leaves nothing of the file read before.
    QVERIFY(!reader.open(dir.filePath(QStringLiteral("missing.csv"))));
    QVERIFY(!reader.problem().isEmpty());
    QVERIFY(reader.header().isEmpty());
    QVERIFY(!reader.next(record));
    QVERIFY(!reader.open(dir.path()));
    QVERIFY(!reader.problem().isEmpty());
  }
};

NR4_TEST(CsvReaderTest)
#include "CsvReaderTest.moc"
