// Table files that are not what they should be: kept busy by another program, damaged inside,
// empty, holding their table under another name or a value of the wrong type, and the
// leftovers of a program killed while laying one down.
#include "ScriptedMessages.h"
#include "TableDamage.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/LookupFiles.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace nr4;

using nr4test::damagePage;
using nr4test::sql;

namespace {
// A payer file of `count` payers, closed again.
void makePayers(int count) {
  Workspace ws{currentDirectories()};
  Table<Payer> payers(ws, tables::Payer);
  QVERIFY(payers.open());
  QVERIFY(payers.transaction([&payers, count] {
    for (int i = 0; i < count; ++i) {
      payers.prime();
      payers.rec.SLIPNAME_01 = QStringLiteral("Payer %1").arg(i);
      if (payers.insert() != Status::Ok) return false;
    }
    return true;
  }));
}

bool hasCaption(const nr4test::ScriptedMessages& msgs, const QString& caption) {
  for (const MessageRequest& r : msgs.shown())
    if (r.caption == caption) return true;
  return false;
}
} // namespace

class TableFilesTest : public QObject {
  Q_OBJECT

private slots:
  // The table is open once the user, asked, waits for the other program to finish; nothing
  // ends the program meanwhile.
  void busyFileAsksToTryAgain() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    makePayers(1);
    const QString path = dirs.dataPath() + "NR4P090.TPS";
    QProcess holder;
    holder.start(QStringLiteral(NR4_TABLE_WORKER), {QStringLiteral("hold-write"), path});
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("holding"));
    msgs.onShow([&holder](const MessageRequest& r) {
      if (r.caption != QLatin1String("File Busy")) return;
      holder.write("done\n");
      holder.waitForFinished(30000);
    });
    msgs.answer(MessageButton::Retry);

    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY2(payers.open(), qPrintable(msgs.lastText()));
    QCOMPARE(msgs.shown().size(), 1);
    const MessageRequest asked = msgs.shown().front();
    QCOMPARE(asked.caption, QStringLiteral("File Busy"));
    QVERIFY2(asked.text.contains(path), qPrintable(asked.text));
    QCOMPARE(asked.buttons, (QList{MessageButton::Retry, MessageButton::Cancel}));
    QCOMPARE(msgs.endedWith(), std::nullopt);
    QCOMPARE(payers.count(), 1);
    QCOMPARE(holder.exitCode(), 0);
  }

  // Damage found while another program holds its write: the keys cannot be rebuilt until it
  // ends, which is a busy file, not one beyond repair. Asked, the user waits; the keys are then
  // rebuilt and the table opens.
  void rebuildMetByAWriteAsksToTryAgain() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    makePayers(400);
    const QString path = dirs.dataPath() + "NR4P090.TPS";
    nr4test::damageFirstKey(path, QStringLiteral("Payer"));
    if (QTest::currentTestFailed()) return;
    QProcess holder;
    holder.start(QStringLiteral(NR4_TABLE_WORKER), {QStringLiteral("hold-reserved"), path});
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("holding"));
    msgs.onShow([&holder](const MessageRequest& r) {
      if (r.caption != QLatin1String("File Busy")) return;
      holder.write("done\n");
      holder.waitForFinished(30000);
    });
    msgs.answer(MessageButton::Ok); // the damage is told first
    msgs.answer(MessageButton::Retry);

    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY2(payers.open(), qPrintable(msgs.lastText()));
    QVERIFY2(hasCaption(msgs, QStringLiteral("File Busy")), qPrintable(msgs.lastText()));
    QVERIFY(!hasCaption(msgs, QStringLiteral("Key was not built")));
    QCOMPARE(msgs.endedWith(), std::nullopt);
    QCOMPARE(payers.count(), 400);
    QCOMPARE(holder.exitCode(), 0);
    // Mended for good: the next open finds nothing to say.
    const qsizetype told = msgs.shown().size();
    Workspace again{currentDirectories()};
    Table<Payer> reopened(again, tables::Payer);
    QVERIFY(reopened.open());
    QCOMPARE(msgs.shown().size(), told);
  }

  void damagedFileIsCheckedBeforeUse_data() {
    QTest::addColumn<QString>("damage"); // what is done to a file of 400 payers
    QTest::addColumn<bool>("mended");    // the keys rebuilt and the table open
    // Found sound by an open after its last write: a file is checked once for as long as it
    // stays as it was, and damage outside the engine leaves the engine's count of changes as
    // it was.
    QTest::addColumn<bool>("soundBefore");
    QTest::newRow("index page") << "index" << true << false;
    QTest::newRow("table page") << "table" << false << false;
    QTest::newRow("text in a money column") << "text" << false << false;
    QTest::newRow("bytes in a text column") << "blob" << false << false;
    QTest::newRow("index page of a file found sound") << "index" << true << true;
    QTest::newRow("table page of a file found sound") << "table" << false << true;
  }
  void damagedFileIsCheckedBeforeUse() {
    QFETCH(QString, damage);
    QFETCH(bool, mended);
    QFETCH(bool, soundBefore);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    makePayers(400);
    const QString path = dirs.dataPath() + "NR4P090.TPS";
    if (soundBefore) {
      Workspace ws{currentDirectories()};
      Table<Payer> payers(ws, tables::Payer);
      QVERIFY(payers.open());
      QCOMPARE(payers.count(), 400);
      QVERIFY(msgs.shown().isEmpty());
    }
    if (damage == QLatin1String("text")) {
      sql(path, QStringLiteral("UPDATE Payer SET TAXREMITTANCES='12.50' WHERE rowid=3"));
    } else if (damage == QLatin1String("blob")) {
      sql(path, QStringLiteral("UPDATE Payer SET SLIPCITY=X'4F7474617761' WHERE rowid=7"));
    } else if (damage == QLatin1String("index")) {
      nr4test::damageFirstKey(path, QStringLiteral("Payer"));
    } else {
      const int page = sql(path, QStringLiteral("SELECT pageno FROM dbstat WHERE name='Payer' "
                                                "AND pagetype='leaf' ORDER BY pageno LIMIT 1"))
                           .toInt();
      QVERIFY(page > 1);
      damagePage(path, page);
      QString found;
      QVERIFY2(nr4test::damageFound(path, &found), qPrintable(found));
    }

    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    const bool opened = payers.open();
    QVERIFY2(opened == mended, qPrintable(msgs.lastText()));
    QVERIFY(!msgs.shown().isEmpty());
    QCOMPARE(msgs.shown().front().caption, QStringLiteral("Invalid Key"));
    QCOMPARE(hasCaption(msgs, QStringLiteral("Key was not built")), !mended);
    if (mended) {
      QCOMPARE(msgs.endedWith(), std::nullopt);
      QCOMPARE(payers.count(), 400);
      // Mended for good: the next open finds nothing to say.
      const qsizetype told = msgs.shown().size();
      Workspace again{currentDirectories()};
      Table<Payer> reopened(again, tables::Payer);
      QVERIFY(reopened.open());
      QCOMPARE(msgs.shown().size(), told);
    } else {
      QCOMPARE(msgs.endedWith(), std::optional<int>(1));
    }
    // The record and the field are named.
    if (damage == QLatin1String("text"))
      QVERIFY2(msgs.last().text.contains(QStringLiteral("record 3 holds a value of the wrong type "
                                                        "in TAXREMITTANCES")),
               qPrintable(msgs.last().text));
    if (damage == QLatin1String("blob"))
      QVERIFY2(msgs.last().text.contains(
                   QStringLiteral("record 7 holds a value of the wrong type in SLIPCITY")),
               qPrintable(msgs.last().text));
  }

  // A file that is there but holds no payer table is never given a new, empty one.
  void fileWithoutItsTableIsRefused_data() {
    QTest::addColumn<bool>("empty"); // else the table was renamed
    QTest::newRow("0-byte file") << true;
    QTest::newRow("renamed table") << false;
  }
  void fileWithoutItsTableIsRefused() {
    QFETCH(bool, empty);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const QString path = dirs.dataPath() + "NR4P090.TPS";
    if (empty) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
      sqlite3* db = nullptr;
      sqlite3_open(path.toUtf8().constData(), &db);
      sqlite3_exec(db, "CREATE TABLE Kept (SLIPNAME_01 TEXT); INSERT INTO Kept VALUES ('Acme')",
                   nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
    {
      Workspace ws{currentDirectories()};
      Table<Payer> payers(ws, tables::Payer);
      QVERIFY(!payers.open());
    }
    QCOMPARE(msgs.lastCaption(), QStringLiteral("File Access Error"));
    QVERIFY2(msgs.lastText().contains(QStringLiteral("holds no Payer table")),
             qPrintable(msgs.lastText()));
    if (empty)
      QCOMPARE(QFileInfo(path).size(), 0);
    else
      QCOMPARE(sql(path, QStringLiteral("SELECT group_concat(name) FROM sqlite_schema WHERE "
                                        "type='table'")),
               QStringLiteral("Kept"));
  }

  // What a program killed while laying down a table file left is removed by the next one to
  // lay it down, in the start-up and the data directory alike.
  void leftoversOfAKilledStartAreRemoved() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const QStringList left{
        dirs.startPath() + "English.TPS.a1B2c3", dirs.startPath() + "English.TPS.a1B2c3-journal",
        dirs.dataPath() + "NR4P090.TPS.Zz9yX8", dirs.dataPath() + "NR4P090.TPS.Zz9yX8-journal"};
    for (const QString& name : left) {
      QFile f(name);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("half");
    }
    QString error;
    QVERIFY2(installLookupFiles(dirs.startPath(), &error), qPrintable(error));
    makePayers(1);
    for (const QString& name : left)
      QVERIFY2(!QFile::exists(name), qPrintable(name));
    for (const QString& dir : {dirs.startPath(), dirs.dataPath()})
      QCOMPARE(QDir(dir).entryList({"*.TPS.*"}, QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(QFile::exists(dirs.startPath() + "English.TPS"));
    QVERIFY(QFile::exists(dirs.dataPath() + "NR4P090.TPS"));
    QCOMPARE(msgs.shown().size(), 0);
  }
};

NR4_TEST(TableFilesTest)
#include "TableFilesTest.moc"
