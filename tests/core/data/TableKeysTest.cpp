// Keys of the tables: auto-numbering, duplicates, no-case keys over Windows-1252, reading in
// key order within a range.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QTest>

using namespace nr4;

class TableKeysTest : public QObject {
  Q_OBJECT

  static Status addUser(Table<Users>& t, const QString& name, std::int32_t number = 0) {
    t.clear();
    t.rec.AUTOINC = number;
    t.rec.USERNAME = name;
    return t.insert();
  }

  static QStringList readNames(Table<Payer>& t, bool forward) {
    QStringList names;
    while ((forward ? t.next() : t.previous()) == Status::Ok)
      names << t.rec.SLIPNAME_01;
    return names;
  }

private slots:
  void autoNumberingTakesHighestPlusOne() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Users> users(ws, tables::Users);
    QVERIFY(users.open());
    QCOMPARE(addUser(users, QStringLiteral("First")), Status::Ok);
    QCOMPARE(users.rec.AUTOINC, 1);
    QCOMPARE(addUser(users, QStringLiteral("Second"), 2), Status::Ok);
    QCOMPARE(addUser(users, QStringLiteral("Fifth"), 5), Status::Ok);
    QCOMPARE(addUser(users, QStringLiteral("Next")), Status::Ok);
    QCOMPARE(users.rec.AUTOINC, 6); // gaps are not reused
    QVERIFY(msgs.shown().isEmpty());
  }

  void duplicateKeyIsRefusedWithItsDescription() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Users> users(ws, tables::Users);
    QVERIFY(users.open());
    QCOMPARE(addUser(users, QStringLiteral("Marie Tremblay")), Status::Ok);
    QCOMPARE(addUser(users, QStringLiteral("Marie Tremblay")), Status::Duplicate);
    QCOMPARE(msgs.lastCaption(), QStringLiteral("Duplicate Key Error"));
    QCOMPARE(msgs.lastText(),
             QStringLiteral(
                 "Adding this record creates a duplicate entry for the key: USR:KeyUserName"));
    // The operator name key is not a no-case key.
    QCOMPARE(addUser(users, QStringLiteral("MARIE TREMBLAY")), Status::Ok);
    QCOMPARE(users.count(), 2);

    // An update into an existing value is refused the same way and stores nothing.
    users.rec.USERNAME = QStringLiteral("Marie Tremblay");
    QCOMPARE(users.update(), Status::Duplicate);
    users.clear();
    users.rec.AUTOINC = 2;
    QCOMPARE(users.fetch(Users::KeyAutoInc), Status::Ok);
    QCOMPARE(users.rec.USERNAME, QStringLiteral("MARIE TREMBLAY"));
  }

  void noCaseKeysFoldAccentedLetters() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    for (const char* name : {"Zéphyr", "émile", "apple", "Émile", "Œuvre", "Banque"}) {
      payers.prime();
      payers.rec.SLIPNAME_01 = QString::fromUtf8(name);
      QCOMPARE(payers.insert(), Status::Ok);
    }
    payers.setOrder(Payer::KeySumName);
    // Folded to capitals and ordered by their Windows-1252 bytes: Œ is 0x8C, É is 0xC9;
    // equal names stay in record-number order.
    QCOMPARE(readNames(payers, true),
             QStringList({"apple", "Banque", "Zéphyr", "Œuvre", "émile", "Émile"}));
    payers.setEnd();
    QCOMPARE(readNames(payers, false),
             QStringList({"Émile", "émile", "Œuvre", "Zéphyr", "Banque", "apple"}));

    // Locating "ÉMILE" finds the first of the two spellings.
    payers.clear();
    payers.rec.SLIPNAME_01 = QStringLiteral("ÉMILE");
    payers.setAtBuffer();
    QCOMPARE(payers.next(), Status::Ok);
    QCOMPARE(payers.rec.SLIPNAME_01, QStringLiteral("émile"));
  }

  void uniqueNoCaseKeyRefusesOtherCase() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<TagFile> tags(ws, tables::TagFile_);
    QVERIFY(tags.open());
    tags.rec.USR = 1;
    tags.rec.TBL = 101;
    tags.rec.PTR = 7;
    QCOMPARE(tags.insert(), Status::Ok);
    tags.rec.VAL = QStringLiteral("x"); // same pointer key: refused
    QCOMPARE(tags.insert(), Status::Duplicate);
    QCOMPARE(
        msgs.lastText(),
        QStringLiteral("Adding this record creates a duplicate entry for the key: TF_:PtrKey"));

    Table<TagFilePos> positions(ws, tables::TagFilePos_);
    QVERIFY(positions.open());
    positions.rec.USR = 1;
    positions.rec.POS = QStringLiteral("élan");
    QCOMPARE(positions.insert(), Status::Ok);
    positions.rec.POS = QStringLiteral("ÉLAN");
    QCOMPARE(positions.insert(), Status::Duplicate);
    QCOMPARE(
        msgs.lastText(),
        QStringLiteral("Adding this record creates a duplicate entry for the key: TP_:PosKey"));
    positions.rec.POS = QStringLiteral("ELAN"); // an unaccented E is another letter
    QCOMPARE(positions.insert(), Status::Ok);
  }

  void rangeAndDirectionsOfOnePayersRecipients() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Recipient> rcp(ws, tables::Recipient);
    QVERIFY(rcp.open());
    const QStringList names{"Delta", "alpha", "Charlie", "Bravo"};
    for (int payer : {1, 2, 3})
      for (const QString& n : names) {
        rcp.prime();
        rcp.rec.PAYERAUTOINC = payer;
        rcp.rec.NAME_01 = QStringLiteral("%1 %2").arg(n).arg(payer);
        QCOMPARE(rcp.insert(), Status::Ok);
      }
    rcp.clear();
    rcp.rec.PAYERAUTOINC = 2;
    rcp.setOrder(Recipient::KeyName, 1);
    QStringList got;
    while (rcp.next() == Status::Ok)
      got << rcp.rec.NAME_01;
    // The recipient name key is case-sensitive: capitals first.
    QCOMPARE(got, QStringList({"Bravo 2", "Charlie 2", "Delta 2", "alpha 2"}));
    // Past the end the buffer still holds the last record read; reading back starts from
    // the end of the range, and a change of direction steps from the record just read.
    QCOMPARE(rcp.rec.NAME_01, QStringLiteral("alpha 2"));
    QCOMPARE(rcp.previous(), Status::Ok);
    QCOMPARE(rcp.rec.NAME_01, QStringLiteral("alpha 2"));
    QCOMPARE(rcp.previous(), Status::Ok);
    QCOMPARE(rcp.rec.NAME_01, QStringLiteral("Delta 2"));
    QCOMPARE(rcp.previous(), Status::Ok);
    QCOMPARE(rcp.rec.NAME_01, QStringLiteral("Charlie 2"));
    QCOMPARE(rcp.next(), Status::Ok);
    QCOMPARE(rcp.rec.NAME_01, QStringLiteral("Delta 2"));

    rcp.setFilter([](const Recipient& r) {
      return r.NAME_01.startsWith(u'C') || r.NAME_01.startsWith(u'a');
    });
    rcp.setEnd();
    got.clear();
    while (rcp.previous() == Status::Ok)
      got << rcp.rec.NAME_01;
    QCOMPARE(got, QStringList({"alpha 2", "Charlie 2"}));
  }

  void manyRecordsReadInOrderAcrossBatches() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    QVERIFY(payers.transaction([&] {
      for (int i = 0; i < 3000; ++i) {
        payers.prime();
        payers.rec.SLIPNAME_01 = QStringLiteral("Name %1").arg(2999 - i, 4, 10, QChar(u'0'));
        if (payers.insert() != Status::Ok) return false;
      }
      return true;
    }));
    payers.setOrder(Payer::KeySumName);
    int n = 0;
    QString last;
    while (payers.next() == Status::Ok) {
      QVERIFY(payers.rec.SLIPNAME_01 > last);
      last = payers.rec.SLIPNAME_01;
      ++n;
    }
    QCOMPARE(n, 3000);
  }
};

NR4_TEST(TableKeysTest)
#include "TableKeysTest.moc"
