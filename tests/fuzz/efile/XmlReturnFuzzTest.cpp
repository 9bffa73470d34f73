// The XML return over random and damaged work files, and the element writer over random
// values: whatever the bytes, the run never crashes. It either writes a return that is well
// formed XML, or refuses with a message and leaves an earlier return at the name exactly as it
// was; never is a part of a return left under the final name or beside it. A fixed seed and a
// fixed number of runs keep each run the same and bounded.
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Cp1252.h"
#include "core/data/WorkFiles.h"
#include "core/efile/RevCanMakeXML.h"
#include "core/efile/XmlWriter.h"
#include "fuzz/RandomWorkRecords.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

using namespace nr4;

namespace {
using Work = FixedFile<RctDataNR4>;

QByteArray fileBytes(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Empty when `bytes` is a well-formed XML document, else what is wrong with it.
QString xmlError(const QByteArray& bytes) {
  QXmlStreamReader reader(bytes);
  bool element = false;
  while (!reader.atEnd())
    element |= reader.readNext() == QXmlStreamReader::StartElement;
  if (reader.hasError())
    return reader.errorString() + QStringLiteral(" at line %1").arg(reader.lineNumber());
  return element ? QString() : QStringLiteral("no element");
}

// The records of one run as the filing run writes them: the transmitter, then for each payer
// its slips and its summary, the transmitter counting the summaries; now and then one record
// that the run would not write (a payer's summary left out, a wrong count).
QList<QByteArray> randomRun(QRandomGenerator& random, bool anyByte) {
  QList<QByteArray> records;
  const auto add = [&records](WorkResult<QByteArray> bytes) {
    if (!bytes) return;
    bytes.value().resize(WorkLayout<RctDataNR4>::length);
    records << bytes.value();
  };
  const int payers = random.bounded(1, 4);
  auto transmitter = nr4test::randomRecord<RctDataNR4>(random, anyByte);
  transmitter.RCTTYPE = 916;
  transmitter.SUMMARYCOUNT = random.bounded(20) == 0 ? payers + 1 : payers;
  add(encodeRecord(transmitter));
  for (int p = 0; p < payers; ++p) {
    const int slips = random.bounded(5);
    for (int s = 0; s < slips; ++s) {
      auto slip = nr4test::randomRecord<RCSlipNR4>(random, anyByte);
      slip.RCTTYPE = 220;
      add(encodeRecord(slip));
    }
    if (random.bounded(30) == 0) continue;
    auto summary = nr4test::randomRecord<RCSumsNR4>(random, anyByte);
    summary.RCTTYPE = 421;
    summary.NUMBERSLIPS = slips;
    add(encodeRecord(summary));
  }
  return records;
}

// Random elements written through the element writer into `name`, their values now and then
// too long for a line, with `anyByte` of any byte: the writer's status, or that of closing.
WorkStatus writeRandomElements(QRandomGenerator& random, const QString& name, bool anyByte) {
  OutputXML out(name);
  if (const WorkStatus s = out.create(); !s) return s;
  XmlWriter w(out);
  w.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
  w.openRoot(QStringLiteral("Submission"), {QStringLiteral("<Submission>")});
  for (int i = random.bounded(1, 30); i > 0; --i) {
    const QString value = nr4test::randomText(random, random.bounded(12) == 0 ? 300 : 40, anyByte);
    switch (random.bounded(5)) {
    case 0:
      w.open(QStringLiteral("Group"), {{QStringLiteral("code"), value}});
      break;
    case 1:
      if (w.depth() > 1) w.close();
      break;
    case 2:
      w.optional(u"Optional", value);
      break;
    case 3:
      w.amount(u"Amount", Decimal::money(random.bounded(-1000, 1000000)));
      break;
    default:
      w.required(u"Required", value);
    }
  }
  while (w.depth() > 0)
    w.close();
  const WorkStatus closed = out.close();
  return w.status() ? closed : w.status();
}
} // namespace

class XmlReturnFuzzTest : public QObject {
  Q_OBJECT

private slots:
  void damagedWorkFilesGiveAWellFormedReturnOrNone() {
    QRandomGenerator random(20091231);
    nr4test::TestDirs dirs;
    const int length = WorkLayout<RctDataNR4>::length;
    const QString xmlName = dirs.dataPath() + QStringLiteral("NR4-2009-48213377-001.xml");
    const QByteArray earlier = "an earlier return\r\n";
    int written = 0, refused = 0;
    for (int run = 0; run < 200; ++run) {
      const bool anyByte = random.bounded(4) == 0;
      const QList<QByteArray> records = randomRun(random, anyByte);
      // A payer's records may begin in one work file and end in the next.
      const qsizetype split = random.bounded(2) == 0 ? records.size() : random.bounded(1, 4);
      QByteArrayList files(2);
      for (qsizetype i = 0; i < records.size(); ++i)
        files[i < split ? 0 : 1] += records[i];
      if (files[1].isEmpty()) files.removeLast();
      const int damage = random.bounded(6);
      const qsizetype hurt = random.bounded(int(files.size()));
      files[hurt] = nr4test::damaged(random, files[hurt], damage, length);
      QStringList names;
      for (qsizetype i = 0; i < files.size(); ++i) {
        names << dirs.dataPath() + QStringLiteral("WORK%1.DAT").arg(i + 1);
        QFile f(names.last());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                f.write(files[i]) == files[i].size());
      }
      const bool hadEarlier = random.bounded(2) == 0;
      QFile::remove(xmlName);
      if (hadEarlier) {
        QFile f(xmlName);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(earlier) == earlier.size());
      }
      const XmlReturnResult r = RevCanMakeXML(names, xmlName);
      const QByteArray why = "run " + QByteArray::number(run) + ", damage " +
                             QByteArray::number(damage) + " to file " +
                             QByteArray::number(hurt + 1) + ": " + r.message.toUtf8();
      QVERIFY2(!QFile::exists(xmlName + QStringLiteral(".part")), why);
      QVERIFY2(r.outcome != XmlReturnResult::Outcome::Cancelled, why);
      if (r.written()) {
        QVERIFY2(r.message.isEmpty() && r.replacedEarlier == hadEarlier, why);
        const QString wrong = xmlError(fileBytes(xmlName));
        QVERIFY2(wrong.isEmpty(), why + qPrintable(wrong));
        ++written;
      } else {
        QVERIFY2(!r.message.isEmpty(), why);
        QVERIFY2(hadEarlier ? fileBytes(xmlName) == earlier : !QFile::exists(xmlName), why);
        ++refused;
      }
    }
    QCOMPARE(QDir(dirs.dataPath()).entryList(QDir::Files).filter(QStringLiteral(".part")),
             QStringList());
    // Both ways out were taken, or the run tested little.
    QVERIFY2(written > 20 && refused > 20,
             qPrintable(QStringLiteral("%1 written, %2 refused").arg(written).arg(refused)));
  }

  // Values of any Windows-1252 characters, control characters included, and of any length:
  // the writer refuses a line it cannot write, or its file is well formed.
  void randomElementsAreWellFormedOrRefused() {
    QRandomGenerator random(20091231);
    nr4test::TestDirs dirs;
    int written = 0, refused = 0;
    for (int run = 0; run < 300; ++run) {
      const QString name = dirs.root() + QStringLiteral("elements%1.xml").arg(run);
      const WorkStatus s = writeRandomElements(random, name, random.bounded(2) == 0);
      const QByteArray bytes = fileBytes(name);
      if (!s) {
        QVERIFY2(!s.error().isEmpty(), bytes);
        ++refused;
        continue;
      }
      const QString wrong = xmlError(bytes);
      QVERIFY2(wrong.isEmpty(), qPrintable(wrong + u'\n' + cp1252::decode(bytes)));
      ++written;
    }
    QVERIFY2(written > 20 && refused > 20,
             qPrintable(QStringLiteral("%1 written, %2 refused").arg(written).arg(refused)));
  }
};

NR4_TEST(XmlReturnFuzzTest)
#include "XmlReturnFuzzTest.moc"
