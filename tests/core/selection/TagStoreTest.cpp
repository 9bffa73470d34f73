// The tag store: one tag per operator, job and record, values stored as the runs read them,
// and the clearing of one operator's job that leaves every other tag alone.
#include "core/selection/TagStore.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QTest>
#include <sqlite3.h>
#include <tuple>

using namespace nr4;

namespace {
using Tag = std::tuple<int, int, int, QString>; // user, job, record, value

// Every tag in the file, in TF_:PtrKey order.
QList<Tag> allTags(Workspace& ws) {
  // Reads through a table of its own and not through the store, so the tests compare what is in
  // the file and not what the store holds in its buffer.
  Table<TagFile> t(ws, tables::TagFile_);
  QList<Tag> out;
  // A table that does not open gives an empty list.
  if (!t.open()) return out;
  // No key fields are held, so tags of all operators are read, sorted by user, job and record;
  // expected lists must be written in that order.
  t.setOrder(TagFile::PtrKey);
  while (t.next() == Status::Ok)
    out << Tag{t.rec.USR, t.rec.TBL, t.rec.PTR, t.rec.VAL};
  return out;
}

// Leaves the given user as the tag user after the call. A test that goes on as another operator
// has to call SetTagUser itself.
void tagAs(TagStore& store, int user, int job, std::initializer_list<int> records) {
  SetTagUser(user);
  for (int r : records)
    store.TagOne(job, r, QString::number(r));
}
} // namespace

// The store takes the operator from SetTagUser and not as an argument, so each test sets it before
// its first tag. Results are checked in three places: the return value, the record buffer of the
// store and the file itself.
class TagStoreTest : public QObject {
  Q_OBJECT

private slots:
  // TagOne returns true for a new tag and false when the tag was there already; in the second case
  // the value is still replaced.
  void taggingTwiceLeavesOneTagWithTheNewValue() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    TagStore store(ws);
    SetTagUser(3);
    QVERIFY(store.TagOne(106, 42, QStringLiteral("42")));
    // The value field is ten wide: eight blanks and the two digits of 42.
    QCOMPARE(store.rec().VAL, QStringLiteral("        42"));
    QVERIFY(!store.TagOne(106, 42, QStringLiteral("ABC")));
    QCOMPARE(allTags(ws), (QList<Tag>{{3, 106, 42, QStringLiteral("ABC")}}));
    // The store leaves the payer number at 0; completing a selection fills it in later.
    QCOMPARE(store.rec().PAYERAUTOINC, 0);
    QVERIFY(store.IsTagged(106, 42));
    QVERIFY(!store.IsTagged(106, 43));
    QCOMPARE(store.rec().PTR, 0); // a miss leaves the buffer cleared
    QVERIFY(msgs.shown().isEmpty());
  }

  // A zero job or record is turned away by each call without a message. For UntagAll in
  // particular, job 0 does not mean all jobs.
  void zeroJobOrRecordChangesNothing() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    TagStore store(ws);
    tagAs(store, 3, 106, {1, 2});
    // The snapshot holds two real tags, so a call that removes something by mistake is noticed as
    // well as one that adds.
    const QList<Tag> before = allTags(ws);
    QVERIFY(!store.TagOne(106, 0, QStringLiteral("1")));
    QVERIFY(!store.TagOne(0, 5, QStringLiteral("5")));
    store.UntagOne(0, 1);
    store.FlipOne(106, 0, QString());
    store.UntagAll(0);
    QVERIFY(!store.IsTagged(0, 1));
    QCOMPARE(allTags(ws), before);
    QVERIFY(msgs.shown().isEmpty());
  }

  // Tried from both sides: record 9 starts without a tag, and record 7 starts with one.
  void flippingTwiceRestoresTheTable() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    TagStore store(ws);
    tagAs(store, 3, 601, {7, 8});
    const QList<Tag> before = allTags(ws);
    store.FlipOne(601, 9, QString());
    QVERIFY(store.IsTagged(601, 9));
    store.FlipOne(601, 9, QString());
    QCOMPARE(allTags(ws), before);
    // Record 7 was stored through tagAs with its number as value. Flipping it back with the same
    // text gives the same ten characters, so the whole table compares equal.
    store.FlipOne(601, 7, QStringLiteral("7"));
    QVERIFY(!store.IsTagged(601, 7));
    // Removing a tag clears the buffer of the store, just as a lookup that finds nothing does.
    QCOMPARE(store.rec().PTR, 0);
    store.FlipOne(601, 7, QStringLiteral("7"));
    QCOMPARE(allTags(ws), before);
    QVERIFY(msgs.shown().isEmpty());
  }

  // Numbers are aligned to the right in ten characters so that they compare as text in numeric
  // order; other text starts at the left.
  void valuesAreStoredAsTheRunsReadThem_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("stored");
    QTest::newRow("number right-aligned") << "42"
                                          << "        42";
    QTest::newRow("ten digits fill the field") << "1234567890"
                                               << "1234567890";
    QTest::newRow("signed number") << "-7"
                                   << "        -7";
    // Three characters, so seven blanks go in front; the decimal point does not make it text.
    QTest::newRow("decimal number") << "1.5"
                                    << "       1.5";
    // The blanks given are taken off before aligning; otherwise 42 would be stored in two
    // different forms.
    QTest::newRow("number with blanks around") << " 42 "
                                               << "        42";
    QTest::newRow("text as it is") << "ABC"
                                   << "ABC";
    // A blank between the digits means that it is no number, so it stays at the left without
    // padding.
    QTest::newRow("text with digits") << "4 2"
                                      << "4 2";
    // The first ten of thirteen characters are kept.
    QTest::newRow("text cut to ten") << "ABCDEFGHIJKLM"
                                     << "ABCDEFGHIJ";
    // A blank value is stored empty and not as ten blanks or a zero.
    QTest::newRow("blank") << ""
                           << "";
  }
  void valuesAreStoredAsTheRunsReadThem() {
    QFETCH(QString, given);
    QFETCH(QString, stored);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    TagStore store(ws);
    SetTagUser(3);
    QVERIFY(store.TagOne(106, 1, given));
    QCOMPARE(allTags(ws), (QList<Tag>{{3, 106, 1, stored}}));
    QVERIFY(msgs.shown().isEmpty());
  }

  // The tags around the cleared job differ from it in one part of the key or in both, so a walk
  // that runs past its range would remove one of them.
  void untagAllClearsOnlyTheOperatorsJob() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    TagStore store(ws);
    SetTagUser(3);
    // Nothing to remove is no failure.
    store.UntagAll(106); // an empty table
    tagAs(store, 3, 106, {1, 2, 3});
    tagAs(store, 3, 601, {1, 2});
    tagAs(store, 4, 106, {2, 5});
    tagAs(store, 2, 107, {1});
    // Needed because the last tagAs left operator 2 as the tag user.
    SetTagUser(3);
    store.UntagAll(106);
    QVERIFY(!store.failed());
    // Of eight tags the three of operator 3 for job 106 are gone and five remain: the same
    // operator's other job, the same job of operator 4, and a tag that sorts before them all.
    QCOMPARE(allTags(ws), (QList<Tag>{{2, 107, 1, QStringLiteral("         1")},
                                      {3, 601, 1, QStringLiteral("         1")},
                                      {3, 601, 2, QStringLiteral("         2")},
                                      {4, 106, 2, QStringLiteral("         2")},
                                      {4, 106, 5, QStringLiteral("         5")}}));
    // The last job of the last operator goes as the others did.
    for (auto [user, job] : {std::pair{4, 106}, std::pair{2, 107}, std::pair{3, 601}}) {
      // UntagAll works for the current tag user, so the operator has to be set for each pair. The
      // first pair, 4 and 106, ends at the end of the file and not at the tag of someone else.
      SetTagUser(user);
      store.UntagAll(job);
    }
    QVERIFY(allTags(ws).isEmpty());
    QVERIFY(msgs.shown().isEmpty());
  }

  // Operator is part of what identifies a tag, so two operators can tag the same record for the
  // same job without touching each other's tag.
  void anotherOperatorsTagsAreInvisible() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Workspace ws{currentDirectories()};
    TagStore store(ws);
    tagAs(store, 4, 106, {9});
    SetTagUser(3);
    QVERIFY(!store.IsTagged(106, 9));
    store.UntagOne(106, 9);
    // The result true means a new tag was made, although operator 4 already has one for this
    // record.
    QVERIFY(store.TagOne(106, 9, QStringLiteral("9"))); // a tag of operator 3's own
    // Removes the tag that operator 3 has just made; that of operator 4 is the only one left
    // below.
    store.FlipOne(106, 9, QStringLiteral("9"));
    SetTagUser(4);
    QVERIFY(store.IsTagged(106, 9));
    QCOMPARE(allTags(ws), (QList<Tag>{{4, 106, 9, QStringLiteral("         9")}}));
    QVERIFY(msgs.shown().isEmpty());
  }

  void aFailedDeleteIsToldOnceAndTheTagStays() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    {
      // The inner block closes the store and the workspace before the file is opened directly
      // through SQLite.
      Workspace ws{currentDirectories()};
      TagStore store(ws);
      tagAs(store, 3, 106, {1, 2, 3});
    }
    // The engine refuses every delete of the file, as a damaged or locked file would.
    sqlite3* db = nullptr;
    // The table file is an SQLite database in spite of its extension, so a trigger can be put into
    // it from outside.
    QCOMPARE(sqlite3_open(qPrintable(dirs.startPath() + "TAGFILE_.TPS"), &db), SQLITE_OK);
    // The trigger aborts the statement with the text kept, which returns in the message checked
    // below. It is stored in the database and so also holds for the connection opened next.
    QCOMPARE(sqlite3_exec(db,
                          "CREATE TRIGGER keep BEFORE DELETE ON \"TagFile_\" BEGIN SELECT "
                          "RAISE(ABORT, 'kept'); END",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
    Workspace ws{currentDirectories()};
    TagStore store(ws);
    SetTagUser(3);
    // Record 2 is tagged, so flipping it means a delete, and the trigger refuses that.
    store.FlipOne(106, 2, QStringLiteral("2"));
    QVERIFY(store.failed());
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(msgs.lastCaption(), QStringLiteral("Record was not deleted"));
    QCOMPARE(msgs.lastText(),
             QStringLiteral(
                 "An error (kept) was experienced when deleting a record from the TagFile_ file."));
    QVERIFY(store.IsTagged(106, 2));
    store.UntagAll(106);
    QVERIFY(store.failed());
    QCOMPARE(msgs.shown().size(), 2); // one message for the whole job, not one per tag
    // All three tags survive: the refused UntagAll removed none of them.
    QCOMPARE(allTags(ws).size(), 3);
  }
};

NR4_TEST(TagStoreTest)
#include "TagStoreTest.moc"
