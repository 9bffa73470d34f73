// Keys of the tables: auto-numbering, duplicates, no-case keys over Windows-1252, reading in
// key order within a range.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Cp1252.h"
#include "core/data/Database.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QTest>
#include <sqlite3.h>

using namespace nr4;

// Runs the typed tables and the no-case comparison against real table files, and checks what the
// keys allow, in which order records come back and which message a refusal shows. A table test
// makes its own directories, opens a table through a workspace, fills the record buffer `rec`,
// inserts, then picks a key and reads until the status is no longer Ok. The buffer is shared
// state: it carries the values to store, the values to locate and the record last read, so
// clearing or filling it has to come before the call that uses it. The comparison tests need no
// file and call the functions directly.
class TableKeysTest : public QObject {
  Q_OBJECT

  static Status addUser(Table<Users>& t, const QString& name, std::int32_t number = 0) {
    // Without the clear, fields of the record handled before would go into the new one. A number
    // of 0 asks for automatic numbering, and after the insert the buffer holds the number given.
    t.clear();
    t.rec.AUTOINC = number;
    t.rec.USERNAME = name;
    return t.insert();
  }

  // Reads on from the present position, so the caller sets the order and the starting end first.
  // Any status but Ok ends the list, which means a read error shows up as missing names in the
  // comparison.
  static QStringList readNames(Table<Payer>& t, bool forward) {
    QStringList names;
    while ((forward ? t.next() : t.previous()) == Status::Ok)
      names << t.rec.SLIPNAME_01;
    return names;
  }

  // The first value a statement gives on a connection of its own, which knows the collations.
  static QString firstText(const QString& path, const char* sql) {
    QString error;
    int code = 0;
    auto c = Connection::open(path, true, false, &error, &code);
    // Failures are returned as text in place of the value, so the caller's comparison prints the
    // reason.
    if (!c) return error;
    int rc = 0;
    Statement& st = c->prepare(QString::fromLatin1(sql), &rc);
    if (rc != SQLITE_OK) return c->errorText();
    // The text is taken before the reset, because the reset ends the row it is read from.
    const QString text = st.step() == SQLITE_ROW ? st.text(0) : c->errorText();
    st.reset();
    return text;
  }

private slots:
  void autoNumberingTakesHighestPlusOne() {
    // Locals are destroyed in reverse order: the table goes first, then the workspace it refers
    // to, then the messages, and the directories last.
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Users> users(ws, tables::Users);
    QVERIFY(users.open());
    QCOMPARE(addUser(users, QStringLiteral("First")), Status::Ok);
    QCOMPARE(users.rec.AUTOINC, 1);
    QCOMPARE(addUser(users, QStringLiteral("Second"), 2), Status::Ok);
    // Leaves 3 and 4 unused; the next automatic number is then 5 + 1 = 6, not 3.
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
    // The number is automatic here too, so only the name can clash. The refused insert uses up no
    // number: the record added after it gets 2.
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
    // The buffer still holds the refused name; clearing it makes sure that the name compared below
    // was read from the file.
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
    // Neither sorted nor reversed, so reading in insertion order would fail. "émile" goes in
    // before "Émile" and has the lower record number, which settles their order under the key.
    for (const char* name : {"Zéphyr", "émile", "apple", "Émile", "Œuvre", "Banque"}) {
      payers.prime();
      payers.rec.SLIPNAME_01 = QString::fromUtf8(name);
      QCOMPARE(payers.insert(), Status::Ok);
    }
    payers.setOrder(Payer::KeySumName);
    // By their base letters (Œ as OE, É as E); names that differ in case alone are equal and
    // stay in record-number order.
    QCOMPARE(readNames(payers, true),
             QStringList({"apple", "Banque", "émile", "Émile", "Œuvre", "Zéphyr"}));
    // Reading backward gives the exact reverse, the two equal spellings included: "Émile" now
    // comes before "émile".
    payers.setEnd();
    QCOMPARE(readNames(payers, false),
             QStringList({"Zéphyr", "Œuvre", "Émile", "émile", "Banque", "apple"}));

    // Locating "ÉMILE" finds the first of the two spellings.
    payers.clear();
    payers.rec.SLIPNAME_01 = QStringLiteral("ÉMILE");
    // Places the position just before the first record that matches the buffer; the record itself
    // is read by the next call.
    payers.setAtBuffer();
    QCOMPARE(payers.next(), Status::Ok);
    QCOMPARE(payers.rec.SLIPNAME_01, QStringLiteral("émile"));
  }

  void noCaseOrderSetsAccentsAsideFirst_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // of a against b
    const auto row = [](const char* name, const char* a, const char* b, int order) {
      QTest::newRow(name) << QString::fromUtf8(a) << QString::fromUtf8(b) << order;
    };
    row("case alone is equal", "émile", "ÉMILE", 0);
    row("an accent is another value", "Emile", "Émile", -1);
    // The second letters decide: T comes after S, whatever accent the first letter has.
    row("accented among its base letter", "États-Unis", "Espagne", 1);
    row("accented before the next letter", "États-Unis", "France", -1);
    // The base letters EA and EB already differ, so the accent is not looked at. In "Emile"
    // against "Émile" they are equal, and the accent decides.
    row("accent only breaks a tie", "Éa", "Eb", -1);
    row("oe ligature as two letters", "Œuvre", "Oeuvre", 1);
    row("oe ligature before what follows oe", "Œuvre", "Of", -1);
    row("ae ligature", "Æther", "Aeu", -1);
    // Both read STRASSE by base letters; the tie is broken in favour of the plain spelling.
    row("sharp s as ss", "Straße", "Strasse", 1);
    row("sharp s before st", "Straße", "Strast", -1);
    row("y with diaeresis", "ÿ", "Y", 1);
    row("c cedilla", "Ça", "Cb", -1);
    row("shorter first", "Eta", "États", -1);
    row("digits before letters", "9", "A", -1);
  }
  void noCaseOrderSetsAccentsAsideFirst() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    // Only the sign of a comparison counts, not its size.
    const auto sign = [](int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); };
    QCOMPARE(sign(cp1252::compareNoCase(a, b)), order);
    // Swapping the sides must turn the sign round, or sorting by this order would be inconsistent.
    QCOMPARE(sign(cp1252::compareNoCase(b, a)), -order);
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    // The UTF-8 form must agree with the QString one. Its lengths are in bytes, so "É" counts as
    // two.
    QCOMPARE(sign(cp1252::compareNoCaseUtf8(ua.constData(), int(ua.size()), ub.constData(),
                                            int(ub.size()))),
             order);
  }

  void typeAheadFindsAccentedTextsFromTheirBaseLetters() {
    QCOMPARE(cp1252::noCasePrefixLength(u"États-Unis", u"Etats"), 5);
    QCOMPARE(cp1252::noCasePrefixLength(u"États-Unis", u"états"), 5);
    // The result counts characters of the text, not of what was typed: Œ covers "o" and "e", and
    // "u" is the second character.
    QCOMPARE(cp1252::noCasePrefixLength(u"Œuvre", u"oeu"), 2);
    // Half a ligature matches the whole character, so one typed letter gives 1.
    QCOMPARE(cp1252::noCasePrefixLength(u"Œuvre", u"o"), 1);
    QCOMPARE(cp1252::noCasePrefixLength(u"Espagne", u"Etats"), -1);
    // A text that ends before the typed letters do is no match (-1), unlike empty typing, which
    // matches with length 0.
    QCOMPARE(cp1252::noCasePrefixLength(u"Et", u"Etats"), -1);
    QCOMPARE(cp1252::noCasePrefixLength(u"Canada", u""), 0);
  }

  void aFileInTheFormerOrderIsBuiltAnewWhenOpened() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const QString path = dirs.dataPath() + QStringLiteral("NR4P090.TPS");
    {
      Workspace ws{currentDirectories()};
      Table<Payer> payers(ws, tables::Payer);
      QVERIFY(payers.open());
      // "Zéphyr" goes in first and so gets record number 1, which is checked again after the
      // rebuild.
      for (const char* name : {"Zéphyr", "Émile", "Banque", "Œuvre"}) {
        payers.prime();
        payers.rec.SLIPNAME_01 = QString::fromUtf8(name);
        QCOMPARE(payers.insert(), Status::Ok);
      }
    }
    // The file as an earlier program left it: its no-case keys in the folded order alone.
    {
      QString error;
      int code = 0;
      auto c = Connection::open(path, false, false, &error, &code);
      QVERIFY2(c, qPrintable(error));
      // SQLite refuses an UPDATE of its schema table unless this is on. The update changes only
      // the stored definitions; the index entries stay in their old order until the REINDEX.
      QCOMPARE(c->exec(QStringLiteral("PRAGMA writable_schema=ON")), SQLITE_OK);
      QCOMPARE(c->exec(QStringLiteral("UPDATE sqlite_schema SET sql=replace(sql, '%1', '%2')")
                           .arg(QLatin1String(kNoCaseCollation), QLatin1String(kFoldedCollation))),
               SQLITE_OK);
      QCOMPARE(c->exec(QStringLiteral("PRAGMA writable_schema=OFF")), SQLITE_OK);
    }
    {
      QString error;
      int code = 0;
      // A new connection reads the changed definitions; the one before may still hold the schema
      // it loaded earlier, and would reindex by that.
      auto c = Connection::open(path, false, false, &error, &code);
      QVERIFY2(c, qPrintable(error));
      QCOMPARE(c->exec(QStringLiteral("REINDEX")), SQLITE_OK);
    }
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    payers.setOrder(Payer::KeySumName);
    QCOMPARE(readNames(payers, true), QStringList({"Banque", "Émile", "Œuvre", "Zéphyr"}));
    // Record numbers stay; the file is sound and names the present collation only.
    payers.clear();
    payers.rec.SLIPNAME_01 = QStringLiteral("ZÉPHYR");
    payers.setAtBuffer();
    QCOMPARE(payers.next(), Status::Ok);
    QCOMPARE(payers.rec.AUTOINC, 1);
    QCOMPARE(firstText(path, "PRAGMA integrity_check"), QStringLiteral("ok"));
    const QString schema = firstText(path, "SELECT group_concat(sql) FROM sqlite_schema");
    // The space after the name in the second check keeps a longer name that merely begins with the
    // folded one from counting.
    QVERIFY2(schema.contains(QLatin1String(kNoCaseCollation)), qPrintable(schema));
    QVERIFY2(!schema.contains(QStringLiteral("%1 ").arg(QLatin1String(kFoldedCollation))),
             qPrintable(schema));
    QVERIFY(msgs.shown().isEmpty());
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
    // The buffer keeps USR, TBL and PTR from the insert before, so the key repeats although VAL
    // differs.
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
    // USR is still 1, so the two positions differ in case alone.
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
    // Each payer gets the same four names, ending in the payer's number, so a record from outside
    // the range would show in the list.
    for (int payer : {1, 2, 3})
      for (const QString& n : names) {
        rcp.prime();
        rcp.rec.PAYERAUTOINC = payer;
        rcp.rec.NAME_01 = QStringLiteral("%1 %2").arg(n).arg(payer);
        QCOMPARE(rcp.insert(), Status::Ok);
      }
    rcp.clear();
    rcp.rec.PAYERAUTOINC = 2;
    // The 1 holds the first field of the key at its buffer value, payer 2, so that value must be
    // in the buffer before this call.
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
    // The turn gives the record after "Charlie 2", not "Charlie 2" again.
    QCOMPARE(rcp.next(), Status::Ok);
    QCOMPARE(rcp.rec.NAME_01, QStringLiteral("Delta 2"));

    rcp.setFilter([](const Recipient& r) {
      return r.NAME_01.startsWith(u'C') || r.NAME_01.startsWith(u'a');
    });
    // The reads above left the position on "Delta 2"; from there "alpha 2" would be missed. The
    // filter works within the range: payers 1 and 3 still do not appear.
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
        // Names run from "Name 2999" down to "Name 0000", so key order is the reverse of insertion
        // order. The padding to four digits makes text order agree with number order.
        payers.rec.SLIPNAME_01 = QStringLiteral("Name %1").arg(2999 - i, 4, 10, QChar(u'0'));
        if (payers.insert() != Status::Ok) return false;
      }
      return true;
    }));
    payers.setOrder(Payer::KeySumName);
    int n = 0;
    QString last;
    while (payers.next() == Status::Ok) {
      // Strictly greater, so a record read twice where two batches meet fails here; one skipped
      // there fails the count at the end.
      QVERIFY(payers.rec.SLIPNAME_01 > last);
      last = payers.rec.SLIPNAME_01;
      ++n;
    }
    QCOMPARE(n, 3000);
  }
};

NR4_TEST(TableKeysTest)
#include "TableKeysTest.moc"
