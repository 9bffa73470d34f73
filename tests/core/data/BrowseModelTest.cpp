// The lists of the browses: the records of a key range read page by page as shown, with
// the locator and the highlighted record found by key, never by reading up to them.
#include "core/data/BrowseModel.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Records.h"
#include "core/shell/DataDirectory.h"

#include <QTest>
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
    QVERIFY(rcp.transaction([&] {
      for (int i = 0; i < 1000; ++i) {
        rcp.prime();
        rcp.rec.PAYERAUTOINC = 1 + i % 2;
        rcp.rec.NAME_01 = nameOf((i * 7) % 9); // 500 of payer 2 share nine names
        if (rcp.insert() != Status::Ok) return false;
      }
      return true;
    }));
    // The order of the key, as read record by record.
    std::vector<std::int64_t> expected;
    rcp.clear();
    rcp.rec.PAYERAUTOINC = 2;
    rcp.setOrder(Recipient::KeyName, 1);
    while (rcp.next() == Status::Ok)
      expected.push_back(rcp.currentRowid());
    QCOMPARE(expected.size(), size_t{500});

    Table<Recipient> listed(ws, tables::Recipient);
    QVERIFY(listed.open());
    const auto makeModel = [&] {
      listed.clear();
      listed.rec.PAYERAUTOINC = 2;
      auto m = std::make_unique<BrowseModel>(
          listed, std::vector<BrowseModel::Column>{
                      {QStringLiteral("Name"), [&] { return listed.rec.NAME_01; }}});
      m->setOrder(Recipient::KeyName, 1);
      return m;
    };
    const auto forward = makeModel();
    QCOMPARE(forward->rowCount(), 500);
    for (int row = 0; row < 500; ++row)
      QCOMPARE(forward->rowidAt(row), expected[static_cast<size_t>(row)]);
    const auto backward = makeModel(); // from the end, as the End key shows it, then up
    for (int row = 499; row >= 0; --row)
      QCOMPARE(backward->rowidAt(row), expected[static_cast<size_t>(row)]);
    const auto jumped = makeModel(); // into the middle, then both ways from there
    for (int row : {300, 200, 420, 0, 499, 299, 301})
      QCOMPARE(jumped->rowidAt(row), expected[static_cast<size_t>(row)]);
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
