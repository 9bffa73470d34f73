// Workspaces on the directories they are given: two data directories open side by side in one
// process, and one transaction across files of the start-up and data directories.
#include "ScriptedMessages.h"
#include "TestMain.h"
#include "core/data/Directories.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace nr4;

namespace {
// A start-up directory and two data directories of the test's own; the program-wide
// settings play no part.
struct ThreeDirs {
  ThreeDirs() {
    for (const char* d : {"start", "a", "b"})
      QDir(root.path()).mkpath(QString::fromLatin1(d));
  }
  Directories on(const char* data) const {
    return {.startPath = root.path() + QStringLiteral("/start/"),
            .dataPath = root.path() + u'/' + QString::fromLatin1(data) + u'/'};
  }
  QTemporaryDir root;
};

Status addPayer(Table<Payer>& payers, const char* name) {
  payers.prime();
  payers.rec.SLIPNAME_01 = QString::fromLatin1(name);
  return payers.insert();
}

Status addRecipient(Table<Recipient>& recipients, std::int32_t payer, const char* name) {
  recipients.prime();
  recipients.rec.PAYERAUTOINC = payer;
  recipients.rec.NAME_01 = QString::fromLatin1(name);
  return recipients.insert();
}

// The names of the payers stored in the directories, in key order, read by a workspace of
// their own.
QStringList payerNames(const Directories& dirs) {
  Workspace ws(dirs);
  Table<Payer> payers(ws, tables::Payer);
  QStringList names;
  if (!payers.open()) return {QStringLiteral("(cannot open)")};
  payers.setOrder(Payer::KeyAutoInc);
  payers.setStart();
  while (payers.next() == Status::Ok)
    names << payers.rec.SLIPNAME_01;
  return names;
}

template <class R> qint64 countOf(const Directories& dirs, const TableDef& def) {
  Workspace ws(dirs);
  Table<R> table(ws, def);
  return table.open() ? table.count() : -1;
}
} // namespace

class WorkspaceDirectoriesTest : public QObject {
  Q_OBJECT

private slots:
  // Each workspace reads and writes the payers and recipients of its own data directory; the
  // start-up directory's files they share.
  void twoDataDirectoriesSideBySide() {
    ThreeDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace a(dirs.on("a")), b(dirs.on("b"));
    Table<Payer> payersA(a, tables::Payer), payersB(b, tables::Payer);
    Table<Recipient> recipientsA(a, tables::Recipient), recipientsB(b, tables::Recipient);
    QVERIFY(payersA.open() && payersB.open() && recipientsA.open() && recipientsB.open());
    QCOMPARE(payersA.filePath(), dirs.on("a").dataPath + QStringLiteral("NR4P090.TPS"));
    QCOMPARE(recipientsB.filePath(), dirs.on("b").dataPath + QStringLiteral("NR4C090.TPS"));

    // Written in turns, each workspace's records land in its own directory's files.
    QCOMPARE(addPayer(payersA, "Alpha"), Status::Ok);
    QCOMPARE(addPayer(payersB, "Beta"), Status::Ok);
    QCOMPARE(addRecipient(recipientsA, payersA.rec.AUTOINC, "Alpha's"), Status::Ok);
    QCOMPARE(addRecipient(recipientsB, payersB.rec.AUTOINC, "Beta's"), Status::Ok);
    QCOMPARE(addPayer(payersB, "Gamma"), Status::Ok);
    QCOMPARE(payersA.rec.YEAR, QStringLiteral("2009"));
    QCOMPARE(payerNames(dirs.on("a")), QStringList({"Alpha"}));
    QCOMPARE(payerNames(dirs.on("b")), QStringList({"Beta", "Gamma"}));

    // Each file numbers its own records, so the same number names a payer in each.
    payersB.clear();
    payersB.rec.AUTOINC = 1;
    QCOMPARE(payersB.fetch(Payer::KeyAutoInc), Status::Ok);
    payersB.rec.SLIPNAME_01 = QStringLiteral("Beta renamed");
    QCOMPARE(payersB.update(), Status::Ok);
    payersA.clear();
    payersA.rec.AUTOINC = 1;
    QCOMPARE(payersA.fetch(Payer::KeyAutoInc), Status::Ok);
    QCOMPARE(payersA.rec.SLIPNAME_01, QStringLiteral("Alpha"));
    // The cascade of a delete stays in its own directory.
    QCOMPARE(payersA.remove(), Status::Ok);
    QCOMPARE(recipientsA.count(), 0);
    QCOMPARE(recipientsB.count(), 1);
    QCOMPARE(payerNames(dirs.on("a")), QStringList());
    QCOMPARE(payerNames(dirs.on("b")), QStringList({"Beta renamed", "Gamma"}));
    QVERIFY(msgs.shown().isEmpty());
  }

  // The files an import writes, put on one connection, take one transaction: all of them or
  // none, the start-up directory's as well as the data directory's.
  void oneTransactionAcrossStartUpAndDataFiles_data() {
    QTest::addColumn<bool>("commit");
    QTest::newRow("committed") << true;
    QTest::newRow("given up") << false;
  }
  void oneTransactionAcrossStartUpAndDataFiles() {
    QFETCH(bool, commit);
    ThreeDirs dirs;
    nr4test::ScriptedMessages msgs;
    const Directories on = dirs.on("a");
    {
      Workspace ws(on);
      QVERIFY(ws.shareConnection({&tables::Users, &tables::Transmitter, &tables::Payer}));
      Table<Users> users(ws, tables::Users);
      Table<Transmitter> transmitter(ws, tables::Transmitter);
      Table<Payer> payers(ws, tables::Payer);
      Table<Recipient> recipients(ws, tables::Recipient); // of the payers' relation group
      QVERIFY(users.open() && transmitter.open() && payers.open() && recipients.open());
      QCOMPARE(users.filePath(), on.startPath + QStringLiteral("USERS.TPS"));
      QVERIFY(ws.sibling(tables::Users, tables::Recipient));

      const bool stored = users.transaction([&] {
        users.clear();
        users.rec.USERNAME = QStringLiteral("Operator");
        transmitter.prime();
        transmitter.rec.NAME01 = QStringLiteral("Sender");
        return users.insert() == Status::Ok && transmitter.insert() == Status::Ok &&
               addPayer(payers, "Payer") == Status::Ok &&
               addRecipient(recipients, payers.rec.AUTOINC, "Recipient") == Status::Ok && commit;
      });
      QCOMPARE(stored, commit);
      // Until the transaction ended, the rest of the workspace saw its writes.
      QCOMPARE(payers.count(), commit ? 1 : 0);
    }
    const qint64 expected = commit ? 1 : 0;
    QCOMPARE(countOf<Users>(on, tables::Users), expected);
    QCOMPARE(countOf<Transmitter>(on, tables::Transmitter), expected);
    QCOMPARE(countOf<Payer>(on, tables::Payer), expected);
    QCOMPARE(countOf<Recipient>(on, tables::Recipient), expected);
    QVERIFY(msgs.shown().isEmpty());
  }

  // The tables that share a connection are chosen before any of them opens, and only tables
  // whose file the directories name; a refusal changes nothing.
  void sharingIsChosenBeforeOpening() {
    ThreeDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws(dirs.on("a"));
    QVERIFY(!ws.shareConnection({&tables::Users, &tables::PriorPayer}));
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    QVERIFY(!ws.shareConnection({&tables::Users, &tables::Recipient}));
    Table<Users> users(ws, tables::Users);
    QVERIFY(users.open());
    QVERIFY(!ws.sibling(tables::Users, tables::Payer));
    QVERIFY(ws.sibling(tables::Payer, tables::TagFile_));
    QVERIFY(!ws.shareConnection({&tables::Users}));
    // Tables none of which is open yet may still be put together.
    QVERIFY(ws.shareConnection({&tables::Transmitter, &tables::Recipient2}));
    Table<Transmitter> transmitter(ws, tables::Transmitter);
    QVERIFY(transmitter.open());
    QVERIFY(ws.sibling(tables::Transmitter, tables::Payer2));
    QVERIFY(msgs.shown().isEmpty());
  }
};

NR4_TEST(WorkspaceDirectoriesTest)
#include "WorkspaceDirectoriesTest.moc"
