// What a selection lists for each job, and what its confirmation leaves for the runs: payer
// tags completed in the payer runs' order, the print sequence in print order, a record gone
// since it was tagged told and dropped; the walks of Tag All and Flip All a slice at a time.
#include "core/selection/Selection.h"
#include "PayerDesk.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/selection/TagStore.h"
#include "core/selection/TagWalk.h"
#include "core/shell/DataDirectory.h"

#include <QTest>
#include <tuple>

using namespace nr4;

namespace {
// Operator number used for the tags in most tests; 4 and 9 stand in below for other operators, so
// rows filed under the wrong number show up as extra or missing.
constexpr std::int32_t kUser = 3;

// The constructor makes operator 3 the tag user, and TagOne files under whoever is the tag user at
// the time of the call. A test that calls SetTagUser(4) therefore changes the owner of the tags it
// makes afterwards, not of those already stored.
struct Desk : nr4test::PayerDesk {
  Desk() { SetTagUser(kUser); }
  // The names the list of `list` shows, in name order.
  QStringList listed(const SelectionList& list, bool taggedOnly) {
    // Both branches read the table directly under the condition from listCondition, so the names
    // returned depend on that condition and not on a window.
    QStringList out;
    if (list.kind == SelectionList::Kind::Payers) {
      Table<Payer> t(ws, tables::Payer);
      t.open();
      t.setCondition(listCondition(list, taggedOnly));
      t.setOrder(Payer::KeySumName);
      while (t.next() == Status::Ok)
        out << t.rec.SLIPNAME_01;
    } else {
      Table<Recipient> t(ws, tables::Recipient);
      t.open();
      t.setCondition(listCondition(list, taggedOnly));
      // The buffer is cleared before the payer number goes in, because setOrder takes the fixed
      // part of the key from the record. The 1 holds the first key field, the payer, so only that
      // payer's recipients are read, by name.
      t.clear();
      t.rec.PAYERAUTOINC = list.payer;
      t.setOrder(Recipient::KeyName, 1);
      while (t.next() == Status::Ok)
        out << t.rec.NAME_01;
    }
    return out;
  }
  // The print rows of (user, job) in print order: payer, recipient's name, recipient.
  QList<std::tuple<int, QString, int>> printRows(std::int32_t user, int job) {
    Table<PrintOne> t(ws, tables::PrintOne);
    QList<std::tuple<int, QString, int>> out;
    t.open();
    t.clear();
    t.rec.USER = user;
    t.rec.TAGNUMBER = job;
    // The 2 holds USER and TAGNUMBER at the values just set; the rest of the key then decides the
    // order of the rows. Without the clear above, values of an earlier record could remain in the
    // buffer.
    t.setOrder(PrintOne::KeyPrintSeq, 2);
    while (t.next() == Status::Ok)
      out << std::tuple<int, QString, int>{t.rec.PAYERAUTOINC, t.rec.NAME, t.rec.RCPTAUTOINC};
    return out;
  }
  // The payer tags of (user, job) in the order the payer runs visit them.
  QList<std::pair<QString, int>> payerTags(std::int32_t user, int job) {
    Table<TagFile> t(ws, tables::TagFile_);
    QList<std::pair<QString, int>> out;
    t.open();
    t.clear();
    t.rec.USR = user;
    t.rec.TBL = job;
    // Held to one operator and job, the key goes on with the payer's name and then the payer
    // number, which is why the tests can expect equal names in number order.
    t.setOrder(TagFile::PayerKey, 2);
    while (t.next() == Status::Ok)
      out << std::pair{t.rec.SUMNAME, int{t.rec.PAYERAUTOINC}};
    return out;
  }
  // Built on the workspace of the base class, which exists by then because a base is constructed
  // before the members of the derived class.
  TagStore tags{ws};
};

using Row = std::tuple<int, QString, int>;
} // namespace

// QtTest runs each private slot as a test of its own. The slots build their directories first,
// then the scripted messages, then the desk; as locals are destroyed in reverse, the desk lets go
// of its tables while the directories still exist.
class SelectionTest : public QObject {
  Q_OBJECT

private slots:
  // The lists are compared first without tags and then tagged only, with tags spread over two
  // operators and three jobs so that a condition that forgets one of them gives a wrong name.
  void eachJobListsItsRecords() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    const std::int32_t acme = d.addPayer(QStringLiteral("Acme"));
    const std::int32_t old = d.addPayer(QStringLiteral("Bygone"), "2008");
    d.addPayer(QStringLiteral("Crest"));
    d.addRecipient(acme, QStringLiteral("Ann"), true);
    const std::int32_t bob = d.addRecipient(acme, QStringLiteral("Bob"), false);
    d.addRecipient(acme, QStringLiteral("Cy"), true);
    d.addRecipient(old, QStringLiteral("Dee"), true);
    using K = SelectionList::Kind;
    // Job 107 leaves out the payer of 2008, while 106 lists payers of both years.
    QCOMPARE(d.listed({K::Payers, 107, kUser}, false), (QStringList{"Acme", "Crest"}));
    QCOMPARE(d.listed({K::Payers, 106, kUser}, false), (QStringList{"Acme", "Bygone", "Crest"}));
    // Job 601 lists only recipients added with true, so Bob is missing; 605 takes all three.
    QCOMPARE(d.listed({K::Recipients, 601, kUser, acme}, false), (QStringList{"Ann", "Cy"}));
    QCOMPARE(d.listed({K::Recipients, 605, kUser, acme}, false), (QStringList{"Ann", "Bob", "Cy"}));
    // Tagged only: the user's tags of the job, and still the job's own rule.
    d.tags.TagOne(107, old, QString::number(old));
    d.tags.TagOne(106, old, QString::number(old));
    // From here on tags belong to operator 4: Bygone stays tagged by 3, and Acme and Bob are
    // tagged by 4.
    SetTagUser(4);
    d.tags.TagOne(106, acme, QString::number(acme));
    // Bygone does carry a tag of operator 3 for job 107, yet the list is empty, because the year
    // rule of the job applies together with the tag.
    QCOMPARE(d.listed({K::Payers, 107, kUser}, true), QStringList{});
    QCOMPARE(d.listed({K::Payers, 106, kUser}, true), QStringList{"Bygone"});
    QCOMPARE(d.listed({K::Payers, 106, 4}, true), QStringList{"Acme"});
    d.tags.TagOne(605, bob, QString());
    QCOMPARE(d.listed({K::Recipients, 605, 4, acme}, true), QStringList{"Bob"});
    // Bob is tagged for 605 and not for 601, so the same operator and payer give an empty list
    // here.
    QCOMPARE(d.listed({K::Recipients, 601, 4, acme}, true), QStringList{});
    QVERIFY(msgs.shown().isEmpty());
  }

  // TagOne leaves the payer's name and number in the tag empty. The completion fills them in, and
  // the key of the payer runs sorts by them.
  void payerTagsAreCompletedForThePayerRuns() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    const std::int32_t zed = d.addPayer(QStringLiteral("Zed Holdings"));
    const std::int32_t acme = d.addPayer(QStringLiteral("Acme"));
    const std::int32_t also = d.addPayer(QStringLiteral("Acme"));
    // Tagged in neither name nor number order, so the order expected below can come only from the
    // completed fields.
    for (std::int32_t p : {zed, also, acme})
      d.tags.TagOne(106, p, QString::number(p));
    d.tags.TagOne(104, zed, QString::number(zed)); // another job of the same operator
    QCOMPARE(completePayerSelection(d.ws, 106, kUser), 3);
    // Two payers share the name Acme; the one added first has the lower number and comes first.
    QCOMPARE(d.payerTags(kUser, 106), (QList<std::pair<QString, int>>{
                                          {"Acme", acme}, {"Acme", also}, {"Zed Holdings", zed}}));
    // The tag of job 104 still has an empty name and payer 0, which shows that only the job asked
    // for was completed.
    QCOMPARE(d.payerTags(kUser, 104), (QList<std::pair<QString, int>>{{QString(), 0}}));
    QVERIFY(d.printRows(kUser, 106).isEmpty()); // a payer job prints no sequence
    // No tag was made for job 110, so the count is 0, and no message is shown for it.
    QCOMPARE(completePayerSelection(d.ws, 110, kUser), 0);
    QVERIFY(msgs.shown().isEmpty());
  }

  void aRecipientJobPrintsTheTaggedPayersRecipients_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<bool>("allRecipients");
    QTest::newRow("slips: those with a slip due") << 601 << false;
    QTest::newRow("labels: every recipient") << 605 << true;
  }
  // Runs once for each data row. Payer tags are turned into rows for the recipients of those
  // payers, and the job decides whether recipients without a slip due are among them.
  void aRecipientJobPrintsTheTaggedPayersRecipients() {
    QFETCH(int, job);
    QFETCH(bool, allRecipients);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    const std::int32_t second = d.addPayer(QStringLiteral("Acme"));
    const std::int32_t first = d.addPayer(QStringLiteral("Zed"));
    const std::int32_t untagged = d.addPayer(QStringLiteral("Other"));
    const std::int32_t z = d.addRecipient(second, QStringLiteral("Zoe"), true);
    const std::int32_t a = d.addRecipient(second, QStringLiteral("Al"), false);
    const std::int32_t a2 = d.addRecipient(second, QStringLiteral("Al"), true);
    const std::int32_t m = d.addRecipient(first, QStringLiteral("Mo"), true);
    d.addRecipient(untagged, QStringLiteral("Ned"), true);
    for (std::int32_t p : {first, second})
      d.tags.TagOne(job, p, QString::number(p));
    // Rows of an earlier selection of the job go; another operator's stay.
    Table<PrintOne> one(d.ws, tables::PrintOne);
    QVERIFY(one.open());
    // One old row each for operators 3 and 4, both naming the untagged payer, so a row that is
    // left over can be told from one that is newly made.
    for (std::int32_t user : {kUser, 4}) {
      one.prime();
      one.rec.USER = user;
      one.rec.TAGNUMBER = job;
      one.rec.PAYERAUTOINC = untagged;
      QCOMPARE(one.insert(), Status::Ok);
    }
    // Payers come in number order, then names, then recipient numbers: the payer called second was
    // added first and leads, and its two recipients named Al follow the order in which they were
    // added.
    QList<Row> expected{
        {second, "Al", a}, {second, "Al", a2}, {second, "Zoe", z}, {first, "Mo", m}};
    // The first Al has no slip due, so job 601 expects three rows where 605 expects four.
    if (!allRecipients) expected.removeFirst();
    // For a recipient job the count is that of the print rows, 3 or 4, and not of the two tagged
    // payers.
    QCOMPARE(completePayerSelection(d.ws, job, kUser), expected.size());
    QCOMPARE(d.printRows(kUser, job), expected);
    QCOMPARE(d.printRows(4, job).size(), 1);
    QVERIFY(msgs.shown().isEmpty());
  }

  // Both payers are tagged, but their only recipients have no slip due, so no row can be made from
  // them.
  void slipsOfPayersWithoutASlipDueSelectNothing() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    for (const char* name : {"Acme", "Zed"}) {
      const std::int32_t p = d.addPayer(QString::fromLatin1(name));
      d.addRecipient(p, QStringLiteral("Nil"), false);
      d.tags.TagOne(601, p, QString::number(p));
    }
    QCOMPARE(completePayerSelection(d.ws, 601, kUser), 0);
    QCOMPARE(d.payerTags(kUser, 601).size(), 2); // the tags stay for another try
    QVERIFY(d.printRows(kUser, 601).isEmpty());
  }

  // Here the tags point at recipients and not at payers, and the print rows are made from exactly
  // those records.
  void aRecipientSelectionPrintsTheTaggedRecipients() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    const std::int32_t p = d.addPayer(QStringLiteral("Acme"));
    const std::int32_t zoe = d.addRecipient(p, QStringLiteral("Zoe"), true);
    const std::int32_t nil = d.addRecipient(p, QStringLiteral("Nil"), false);
    const std::int32_t al = d.addRecipient(p, QStringLiteral("Al"), true);
    d.addRecipient(p, QStringLiteral("Untagged"), true);
    for (std::int32_t r : {zoe, nil, al})
      d.tags.TagOne(601, r, QString());
    // Three recipients are tagged, but Nil has no slip due and job 601 leaves it out, which gives
    // 2.
    QCOMPARE(completeRecipientSelection(d.ws, 601, kUser), 2);
    QCOMPARE(d.printRows(kUser, 601), (QList<Row>{{p, "Al", al}, {p, "Zoe", zoe}}));
    // The tags of job 601 do not count for 605; once Nil is tagged for 605 it prints there, since
    // that job asks for no slip.
    QCOMPARE(completeRecipientSelection(d.ws, 605, kUser), 0);
    d.tags.TagOne(605, nil, QString());
    QCOMPARE(completeRecipientSelection(d.ws, 605, kUser), 1);
    QCOMPARE(d.printRows(kUser, 605), (QList<Row>{{p, "Nil", nil}}));
    // Completing 605 replaced only rows of its own job, so the two rows of 601 are still there.
    QCOMPARE(d.printRows(kUser, 601).size(), 2);
    QVERIFY(msgs.shown().isEmpty());
  }

  // One record of each kind disappears between tagging and completion: the payer Gone, and with it
  // the recipient Lost.
  void aRecordGoneSinceItWasTaggedIsToldAndDropped() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    const std::int32_t kept = d.addPayer(QStringLiteral("Kept"));
    const std::int32_t gone = d.addPayer(QStringLiteral("Gone"));
    const std::int32_t rcp = d.addRecipient(kept, QStringLiteral("Left"), true);
    const std::int32_t lost = d.addRecipient(gone, QStringLiteral("Lost"), true);
    for (std::int32_t p : {kept, gone})
      d.tags.TagOne(106, p, QString::number(p));
    d.tags.TagOne(605, rcp, QString());
    d.tags.TagOne(605, lost, QString());
    // The record has to be fetched by its number first, as remove acts on the record the table
    // currently holds.
    d.payers.clear();
    d.payers.rec.AUTOINC = gone;
    QCOMPARE(d.payers.fetch(Payer::KeyAutoInc), Status::Ok);
    QCOMPARE(d.payers.remove(), Status::Ok); // its recipients go with it

    // The count leaves out the dropped payer, and the payer that remains is still completed with
    // its name and number.
    QCOMPARE(completePayerSelection(d.ws, 106, kUser), 1);
    QCOMPARE(msgs.lastCaption(), QStringLiteral("Record Retrieval Error"));
    QVERIFY(msgs.lastText().contains(QStringLiteral("Payer")));
    QCOMPARE(d.payerTags(kUser, 106), (QList<std::pair<QString, int>>{{"Kept", kept}}));
    QCOMPARE(completeRecipientSelection(d.ws, 605, kUser), 1);
    // One message came from the payer completion and one from the recipient completion.
    QCOMPARE(msgs.shown().size(), 2);
    QVERIFY(!d.tags.IsTagged(605, lost));
  }

  // selectAllPayers does in one call what tagging by hand and completing do together: it clears
  // the old tags, tags what the job lists and completes those tags.
  void theReturnCanSelectEveryPayerOfTheYearWithoutAWindow() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    const std::int32_t b = d.addPayer(QStringLiteral("Beta"));
    const std::int32_t old = d.addPayer(QStringLiteral("Old"), "2008");
    const std::int32_t a = d.addPayer(QStringLiteral("Alpha"));
    d.tags.TagOne(107, old, QString::number(old)); // an earlier selection's tag
    // A different tag user is set beforehand to show that the call makes the operator it is given
    // the tag user, and leaves it so.
    SetTagUser(9);
    // Alpha and Beta belong to the year; the older tag on the payer of 2008 is gone from the
    // result below.
    QCOMPARE(selectAllPayers(d.ws, 107, kUser), 2);
    QCOMPARE(GetTagUser(), kUser);
    QCOMPARE(d.payerTags(kUser, 107), (QList<std::pair<QString, int>>{{"Alpha", a}, {"Beta", b}}));
    QCOMPARE(selectAllPayers(d.ws, 605, kUser), 0); // payers without recipients print nothing
    QVERIFY(msgs.shown().isEmpty());
  }

  void walksGoASliceAtATime() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    const std::int32_t p = d.addPayer(QStringLiteral("Acme"));
    QList<std::int32_t> shown, hidden;
    // The numbers 0, 3, 6 up to 27 go to hidden, 10 in all, and have no slip due; the other 20 are
    // what job 601 lists.
    for (int i = 0; i < 30; ++i)
      (i % 3 == 0 ? hidden : shown) << d.addRecipient(p, QStringLiteral("R%1").arg(i), i % 3 != 0);
    Table<Recipient> walked(d.ws, tables::Recipient);
    QVERIFY(walked.open());
    // Each walk sets the condition and the payer range anew, because the earlier walk has left the
    // table at its end.
    const auto walk = [&](TagWalk::Action action, bool taggedOnly) {
      walked.setCondition(
          listCondition({SelectionList::Kind::Recipients, 601, kUser, p}, taggedOnly));
      walked.clear();
      walked.rec.PAYERAUTOINC = p;
      walked.setOrder(Recipient::KeyPayer, 1);
      // The two functions give the walk the number of the record the table stands on and the value
      // for its tag, blank for recipients.
      TagWalk w(
          d.tags, walked, 601, action, [&] { return walked.rec.AUTOINC; },
          [] { return QString(); });
      int slices = 0;
      // With a deadline that has already passed, each step does one record and returns true; the
      // step that finds no more returns false. The number of slices is thus the number of records
      // walked.
      while (w.step(QDeadlineTimer(0))) // a slice already over still does one record
        ++slices;
      return slices;
    };
    const auto tagged = [&](const QList<std::int32_t>& records) {
      int n = 0;
      for (std::int32_t r : records)
        n += d.tags.IsTagged(601, r) ? 1 : 0;
      return n;
    };
    // The 20 listed recipients take 20 slices, and the 10 that the list leaves out get no tag.
    QCOMPARE(walk(TagWalk::Action::Tag, false), 20);
    QCOMPARE(tagged(shown), 20);
    QCOMPARE(tagged(hidden), 0);
    d.tags.TagOne(601, hidden.first(), QString()); // a tag the list does not show
    // Now 19 of the 20 listed recipients are tagged, and so is one that the list does not show.
    d.tags.UntagOne(601, shown.first());
    walk(TagWalk::Action::Tag, true); // only tagged rows shown: nothing left to tag
    QCOMPARE(tagged(shown), 19);
    // Flipping removes the very tags by which the rows are listed. The walk must still reach all
    // 19, which the count of 0 proves, and the hidden tag stays.
    walk(TagWalk::Action::Flip, true);
    QCOMPARE(tagged(shown), 0);
    QCOMPARE(tagged(hidden), 1);
    // None of the 20 is tagged at this point, so flipping the full list tags them all.
    walk(TagWalk::Action::Flip, false);
    QCOMPARE(tagged(shown), 20);
    QVERIFY(msgs.shown().isEmpty());
  }
};

// The moc output is included after the class because Q_OBJECT stands in a .cpp here, and the
// generated code needs the full class definition.
NR4_TEST(SelectionTest)
#include "SelectionTest.moc"
