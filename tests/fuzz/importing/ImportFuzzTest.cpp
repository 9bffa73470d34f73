// The import over random rows into real table files: whatever the cells, it never crashes
// and never stores part of what it was given. Either every row is stored and the tables grew
// by the counts it gives, or the tables are exactly as they were. A fixed seed and a fixed
// number of imports keep each run the same and bounded.
#include "ImportedTables.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/LookupFiles.h"
#include "core/importing/CsvImport.h"
#include "core/importing/ImportColumns.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace nr4;

namespace {
using K = ImportColumn::Kind;

// Cells that a column of each kind takes, and then some it refuses.
QByteArray cellOf(QRandomGenerator& random, const ImportColumn& column) {
  const auto pick = [&random](std::initializer_list<const char*> cells) {
    return QByteArray(cells.begin()[random.bounded(static_cast<int>(cells.size()))]);
  };
  if (random.bounded(8) == 0)
    return pick({"", " ", "x", "\"a, \"\"b\"\"\"", "-1", "1.234", "\xC3\xA9t\xC3\xA9",
                 "Montr\xE9"
                 "al",
                 "A name well past the width of any field of these tables"});
  const QByteArray name(column.name);
  if (name == "USER_ID" || column.kind == K::Payer) return pick({"P1", "P2", "P3", "P4", ""});
  if (name == "USERNAME") return pick({"Ann", "Bob", "Cleo", "Dan"});
  switch (column.kind) {
  case K::Text:
    return pick({"Acme", "1 Main St", "", "Zoe"});
  case K::Flag:
    return pick({"0", "1", ""});
  case K::Choice:
    return pick({"1", "2", "M", ""});
  case K::Number:
    return pick({"12345", "0", ""});
  case K::Amount:
    return pick({"10", "1000.00", "-3.25", "0", ""});
  case K::Phone:
    return pick({"6135550100", ""});
  case K::Date:
    return pick({"2009-12-31", "20091130", ""});
  case K::Code:
    return pick({"ON", "BC", "MA", "ZZ", "CAN", "USA", "GBR", "11", "02", "00", "CAD", ""});
  case K::Payer:
    break;
  }
  return {};
}

// A file of `kind`: some of its columns in any order, now and then one it does not have, and
// a few rows.
QByteArray randomFile(QRandomGenerator& random, ImportFile kind) {
  const std::vector<ImportColumn>& all = importColumns(kind);
  std::vector<const ImportColumn*> columns;
  for (const ImportColumn& c : all)
    if (random.bounded(3) == 0 || (kind == ImportFile::Recipients && &c == &all.front()))
      columns.push_back(&c);
  if (columns.empty()) columns.push_back(&all.front());
  for (size_t i = columns.size(); i > 1; --i)
    std::swap(columns[i - 1], columns[random.bounded(static_cast<quint32>(i))]);
  QByteArrayList header;
  for (const ImportColumn* c : columns)
    header << c->name;
  if (random.bounded(12) == 0) header << "SALARY";
  QByteArray out = header.join(',') + '\n';
  const int rows = kind == ImportFile::Transmitter ? 1 : random.bounded(4);
  for (int r = 0; r < rows; ++r) {
    QByteArrayList cells;
    for (const ImportColumn* c : columns)
      cells << cellOf(random, *c);
    if (header.size() > qsizetype(columns.size())) cells << "1";
    out += cells.join(',') + '\n';
  }
  return out;
}
} // namespace

class ImportFuzzTest : public QObject {
  Q_OBJECT

private slots:
  void randomRowsAreStoredWholeOrNotAtAll() {
    QRandomGenerator random(20091231);
    nr4test::ScriptedMessages msgs;
    std::unique_ptr<nr4test::TestDirs> dirs;
    int imported = 0, refused = 0;
    for (int run = 0; run < 240; ++run) {
      if (run % 40 == 0) { // fresh tables now and then keep each run short
        dirs.reset();
        dirs = std::make_unique<nr4test::TestDirs>();
        QString error;
        QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
      }
      ImportSources sources;
      const std::pair<ImportFile, QString*> files[] = {
          {ImportFile::Operators, &sources.operators},
          {ImportFile::Transmitter, &sources.transmitter},
          {ImportFile::Payers, &sources.payers},
          {ImportFile::Recipients, &sources.recipients}};
      QByteArray given;
      for (const auto& [kind, path] : files) {
        if (random.bounded(2) == 0) continue;
        const QByteArray text = randomFile(random, kind);
        *path = dirs->root() + QStringLiteral("f%1.csv").arg(int(kind));
        QFile f(*path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        given += text + "--\n";
      }
      if (sources.operators.isEmpty() && sources.transmitter.isEmpty() &&
          sources.payers.isEmpty() && sources.recipients.isEmpty())
        continue;
      const bool checkOnly = random.bounded(6) == 0;
      const QStringList before = nr4test::storedRecords();
      const ImportResult r = importCsv(currentDirectories(), sources, checkOnly);
      const QStringList after = nr4test::storedRecords();
      const QByteArray why = "run " + QByteArray::number(run) + ":\n" + given;
      QVERIFY2(r.outcome != ImportResult::Outcome::Failed, why);
      if (r.outcome != ImportResult::Outcome::Imported) {
        QVERIFY2(after == before, why);
        ++refused;
        continue;
      }
      ++imported;
      const qint64 transmitterAdded =
          r.counts.transmitters > 0 && !before.join(u'\n').contains(QStringLiteral("Transmitter|"))
              ? 1
              : 0;
      QVERIFY2(after.size() == before.size() + r.counts.operators + transmitterAdded +
                                   r.counts.payers + r.counts.recipients,
               why);
    }
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.lastText()));
    // Both ways out were taken, or the run tested little.
    QVERIFY(imported > 10 && refused > 10);
  }
};

NR4_TEST(ImportFuzzTest)
#include "ImportFuzzTest.moc"
