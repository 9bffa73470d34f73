// The condition of a range, which the engine applies: the counts, the ranks, the pages and the
// reads in key order of a list agree on which records it holds, with and without a range, and
// with a matching record required in (or barred from) another table of the connection.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QTest>

using namespace nr4;

namespace {
int field(const Layout& l, const char* name) {
  return l.fieldIndex(name);
}

// Recipients of payers 1 and 2: "R00" to "R19" each, the even ones with a slip due; payer 2's
// multiples of 3 tagged by operator 7 for job 601, and payer 2's multiples of 5 by operator 8.
struct Files {
  Files() {
    if (!rcp.open() || !tags.open()) qFatal("cannot open the tables");
    rcp.transaction([&] {
      for (int payer = 1; payer <= 2; ++payer)
        for (int i = 19; i >= 0; --i) {
          rcp.prime();
          rcp.rec.PAYERAUTOINC = payer;
          rcp.rec.NAME_01 = QStringLiteral("R%1").arg(i, 2, 10, QChar(u'0'));
          rcp.rec.PRINT_NR = i % 2 == 0 ? 1 : 0;
          if (rcp.insert() != Status::Ok) return false;
          for (auto [user, every] : {std::pair{7, 3}, std::pair{8, 5}})
            if (payer == 2 && i % every == 0) {
              tags.clear();
              tags.rec.USR = user;
              tags.rec.TBL = 601;
              tags.rec.PTR = rcp.rec.AUTOINC;
              if (tags.insert() != Status::Ok) return false;
            }
        }
      return true;
    });
  }
  TableBase::Condition tagged(std::int32_t user, bool present) const {
    const Layout& t = TagFile::layout();
    return {{},
            {{&tables::TagFile_,
              {{field(t, "USR"), std::int64_t{user}}, {field(t, "TBL"), std::int64_t{601}}},
              field(t, "PTR"),
              field(Recipient::layout(), "AUTOINC"),
              present}}};
  }
  Workspace ws{currentDirectories()};
  Table<Recipient> rcp{ws, tables::Recipient};
  Table<TagFile> tags{ws, tables::TagFile_};
};

QStringList readForward(Table<Recipient>& t) {
  QStringList names;
  t.setStart();
  while (t.next() == Status::Ok)
    names << t.rec.NAME_01;
  return names;
}

QStringList names(std::initializer_list<int> numbers) {
  QStringList out;
  for (int i : numbers)
    out << QStringLiteral("R%1").arg(i, 2, 10, QChar(u'0'));
  return out;
}
} // namespace

class TableConditionTest : public QObject {
  Q_OBJECT

private slots:
  void everyReadOfTheRangeSeesTheCondition_data() {
    QTest::addColumn<int>("condition");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("slip due") << 0 << names({0, 2, 4, 6, 8, 10, 12, 14, 16, 18});
    QTest::newRow("tagged by 7") << 1 << names({0, 3, 6, 9, 12, 15, 18});
    QTest::newRow("not tagged by 8, slip due") << 2 << names({2, 4, 6, 8, 12, 14, 16, 18});
    QTest::newRow("tagged and not tagged") << 3 << QStringList{};
  }
  void everyReadOfTheRangeSeesTheCondition() {
    QFETCH(int, condition);
    QFETCH(QStringList, expected);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Files f;
    TableBase::Condition c;
    const TableBase::Condition::Equal slip{field(Recipient::layout(), "PRINT_NR"), std::int64_t{1}};
    switch (condition) {
    case 0:
      c.equal = {slip};
      break;
    case 1:
      c = f.tagged(7, true);
      break;
    case 2:
      c = f.tagged(8, false);
      c.equal = {slip};
      break;
    default:
      c = f.tagged(7, true);
      c.match.push_back(f.tagged(7, false).match.front());
    }
    Table<Recipient> list(f.ws, tables::Recipient);
    QVERIFY(list.open());
    list.setCondition(c);
    list.clear();
    list.rec.PAYERAUTOINC = 2; // the range's value binds before the condition's
    list.setOrder(Recipient::KeyName, 1);

    QCOMPARE(list.countRange(), expected.size());
    QCOMPARE(readForward(list), expected);
    QStringList paged;
    QCOMPARE(list.readPage(1, 100, [&] { paged << list.rec.NAME_01; }), Status::Ok);
    QCOMPARE(paged, expected.mid(1));
    QStringList backward;
    list.setEnd();
    while (list.previous() == Status::Ok)
      backward.prepend(list.rec.NAME_01);
    QCOMPARE(backward, expected);
    if (expected.size() > 2) {
      // From a record's place on: the rank the list highlights and the reads after it.
      list.clear();
      list.rec.PAYERAUTOINC = 2;
      list.rec.NAME_01 = expected[2];
      const TableBase::Place at = list.bufferPlace();
      QCOMPARE(list.countBetween(nullptr, &at), qint64{2});
      list.setAtBuffer();
      QCOMPARE(list.next(), Status::Ok);
      QCOMPARE(list.rec.NAME_01, expected[2]);
      QCOMPARE(list.previous(), Status::Ok);
      QCOMPARE(list.rec.NAME_01, expected[1]);
    }
    QVERIFY(msgs.shown().isEmpty());
  }

  void theConditionOutlastsTheOrderUntilReplaced() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Files f;
    Table<Recipient> list(f.ws, tables::Recipient);
    QVERIFY(list.open());
    list.setCondition(f.tagged(7, true));
    list.setOrder(Recipient::KeyAutoInc);
    QCOMPARE(list.countRange(), qint64{7});
    list.setOrder(Recipient::KeyName); // both payers' recipients, still only the tagged
    QCOMPARE(list.countRange(), qint64{7});
    // A tag made since shows at the next read; lifting the condition shows everything.
    f.tags.clear();
    f.tags.rec.USR = 7;
    f.tags.rec.TBL = 601;
    f.tags.rec.PTR = 1;
    QCOMPARE(f.tags.insert(), Status::Ok);
    QCOMPARE(list.countRange(), qint64{8});
    list.setCondition({});
    QCOMPARE(list.countRange(), qint64{40});
    QCOMPARE(list.count(), qint64{40});
    QVERIFY(msgs.shown().isEmpty());
  }
};

NR4_TEST(TableConditionTest)
#include "TableConditionTest.moc"
