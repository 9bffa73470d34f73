// The rules behind the payer totals, the operator windows and the transmitter form, without a
// window: the recount and what it stores, the operator current after the browse closes, the
// operator's save under the table's checks, and the transmitter's start and save.
#include "LookupFixture.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Globals.h"
#include "core/maintenance/OperatorRules.h"
#include "core/maintenance/PayerCounts.h"
#include "core/maintenance/PayerTotals.h"
#include "core/maintenance/TransmitterRules.h"
#include "core/shell/DataDirectory.h"

#include <QTest>
#include <memory>

using namespace nr4;

namespace {
// Cents for one recipient, written in braces by position: {1, 10000, 1500, 1000, 250} is print
// number 1, box 16, box 17, box 26, box 27. A print number of 0 puts the recipient on file without
// making it a slip.
struct Slip {
  std::int32_t printNr;
  qint64 box16, box17, box26, box27; // cents
};

// A data directory with payers and recipients, on tables of the test's own.
struct Payers {
  Payers() {
    // The helpers stop the whole run with qFatal, because a QVERIFY here would return only from
    // the helper and let the test go on with half its data.
    if (!payers.open() || !recipients.open()) qFatal("cannot open the payer files");
  }
  // A payer whose stored counts are `onFile` and `slips`, whatever it really holds.
  std::int32_t addPayer(const char* name, std::int32_t onFile, std::int32_t slips) {
    payers.prime();
    payers.rec.SLIPNAME_01 = QString::fromLatin1(name);
    payers.rec.NUMBERONFILE = onFile;
    payers.rec.NUMBERSLIPSNR = slips;
    if (payers.insert() != Status::Ok) qFatal("cannot insert a payer");
    // The number is read back from the record after the insert; the tests use it as the key for
    // everything else they do with the payer.
    return payers.rec.AUTOINC;
  }
  void addRecipient(std::int32_t payer, const Slip& s) {
    recipients.prime();
    recipients.rec.PAYERAUTOINC = payer;
    // The running number gives each recipient a name of its own: Recipient 1, Recipient 2 and so
    // on.
    recipients.rec.NAME_01 = QStringLiteral("Recipient %1").arg(++named);
    recipients.rec.PRINT_NR = s.printNr;
    recipients.rec.BOX16_GROSS = Money::money(s.box16);
    recipients.rec.BOX17_WITHHELD = Money::money(s.box17);
    recipients.rec.BOX26_GROSS = Money::money(s.box26);
    recipients.rec.BOX27_WITHHELD = Money::money(s.box27);
    if (recipients.insert() != Status::Ok) qFatal("cannot insert a recipient");
  }
  // Fetches the payer from the table again, so the counts are the stored ones and not what a test
  // left in the record. The fetched record stays in payers.rec, and a test may check its other
  // fields afterwards.
  std::pair<std::int32_t, std::int32_t> storedCounts(std::int32_t payer) {
    payers.clear();
    payers.rec.AUTOINC = payer;
    if (payers.fetch(Payer::KeyAutoInc) != Status::Ok) qFatal("payer %d is gone", payer);
    return {payers.rec.NUMBERONFILE, payers.rec.NUMBERSLIPSNR};
  }
  // The whole pass, `batch` recipients at a time as the window reads them.
  PayerRecount recount(std::int32_t payer, int batch) {
    // The loop ends on the first state other than Reading, which need not be Finished, so a caller
    // that relies on the totals checks the state itself.
    PayerRecount r(recipients, payer);
    while (r.read(batch) == PayerRecount::State::Reading) {
    }
    return r;
  }

  // Members are built in this order and destroyed in reverse: the directories come before the
  // workspace, which asks for the current directories, and the workspace before the tables that
  // are opened on it.
  nr4test::TestDirs dirs;
  nr4test::ScriptedMessages msgs;
  Workspace ws{currentDirectories()};
  Table<Payer> payers{ws, tables::Payer};
  Table<Recipient> recipients{ws, tables::Recipient};
  int named = 0;
};

struct Operators {
  Operators() {
    if (!users.open()) qFatal("cannot open the operators");
  }
  // Returns the operator's number as found in the record after the insert, and leaves the new
  // operator in users.rec for the test to change.
  std::int32_t add(const char* name) {
    users.prime();
    users.rec.USERNAME = QString::fromUtf8(name);
    if (users.insert() != Status::Ok) qFatal("cannot insert an operator");
    return users.rec.AUTOINC;
  }
  void remove(std::int32_t number) {
    users.clear();
    users.rec.AUTOINC = number;
    // The record is fetched first, so that the removal acts on the operator asked for; if the
    // fetch fails, the removal is not tried.
    if (users.fetch(Users::KeyAutoInc) != Status::Ok || users.remove() != Status::Ok)
      qFatal("cannot delete operator %d", number);
  }

  nr4test::TestDirs dirs;
  nr4test::ScriptedMessages msgs;
  Workspace ws{currentDirectories()};
  Table<Users> users{ws, tables::Users};
};

// Transmitter and lookup tables on directories of the test's own, as starting a transmitter takes
// both tables.
struct Transmitters {
  Transmitters() {
    QString error;
    // The lookup files have to be written before loo is opened on them below.
    if (!nr4test::writeLookupFiles(dirs.startPath(), nr4test::standardLookupRows(), &error))
      qFatal("cannot write the lookup files: %s", qPrintable(error));
    if (!tra.open() || !loo.open()) qFatal("cannot open the transmitter or the lookup codes");
  }
  nr4test::TestDirs dirs;
  nr4test::ScriptedMessages msgs;
  Workspace ws{currentDirectories()};
  Table<Transmitter> tra{ws, tables::Transmitter};
  Table<Lookup> loo{ws, tables::Lookup};
};
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Each test builds its own fixture, so no test counts on records stored by
// another.
class TotalsAndOperatorsTest : public QObject {
  Q_OBJECT

private slots:
  // --- The recount -------------------------------------------------------------------------

  void recountCountsAndSums_data() {
    QTest::addColumn<int>("batch");
    // A batch smaller than the payer's recipients, one that ends exactly on the last, and one
    // larger: the pass reads each recipient once however the batches fall.
    QTest::newRow("batches of 1") << 1;
    QTest::newRow("batches of 4") << 4;
    QTest::newRow("one batch") << 100;
  }
  void recountCountsAndSums() {
    QFETCH(int, batch);
    Payers d;
    const std::int32_t other = d.addPayer("Other", 1, 1);
    const std::int32_t payer = d.addPayer("Payer", 0, 0);
    // This large amount belongs to another payer; if the pass did not keep to its own payer, it
    // would show up in the totals as 99900 more cents and one more slip.
    d.addRecipient(other, {1, 99900, 0, 0, 0});
    d.addRecipient(payer, {1, 10000, 1500, 1000, 250});
    d.addRecipient(payer, {1, 5000, 750, 0, 0});
    // Counted on file, but its negative amounts are no slip's.
    d.addRecipient(payer, {0, -2000, -300, -100, -10});
    d.addRecipient(payer, {0, 0, 0, 0, 0});

    const PayerRecount r = d.recount(payer, batch);
    QCOMPARE(r.state(), PayerRecount::State::Finished);
    const PayerTotals& t = r.totals();
    // Four recipients are on file but only the two with print number 1 are slips. Box 16 is 10000
    // + 5000 = 15000 and box 17 is 1500 + 750 = 2250; the -2000 and -300 of the third recipient
    // are left out.
    QCOMPARE(t.onFile, 4);
    QCOMPARE(t.slipCount, 2);
    QCOMPARE(t.box16Gross, Money::money(15000));
    QCOMPARE(t.box17Withheld, Money::money(2250));
    QCOMPARE(t.box26Gross, Money::money(1000));
    QCOMPARE(t.box27Withheld, Money::money(250));
    // Gross adds boxes 16 and 26, 15000 + 1000; withheld adds boxes 17 and 27, 2250 + 250.
    QCOMPARE(t.totalGross(), Money::money(16000));
    QCOMPARE(t.totalWithheld(), Money::money(2500));
  }

  void recountRepairsWrongCounts() {
    Payers d;
    // Both stored counts are wrong, in opposite directions: 7 on file has to come down to 3, and 0
    // slips has to go up to 2.
    const std::int32_t payer = d.addPayer("Payer", 7, 0);
    d.addRecipient(payer, {1, 100, 0, 0, 0});
    d.addRecipient(payer, {1, 100, 0, 0, 0});
    d.addRecipient(payer, {0, 0, 0, 0, 0});
    // Someone else changes the payer's name while the pass reads: the name stays.
    PayerRecount r(d.recipients, payer);
    // Two of the three recipients are read, so the change below falls in the middle of the pass.
    QCOMPARE(r.read(2), PayerRecount::State::Reading);
    // A second workspace with its own table plays the other station: it changes the payer on file
    // while d.payers.rec still holds the old name.
    Workspace station{currentDirectories()};
    Table<Payer> otherStation(station, tables::Payer);
    QVERIFY(otherStation.open());
    otherStation.rec.AUTOINC = payer;
    QCOMPARE(otherStation.fetch(Payer::KeyAutoInc), Status::Ok);
    otherStation.rec.SLIPNAME_01 = QStringLiteral("Renamed");
    QCOMPARE(otherStation.update(), Status::Ok);
    QCOMPARE(r.read(10), PayerRecount::State::Finished);

    // Writing back the record held in d.payers would undo the rename, so the new name is kept only
    // if the store starts from the payer as it is on file now.
    QVERIFY(r.store(d.payers));
    QCOMPARE(d.storedCounts(payer), std::make_pair(3, 2));
    // This looks at the record that storedCounts has just fetched, so it has to come after that
    // call.
    QCOMPARE(d.payers.rec.SLIPNAME_01, QStringLiteral("Renamed"));
    QVERIFY(d.msgs.shown().isEmpty());
  }

  void anUnfinishedPassStoresNothing() {
    Payers d;
    const std::int32_t payer = d.addPayer("Payer", 5, 5);
    d.addRecipient(payer, {1, 100, 0, 0, 0});
    d.addRecipient(payer, {0, 0, 0, 0, 0});
    PayerRecount r(d.recipients, payer);
    // One of two recipients is read, so the pass is still in Reading when the store is asked for;
    // the store answers false and the counts stay at 5 and 5.
    QCOMPARE(r.read(1), PayerRecount::State::Reading);
    QVERIFY(!r.store(d.payers));
    QCOMPARE(d.storedCounts(payer), std::make_pair(5, 5));
  }

  void aPayerGoneMeanwhileIsToldAndNotCreated() {
    Payers d;
    const std::int32_t payer = d.addPayer("Payer", 0, 0);
    // The pass is completed before the payer is deleted, so the refusal below comes from the
    // missing record and not from an unfinished pass.
    PayerRecount r = d.recount(payer, 10);
    d.payers.rec.AUTOINC = payer;
    QCOMPARE(d.payers.fetch(Payer::KeyAutoInc), Status::Ok);
    QCOMPARE(d.payers.remove(), Status::Ok);
    QVERIFY(!r.store(d.payers));
    QCOMPARE(d.msgs.lastCaption(), QStringLiteral("Record Retrieval Error"));
    // A count of 0 shows that the failed store did not put the payer back.
    QCOMPARE(d.payers.count(), 0);
  }

  void countsAboveTheFieldSaturate() {
    Payers d;
    const std::int32_t payer = d.addPayer("Payer", 3, 3);
    const bool written = d.recipients.transaction([&] {
      // The bound is inclusive, so kMaxCount + 1 recipients are added. i % 2 alternates between 0
      // and 1, which makes every second one a slip.
      for (int i = 0; i <= kMaxCount; ++i)
        d.addRecipient(payer, {i % 2, 100, 0, 0, 0});
      return true;
    });
    QVERIFY(written);
    const PayerRecount r = d.recount(payer, 5000);
    // The totals are wider than the stored field and keep the true count; the limit is applied
    // only when the counts are stored.
    QCOMPARE(r.totals().onFile, qint64{kMaxCount} + 1);
    QVERIFY(r.store(d.payers));
    // 32768 on file, 16384 of them slips: the first is held at the field's largest value.
    QCOMPARE(d.storedCounts(payer), std::make_pair(kMaxCount, 16384));
  }

  // --- The operators -----------------------------------------------------------------------

  void operatorCurrentAfterTheBrowse_data() {
    QTest::addColumn<int>("operators");
    QTest::addColumn<int>("deleted"); // 0: none, else the operator deleted before closing
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expected");
    QTest::newRow("one operator, none chosen: it becomes current") << 1 << 0 << 0 << 1;
    QTest::newRow("two operators, none chosen: still none") << 2 << 0 << 0 << 0;
    QTest::newRow("two operators, one chosen: it stays") << 2 << 0 << 2 << 2;
    QTest::newRow("the current one deleted: none") << 3 << 2 << 2 << 0;
    QTest::newRow("another deleted: the current one stays") << 3 << 1 << 2 << 2;
    QTest::newRow("the current one deleted, one left: that one") << 2 << 1 << 1 << 2;
    QTest::newRow("none on file") << 0 << 0 << 0 << 0;
  }
  void operatorCurrentAfterTheBrowse() {
    QFETCH(int, operators);
    QFETCH(int, deleted);
    QFETCH(int, current);
    QFETCH(int, expected);
    Operators o;
    // The comparison also makes sure the operators are numbered 1, 2, 3 in order of adding, since
    // the rows name them by number.
    for (int i = 1; i <= operators; ++i)
      QCOMPARE(o.add(QByteArray("Operator ").append(QByteArray::number(i)).constData()), i);
    if (deleted) o.remove(deleted);
    // A current operator still on file stays. Otherwise a sole remaining operator takes over, and
    // with none or several left the answer is 0: of three with number 2 deleted, 1 and 3 remain,
    // so neither is picked.
    QCOMPARE(operatorAfterBrowse(o.users, current), expected);
  }

  void theFirstOperatorIsAwaited() {
    Operators o;
    QVERIFY(noOperatorOnFile(o.users));
    o.add("Marie");
    QVERIFY(!noOperatorOnFile(o.users));
  }

  // The space belongs between two names only; with one of them empty, the other must stand without
  // a leading or trailing blank.
  void summaryContactName_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("shown");
    QTest::newRow("both") << "Jean"
                          << "Tremblay"
                          << "Jean Tremblay";
    QTest::newRow("given name full width") << "Jean-Luc"
                                           << "Tremblay"
                                           << "Jean-Luc Tremblay";
    QTest::newRow("no given name") << ""
                                   << "Tremblay"
                                   << "Tremblay";
    QTest::newRow("no surname") << "Jean"
                                << ""
                                << "Jean";
    QTest::newRow("neither") << ""
                             << ""
                             << "";
  }
  void summaryContactName() {
    QFETCH(QString, given);
    QFETCH(QString, surname);
    QFETCH(QString, shown);
    Users u;
    u.CONTACTGIVENNAME = given;
    u.CONTACTSURNAME = surname;
    // The nr4:: is needed because this slot has the same name and would hide the function inside
    // the class.
    QCOMPARE(nr4::summaryContactName(u), shown);
  }

  // Both ends of the range and the first value beyond it.
  void taxOfficeRange_data() {
    QTest::addColumn<int>("office");
    QTest::addColumn<bool>("stored");
    QTest::newRow("0") << 0 << true;
    QTest::newRow("99") << 99 << true;
    QTest::newRow("100") << 100 << false;
  }
  void taxOfficeRange() {
    QFETCH(int, office);
    QFETCH(bool, stored);
    Operators o;
    o.users.prime();
    o.users.rec.USERNAME = QStringLiteral("Marie");
    o.users.rec.TAXOFFICE = office;
    // The second argument is true for a new record and false for a change to an existing one.
    QCOMPARE(storeOperator(o.users, true) == Status::Ok, stored);
    QCOMPARE(o.users.count(), stored ? 1 : 0);
    if (!stored) {
      QCOMPARE(o.msgs.lastCaption(), QStringLiteral("Range Error"));
      QCOMPARE(o.msgs.lastText(),
               QStringLiteral("The value of USR:TaxOffice must be in range 0 .. 99."));
    } else {
      QVERIFY(o.msgs.shown().isEmpty());
    }
  }

  void aChangedOperatorKeepsTheRange() {
    Operators o;
    o.add("Marie");
    // The record still holds the operator just added, so it can be changed without a fetch.
    o.users.rec.TAXOFFICE = 120;
    QCOMPARE(storeOperator(o.users, false), Status::Invalid);
    QCOMPARE(o.msgs.lastCaption(), QStringLiteral("Range Error"));
    // The refused save leaves the record in place, so correcting the one field is enough to save
    // it.
    o.users.rec.TAXOFFICE = 12;
    QCOMPARE(storeOperator(o.users, false), Status::Ok);
  }

  void operatorNamesAreUniqueInTheirExactCase() {
    Operators o;
    o.add("Marie Roy");
    o.users.prime();
    o.users.rec.USERNAME = QStringLiteral("Marie Roy");
    QCOMPARE(storeOperator(o.users, true), Status::Duplicate);
    QCOMPARE(o.msgs.lastCaption(), QStringLiteral("Duplicate Key Error"));
    QCOMPARE(o.msgs.lastText(),
             QStringLiteral("Adding this record creates a duplicate entry for the key: "
                            "USR:KeyUserName"));
    // Only the case differs from the name on file. The record refused above is used again, and the
    // count of 2 shows that the refused insert added nothing.
    o.users.rec.USERNAME = QStringLiteral("MARIE ROY");
    QCOMPARE(storeOperator(o.users, true), Status::Ok);
    QCOMPARE(o.users.count(), 2);
  }

  // --- The transmitter ---------------------------------------------------------------------

  void aNewTransmitterStartsOnTheDefaultProvince_data() {
    QTest::addColumn<QString>("province");
    QTest::addColumn<int>("provinceNumber");
    QTest::addColumn<int>("countryNumber");
    QTest::newRow("a province: Canada") << "QC" << 190 << 4;
    QTest::newRow("a state: the USA") << "NY" << 186 << 1;
  }
  void aNewTransmitterStartsOnTheDefaultProvince() {
    QFETCH(QString, province);
    QFETCH(int, provinceNumber);
    QFETCH(int, countryNumber);
    Transmitters t;
    // The defaults are not passed to startTransmitter but read from the global G. They outlast the
    // row, so each row sets both the code and its number.
    G.DefaultProv = province;
    G.DefaultProvPDL = provinceNumber;
    QCOMPARE(startTransmitter(t.tra, t.loo), TransmitterStart::Insert);
    QCOMPARE(t.tra.rec.PROV, province);
    QCOMPARE(t.tra.rec.PDL_PROV, provinceNumber);
    // The country is set nowhere in the test; it has to follow from the province, 190 leading to 4
    // and 186 to 1.
    QCOMPARE(t.tra.rec.PDL_COUNTRY, countryNumber);
    QCOMPARE(t.tra.rec.TECHSEX, QStringLiteral("M"));
    QCOMPARE(t.tra.rec.FEDDATATYPE, QStringLiteral("1"));
    QCOMPARE(t.tra.rec.FEDTRANSMITTERTYPE, QStringLiteral("1"));
    QCOMPARE(t.tra.rec.QUERELEVESOURCE, QStringLiteral("1"));
  }

  void theTransmitterIsAlwaysSavedAsOriginal() {
    Transmitters t;
    t.tra.prime();
    t.tra.rec.NAME01 = QStringLiteral("Services ABC");
    // Inserted directly and not through storeTransmitter, so that a value other than 1 really is
    // on file.
    t.tra.rec.FEDDATATYPE = QStringLiteral("2");
    QCOMPARE(t.tra.insert(), Status::Ok);

    QCOMPARE(startTransmitter(t.tra, t.loo), TransmitterStart::Change);
    QCOMPARE(t.tra.rec.NAME01, QStringLiteral("Services ABC"));
    // Starting a change replaces the 2 from the file with 1 in the record, while the name is left
    // as it was.
    QCOMPARE(t.tra.rec.FEDDATATYPE, QStringLiteral("1"));
    // Set after the start, so only the save itself can turn the 3 back into 1.
    t.tra.rec.FEDDATATYPE = QStringLiteral("3");
    QCOMPARE(storeTransmitter(t.tra, false), Status::Ok);
    QCOMPARE(startTransmitter(t.tra, t.loo), TransmitterStart::Change);
    QCOMPARE(t.tra.count(), 1);
    // startTransmitter puts 1 into the record whatever the file holds, so the stored value is
    // proved by reading the row straight from the table.
    t.tra.setOrder(Transmitter::KeyAutoInc);
    t.tra.setStart();
    QCOMPARE(t.tra.next(), Status::Ok);
    QCOMPARE(t.tra.rec.FEDDATATYPE, QStringLiteral("1"));
  }

  // The stored values are the letters M and F, though the message for a refused one lists the
  // words Male and Female.
  void theSalutationIsMaleOrFemale_data() {
    QTest::addColumn<QString>("salutation");
    QTest::addColumn<bool>("stored");
    QTest::newRow("M") << "M" << true;
    QTest::newRow("F") << "F" << true;
    QTest::newRow("blank passes") << "" << true;
    QTest::newRow("X") << "X" << false;
  }
  void theSalutationIsMaleOrFemale() {
    QFETCH(QString, salutation);
    QFETCH(bool, stored);
    Transmitters t;
    QCOMPARE(startTransmitter(t.tra, t.loo), TransmitterStart::Insert);
    // The start has already filled in M, so each row overwrites it, the blank one included.
    t.tra.rec.TECHSEX = salutation;
    QCOMPARE(storeTransmitter(t.tra, true) == Status::Ok, stored);
    QCOMPARE(t.tra.count(), stored ? 1 : 0);
    if (!stored) {
      QCOMPARE(t.msgs.lastCaption(), QStringLiteral("Value Error"));
      QCOMPARE(t.msgs.lastText(),
               QStringLiteral("The value of TRA:TechSex must be in the list : 'Male','Female'."));
    }
  }
};

// The moc include after this is needed because a class with Q_OBJECT is defined in a .cpp file.
NR4_TEST(TotalsAndOperatorsTest)
#include "TotalsAndOperatorsTest.moc"
