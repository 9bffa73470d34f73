// The work-file reader over random and damaged work files: whatever their bytes, opening and
// reading them never crashes. A file that is not a whole number of records is refused when it
// is opened; the records of one that is read back byte for byte, each either decoded or
// refused with a message naming where it failed, and the records of an undamaged file decode
// to what was written. A fixed seed and a fixed number of files keep each run the same and
// bounded.
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/WorkFiles.h"
#include "fuzz/RandomWorkRecords.h"

#include <QFile>
#include <QTest>

using namespace nr4;

namespace {
using Work = FixedFile<RctDataNR4>;

// A record of kind `kind` (0 transmitter, 1 slip, 2 summary) as it is stored, or a failure.
WorkResult<QByteArray> storedRecord(QRandomGenerator& random, int kind, bool anyByte) {
  WorkResult<QByteArray> bytes =
      kind == 0   ? encodeRecord(nr4test::randomRecord<RctDataNR4>(random, anyByte))
      : kind == 1 ? encodeRecord(nr4test::randomRecord<RCSlipNR4>(random, anyByte))
                  : encodeRecord(nr4test::randomRecord<RCSumsNR4>(random, anyByte));
  if (bytes) bytes.value().resize(WorkLayout<RctDataNR4>::length);
  return bytes;
}

// Record `index` decoded as a record of kind S: a success re-encodes to the bytes as stored.
template <WorkRecord S>
WorkStatus decodesBack(const Work& file, qint64 index, const QByteArray& stored) {
  S record;
  if (const WorkStatus s = file.decoded(index, stored, record); !s) return s;
  auto again = encodeRecord(record);
  if (!again) return again.status();
  again.value().resize(stored.size(), ' ');
  if (again.value() != stored) return WorkStatus::failure(QStringLiteral("decoded differently"));
  return {};
}
} // namespace

class WorkFileFuzzTest : public QObject {
  Q_OBJECT

private slots:
  void damagedWorkFilesAreReadOrRefused() {
    QRandomGenerator random(20091231);
    nr4test::TestDirs dirs;
    const int length = WorkLayout<RctDataNR4>::length;
    int refusedFiles = 0, refusedRecords = 0, decoded = 0;
    for (int run = 0; run < 300; ++run) {
      const QString name = dirs.root() + QStringLiteral("work%1.dat").arg(run);
      const bool anyByte = random.bounded(3) == 0;
      QByteArray written;
      QList<int> kinds;
      for (int i = random.bounded(1, 12); i > 0; --i) {
        const int kind = kinds.isEmpty() ? 0 : random.bounded(1, 3);
        const auto bytes = storedRecord(random, kind, anyByte);
        if (!bytes) {
          QVERIFY2(!bytes.error().isEmpty(), "a record refused without a message");
          continue;
        }
        written += bytes.value();
        kinds << kind;
      }
      const int damage = random.bounded(6);
      const QByteArray bytes = nr4test::damaged(random, written, damage, length);
      {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
      }
      const QByteArray why = "run " + QByteArray::number(run) + ", damage " +
                             QByteArray::number(damage) + ": " + bytes.toHex();
      Work file(name);
      const WorkStatus opened = file.open();
      QVERIFY2(opened.ok() == (bytes.size() % length == 0), why);
      if (!opened) {
        QVERIFY2(!opened.error().isEmpty(), why);
        ++refusedFiles;
        continue;
      }
      QCOMPARE(file.recordCount(), bytes.size() / length);
      for (qint64 i = 0; i < file.recordCount(); ++i) {
        const auto stored = file.readBytes(i);
        QVERIFY2(stored && stored.value() == bytes.mid(i * length, length), why);
        // Whatever its kind, a record read through each layout is decoded or refused.
        const WorkStatus asKinds[] = {decodesBack<RctDataNR4>(file, i, stored.value()),
                                      decodesBack<RCSlipNR4>(file, i, stored.value()),
                                      decodesBack<RCSumsNR4>(file, i, stored.value())};
        for (const WorkStatus& s : asKinds)
          QVERIFY2(s || !s.error().isEmpty(), why);
        // Records the damage left whole decode as what they were written as.
        const bool whole = (damage == 0 || damage == 4 || damage == 5) && i < kinds.size();
        if (whole) QVERIFY2(asKinds[kinds[i]].ok(), qPrintable(asKinds[kinds[i]].error()));
        asKinds[whole ? kinds[i] : 0].ok() ? ++decoded : ++refusedRecords;
      }
      const auto past = file.readBytes(file.recordCount());
      QVERIFY2(!past && !past.error().isEmpty(), why);
      QVERIFY2(file.close(), why);
    }
    // Each way out was taken, or the run tested little.
    QVERIFY(refusedFiles > 20 && refusedRecords > 20 && decoded > 100);
  }
};

NR4_TEST(WorkFileFuzzTest)
#include "WorkFileFuzzTest.moc"
