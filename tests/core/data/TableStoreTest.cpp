// The table files: created when missing, readable by other tools, shared with a second
// program, damaged or read-only files, and values the fields cannot hold.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Database.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStringDecoder>
#include <QTest>
#include <sqlite3.h>

using namespace nr4;

namespace {
// One query on a file through the engine alone, as another tool would read it.
QVariantList query(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  QVariantList out;
  // A missing file is created, and fileOfAnotherLayoutIsRefused uses this to make its file.
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    // When the statement does not compile, the engine's error text becomes the only element of the
    // result. The comparison in the calling test then fails and prints the reason.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK) {
      // Rows are flattened into one list, column after column: two rows of three columns give six
      // elements. Integers stay numbers; whatever else is stored arrives as text.
      while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
          out << (sqlite3_column_type(s, c) == SQLITE_INTEGER
                      ? QVariant(sqlite3_column_int64(s, c))
                      : QVariant(QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(s, c)))));
      // The statement must be finalised before the connection is closed, since sqlite3_close
      // refuses to close while one is still pending.
      sqlite3_finalize(s);
    } else {
      out << QString::fromUtf8(sqlite3_errmsg(db));
    }
  }
  // Called even when opening failed, because SQLite usually hands back a handle then as well, and
  // closing a null one does nothing.
  sqlite3_close(db);
  return out;
}

// Runs the helper program to its end and returns true only if it finished within 60 seconds, did
// not crash and returned 0. exitStatus() is tested before exitCode(), which means nothing after a
// crash.
bool runWorker(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(NR4_TABLE_WORKER), args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

// Each test starts from its own directories, so the record numbers and counts it expects hold
// whatever ran before. TestDirs comes first in the tests, ahead of the Workspace that reads the
// current directories.
class TableStoreTest : public QObject {
  Q_OBJECT

private slots:
  void openingThePayerTableCreatesTheGroupFiles() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    // Only Payer was opened, yet the files of the related tables must exist too. They are spread
    // over two places: the data directory and the start directory.
    for (const QString& f :
         {dirs.dataPath() + "NR4P090.TPS", dirs.dataPath() + "NR4C090.TPS",
          dirs.startPath() + "TAGFILE_.TPS", dirs.startPath() + "TAGSET_.TPS",
          dirs.startPath() + "TAGFILEP.TPS", dirs.startPath() + "PrintOne30.TPS"})
      QVERIFY2(QFile::exists(f), qPrintable(f));
    QVERIFY(msgs.shown().isEmpty());
    // Nested opens share the handle; the file stays open until the last close.
    QVERIFY(payers.open());
    // The table has been opened twice, so the first close leaves one open outstanding and the
    // second one really closes it.
    payers.close();
    QVERIFY(payers.isOpen());
    payers.close();
    QVERIFY(!payers.isOpen());
  }

  void recordsAreReadableWithTheEngineAlone() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    payers.prime();
    // The three trailing blanks are part of the test: the expected row holds the name without
    // them.
    payers.rec.SLIPNAME_01 = QStringLiteral("Société Générale   ");
    // With two decimals, 1234.50 is stored as the whole number 123450, so another tool reading the
    // file sees cents. The date is stored as the plain number given here.
    payers.rec.TAXREMITTANCES = *Decimal::parse(QStringLiteral("1234.50"), 2);
    payers.rec.PERIODENDDATE = 20091231;
    QCOMPARE(payers.insert(), Status::Ok);
    payers.close();
    const QVariantList row = query(dirs.dataPath() + "NR4P090.TPS",
                                   "SELECT AUTOINC, SLIPNAME_01, TAXREMITTANCES, PERIODENDDATE, "
                                   "SLIPPROV, PDL_CURRENCY01 FROM Payer");
    // The test sets neither "BC" nor 155: both come from prime(). AUTOINC is 1 because this is the
    // first record in a new file.
    QCOMPARE(row, QVariantList({1, "Société Générale", 123450, 20091231, "BC", 155}));
  }

  void primedRecordsTakeTheirDefaults() {
    nr4test::TestDirs dirs;
    Workspace ws{currentDirectories()};
    Table<Recipient> rcp(ws, tables::Recipient);
    // prime() only fills the record buffer, so none of the tables in this test has to be opened.
    rcp.prime();
    QCOMPARE(rcp.rec.TAXCOUNTRYCODE, QStringLiteral("USA"));
    QCOMPARE(rcp.rec.PDL_TAXCOUNTRY, 1);
    QCOMPARE(rcp.rec.RCPTTYPE, QStringLiteral("1"));
    Table<Payer> p2(ws, tables::Payer2); // the copy view starts cleared
    // The record type is the same as for tables::Payer, but the defaults belong to the table
    // description. Through this one, SLIPPROV stays empty.
    p2.prime();
    QVERIFY(p2.rec.SLIPPROV.isEmpty());
    Table<Payer> p(ws, tables::Payer);
    p.prime();
    QCOMPARE(p.rec.YEAR, QStringLiteral("2009"));
    QCOMPARE(p.rec.T1013_CONSENT, QStringLiteral("2"));
    QCOMPARE(p.rec.PDL_INCCODE02, 429);
    // The number of decimals is part of what prime() sets, along with the value.
    QCOMPARE(p.rec.TAXREMITTANCES.scale(), 2);
  }

  // Each row spoils one of the two fields and gives the other a value that passes, so the message
  // can only be about the field in question.
  void valuesTheFieldsCannotHoldAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    QTest::newRow("outside Windows-1252")
        << QStringLiteral("Check ✓ Ltd") << 0
        << QStringLiteral("PYR:SLIPNAME_01 holds the character \"✓\", which the Windows-1252 "
                          "character set cannot store");
    // Windows-1252 uses byte 0x85 for a printable character, so U+0085 has no place in the set. It
    // is therefore reported as a character that cannot be stored, unlike the control characters in
    // the next two rows.
    QTest::newRow("C1 control character, outside Windows-1252")
        << QStringLiteral("Acme\u0085Ltd") << 0
        << QStringLiteral("PYR:SLIPNAME_01 holds the character \"\u0085\", which the "
                          "Windows-1252 character set cannot store");
    QTest::newRow("tab") << QStringLiteral("Acme\tLtd") << 0
                         << QStringLiteral("PYR:SLIPNAME_01 holds a control character (U+0009), "
                                           "which a text field cannot store");
    // The escape takes as many hex digits as follow it. It ends after 01 here because "L" is not
    // one.
    QTest::newRow("other control character")
        << QStringLiteral("Acme\x01Ltd") << 0
        << QStringLiteral("PYR:SLIPNAME_01 holds a control character (U+0001), which a text "
                          "field cannot store");
    // One character more than the 30 the field can hold.
    QTest::newRow("too long") << QString(31, u'x') << 0
                              << QStringLiteral(
                                     "PYR:SLIPNAME_01 holds 31 characters; it can hold 30");
    // The field is a signed 16-bit number, so 40000 would not fit and would change its value if it
    // were cut down.
    QTest::newRow("short out of range")
        << QString() << 40000
        << QStringLiteral("PYR:NUMBERONFILE holds 40000; it must be between -32768 and 32767");
  }
  void valuesTheFieldsCannotHoldAreRefused() {
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(QString, error);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    // The record is primed first so that the other fields hold their defaults and cannot be the
    // cause of the refusal.
    payers.prime();
    payers.rec.SLIPNAME_01 = name;
    payers.rec.NUMBERONFILE = count;
    QCOMPARE(payers.insert(), Status::Invalid);
    QCOMPARE(msgs.lastCaption(), QStringLiteral("Record Insert Error"));
    // The field's own complaint is set into the general insert message, which adds the closing
    // full stop. That is why the texts in the rows end without one.
    QCOMPARE(
        msgs.lastText(),
        QStringLiteral(
            "An error was experienced during the creation of a record.\nFile: Payer\nError: %1.")
            .arg(error));
    // The refusal comes before anything is written: no record is left with a shortened or replaced
    // value.
    QCOMPARE(payers.count(), 0);
  }

  // Each insert binds its texts into the buffers the last one used: a long accented text
  // followed by shorter and plainer ones, and an empty one, are each stored as they were given.
  void textsAreStoredAsGivenWhateverCameBefore() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    // The order is what tests the buffers. The longest text comes first, and the later ones go
    // from short to longer to empty to short, so a length or a tail left over from an earlier
    // insert would show up in a later record.
    const QStringList names = {QStringLiteral("Société Générale Élan Œuvre €"),
                               QStringLiteral("Zoé"), QStringLiteral("Acme Holdings Ltd"),
                               QString(), QStringLiteral("ab")};
    for (const QString& name : names) {
      payers.prime();
      payers.rec.SLIPNAME_01 = name;
      QCOMPARE(payers.insert(), Status::Ok);
    }
    payers.close();
    QVariantList expected;
    // The null QString in the list matches the empty text read back, because Qt treats null and
    // empty strings as equal. The query sorts by AUTOINC, which gives the order of insertion.
    for (const QString& name : names)
      expected << name;
    QCOMPARE(
        query(dirs.dataPath() + "NR4P090.TPS", "SELECT SLIPNAME_01 FROM Payer ORDER BY AUTOINC"),
        expected);
  }

  // The notes are typed on several lines; their line breaks are kept as any other text is.
  // A long read decodes each text into the room of the one before; whatever the bytes the
  // engine hands over, it gives what the decoder gives for all of them, a byte order mark kept
  // as a character of the text.
  void textsReadIntoReusedRoomAsReadAlone_data() {
    // The texts are given as hex because some rows are not valid UTF-8 and could not pass through
    // a QString unchanged.
    QTest::addColumn<QByteArray>("hex");
    QTest::newRow("ASCII") << QByteArray("4E6F656C");
    QTest::newRow("Latin-1 letters") << QByteArray("4EC3AB6CC3A9");
    QTest::newRow("three-byte characters") << QByteArray("C5934575E282AC");
    QTest::newRow("byte order mark first") << QByteArray("EFBBBF41");
    QTest::newRow("byte order mark after a letter") << QByteArray("C3A9EFBBBF41");
    QTest::newRow("sequence cut short") << QByteArray("41C3");
    QTest::newRow("lead without continuation") << QByteArray("C3414243");
    QTest::newRow("overlong form") << QByteArray("C0AF41");
    QTest::newRow("four-byte character") << QByteArray("41F09F9880C3A9");
    QTest::newRow("empty") << QByteArray();
  }
  void textsReadIntoReusedRoomAsReadAlone() {
    QFETCH(QByteArray, hex);
    nr4test::TestDirs dirs;
    QString error;
    int code = 0;
    auto c = Connection::open(dirs.root() + "texts.db", false, true, &error, &code);
    QVERIFY2(c != nullptr, qPrintable(error));
    int rc = SQLITE_OK;
    // The cast relabels the bytes as text without checking them, so malformed sequences reach the
    // reading code just as a damaged file could deliver them.
    Statement& s =
        c->prepare(QStringLiteral("SELECT CAST(X'%1' AS TEXT)").arg(QString::fromLatin1(hex)), &rc);
    QCOMPARE(rc, SQLITE_OK);
    QCOMPARE(s.step(), SQLITE_ROW);
    // The reference result. Stateless makes the decoder deal with a sequence cut short at the end
    // at once, instead of holding it back for a next call; the other flag keeps a leading byte
    // order mark, which would otherwise be dropped.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString alone = utf8.decode(QByteArray::fromHex(hex));
    // The same row is read twice, once into an empty string and once into a text already there, so
    // the target is tried both without and with old contents. No step() may come between, as the
    // column is only valid while the statement stays on its row.
    for (const QString& before : {QString(), QStringLiteral("a longer text before it")}) {
      // Building the string from pointer and size forces a real copy. A plain copy would share the
      // literal's constant data, and there would be no memory of its own to reuse.
      Value into = QString(before.constData(), before.size()); // room of its own
      s.readInto(0, FieldType::String, into);
      QCOMPARE(std::get<QString>(into), alone);
    }
    // Ends the read, so the statement is not left standing on a row when the connection goes away.
    s.reset();
  }

  void lineBreaksAreKept() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    payers.prime();
    // The text mixes a carriage return with line feed and a bare line feed, so converting either
    // form to the other would show. Both are accepted here, although SLIPNAME_01 refuses a tab as
    // a control character.
    payers.rec.MEMO = QStringLiteral("Call in May.\r\nSend the slips\nby mail.");
    QCOMPARE(payers.insert(), Status::Ok);
    // The buffer is emptied so that the text compared below must have come from the file.
    payers.clear();
    QCOMPARE(payers.next(), Status::Ok);
    QCOMPARE(payers.rec.MEMO, QStringLiteral("Call in May.\r\nSend the slips\nby mail."));
  }

  void decimalsBeyondTheirPrecisionAreRefused() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Recipient> rcp(ws, tables::Recipient);
    QVERIFY(rcp.open());
    rcp.prime();
    // The largest amount the field can hold: nine digits before the point and two after.
    rcp.rec.BOX16_GROSS = *Decimal::parse(QStringLiteral("999999999.99"), 2);
    QCOMPARE(rcp.insert(), Status::Ok);
    // One cent more than the record just stored, which takes a tenth digit before the point. The
    // buffer still belongs to the inserted record, so update() needs no fetch first.
    rcp.rec.BOX16_GROSS = *Decimal::parse(QStringLiteral("1000000000.00"), 2);
    QCOMPARE(rcp.update(), Status::Invalid);
    QCOMPARE(msgs.lastCaption(), QStringLiteral("Record was not updated"));
  }

  // The two rows fail at different points: the first does not begin like a database at all, the
  // second does and is broken after that.
  void damagedFileIsReportedAndLeftAlone_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a database")
        << QByteArray("This is not a table file at all, just some text.\n").repeated(100);
    // The signature is 15 characters and a zero byte, and that byte is appended separately because
    // the constructor stops at one. With 84 filler bytes this makes 100, exactly the length of
    // SQLite's file header, with no page content behind it.
    QByteArray header("SQLite format 3");
    header.append('\0');
    QTest::newRow("truncated database") << header + QByteArray(84, '\x07');
  }
  void damagedFileIsReportedAndLeftAlone() {
    QFETCH(QByteArray, content);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    const QString path = dirs.dataPath() + "NR4P090.TPS";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(!payers.open());
    // The order is part of the expectation: first the report that the key file is invalid, then
    // that it could not be rebuilt. endedWith() holds the exit code the program would have ended
    // with, while the test itself runs on.
    QCOMPARE(msgs.shown().size(), 2);
    QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Invalid Key"));
    QCOMPARE(msgs.shown()[0].text,
             QStringLiteral("%1 key file is invalid. Key must be rebuilt.").arg(path));
    QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Key was not built"));
    QCOMPARE(msgs.endedWith(), std::optional<int>(1));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content); // the user's file is never overwritten
  }

  void fileOfAnotherLayoutIsRefused() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    // Called for its effect: it creates the file with a Payer table of two columns, so the file is
    // a sound database with the right table name and the wrong fields.
    query(dirs.dataPath() + "NR4P090.TPS", "CREATE TABLE Payer (A, B)");
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY2(!payers.open(), qPrintable(msgs.lastText()));
    QCOMPARE(msgs.lastCaption(), QStringLiteral("File Access Error"));
    QVERIFY(msgs.lastText().contains(QStringLiteral("another layout")));
    QCOMPARE(msgs.endedWith(), std::optional<int>(1));
  }

  void missingLookupFileIsFatal() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Lookup> codes(ws, tables::Lookup);
    // Unlike Payer, the lookup table is not created when its file is missing; opening it is
    // refused and ends the program.
    QVERIFY(!codes.open());
    QCOMPARE(msgs.lastCaption(), QStringLiteral("File Access Error"));
    QCOMPARE(msgs.lastText(),
             QStringLiteral("File %1English.TPS could not be opened.  Error: the file does not "
                            "exist.  Press OK to end this application")
                 .arg(dirs.startPath()));
    // The attempt must not leave an empty file behind, or the next start would find one and fail
    // in a different way.
    QVERIFY(!QFile::exists(dirs.startPath() + "English.TPS"));
  }

  void missingDataDirectoryIsFatal() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    // Set before the Workspace is built, since that is when the directories are read. SQLite can
    // create a missing file but not a missing directory, so the creation itself fails.
    G.setDataPath(dirs.root() + "nowhere/");
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(!payers.open());
    QCOMPARE(msgs.lastCaption(), QStringLiteral("File Creation Error"));
    QCOMPARE(msgs.endedWith(), std::optional<int>(1));
  }

  // A relative file name is the file of that name in the working directory, and a table
  // without a file name is refused: neither leaves a stray file named after the open mode.
  void relativeAndEmptyFileNames() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    // The working directory belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dirs.root()));
    // With an empty data path the file name stands alone, without a directory in front, and is
    // resolved against the working directory set above.
    G.setDataPath(QString());
    {
      Workspace ws{currentDirectories()};
      Table<Payer> payers(ws, tables::Payer);
      QVERIFY(payers.open());
    }
    QVERIFY(QFile::exists(dirs.root() + "NR4P090.TPS"));
    {
      Workspace ws{currentDirectories()};
      Table<Payer> payers(ws, tables::PriorPayer, QString());
      QVERIFY(!payers.open());
    }
    // Nor does the engine, asked to create a file of no name, as a table that may be created
    // when missing would ask.
    QString error;
    int code = 0;
    // SQLite itself accepts an empty name and opens a private temporary database for it, in which
    // records would be lost on closing. The refusal therefore has to come from Connection, which
    // reports it with SQLite's code for a file that cannot be opened.
    QVERIFY(!Connection::open(QString(), false, true, &error, &code));
    QCOMPARE(code, SQLITE_CANTOPEN);
    // Done before the last comparison, because a failing QCOMPARE returns from the test at once.
    QDir::setCurrent(before);
    QCOMPARE(QDir(dirs.root()).entryList({QStringLiteral("*mode*")}, QDir::Files), QStringList());
  }

  void fileWithoutWriteAccessOpensReadOnly() {
    // A user who may write to the root directory is not held back by file permissions, so the
    // read-only case could not be brought about and the test is skipped.
    if (QFileInfo(QStringLiteral("/")).isWritable())
      QSKIP("write access is never refused to this user");
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    {
      // The file is created and filled while it can still be written. The block closes it, so that
      // the next Workspace has to open it anew under the reduced permissions.
      Workspace ws{currentDirectories()};
      Table<Users> users(ws, tables::Users);
      QVERIFY(users.open());
      users.rec.USERNAME = QStringLiteral("Reader");
      QCOMPARE(users.insert(), Status::Ok);
    }
    const QString path = dirs.startPath() + "USERS.TPS";
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    Workspace ws{currentDirectories()};
    Table<Users> users(ws, tables::Users);
    QVERIFY(users.open());
    QCOMPARE(msgs.lastText(),
             QStringLiteral("Could not get write access to %1 so trying read-only.").arg(path));
    // The table opens in spite of the message. Reading works as usual, and an insert returns an
    // error status.
    QVERIFY(users.isReadOnly());
    users.setOrder(Users::KeyAutoInc);
    QCOMPARE(users.next(), Status::Ok);
    QCOMPARE(users.rec.USERNAME, QStringLiteral("Reader"));
    QCOMPARE(users.insert(), Status::Error);
    // Write access is given back so the file can be deleted on platforms that refuse to delete a
    // read-only one.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }

  void twoProgramsNumberWithoutCollision() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    {
      Workspace ws{currentDirectories()}; // both programs find the files already there
      Table<Payer> payers(ws, tables::Payer);
      QVERIFY(payers.open());
    }
    QProcess a, b;
    // Both programs are started before either is waited for, so their inserts overlap. The letters
    // A and B tell their records apart.
    a.start(QStringLiteral(NR4_TABLE_WORKER), {"insert-payers", dirs.dataPath(), "300", "A"});
    b.start(QStringLiteral(NR4_TABLE_WORKER), {"insert-payers", dirs.dataPath(), "300", "B"});
    QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    const QVariantList numbers =
        query(dirs.dataPath() + "NR4P090.TPS", "SELECT AUTOINC FROM Payer ORDER BY AUTOINC");
    QCOMPARE(numbers.size(), 600);
    // Sorted, the numbers must be exactly 1 to 600, so element 0 is 1 and element 599 is 600. A
    // number given twice would break the sequence, and so would one used up by a failed insert.
    for (int i = 0; i < 600; ++i)
      QCOMPARE(numbers[i].toInt(), i + 1);
    // The names are compared byte by byte, whatever collation the column declares, so two that
    // differ only in case count as two. 600 different names mean that no record was lost to the
    // other program's.
    QCOMPARE(query(dirs.dataPath() + "NR4P090.TPS",
                   "SELECT COUNT(DISTINCT SLIPNAME_01 COLLATE BINARY) FROM Payer"),
             QVariantList({600}));
  }

  void updateAfterAnotherProgramsChangeIsRefused() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<Payer> payers(ws, tables::Payer);
    QVERIFY(payers.open());
    payers.prime();
    payers.rec.SLIPNAME_01 = QStringLiteral("Original Ltd");
    QCOMPARE(payers.insert(), Status::Ok);
    // The rename happens in another process, so this table still holds the record as it was when
    // inserted. update() can notice the difference only by comparing with what is in the file.
    QVERIFY(runWorker({"rename-payer", dirs.dataPath(), "1", "Changed Elsewhere Ltd"}));

    payers.rec.SLIPNAME_01 = QStringLiteral("My Edit Ltd");
    // The refusal keeps the user's edit in the buffer and does not take over the other program's
    // version as the known one. That is why the next update is refused as well.
    QCOMPARE(payers.update(), Status::Changed);
    QCOMPARE(msgs.lastCaption(), QStringLiteral("Record Was Not Updated"));
    QCOMPARE(msgs.lastText(), QStringLiteral("This record was changed by another station."));
    QCOMPARE(payers.rec.SLIPNAME_01, QStringLiteral("My Edit Ltd"));

    // The form that shows the other station's values gets them in the buffer; saving
    // after that is a deliberate choice and goes through.
    QCOMPARE(payers.update(true), Status::Changed);
    QCOMPARE(payers.rec.SLIPNAME_01, QStringLiteral("Changed Elsewhere Ltd"));
    QVERIFY(msgs.lastText().startsWith(QStringLiteral(
        "This record was changed by another station. Those changes will now be displayed.")));
    payers.rec.SLIPNAME_01 = QStringLiteral("My Edit Ltd");
    // The refused update(true) also made the stored values the new basis for comparison, so the
    // same edit now goes through.
    QCOMPARE(payers.update(), Status::Ok);
    QCOMPARE(query(dirs.dataPath() + "NR4P090.TPS", "SELECT SLIPNAME_01 FROM Payer"),
             QVariantList({"My Edit Ltd"}));
  }
};

NR4_TEST(TableStoreTest)
#include "TableStoreTest.moc"
