// The spreadsheet file reader: quoting, line ends, encodings, blank lines, and every malformed
// record found with its line and field while the reading goes on.
#include "core/importing/CsvReader.h"
#include "TestMain.h"
#include "core/base/Cp1252.h"
#include "core/base/Globals.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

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
