// Copies of many records at once: stored exactly as insert stores the same record, plain or
// not, refused whole when a field cannot hold its value, in key order under new numbers, the
// copies never read again, and between the files of two data directories.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/TaxYear.h"
#include "core/data/Database.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sqlite3.h>

using namespace nr4;

namespace {
// The stored columns of one recipient, as another tool reads them, without its two numbers.
QStringList storedRow(const QString& file, std::int64_t rowid) {
  sqlite3* db = nullptr;
  QStringList out;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM Recipient WHERE rowid=?1", -1, &s, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_int64(s, 1, rowid);
      if (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 2; c < sqlite3_column_count(s); ++c)
          out << QStringLiteral("%1:%2")
                     .arg(sqlite3_column_type(s, c))
                     .arg(QString::fromUtf8(
                         reinterpret_cast<const char*>(sqlite3_column_text(s, c))));
      sqlite3_finalize(s);
    }
  }
  sqlite3_close(db);
  return out;
}

// Sets one column of a stored recipient as another tool would, past the program's checks.
bool setStored(const QString& file, std::int64_t rowid, const char* column, const QVariant& v) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK;
  sqlite3_stmt* s = nullptr;
  ok = ok && sqlite3_prepare_v2(db,
                                QStringLiteral("UPDATE Recipient SET \"%1\"=?1 WHERE rowid=?2")
                                    .arg(QLatin1String(column))
                                    .toUtf8()
                                    .constData(),
                                -1, &s, nullptr) == SQLITE_OK;
  if (ok) {
    const QByteArray text = v.toString().toUtf8();
    if (v.typeId() == QMetaType::QString)
      sqlite3_bind_text(s, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    else
      sqlite3_bind_int64(s, 1, v.toLongLong());
    sqlite3_bind_int64(s, 2, rowid);
    ok = sqlite3_step(s) == SQLITE_DONE;
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return ok;
}

Recipient sample(std::int32_t payer, const QString& name) {
  Recipient r;
  r.PAYERAUTOINC = payer;
  r.USER_ID = name.left(6);
  r.NAME_01 = name;
  r.CITY = QStringLiteral("Springfield");
  r.PROV = QStringLiteral("NY");
  r.PRINT_NR = 1;
  r.BOX16_GROSS = Decimal(123456, 2);
  return r;
}

// Last year's file of recipients in `dir`, its records those of payer 1 named `names`, made as
// the previous edition made it; its path.
QString priorRecipients(const QString& dir, const QStringList& names) {
  Directories d = currentDirectories();
  d.dataPath = dir;
  {
    Workspace ws(d);
    Table<Recipient> t(ws, tables::Recipient);
    if (!t.open()) return {};
    for (const QString& name : names) {
      t.rec = sample(1, name);
      if (t.insert() != Status::Ok) return {};
    }
  }
  return QFile::rename(dir + TaxYear::kRecipientFile, dir + TaxYear::kPriorRecipientFile)
             ? dir + TaxYear::kPriorRecipientFile
             : QString();
}

bool execIn(const QString& file, const char* sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file.toUtf8().constData(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

QStringList namesOf(Table<Recipient>& t, std::int32_t payer) {
  QStringList names;
  t.clear();
  t.rec.PAYERAUTOINC = payer;
  t.setOrder(Recipient::KeyPayer, 1);
  while (t.next() == Status::Ok)
    names << t.rec.NAME_01;
  return names;
}
} // namespace

class TableCopyTest : public QObject {
  Q_OBJECT

private slots:
  // A record whose text another tool stored as it liked goes through the buffer and is stored
  // as insert stores it (trimmed, or refused with nothing of the copy written).
  void copiesStoreWhatInsertStores_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << "NAME_01" << QVariant(QStringLiteral("Brown")) << false;
    QTest::newRow("accented") << "NAME_01" << QVariant(QStringLiteral("Émilie Côté")) << false;
    QTest::newRow("trailing blanks")
        << "ADDR_01" << QVariant(QStringLiteral("12 Main St   ")) << false;
    QTest::newRow("as wide as the field") << "PROV" << QVariant(QStringLiteral("ON")) << false;
    QTest::newRow("wider than the field") << "PROV" << QVariant(QStringLiteral("ONT")) << true;
    QTest::newRow("outside Windows-1252")
        << "NAME_01" << QVariant(QStringLiteral("Łukasz")) << true;
    QTest::newRow("a control character")
        << "CITY" << QVariant(QStringLiteral("Spring\tfield")) << true;
    QTest::newRow("a number its field cannot hold")
        << "LANGUAGEISFRENCH" << QVariant(qint64{300}) << true;
  }
  void copiesStoreWhatInsertStores() {
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(bool, refused);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const QString file = dirs.dataPath() + QStringLiteral("NR4C090.TPS");
    Workspace ws{currentDirectories()};
    Table<Recipient> source(ws, tables::Recipient);
    Table<Recipient> target(ws, tables::Recipient);
    QVERIFY(source.open() && target.open());
    source.rec = sample(1, QStringLiteral("Abel"));
    QCOMPARE(source.insert(), Status::Ok);
    source.rec = sample(1, QStringLiteral("Odd"));
    QCOMPARE(source.insert(), Status::Ok);
    const std::int64_t odd = source.rec.AUTOINC;
    QVERIFY(setStored(file, odd, column.toLatin1().constData(), stored));
    source.clear();
    source.rec.PAYERAUTOINC = 1;
    source.setOrder(Recipient::KeyPayer, 1);
    const TableBase::Copies copies = target.insertCopies(source, [&] {
      target.rec.PAYERAUTOINC = 2;
      return true;
    });
    QCOMPARE(msgs.shown().size(), 0);
    if (refused) {
      QCOMPARE(copies.end, TableBase::Copies::End::Refused);
      // The whole record, to name it and say why.
      QCOMPARE(target.rec.USER_ID, QStringLiteral("Odd"));
      QVERIFY(!target.fieldProblem(Recipient::layout().fieldIndex(column.toLatin1().constData()))
                   .isEmpty());
      QVERIFY(namesOf(target, 2).isEmpty());
      return;
    }
    QCOMPARE(copies.end, TableBase::Copies::End::Done);
    QCOMPARE(copies.count, 2);
    // The odd record as insert stores it, beside its copy.
    QCOMPARE(source.fetchRowid(odd), Status::Ok);
    target.rec = source.rec;
    target.rec.AUTOINC = 0;
    target.rec.PAYERAUTOINC = 3;
    QCOMPARE(target.insert(), Status::Ok);
    const std::int64_t inserted = target.rec.AUTOINC;
    QCOMPARE(storedRow(file, odd + 2), storedRow(file, inserted));
    QCOMPARE(storedRow(file, odd + 1), storedRow(file, odd - 1)); // Abel's, which was plain
  }

  // Last year's recipients and this year's on one connection, as a carry-over reads and writes
  // them: the whole copy is one statement, which must keep every promise of the copy record by
  // record. Abel is left behind each time; Bird holds what another tool stored.
  void oneStatementKeepsEveryPromise_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("refusing"); // the target's trigger refuses Bird's copy
    QTest::addColumn<int>("end");
    // The records `keep` saw since the copy last started, which a copy that starts over after
    // the engine failed its one statement has seen twice.
    QTest::addColumn<QStringList>("seen");
    const QStringList all{"1", "2", "3"}, toBird{"1", "2"};
    const int done = int(TableBase::Copies::End::Done);
    const int refused = int(TableBase::Copies::End::Refused);
    QTest::newRow("plain") << "NAME_02" << QVariant(QStringLiteral("Jr")) << false << done << all;
    QTest::newRow("accented among plain")
        << "NAME_02" << QVariant(QStringLiteral("Émilie Côté")) << false << done << all;
    // Two characters in three bytes: as wide as the field, not wider.
    QTest::newRow("accented, as wide as its field")
        << "PROV" << QVariant(QStringLiteral("QÉ")) << false << done << all;
    QTest::newRow("beyond Latin-1 among plain")
        << "NAME_02" << QVariant(QStringLiteral("Œuvre Côté")) << false << done << all;
    QTest::newRow("a C1 control among plain")
        << "NAME_02" << QVariant(QStringLiteral("A\u0085B")) << false << refused << toBird;
    QTest::newRow("trailing blanks among plain")
        << "ADDR_01" << QVariant(QStringLiteral("12 Main St   ")) << false << done << all;
    QTest::newRow("a text wider than its field")
        << "PROV" << QVariant(QStringLiteral("ONT")) << false << refused << toBird;
    QTest::newRow("a number its field cannot hold")
        << "LANGUAGEISFRENCH" << QVariant(qint64{300}) << false << refused << toBird;
    // Stored as the integer the buffer reads, as insert stores it, not as the engine holds it.
    QTest::newRow("a number held as a text")
        << "LANGUAGEISFRENCH" << QVariant(QStringLiteral("yes")) << false << done << all;
    QTest::newRow("a number held as a fraction")
        << "BOX17_WITHHELD" << QVariant(QStringLiteral("12.5")) << false << done << all;
    // The failing write, not a refusal of ours; Bird's copy is written in the statement, or
    // after it when its texts are stored otherwise than as the row holds them.
    const int writeFailed = int(TableBase::Copies::End::WriteFailed);
    QTest::newRow("a write that fails") << "" << QVariant() << true << writeFailed << toBird;
    QTest::newRow("a write after the statement that fails")
        << "ADDR_01" << QVariant(QStringLiteral("12 Main St   ")) << true << writeFailed << all;
  }
  void oneStatementKeepsEveryPromise() {
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(bool, refusing);
    QFETCH(int, end);
    QFETCH(QStringList, seen);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const QString prior = dirs.root() + QStringLiteral("2008/");
    QVERIFY(QDir().mkpath(prior));
    const QString priorFile =
        priorRecipients(prior, {QStringLiteral("Abel"), QStringLiteral("Bird"), "Cole"});
    QVERIFY(!priorFile.isEmpty());
    const QString file = dirs.dataPath() + TaxYear::kRecipientFile;
    {
      Workspace made{currentDirectories()};
      Table<Recipient> t(made, tables::Recipient);
      QVERIFY(t.open());
    }
    if (refusing)
      QVERIFY(execIn(file, "CREATE TRIGGER refuse AFTER INSERT ON Recipient WHEN "
                           "new.NAME_01='Bird' BEGIN SELECT RAISE(ABORT,'refused'); END"));
    Workspace ws{currentDirectories()};
    QVERIFY(ws.shareConnection({&tables::Recipient, &tables::PriorRecipient},
                               {{&tables::PriorRecipient, priorFile}}));
    Table<Recipient> source(ws, tables::PriorRecipient, priorFile);
    Table<Recipient> target(ws, tables::Recipient);
    QVERIFY(source.open() && target.open());
    // Stored once the file was open, past its check of every value's type.
    if (!column.isEmpty()) QVERIFY(setStored(priorFile, 2, column.toLatin1().constData(), stored));
    source.clear();
    source.rec.PAYERAUTOINC = 1;
    source.setOrder(Recipient::KeyPayer, 1);
    QStringList kept;
    const TableBase::Copies copies = target.insertCopies(
        source,
        [&] {
          kept << QString::number(target.rec.AUTOINC);
          target.rec.PAYERAUTOINC = 5;
          return target.rec.AUTOINC != 1;
        },
        [&] { kept.clear(); });
    QCOMPARE(int(copies.end), end);
    QCOMPARE(kept, seen);
    if (copies.end != TableBase::Copies::End::Done) {
      // Nothing of the copy stays, and the buffer holds Bird whole, as `keep` left it.
      QCOMPARE(target.rec.NAME_01, QStringLiteral("Bird"));
      QCOMPARE(target.rec.CITY, QStringLiteral("Springfield"));
      QCOMPARE(target.rec.PAYERAUTOINC, 5);
      QVERIFY(namesOf(target, 5).isEmpty());
      QCOMPARE(msgs.shown().size(), copies.end == TableBase::Copies::End::WriteFailed ? 1 : 0);
      return;
    }
    QCOMPARE(msgs.shown().size(), 0);
    QCOMPARE(copies.count, 2);
    QCOMPARE(namesOf(target, 5), (QStringList{"Bird", "Cole"}));
    // Each copy as insert stores the same record.
    for (const std::int64_t rowid : {2, 3}) {
      QCOMPARE(source.fetchRowid(rowid), Status::Ok);
      target.rec = source.rec;
      target.rec.AUTOINC = 0;
      target.rec.PAYERAUTOINC = 6;
      QCOMPARE(target.insert(), Status::Ok);
      QCOMPARE(storedRow(file, target.rec.AUTOINC), storedRow(file, rowid - 1));
    }
  }

  // The copy's functions reach no copier from SQL text run outside a copy, and none from a
  // file's own views or triggers.
  void copyFunctionsOutsideACopy_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("error");
    QTest::newRow("take") << "SELECT nr4_copy_take(1,'a',2)"
                          << "no copy is in progress";
    QTest::newRow("value") << "SELECT nr4_copy_value(2)"
                           << "no copy is in progress";
    QTest::newRow("through a view") << "CREATE VIEW v AS SELECT nr4_copy_value(2); SELECT * FROM v"
                                    << "unsafe use of nr4_copy_value()";
  }
  void copyFunctionsOutsideACopy() {
    QFETCH(QString, sql);
    QFETCH(QString, error);
    nr4test::TestDirs dirs;
    QString why;
    int code = SQLITE_OK;
    const std::unique_ptr<Connection> c =
        Connection::open(dirs.dataPath() + QStringLiteral("any.sqlite"), false, true, &why, &code);
    QVERIFY2(c, qPrintable(why));
    QCOMPARE(c->exec(sql) & 0xff, SQLITE_ERROR);
    QCOMPARE(c->errorText(), error);
  }

  // `keep` sees the numbers alone, changes them or leaves the record behind; the copies come in
  // key order under new numbers and, landing in the range being read, are not read again.
  void keepSeesTheNumbersInKeyOrder() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Recipient> source(ws, tables::Recipient);
    Table<Recipient> target(ws, tables::Recipient);
    QVERIFY(source.open() && target.open());
    for (const char* name : {"Cole", "Abel", "Bird"}) {
      source.rec = sample(1, QString::fromLatin1(name));
      QCOMPARE(source.insert(), Status::Ok);
    }
    source.rec = sample(2, QStringLiteral("Other payer's"));
    QCOMPARE(source.insert(), Status::Ok);
    source.clear();
    source.rec.PAYERAUTOINC = 1;
    source.setOrder(Recipient::KeyPayer, 1);
    QStringList seen;
    int n = 0;
    const TableBase::Copies copies = target.insertCopies(source, [&] {
      seen << QStringLiteral("%1:%2").arg(target.rec.AUTOINC).arg(target.rec.NAME_01);
      target.rec.PRINT_NR = 0;
      return ++n != 2;
    });
    QCOMPARE(copies.end, TableBase::Copies::End::Done);
    QCOMPARE(copies.count, 2);
    QCOMPARE(seen, (QStringList{"1:", "2:", "3:"}));
    QCOMPARE(namesOf(target, 1), (QStringList{"Cole", "Abel", "Bird", "Cole", "Bird"}));
    target.clear();
    target.rec.PAYERAUTOINC = 1;
    target.setOrder(Recipient::KeyPayer, 1);
    QList<std::int32_t> numbers, slips;
    while (target.next() == Status::Ok) {
      numbers << target.rec.AUTOINC;
      slips << target.rec.PRINT_NR;
    }
    QCOMPARE(numbers, (QList<std::int32_t>{1, 2, 3, 5, 6}));
    QCOMPARE(slips, (QList<std::int32_t>{1, 1, 1, 0, 0}));
    QCOMPARE(msgs.shown().size(), 0);
  }

  // From one data directory's file into another's, each on a connection of its own; nothing
  // is written when the copy is refused, and the source is only read.
  void betweenTwoDataDirectories() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const QString other = dirs.root() + QStringLiteral("other/");
    QVERIFY(QDir().mkpath(other));
    Workspace ws{currentDirectories()};
    Directories otherDirs = currentDirectories();
    otherDirs.dataPath = other;
    Workspace otherWs(otherDirs);
    Table<Recipient> source(ws, tables::Recipient);
    Table<Recipient> target(otherWs, tables::Recipient2);
    QVERIFY(source.open() && target.open());
    for (const char* name : {"Abel", "Bird"}) {
      source.rec = sample(7, QString::fromUtf8(name));
      QCOMPARE(source.insert(), Status::Ok);
    }
    source.clear();
    source.rec.PAYERAUTOINC = 7;
    source.setOrder(Recipient::KeyPayer, 1);
    const TableBase::Copies copies = target.insertCopies(source, [] { return true; });
    QCOMPARE(copies.end, TableBase::Copies::End::Done);
    QCOMPARE(copies.count, 2);
    QCOMPARE(storedRow(other + "NR4C090.TPS", 2), storedRow(dirs.dataPath() + "NR4C090.TPS", 2));

    QVERIFY(setStored(dirs.dataPath() + "NR4C090.TPS", 2, "NAME_02", QStringLiteral("Łukasz")));
    const TableBase::Copies refused = target.insertCopies(source, [] { return true; });
    QCOMPARE(refused.end, TableBase::Copies::End::Refused);
    QCOMPARE(target.rec.NAME_01, QStringLiteral("Bird"));
    QCOMPARE(target.fieldProblem(Recipient::layout().fieldIndex("NAME_02")).isEmpty(), false);
    QCOMPARE(namesOf(target, 7), (QStringList{"Abel", "Bird"}));
    QCOMPARE(namesOf(source, 7), (QStringList{"Abel", "Bird"}));
    QCOMPARE(msgs.shown().size(), 0);
  }
};

NR4_TEST(TableCopyTest)
#include "TableCopyTest.moc"
