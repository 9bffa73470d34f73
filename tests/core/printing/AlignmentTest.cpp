// The alignment's answer of nine characters, the cycle of corrections added up and limited
// (each stop of the cycle printing and storing nothing), and the offsets in the settings file.
#include "core/printing/Alignment.h"
#include "TestMain.h"
#include "core/shell/ProfileFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace nr4;
using namespace nr4::printing;

// QFETCH reads the enum back out of a QVariant, so Qt has to know it as a metatype. The macro
// specialises a template of Qt's own, which is why it stands at global scope and ahead of the
// class.
Q_DECLARE_METATYPE(nr4::printing::AlignmentChoice)

class AlignmentTest : public QObject {
  Q_OBJECT

private slots:
  // An answer is one digit, 1 for data or 0 for a test print, then x and y in four digits each,
  // written as 3000 plus ten times the hundredths of an inch. With data, 25 and -10 become 1, 3250
  // and 2900. The shift by 3000 means a negative correction needs no sign.
  void result_data() {
    QTest::addColumn<AlignmentChoice>("choice");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("result");
    using C = AlignmentChoice;
    QTest::newRow("data without a change") << C::PrintData << 0 << 0 << "130003000";
    QTest::newRow("data, 0.25 right and 0.10 up") << C::PrintData << 25 << -10 << "132502900";
    QTest::newRow("test, 0.25 right and 0.10 up") << C::PrintTest << 25 << -10 << "032502900";
    QTest::newRow("the whole inch each way") << C::PrintTest << -100 << 100 << "020004000";
    // The two directions are limited separately, to 100 either way: 250 goes down to 100 and is
    // written 4000, -101 goes up to -100 and is written 2000.
    QTest::newRow("beyond an inch is limited") << C::PrintData << 250 << -101 << "140002000";
    QTest::newRow("cancel") << C::Cancel << 10 << 10 << "Cancel   ";
    QTest::newRow("closed without a choice") << C::Closed << 10 << 10 << "         ";
  }
  void result() {
    QFETCH(AlignmentChoice, choice);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, result);
    QCOMPARE(alignmentResult(choice, x, y), result);
    QCOMPARE(result.size(), 9);
  }

  // An answer's fields less 3000 are added to the stored offsets, which are in thousandths of an
  // inch. Three tests of 3100 on a stored 50 give 50 + 3 * 100 = 350.
  void cycle_data() {
    QTest::addColumn<int>("storedX");
    QTest::addColumn<int>("storedY");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<QString>("nexts"); // T test print, D data, S stop: one a result
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("data at once keeps the stored offsets")
        << 120 << -40 << QStringList{"130003000"} << "D" << 120 << -40;
    QTest::newRow("three tests of +0.10, then data")
        << 50 << 0 << QStringList{"031003000", "031003000", "031003000", "130003000"} << "TTTD"
        << 350 << 0;
    QTest::newRow("950 and +0.20 is limited to 1000")
        << 950 << 0 << QStringList{"132003000"} << "D" << 1000 << 0;
    QTest::newRow("-150 and -0.10 is limited to -198")
        << 0 << -150 << QStringList{"130002900"} << "D" << 0 << -198;
    QTest::newRow("left and up to their limits")
        << -200 << -100 << QStringList{"020002000", "130003000"} << "TD" << -250 << -198;
    // 2147483000 plus the answer's 999 is beyond the largest 32-bit int, so the sum has to be
    // limited without wrapping round to a negative offset.
    QTest::newRow("a stored offset far out of range is limited")
        << 2147483000 << -2147483000 << QStringList{"139993000"} << "D" << 1000 << -198;
    // The 100 from the test print stays in the cycle's offsets after the cancel; the stop takes
    // nothing back.
    QTest::newRow("cancel after tests")
        << 0 << 0 << QStringList{"031003000", "Cancel   "} << "TS" << 100 << 0;
    QTest::newRow("closed without a choice stops like cancel")
        << 0 << 0 << QStringList{"         "} << "S" << 0 << 0;
    QTest::newRow("a damaged result stops") << 7 << 7 << QStringList{"2300030000"} << "S" << 7 << 7;
  }
  void cycle() {
    QFETCH(int, storedX);
    QFETCH(int, storedY);
    QFETCH(QStringList, results);
    QFETCH(QString, nexts);
    QFETCH(int, x);
    QFETCH(int, y);
    AlignmentCycle cycle({storedX, storedY});
    QString got;
    // One cycle object takes the answers in order, since each correction builds on the offsets
    // before it. The loop runs on after a Stop, so a row puts its S last.
    for (const QString& r : results) {
      switch (cycle.answer(r)) {
      case AlignmentCycle::Next::PrintTest:
        got += u'T';
        break;
      case AlignmentCycle::Next::PrintData:
        got += u'D';
        break;
      case AlignmentCycle::Next::Stop:
        got += u'S';
        break;
      }
    }
    QCOMPARE(got, nexts);
    QCOMPARE(cycle.offsets(), (LabelOffsets{x, y}));
  }

  void offsetsInTheSettingsFile() {
    QTemporaryDir dir;
    ProfileFile settings(dir.filePath(QStringLiteral("Corvane.ini")));
    // Nothing has been written yet, so the read falls back to zero offsets.
    QCOMPARE(readLabelOffsets(settings), (LabelOffsets{0, 0}));
    QVERIFY(writeLabelOffsets(settings, {-250, 1000}));
    QCOMPARE(settings.readString(QStringLiteral("Labels"), QStringLiteral("LaserXpos")),
             QStringLiteral("-250"));
    QCOMPARE(settings.readString(QStringLiteral("Labels"), QStringLiteral("LaserYpos")),
             QStringLiteral("1000"));
    QCOMPARE(readLabelOffsets(settings), (LabelOffsets{-250, 1000}));
    // The limits themselves are in range, and one thousandth beyond is not: -250 to 1000 for x,
    // -198 to 1000 for y.
    QVERIFY(offsetsInRange({-250, -198}) && offsetsInRange({1000, 1000}));
    QVERIFY(!offsetsInRange({-251, 0}) && !offsetsInRange({0, -199}));
    QVERIFY(!offsetsInRange({1001, 0}) && !offsetsInRange({0, 1001}));
  }
};

NR4_TEST(AlignmentTest)
#include "AlignmentTest.moc"
