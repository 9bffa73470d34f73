// What the table managers enforce on every change: the cascades of the relations, all or
// nothing, and the validation rules with their messages.
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QTest>
#include <sqlite3.h>

using namespace nr4;

namespace {
// Runs SQL on a table file through SQLite directly, past the table managers. A trigger planted
// this way is unknown to the code under test, which meets it only as a delete that the engine
// refuses.
void execRaw(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// A payer with three recipients and two tags on it.
struct PayerFamily {
  // Must stay the first member: the three tables take it in their initialisers, and members are
  // built in the order they are declared. It reads the directories as it is built, so the tests
  // make their TestDirs before a PayerFamily.
  Workspace ws{currentDirectories()};
  Table<Payer> payers{ws, tables::Payer};
  Table<Recipient> rcp{ws, tables::Recipient};
  Table<TagFile> tags{ws, tables::TagFile_};

  bool build() {
    if (!payers.open() || !rcp.open() || !tags.open()) return false;
    // The order matters: in new files the numbering starts at 1, so "Other Payer" becomes AUTOINC
    // 1 and "Family Payer" becomes 2, the one the tests delete.
    for (const char* name : {"Other Payer", "Family Payer"}) {
      payers.prime();
      payers.rec.SLIPNAME_01 = QString::fromLatin1(name);
      if (payers.insert() != Status::Ok) return false;
    }
    // Recipients 1 to 3 go to payer 1 and 4 to 6 to payer 2. The trigger on AUTOINC 6 further down
    // depends on this numbering.
    for (int payer : {1, 2})
      for (int i = 0; i < 3; ++i) {
        rcp.prime();
        rcp.rec.PAYERAUTOINC = payer;
        rcp.rec.NAME_01 = QStringLiteral("Recipient %1").arg(i);
        if (rcp.insert() != Status::Ok) return false;
      }
    // Both tags carry the number of payer 2, so a cascade from that payer into its tags would show
    // as a lower tag count.
    for (int ptr : {2, 5}) {
      tags.clear();
      tags.rec.USR = 1;
      tags.rec.TBL = 101;
      tags.rec.PTR = ptr;
      tags.rec.PAYERAUTOINC = 2;
      if (tags.insert() != Status::Ok) return false;
    }
    return true;
  }
  // Payers and recipients together, 2 + 6 = 8 after build(). Tags are left out because the tests
  // check them separately.
  qint64 total() { return payers.count() + rcp.count(); }
};
} // namespace

// Each test makes its own directories and files, so none depends on what another left behind. A
// function whose name ends in _data supplies the rows for the test of the same name, which Qt runs
// once for each row.
class TableRulesTest : public QObject {
  Q_OBJECT

private slots:
  void deletingAPayerDeletesItsRecipientsAndKeepsItsTags() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    PayerFamily f;
    QVERIFY(f.build());
    // fetch() looks up the key value found in the record buffer, so the number is set first.
    // remove() then acts on the record that was loaded.
    f.payers.rec.AUTOINC = 2;
    QCOMPARE(f.payers.fetch(Payer::KeyAutoInc), Status::Ok);
    QCOMPARE(f.payers.remove(), Status::Ok);
    QCOMPARE(f.total(), 4); // four records gone: the payer and its three recipients
    // The buffer is filled before setOrder(), whose second argument says how many leading key
    // fields keep their buffer value. Here next() walks only the recipients of payer 1 and stops
    // with another status after the third.
    f.rcp.clear();
    f.rcp.rec.PAYERAUTOINC = 1;
    f.rcp.setOrder(Recipient::KeyPayer, 1);
    int left = 0;
    while (f.rcp.next() == Status::Ok)
      ++left;
    QCOMPARE(left, 3);
    QCOMPARE(f.tags.count(), 2);
    QVERIFY(msgs.shown().isEmpty());
  }

  void removingARangeDeletesItAlone() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    PayerFamily f;
    QVERIFY(f.build());
    // One operator's tags of one job go; the others stay.
    for (const auto& [usr, tbl] : {std::pair{1, 102}, std::pair{2, 101}}) {
      f.tags.clear();
      f.tags.rec.USR = usr;
      f.tags.rec.TBL = tbl;
      f.tags.rec.PTR = 9;
      QCOMPARE(f.tags.insert(), Status::Ok);
    }
    f.tags.clear();
    f.tags.rec.USR = 1;
    f.tags.rec.TBL = 101;
    // Two key fields are fixed, USR and TBL, and PTR is left free. Of the four tags, those with
    // PTR 2 and 5 match and go, and the two added above remain.
    f.tags.setOrder(TagFile::PtrKey, 2);
    QCOMPARE(f.tags.removeRange(), 2);
    QCOMPARE(f.tags.count(), 2);
    // The range set above still applies after the removal, so countRange() finds nothing while
    // count() still sees the whole table.
    QCOMPARE(f.tags.countRange(), 0);
    // A payer range goes with its recipients, record by record through the cascade.
    f.payers.clear();
    // With no fixed key fields the range is the whole table. removeRange() returns 2, the payers
    // alone; the six recipients that go with them are not counted.
    f.payers.setOrder(Payer::KeySumName);
    QCOMPARE(f.payers.removeRange(), 2);
    QCOMPARE(f.total(), 0);
    QVERIFY(msgs.shown().isEmpty());
  }

  // The trigger is stored in the database file itself, so each row names the file that holds the
  // table it guards. The two rows stop the cascade at different depths: at the payer itself, and
  // at one of its recipients.
  void failedCascadeLeavesEverythingInPlace_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("trigger");
    QTest::newRow("payer refused after its recipients")
        << QStringLiteral("NR4P090.TPS")
        << QByteArray("CREATE TRIGGER refuse BEFORE DELETE ON Payer BEGIN SELECT RAISE(ABORT, "
                      "'disk refused'); END");
    // AUTOINC 6 is the last of recipients 4, 5 and 6, which build() gives to payer 2.
    QTest::newRow("third recipient refused")
        << QStringLiteral("NR4C090.TPS")
        << QByteArray("CREATE TRIGGER refuse BEFORE DELETE ON Recipient WHEN old.AUTOINC = 6 "
                      "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
  }
  void failedCascadeLeavesEverythingInPlace() {
    QFETCH(QString, file);
    QFETCH(QByteArray, trigger);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    {
      // The inner block closes the tables before the trigger is added from outside; the test then
      // opens the files afresh with the trigger in place.
      PayerFamily setup;
      QVERIFY(setup.build());
    }
    execRaw(dirs.dataPath() + file, trigger.constData());
    PayerFamily f;
    QVERIFY(f.payers.open() && f.rcp.open());
    f.payers.rec.AUTOINC = 2;
    QCOMPARE(f.payers.fetch(Payer::KeyAutoInc), Status::Ok);
    // The expected message names the Payer file in both rows, even where a recipient caused the
    // refusal: the failure is reported for the record the caller asked to delete.
    QCOMPARE(f.payers.remove(), Status::Error);
    QCOMPARE(msgs.lastCaption(), QStringLiteral("Record was not deleted"));
    QCOMPARE(
        msgs.lastText(),
        QStringLiteral(
            "An error (disk refused) was experienced when deleting a record from the Payer file."));
    // Still 2 payers and 6 recipients. The deletes already made in one file are undone when the
    // other file refuses, so the undo has to cover both.
    QCOMPARE(f.total(), 8);
  }

  void tagSetChangesCascadeIntoItsTagsAndPositions() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    Table<TagSet> sets(ws, tables::TagSet_);
    Table<TagFile> tags(ws, tables::TagFile_);
    Table<TagFilePos> positions(ws, tables::TagFilePos_);
    QVERIFY(sets.open() && tags.open() && positions.open());
    // Both operators get a tag and a position under the same TBL, so a cascade that matched on TBL
    // without USR would touch the second operator's records as well.
    for (int usr : {1, 2}) {
      tags.clear();
      tags.rec.USR = usr;
      tags.rec.TBL = 101;
      tags.rec.PTR = 9;
      QCOMPARE(tags.insert(), Status::Ok);
      positions.clear();
      positions.rec.USR = usr;
      positions.rec.TBL = 101;
      positions.rec.POS = QStringLiteral("p");
      QCOMPARE(positions.insert(), Status::Ok);
    }
    sets.rec.USR = 1;
    sets.rec.TBL = 101;
    QCOMPARE(sets.insert(), Status::Ok);
    // The buffer still holds the set just inserted. Changing TBL changes the value that links the
    // set to its tags, so the update has to carry them from 101 to 102.
    sets.rec.TBL = 102;
    QCOMPARE(sets.update(), Status::Ok);
    tags.clear();
    tags.rec.USR = 1;
    tags.rec.TBL = 102;
    tags.rec.PTR = 9;
    // Finding the tag under 102 with its PTR unchanged shows that it was moved along with its set.
    // Only then can the removal below reach it through the new number.
    QCOMPARE(tags.fetch(TagFile::PtrKey), Status::Ok);
    QCOMPARE(sets.remove(), Status::Ok);
    QCOMPARE(tags.count(), 1); // the other operator's tag stays
    QCOMPARE(positions.count(), 1);
    // A new order without fixed fields reads from the start of the table, so the one remaining tag
    // is found whoever owns it.
    tags.setOrder(TagFile::PtrKey);
    QCOMPARE(tags.next(), Status::Ok);
    QCOMPARE(tags.rec.USR, 2);
  }

  // An empty caption marks a value that must pass; the test derives the expected outcome from it.
  // Language 0 expects the English messages and 1 the French ones.
  void validationRulesAndTheirMessages_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("remitter blank passes") << 0 << "Payer"
                                           << ""
                                           << ""
                                           << "";
    QTest::newRow("remitter 2 passes") << 0 << "Payer"
                                       << "2"
                                       << ""
                                       << "";
    QTest::newRow("remitter 3") << 0 << "Payer"
                                << "3"
                                << "Value Error"
                                << "The value of 1=Payer, 2=Disbursing agent must be in the list : "
                                   "'Payer','Disbursing agent'.";
    QTest::newRow("remitter 3 in French") << 1 << "Payer"
                                          << "3"
                                          << "Valeur erronée"
                                          << "La valeur de 1=Payer, 2=Disbursing agent doit être "
                                             "dans la liste : 'Payer','Disbursing agent'.";
    // Both characters are allowed on their own, so this row shows that the value is compared as a
    // whole and not character by character.
    QTest::newRow("remitter 12") << 0 << "Payer"
                                 << "12"
                                 << "Value Error"
                                 << "The value of 1=Payer, 2=Disbursing agent must be in the list "
                                    ": 'Payer','Disbursing agent'.";
    QTest::newRow("tax office 0") << 0 << "Users"
                                  << "0"
                                  << ""
                                  << "";
    QTest::newRow("tax office 99") << 0 << "Users"
                                   << "99"
                                   << ""
                                   << "";
    // The first value above the range; 0 and 99 in the rows before are its two accepted ends.
    QTest::newRow("tax office 100") << 0 << "Users"
                                    << "100"
                                    << "Range Error"
                                    << "The value of USR:TaxOffice must be in range 0 .. 99.";
    QTest::newRow("tax office 120 in French")
        << 1 << "Users"
        << "120"
        << "Erreur de plage"
        << "La valeur de USR:TaxOffice doit se situer entre 0 .. 99.";
    QTest::newRow("salutation F") << 0 << "Transmitter"
                                  << "F"
                                  << ""
                                  << "";
    QTest::newRow("salutation X")
        << 0 << "Transmitter"
        << "X"
        << "Value Error"
        << "The value of TRA:TechSex must be in the list : 'Male','Female'.";
  }
  void validationRulesAndTheirMessages() {
    QFETCH(int, language);
    QFETCH(QString, table);
    QFETCH(QString, value);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    // The language belongs to a shared instance and outlasts a row, so every row sets its own.
    // Otherwise an English row would follow a French one in French.
    ErrorManager::instance().setLanguage(language);
    Workspace ws{currentDirectories()};
    // validateAll() returns a negative number when every field passes and zero or more when one
    // fails.
    int failing = -1;
    if (table == "Payer") {
      Table<Payer> t(ws, tables::Payer);
      // Priming gives the other fields their defaults, so the field set next is the one that
      // decides the result. The table is not opened: validation works on the buffer alone.
      t.prime();
      t.rec.REMITTERTYPE = value;
      failing = t.validateAll();
    } else if (table == "Users") {
      Table<Users> t(ws, tables::Users);
      t.rec.TAXOFFICE = value.toInt();
      failing = t.validateAll();
    } else {
      Table<Transmitter> t(ws, tables::Transmitter);
      t.prime();
      t.rec.TECHSEX = value;
      failing = t.validateAll();
    }
    QCOMPARE(failing >= 0, !caption.isEmpty());
    // For accepted values both comparisons are with empty strings, so a message shown for a valid
    // value fails the test too.
    QCOMPARE(msgs.lastCaption(), caption);
    QCOMPARE(msgs.lastText(), text);
  }
};

NR4_TEST(TableRulesTest)
#include "TableRulesTest.moc"
