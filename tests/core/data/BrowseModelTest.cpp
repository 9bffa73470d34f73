// The lists of the browses: the records of a key range read page by page as shown, with
// the locator and the highlighted record found by key, never by reading up to them.
#include "core/data/BrowseModel.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Records.h"
#include "core/shell/DataDirectory.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

using namespace nr4;

namespace {
QString nameOf(int i) {
  return QStringLiteral("Name %1").arg(i, 4, 10, QChar(u'0'));
}

// Payers 1 to 3 with `perPayer` recipients each, inserted in reverse name order.
bool fill(Table<Recipient>& rcp, int perPayer) {
  return rcp.transaction([&] {
    for (int payer = 1; payer <= 3; ++payer)
      for (int i = perPayer - 1; i >= 0; --i) {
        rcp.prime();
        rcp.rec.PAYERAUTOINC = payer;
        rcp.rec.NAME_01 = nameOf(i);
        if (rcp.insert() != Status::Ok) return false;
      }
    return true;
  });
}
// `count` recipients, the i-th of the payer and with the name that `payerOf` and `nameAt` give.
bool insertMany(Table<Recipient>& rcp, int count, const std::function<int(int)>& payerOf,
                const std::function<int(int)>& nameAt) {
  return rcp.transaction([&] {
    for (int i = 0; i < count; ++i) {
      rcp.prime();
      rcp.rec.PAYERAUTOINC = payerOf(i);
      rcp.rec.NAME_01 = nameOf(nameAt(i));
      if (rcp.insert() != Status::Ok) return false;
    }
    return true;
  });
}

// Payer 2's recipients in the order of the name key, as read record by record.
std::vector<std::int64_t> nameOrderOfPayer2(Table<Recipient>& rcp) {
  std::vector<std::int64_t> rowids;
  rcp.clear();
  rcp.rec.PAYERAUTOINC = 2;
  rcp.setOrder(Recipient::KeyName, 1);
  while (rcp.next() == Status::Ok)
    rowids.push_back(rcp.currentRowid());
  return rowids;
}

// The list of payer 2's recipients by name, read through `t`, as a window's is through its own.
std::unique_ptr<BrowseModel> namesOfPayer2(Table<Recipient>& t) {
  t.clear();
  t.rec.PAYERAUTOINC = 2;
  auto m = std::make_unique<BrowseModel>(
      t,
      std::vector<BrowseModel::Column>{{QStringLiteral("Name"), [&t] { return t.rec.NAME_01; }}});
  m->setOrder(Recipient::KeyName, 1);
  return m;
}
} // namespace

class BrowseModelTest : public QObject {
  Q_OBJECT

private slots:
  void listsOnePayersRecipientsPageByPage() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Recipient> rcp(ws, tables::Recipient);
    QVERIFY(rcp.open());
    QVERIFY(fill(rcp, 700));
    Table<Recipient> listed(ws, tables::Recipient);
    QVERIFY(listed.open());
    listed.clear();
    listed.rec.PAYERAUTOINC = 2;
    BrowseModel model(listed, {{QStringLiteral("Name"), [&] { return listed.rec.NAME_01; }},
                               {QStringLiteral("Payer"),
                                [&] { return QString::number(listed.rec.PAYERAUTOINC); }}});
    model.setOrder(Recipient::KeyName, 1);
    QCOMPARE(model.rowCount(), 700);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    for (int row : {0, 127, 128, 500, 699}) {
      QCOMPARE(model.data(model.index(row, 0)).toString(), nameOf(row));
      QCOMPARE(model.data(model.index(row, 1)).toString(), QStringLiteral("2"));
    }

    // The locator: the first record at or after the typed name.
    listed.rec.NAME_01 = QStringLiteral("Name 05");
    QCOMPARE(model.rowAtBuffer(), 500);
    listed.rec.NAME_01 = QStringLiteral("Zed");
    QCOMPARE(model.rowAtBuffer(), 699); // past the end: the last row

    // The highlighted record is fetched again by its row in the file.
    QVERIFY(rcp.fetchRowid(model.rowidAt(42)) == Status::Ok);
    QCOMPARE(rcp.rec.NAME_01, nameOf(42));
    QCOMPARE(rcp.rec.PAYERAUTOINC, 2);

    // A delete shows after a reload, and the window's own buffer is untouched by paging.
    QCOMPARE(rcp.remove(), Status::Ok);
    rcp.rec.NAME_01 = QStringLiteral("kept");
    model.reload();
    QCOMPARE(model.rowCount(), 699);
    QCOMPARE(model.data(model.index(42, 0)).toString(), nameOf(43));
    QCOMPARE(rcp.rec.NAME_01, QStringLiteral("kept"));
    QVERIFY(msgs.shown().isEmpty());
  }

  // Pages read on from the page beside them, forward and backward, where many records share
  // a name and a page's first record ties with the last of the page before.
  void pagesReadOnFromTheirNeighboursBothWays() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Recipient> rcp(ws, tables::Recipient);
    QVERIFY(rcp.open());
    // 500 of payer 2 share nine names.
    QVERIFY(insertMany(
        rcp, 1000, [](int i) { return 1 + i % 2; }, [](int i) { return (i * 7) % 9; }));
    const std::vector<std::int64_t> expected = nameOrderOfPayer2(rcp);
    QCOMPARE(expected.size(), size_t{500});

    Table<Recipient> listed(ws, tables::Recipient);
    QVERIFY(listed.open());
    const auto forward = namesOfPayer2(listed);
    QCOMPARE(forward->rowCount(), 500);
    for (int row = 0; row < 500; ++row)
      QCOMPARE(forward->rowidAt(row), expected[static_cast<size_t>(row)]);
    const auto backward = namesOfPayer2(listed); // from the end, as the End key shows it, then up
    for (int row = 499; row >= 0; --row)
      QCOMPARE(backward->rowidAt(row), expected[static_cast<size_t>(row)]);
    const auto jumped = namesOfPayer2(listed); // into the middle, then both ways from there
    for (int row : {300, 200, 420, 0, 499, 299, 301})
      QCOMPARE(jumped->rowidAt(row), expected[static_cast<size_t>(row)]);
    QVERIFY(msgs.shown().isEmpty());
  }

  // A list longer than its opening reads: it shows what it has found and grows to its exact
  // count while the program waits. Every row, the row of a key and the last row are those of
  // the records read one by one, and a change here or at another station shows after a reload
  // even when it comes while the list is still counting.
  void longListCountsItselfWhileTheProgramWaits() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Recipient> rcp(ws, tables::Recipient);
    QVERIFY(rcp.open());
    constexpr int kPage = BrowseModel::kPage, kOpened = BrowseModel::kOpeningRungs * kPage;
    constexpr int kMany = 2 * kOpened + 904;
    // Three or four to a name, across the pages; payers 1 and 3 on either side of the range.
    QVERIFY(insertMany(
        rcp, kMany + 20, [](int i) { return i < kMany ? 2 : 1 + (i % 2) * 2; },
        [](int i) { return (i * 7) % 1300; }));
    const std::vector<std::int64_t> expected = nameOrderOfPayer2(rcp);
    QCOMPARE(expected.size(), size_t{kMany});

    Table<Recipient> listed(ws, tables::Recipient), fresh(ws, tables::Recipient);
    QVERIFY(listed.open() && fresh.open());
    const auto model = namesOfPayer2(listed);
    QCOMPARE(model->rowCount(), kOpened);
    QVERIFY(!model->isCounted());
    QSignalSpy grown(model.get(), &QAbstractItemModel::rowsInserted);
    QTRY_VERIFY(model->isCounted());
    QCOMPARE(model->rowCount(), kMany);
    QVERIFY(!grown.isEmpty());
    for (int row : {0, kOpened - 1, kOpened, kOpened + kPage / 2, kMany - 1, kPage - 1, kPage})
      QCOMPARE(model->rowidAt(row), expected[static_cast<size_t>(row)]);

    // The locator lands where counting the records before the key does.
    const auto rowOf = [&](BrowseModel& m, Table<Recipient>& t, const QString& name) {
      t.clear();
      t.rec.PAYERAUTOINC = 2;
      t.rec.NAME_01 = name;
      const TableBase::Place at = t.bufferPlace();
      const qint64 counted = t.countBetween(nullptr, &at);
      const int row = m.rowAtBuffer();
      return row == std::min<qint64>(counted, kMany - 1) ? row : -2;
    };
    for (const char* name :
         {"", "Name 0000", "Name 0036", "Name 0650", "Name 0650 ", "Name 1299", "Name 13", "Zed"})
      QVERIFY2(rowOf(*model, listed, QString::fromLatin1(name)) >= 0, name);
    // Before its count is known, a list climbs at once past a key far in, or to its end.
    QVERIFY(rowOf(*namesOfPayer2(fresh), fresh, QStringLiteral("Name 1299")) > kOpened);
    QVERIFY(rowOf(*namesOfPayer2(fresh), fresh, QStringLiteral("Zed")) == kMany - 1);
    QCOMPARE(namesOfPayer2(fresh)->lastRow(), kMany - 1);

    // Read again with the file as it was, the count stands; a record added at another station
    // or deleted here is counted again, and so is one added while that count is under way.
    model->reload();
    QVERIFY(model->isCounted());
    Workspace otherStation{currentDirectories()};
    Table<Recipient> other(otherStation, tables::Recipient);
    QVERIFY(other.open());
    const auto addAt = [](Table<Recipient>& t, const QString& name) {
      t.prime();
      t.rec.PAYERAUTOINC = 2;
      t.rec.NAME_01 = name;
      return t.insert() == Status::Ok;
    };
    QVERIFY(addAt(other, QStringLiteral("Name 0001")));
    model->reload();
    QVERIFY(!model->isCounted());
    // Until then it keeps the length it had, its rows past the rungs found by counting in.
    QCOMPARE(model->rowCount(), kMany);
    // The record added comes first, so every row past it shows the record before.
    QCOMPARE(model->rowidAt(kMany - 1), expected[kMany - 2]);
    QCOMPARE(model->rowidAt(kMany - 2), expected[kMany - 3]);
    QTRY_VERIFY(model->isCounted());
    QCOMPARE(model->rowCount(), kMany + 1);
    QVERIFY(rcp.fetchRowid(expected[10]) == Status::Ok);
    QCOMPARE(rcp.remove(), Status::Ok);
    model->reload();
    QVERIFY(addAt(other, QStringLiteral("Name 0002")));
    QTRY_VERIFY(model->isCounted());
    QCOMPARE(model->rowCount(), kMany + 1);
    QCOMPARE(model->data(model->index(0, 0)).toString(), nameOf(0));
    QVERIFY(msgs.shown().isEmpty());
  }

  void emptyRangeHasNoRows() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Recipient> listed(ws, tables::Recipient);
    QVERIFY(listed.open());
    listed.rec.PAYERAUTOINC = 9;
    BrowseModel model(listed, {{QStringLiteral("Name"), [&] { return listed.rec.NAME_01; }}});
    model.setOrder(Recipient::KeyName, 1);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.rowAtBuffer(), -1);
    QCOMPARE(model.rowidAt(0), 0);
  }

  void rangeReadsAcrossBatchesBothWays() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Recipient> rcp(ws, tables::Recipient);
    QVERIFY(rcp.open());
    QVERIFY(fill(rcp, 300));
    rcp.clear();
    rcp.rec.PAYERAUTOINC = 2;
    rcp.setOrder(Recipient::KeyName, 1);
    int n = 0;
    while (rcp.next() == Status::Ok) {
      QCOMPARE(rcp.rec.NAME_01, nameOf(n));
      QCOMPARE(rcp.rec.PAYERAUTOINC, 2);
      ++n;
    }
    QCOMPARE(n, 300);
    rcp.setEnd();
    while (rcp.previous() == Status::Ok) {
      --n;
      QCOMPARE(rcp.rec.NAME_01, nameOf(n));
    }
    QCOMPARE(n, 0);
    // From the middle, a change of direction steps from the record just read.
    rcp.rec.NAME_01 = nameOf(150);
    rcp.rec.AUTOINC = 0; // the key ends with the record number: 0 comes before every record
    rcp.setAtBuffer();
    for (int i = 150; i < 200; ++i)
      QVERIFY(rcp.next() == Status::Ok);
    QCOMPARE(rcp.rec.NAME_01, nameOf(199));
    QVERIFY(rcp.previous() == Status::Ok);
    QCOMPARE(rcp.rec.NAME_01, nameOf(198));
  }
};

NR4_TEST(BrowseModelTest)
#include "BrowseModelTest.moc"
