// The return's work records: what each record holds down to the byte, the order of payers and
// recipients, the split into numbered work files with the summary count written back, and the
// runs that fail or are cancelled, which leave no work file behind.
#include "core/efile/RevCanMakeFile.h"
#include "ReturnFixture.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/efile/ReturnCheck.h"
#include "core/efile/ReturnRecords.h"
#include "core/shell/DataDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <optional>
#include <utility>

using namespace nr4;
using nr4test::ReturnData;

namespace {

// The tags the run has to find are put under this number. order() tags a payer under kUser + 1 to
// show that another operator's selection stays out of the return.
constexpr std::int32_t kUser = 3;

// A start-up and a data directory of the test's own with the return's tables, the sample
// transmitter and operator kUser.
struct ReturnCase {
  // The member order matters. ReturnData's constructor writes the lookup files to G.StartPath and
  // opens its tables in the current directories, so dirs has to be built before data. Members are
  // destroyed in reverse, so the tables close before dirs goes.
  nr4test::TestDirs dirs;
  nr4test::ScriptedMessages msgs;
  ReturnData data;

  // Tests that want the sample transmitter and operator call this once, before storing payers.
  // failures(), failureInFrench() and testTransmitterSplit() leave it out, since they need a
  // transmitter of their own or none.
  bool ready() {
    return data.ok() && data.putTransmitter(nr4test::sampleTransmitter()) &&
           data.putOperator(nr4test::sampleOperator(kUser));
  }
  // Stores the payer, tags it for kUser and stores its recipients, in one transaction.
  bool payer(Payer& p, const QList<Recipient>& recipients) {
    // addPayer comes first because it fills p.AUTOINC, which the tag and each recipient then carry
    // as their payer number. The first refusal returns false, and batch() passes that on as the
    // result.
    return data.batch([&] {
      if (!data.addPayer(p) || !data.tag(kUser, p)) return false;
      for (const Recipient& r : recipients)
        if (!data.addRecipient(p.AUTOINC, r)) return false;
      return true;
    });
  }
  // Takes the payer by value, so the number it gets is not passed back. A test that needs the
  // number calls the overload with a recipient list, which fills the caller's Payer. The
  // recipients are sampleRecipient(1) to sampleRecipient(slips), with PRINT_NR 1 throughout, so
  // each of them yields a slip.
  bool payer(Payer p, int slips) {
    QList<Recipient> recipients;
    for (int i = 1; i <= slips; ++i)
      recipients << nr4test::sampleRecipient(i);
    return payer(p, recipients);
  }
  // The tagged payers are read from the tag table at the moment of the call, so whatever a test
  // wants filed must be stored and tagged before. Without a progress argument an empty function is
  // passed on.
  RevCanMakeFileResult make(const Progress& progress = {}) {
    return RevCanMakeFile(currentDirectories(), kUser, nr4test::taggedReturnPayers(kUser),
                          G.StartPath, progress);
  }
  QString file(const QString& name) const { return dirs.startPath() + name; }
  // The pattern takes whatever follows the dot, so a stray file such as NR4RCTTAX.TXT is listed
  // too. QDir sorts by name unless told otherwise, which lets tests compare the list directly.
  // Links whose target is missing are not listed, because QDir shows those only with its System
  // flag.
  QStringList workFilesOnDisk() const {
    return QDir(dirs.startPath()).entryList({QStringLiteral("NR4RCTTAX.*")}, QDir::Files);
  }
};

// The records of a fixed-length file, cut at every `length` bytes.
QList<QByteArray> recordsOf(const QString& path, int length = 452) {
  // A file that cannot be opened gives an empty list, so a missing file shows up as a wrong record
  // count. Work files are cut at 452 bytes, the sums file at 552.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = f.readAll();
  QList<QByteArray> records;
  // mid() returns what is left at the end of the data, so stray bytes after the last whole record
  // appear as one more, shorter record instead of being lost. A count check therefore also notices
  // a file of the wrong length.
  for (qsizetype at = 0; at < all.size(); at += length)
    records << all.mid(at, length);
  return records;
}

// Offsets count from 0. Past the end of a record the result is shorter or empty, so a comparison
// fails without reading out of bounds.
QByteArray field(const QByteArray& record, int offset, int width) {
  return record.mid(offset, width);
}

// A record of blanks with each text laid at its offset.
QByteArray laid(int length, std::initializer_list<std::pair<int, const char*>> fields) {
  // Each text replaces as many blanks as it has characters, so the record keeps its length as long
  // as the text ends inside it. A text running over the end would make the record longer, and the
  // comparison would fail on size.
  QByteArray r(length, ' ');
  for (const auto& [offset, text] : fields)
    r.replace(offset, qstrlen(text), text);
  return r;
}

// Leaves FOREIGNSIN and boxes 26 and 27 unset on purpose of contrast: the expected slip in
// recordBytes() shows twenty zeros for the missing identifier and zero amounts in the second
// income group.
Recipient smith() {
  Recipient r;
  r.USER_ID = QStringLiteral("R1");
  r.RCPTTYPE = QStringLiteral("1");
  r.NAME_01 = QStringLiteral("Smith, John");
  r.SURNAME_1 = QStringLiteral("Smith");
  r.GIVEN_1 = QStringLiteral("John");
  r.INITIAL_1 = QStringLiteral("Q");
  r.ADDR_01 = QStringLiteral("12 Main Street");
  r.CITY = QStringLiteral("Boston");
  r.PROV = QStringLiteral("MA");
  r.PCODE = QStringLiteral("02108");
  r.COUNTRY_CODE = r.TAXCOUNTRYCODE = QStringLiteral("USA");
  r.PRINT_NR = 1;
  r.BOX16_GROSS = Decimal::money(123456);
  r.BOX17_WITHHELD = Decimal::money(18518);
  return r;
}

// CONTACTDEFAULT is 1, so a summary for this payer names the operator's contact, and "Pat Payer"
// appears only where a test sets it to 0. Code 02 goes with CAD and code 00 with USD, which lets a
// test tell the two income groups apart.
Payer maple() {
  Payer p;
  p.USER_ID = QStringLiteral("MAPLE");
  p.SLIPNAME_01 = QStringLiteral("Maple Trust");
  p.SLIPADDR_01 = QStringLiteral("1 Bay Street");
  p.SLIPCITY = QStringLiteral("Toronto");
  p.SLIPPROV = QStringLiteral("ON");
  p.SLIPCOUNTRY_CODE = QStringLiteral("CAN");
  p.SLIPPCODE = QStringLiteral("M5J 2N8");
  p.YEAR = QStringLiteral("2009");
  p.INCCODE01 = QStringLiteral("02");
  p.INCCODE02 = QStringLiteral("00");
  p.CURRENCYCODE01 = QStringLiteral("CAD");
  p.CURRENCYCODE02 = QStringLiteral("USD");
  p.NR_ACCTNUMBER = QStringLiteral("NRX123456");
  p.REMITTERTYPE = QStringLiteral("1");
  p.CONTACTDEFAULT = 1;
  p.CONTACTNAME = QStringLiteral("Pat Payer");
  p.CONTACTPHONE = Decimal(4165550123, 0);
  p.GROSSNR601_602 = Decimal::money(1000);
  p.TAXNR601_602 = Decimal::money(250);
  return p;
}

// The name is more than a label: ReturnData::tag() copies SLIPNAME_01 into the tag, and the order
// of payers in the return follows from it.
Payer named(const QString& name, const QString& id) {
  Payer p = maple();
  p.SLIPNAME_01 = name;
  p.USER_ID = id;
  return p;
}

// The identifier lands at offset 271 of the slip, where tests read back which recipients were
// filed and in what order. With printNr 0 the recipient is stored but gets no slip.
Recipient withId(Recipient r, const QString& id, int printNr = 1) {
  r.USER_ID = id;
  r.PRINT_NR = printNr;
  return r;
}

// Each value selects the one thing that failures() spoils in otherwise good data. The rows hold it
// as an int, the type of their "fault" column.
enum Fault {
  NoTransmitter,
  NegativeAmount,
  TotalTooLarge,
  TransmitterNumberTooLarge,
  YearNotNumber,
  AccountNotDigits,
  ContactTooLong,
  NothingToFile,
  NoWorkDirectory,
};

} // namespace

// Qt Test calls a slot with a matching _data slot once for each of its rows. A slot that stores
// data builds its own ReturnCase, so it starts from empty tables, but G is shared by the whole
// program: a test that changes it has to set it back.
class RevCanMakeFileTest : public QObject {
  Q_OBJECT

private slots:
  // Two payers, the first with three recipients to file and one without slip, the second
  // with none to file: the transmitter, three slips and one summary, counted as one. The
  // second payer is passed over whatever its summary would hold.
  void twoPayers() {
    ReturnCase c;
    QVERIFY(c.ready());
    Payer first = named(QStringLiteral("Aspen"), QStringLiteral("A"));
    Payer second = named(QStringLiteral("Birch"), QStringLiteral("B"));
    // Either text alone would make a run fail if this payer's summary were built, as the rows of
    // failures() show. A run that succeeds here proves the payer was skipped before its fields
    // were read as numbers.
    second.YEAR = QStringLiteral("20x9");
    second.NR_ACCTNUMBER = QStringLiteral("NRX12A456");
    QVERIFY(c.payer(
        first, {withId(smith(), QStringLiteral("R1")), withId(smith(), QStringLiteral("R2"), 0),
                withId(smith(), QStringLiteral("R3")), withId(smith(), QStringLiteral("R4"))}));
    QVERIFY(c.payer(second, {withId(smith(), QStringLiteral("R5"), 0)}));

    const RevCanMakeFileResult r = c.make();
    QVERIFY2(r.done(), qPrintable(r.message));
    QCOMPARE(r.workFiles, QStringList{c.file(QStringLiteral("NR4RCTTAX.001"))});
    QCOMPARE(r.sumsFile, c.file(QStringLiteral("RCSumsNR4")));
    // One transmitter record, the slips of R1, R3 and R4, and one summary.
    QCOMPARE(r.records, 5);
    QCOMPARE(r.slips, 3);
    QCOMPARE(r.summaries, 1);

    const auto records = recordsOf(r.workFiles.first());
    QStringList types;
    for (const QByteArray& rec : records)
      types << QString::fromLatin1(field(rec, 0, 3));
    QCOMPARE(types, (QStringList{"916", "220", "220", "220", "421"}));
    // The six digits at offset 13 of the transmitter record count the summaries. The transmitter
    // comes first in the file, before the number is known, so this checks the value written back
    // afterwards.
    QCOMPARE(field(records[0], 13, 6), "000001");
    // Record 2 is the second slip. It belongs to R3 because R2, with PRINT_NR 0, left no gap and
    // no blank record.
    QCOMPARE(field(records[2], 271, 20).trimmed(), "R3");
    const auto sums = recordsOf(r.sumsFile, 552);
    QCOMPARE(sums.size(), 1);
    QCOMPARE(sums[0].size(), 552);
    // The sums file holds the same summary in a longer form: its first 452 bytes are the record of
    // the work file, and the other 100 are found only in the sums file.
    QCOMPARE(sums[0].first(452), records[4]);
    // The run reports through its result alone; a message shown to the user would have been noted
    // by the scripted messages.
    QCOMPARE(c.msgs.shown().size(), 0);
  }

  // The three records, byte for byte: transmitter, slip (1,234.56 in 11 digits) and summary
  // (two slips: 2,469.12 in 13 digits), which names the operator's contact.
  void recordBytes() {
    ReturnCase c;
    QVERIFY(c.ready());
    Payer p = maple();
    // Both recipients have the same contents, so the two slips must come out identical and the
    // summary must hold exactly twice each amount.
    QVERIFY(c.payer(p, {smith(), smith()}));
    const RevCanMakeFileResult r = c.make();
    QVERIFY2(r.done(), qPrintable(r.message));
    const auto records = recordsOf(r.workFiles.first());
    QCOMPARE(records.size(), 4);

    // Number 12345 is padded to six digits after the letters MM, the postal code K1A 0B1 loses its
    // blank, and CAN is looked up from the transmitter's country entry, since the transmitter
    // itself holds only that entry's number.
    QCOMPARE(records[0], laid(452, {{0, "916"},
                                    {3, "1"},
                                    {4, "MM"},
                                    {6, "012345"},
                                    {12, "1"},
                                    {13, "000001"},
                                    {19, "Northern Filing Services"},
                                    {49, "Returns Department"},
                                    {79, "100 Queen Street"},
                                    {109, "Suite 400"},
                                    {139, "Ottawa"},
                                    {167, "ON"},
                                    {169, "CAN"},
                                    {172, "K1A0B1"},
                                    {182, "Claire Martin"},
                                    {204, "6135550100"},
                                    {214, "E"}}));
    // Offsets 36 to 128 stay blank because an individual is filed under surname, given name and
    // initial, not under NAME_01. The second income group is written even without amounts: code
    // 00, USD and two fields of eleven zeros.
    const QByteArray slip = laid(452, {{0, "220"},
                                       {3, "Smith"},
                                       {23, "John"},
                                       {35, "Q"},
                                       {129, "12 Main Street"},
                                       {189, "Boston"},
                                       {217, "MA"},
                                       {219, "USA"},
                                       {222, "02108"},
                                       {232, "USA"},
                                       {235, "00000000000000000000"},
                                       {255, "NRX"},
                                       {258, "123456"},
                                       {270, "1"},
                                       {271, "R1"},
                                       {291, "02"},
                                       {293, "CAD"},
                                       {296, "00000123456"},
                                       {307, "00000018518"},
                                       {319, "00"},
                                       {321, "USD"},
                                       {324, "00000000000"},
                                       {335, "00000000000"}});
    QCOMPARE(records[1], slip);
    QCOMPARE(records[2], slip);
    // Laid out at the full 552 bytes of the sums file, so that one expected text serves both
    // files. The income codes, currencies, payer identifier and work file number from offset 531
    // on lie beyond the 452 bytes that the work file receives.
    const QByteArray summary = laid(552, {{0, "421"},
                                          {3, "NRX"},
                                          {6, "123456"},
                                          {18, "Maple Trust"},
                                          {108, "1 Bay Street"},
                                          {168, "Toronto"},
                                          {196, "ON"},
                                          {198, "CAN"},
                                          {201, "M5J2N8"},
                                          {211, "Ann Lee"},
                                          {233, "6045550199"},
                                          {243, "2009"},
                                          {247, "0000002"},
                                          {254, "1"},
                                          {255, "0000000246912"},
                                          {268, "0000000037036"},
                                          {281, "0000000000000"},
                                          {294, "0000000000000"},
                                          {307, "0000000001000"},
                                          {320, "0000000000250"},
                                          {531, "02"},
                                          {533, "00"},
                                          {535, "CAD"},
                                          {538, "USD"},
                                          {541, "MAPLE"},
                                          {549, "001"}});
    QCOMPARE(records[3], summary.first(452));
    QCOMPARE(recordsOf(r.sumsFile, 552), QList<QByteArray>{summary});
  }

  void transmitterRules_data() {
    // number, data type, French, country entry, postal code
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("in");
    // RCTTYPE to FEDTRANSMITTERTYPE, then country, postal code, language
    QTest::addColumn<QByteArray>("start");
    // Taken from the record's fields before encoding, so no padding blanks have to be allowed for.
    QTest::addColumn<QStringList>("out");

    // The thirteen bytes read as 916, data type 1, MM, 012345 and transmitter type 1.
    QTest::newRow("filled") << 12345 << QStringList{"1", "0", "GBR", "K1A 0B1"}
                            << QByteArray("9161MM0123451") << QStringList{"GBR", "K1A0B1", "E"};
    // Without a number the letters MM give way to two blanks, while the digits are still written,
    // as 000000. An empty country entry becomes CAN.
    QTest::newRow("no number, no country entry")
        << 0 << QStringList{"2", "1", "", "K1A0B1"} << QByteArray("9162  0000001")
        << QStringList{"CAN", "K1A0B1", "F"};
    // CANX is cut to the three characters of the field. The ten characters of 12345 6789 keep
    // their blank, unlike K1A 0B1, and an empty language flag counts as English.
    QTest::newRow("code of four characters, blank elsewhere")
        << 5839 << QStringList{"3", "", "CANX", "12345 6789"} << QByteArray("9163MM0058391")
        << QStringList{"CAN", "12345 6789", "E"};
  }
  // The transmitter record from the transmitter and its country's lookup code.
  void transmitterRules() {
    QFETCH(int, number);
    QFETCH(QStringList, in);
    Transmitter t = nr4test::sampleTransmitter();
    t.FEDMMNUMBER = number;
    t.FEDDATATYPE = in[0];
    t.LANGUAGEISFRENCH = in[1];
    t.POSTCODE = in[3];
    // The country code is passed separately, since the caller has to look it up first. That way
    // the rule can be tested here without the lookup files.
    const auto r = transmitterRecord(t, in[2]);
    QVERIFY2(r.ok(), qPrintable(r.error()));
    const auto bytes = encodeRecord(r.value());
    QVERIFY(bytes.ok());
    QTEST(bytes.value().first(13), "start");
    QTEST((QStringList{r->COUNTRY_CODE, r->POSTCODE, r->LANGCODE}), "out");
  }

  void slipRules_data() {
    // type, name, country, postal code, province or state, tax identifier
    QTest::addColumn<QStringList>("in");
    // name, postal code, state, tax identifier
    QTest::addColumn<QStringList>("out");

    const QString zeros(20, u'0');
    // Types 1, 2 and an empty type leave the name fields blank; types 3, 4 and 5 in the rows below
    // carry the name.
    QTest::newRow("individual, in the USA")
        << QStringList{"1", "Smith, John", "USA", "02108", "MA", "123-45-6789"}
        << QStringList{"", "02108", "MA", "123-45-6789"};
    QTest::newRow("joint account") << QStringList{"2", "Smith, J & M", "USA", "02108", "MA", "X"}
                                   << QStringList{"", "02108", "MA", "X"};
    QTest::newRow("no type") << QStringList{"", "Smith", "USA", "02108", "MA", "X"}
                             << QStringList{"", "02108", "MA", "X"};
    // A Canadian address gives up both the blank in its postal code and its province, which
    // becomes ZZ. The Mexican row shows the same ZZ for a state outside the USA, but its postal
    // code keeps the blank.
    QTest::newRow("corporation in Canada")
        << QStringList{"3", "Acme Ltd", "CAN", "K1A 0B1", "ON", "X"}
        << QStringList{"Acme Ltd", "K1A0B1", "ZZ", "X"};
    QTest::newRow("Canadian code without blank")
        << QStringList{"5", "Crown", "CAN", "K1A0B1", "ON", "X"}
        << QStringList{"Crown", "K1A0B1", "ZZ", "X"};
    QTest::newRow("United Kingdom") << QStringList{"4", "Trust", "GBR", "SW1A 1AA", "ZZ", "X"}
                                    << QStringList{"Trust", "SW1A 1AA", "ZZ", "X"};
    QTest::newRow("state of another country")
        << QStringList{"3", "Acme SA", "MEX", "123 45", "JA", "X"}
        << QStringList{"Acme SA", "123 45", "ZZ", "X"};
    // The tax identifier is a field of twenty characters, and a missing one is filed as twenty
    // zeros, not blanks. The state is kept even though the postal code is empty.
    QTest::newRow("no tax identifier")
        << QStringList{"1", "", "USA", "", "NY", ""} << QStringList{"", "", "NY", zeros};
  }
  // Names by recipient type, postal codes, states and the missing tax identifier.
  void slipRules() {
    QFETCH(QStringList, in);
    Recipient e = smith();
    e.RCPTTYPE = in[0];
    // Both name lines get the same text, so the comparison of NAME_02 with NAME_01 below shows
    // that one rule covers both.
    e.NAME_01 = e.NAME_02 = in[1];
    e.COUNTRY_CODE = in[2];
    e.PCODE = in[3];
    e.PROV = in[4];
    e.FOREIGNSIN = in[5];
    const auto s = slipRecord(e, maple());
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QTEST((QStringList{s->NAME_01, s->PCODE, s->STATE, s->FOREIGNSIN}), "out");
    QCOMPARE(s->NAME_02, s->NAME_01);
    QCOMPARE(s->RCPTTYPE, in[0]);
    // The surname is passed on whatever the type, even for a corporation, where NAME_01 carries
    // the name.
    QCOMPARE(s->SURNAME_1, QStringLiteral("Smith"));
  }

  void accountNumber_data() {
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("fileable");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<qint64>("digits");
    QTest::addColumn<QString>("rest");

    QTest::newRow("letters and digits") << "NRX123456" << true << "NRX" << 123456LL << "";
    // Six zeros mean that no number has been given yet. Such an account can be filed, with its
    // letters left blank as well, exactly like an empty account.
    QTest::newRow("no number yet") << "NRX000000" << true << "" << 0LL << "";
    QTest::newRow("blank") << "" << true << "" << 0LL << "";
    // Whatever follows the six digits is kept with its leading blank, so the three parts together
    // still give the account as it was entered.
    QTest::newRow("more after the digits") << "NRX123456 AB" << true << "NRX" << 123456LL << " AB";
    QTest::newRow("letter among the digits") << "NRX12A456" << false << "" << 0LL << "";
    QTest::newRow("too few digits") << "NRX1234" << false << "" << 0LL << "";
  }
  // The account number's group, the same in the slips and the summary.
  void accountNumber() {
    QFETCH(QString, account);
    QFETCH(bool, fileable);
    Payer p = maple();
    p.NR_ACCTNUMBER = account;
    // Slip and summary are built from the same payer, because the two records of one return must
    // agree on whether an account is accepted and on how it is divided.
    const auto slip = slipRecord(smith(), p);
    const auto sums = summaryRecord(p, {});
    QCOMPARE(slip.ok(), fileable);
    QCOMPARE(sums.ok(), fileable);
    // A refused record has no value to look at, so the test ends here once the message has named
    // the field at fault.
    if (!fileable) {
      QVERIFY2(slip.error().contains(QStringLiteral("PYR:NR_ACCTNUMBER")),
               qPrintable(slip.error()));
      return;
    }
    QTEST(slip->PAYERNR_ACCTNUMBERALPHA, "letters");
    // QTEST needs the same type on both sides, hence the conversion to the qint64 of the column.
    QTEST(qint64(slip->PAYERNR_ACCTNUMBERNUM), "digits");
    QTEST(slip->PAYERNR_ACCTNUMBERBLANKS, "rest");
    QTEST(sums->NR_ACCTNUMBERALPHA, "letters");
    QTEST(qint64(sums->NR_ACCTNUMBERNUM), "digits");
    QTEST(sums->NR_ACCTNUMBERBLANKS, "rest");
  }

  void summaryContact_data() {
    QTest::addColumn<int>("useDefault");
    QTest::addColumn<bool>("hasOperator");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("phone");

    QTest::newRow("payer's own") << 0 << true << "Ann"
                                 << "Lee" << false << "Pat Payer" << 4165550123LL;
    QTest::newRow("operator's") << 1 << true << "Ann"
                                << "Lee" << false << "Ann Lee" << 6045550199LL;
    // With no operator record the contact is left blank and the phone is 0; the summary is still
    // made. testTransmitterSplit() relies on this.
    QTest::newRow("no operator") << 1 << false << ""
                                 << "" << false << "" << 0LL;
    // The blank between the names is added only when there are two names, so a lone surname does
    // not begin with one.
    QTest::newRow("no given name") << 1 << true << ""
                                   << "Lee" << false << "Lee" << 6045550199LL;
    // Jonathan has 8 letters, the surname 13, and the blank between them makes 22, which is still
    // accepted. One more letter in the next row makes 23, which is refused rather than cut.
    QTest::newRow("full 22 characters")
        << 1 << true << "Jonathan"
        << "Abcdefghijklm" << false << "Jonathan Abcdefghijklm" << 6045550199LL;
    QTest::newRow("23 characters") << 1 << true << "Jonathan"
                                   << "Abcdefghijklmn" << true << "" << 0LL;
    // The length counts only when the operator's contact is used. A payer with a contact of its
    // own is filed even if the operator's name is too long.
    QTest::newRow("23 characters, not used")
        << 0 << true << "Jonathan"
        << "Abcdefghijklmn" << false << "Pat Payer" << 4165550123LL;
  }
  // The summary's contact: the payer's own, or the operator's; a name the return cannot hold
  // whole is refused.
  void summaryContact() {
    QFETCH(int, useDefault);
    QFETCH(bool, hasOperator);
    QFETCH(QString, given);
    QFETCH(QString, surname);
    QFETCH(bool, refused);
    Users op = nr4test::sampleOperator(kUser);
    op.CONTACTGIVENNAME = given;
    op.CONTACTSURNAME = surname;
    Payer p = maple();
    p.CONTACTDEFAULT = useDefault;
    const auto sums = summaryRecord(p, defaultContact(hasOperator ? &op : nullptr));
    if (refused) {
      QVERIFY(!sums.ok());
      QVERIFY2(sums.error().contains(QStringLiteral("23 characters")), qPrintable(sums.error()));
      return;
    }
    QVERIFY2(sums.ok(), qPrintable(sums.error()));
    QTEST(sums->CONTACTNAME, "name");
    QTEST(qint64(sums->CONTACTPHONE), "phone");
  }

  // The payer's postal code loses its middle blank whatever its country; the fields that the
  // record keeps as numbers are read from the payer's texts.
  void summaryFields() {
    Payer p = maple();
    p.SLIPCOUNTRY_CODE = QStringLiteral("GBR");
    p.SLIPPCODE = QStringLiteral("K1A 0B1");
    p.REMITTERTYPE = QStringLiteral("2");
    const auto sums = summaryRecord(p, {});
    QVERIFY2(sums.ok(), qPrintable(sums.error()));
    QCOMPARE(sums->SLIPPCODE, QStringLiteral("K1A0B1"));
    QCOMPARE(sums->SLIPCOUNTRY_CODE, QStringLiteral("GBR"));
    QCOMPARE(sums->REMITTERTYPE, 2);
    QCOMPARE(sums->YEAR, 2009);
    // summaryRecord() fills in only what comes from the payer. The slip count and the amounts
    // start at zero, and the run has them complete by the time it writes the record, as
    // recordBytes() shows.
    QCOMPARE(sums->NUMBERSLIPS, 0);
    QCOMPARE(sums->BOX16_GROSS, Decimal::money(0));
  }

  // Payers by tagged name, equal names by payer number; recipients by number within their
  // payer. Other operators' and other jobs' tags, and a tag whose payer is gone, file nothing.
  void order() {
    ReturnCase c;
    QVERIFY(c.ready());
    Payer mapleP = named(QStringLiteral("Maple"), QStringLiteral("M"));
    Payer birch1 = named(QStringLiteral("Birch"), QStringLiteral("B1"));
    Payer aspen = named(QStringLiteral("Aspen"), QStringLiteral("A"));
    // Differs from birch1 only in case, so the two count as equal names and the payer stored first
    // is filed first.
    Payer birch2 = named(QStringLiteral("BIRCH"), QStringLiteral("B2"));
    QVERIFY(c.payer(mapleP, {withId(smith(), QStringLiteral("m1"))}));
    QVERIFY(c.payer(
        birch1, {withId(smith(), QStringLiteral("b1")), withId(smith(), QStringLiteral("b2"))}));
    QVERIFY(c.payer(aspen, {withId(smith(), QStringLiteral("a1"))}));
    QVERIFY(c.payer(birch2, {withId(smith(), QStringLiteral("c1"))}));
    // Stored after the recipient of birch2, so b3 has a higher number than c1. It must still come
    // out with its own payer, which shows that recipients are grouped by payer before their number
    // counts.
    QVERIFY(c.data.addRecipient(birch1.AUTOINC, withId(smith(), QStringLiteral("b3"))));

    // Alder and Aardvark would sort before Aspen, so if one of the three tags below were followed,
    // the result would change at its very start. The tags differ from a good one in operator, in
    // job number (106) and in payer number (999, which does not exist).
    Payer alder = named(QStringLiteral("Alder"), QStringLiteral("X"));
    QVERIFY(c.data.addPayer(alder));
    QVERIFY(c.data.addRecipient(alder.AUTOINC, smith()));
    QVERIFY(c.data.tag(kUser + 1, alder));
    Workspace ws{currentDirectories()};
    Table<TagFile> tags(ws, tables::TagFile_);
    QVERIFY(tags.open());
    tags.rec = TagFile{kUser, 106, alder.AUTOINC, {}, alder.AUTOINC, alder.SLIPNAME_01};
    QVERIFY(tags.insert() == Status::Ok);
    tags.rec = TagFile{kUser, kReturnTagNumber, 999, {}, 999, QStringLiteral("Aardvark")};
    QVERIFY(tags.insert() == Status::Ok);

    const RevCanMakeFileResult r = c.make();
    QVERIFY2(r.done(), qPrintable(r.message));
    QStringList seen;
    for (const QByteArray& rec : recordsOf(r.workFiles.first())) {
      const QByteArray type = field(rec, 0, 3);
      if (type == "220") seen << QString::fromLatin1(field(rec, 271, 20).trimmed());
      if (type == "421")
        seen << QStringLiteral("sum ") + QString::fromLatin1(field(rec, 18, 30).trimmed());
    }
    QCOMPARE(seen, (QStringList{"a1", "sum Aspen", "b1", "b2", "b3", "sum Birch", "c1", "sum BIRCH",
                                "m1", "sum Maple"}));
    // Four payers are filed: Aspen, Birch, BIRCH and Maple. Neither Alder nor the tag without a
    // payer is counted.
    QCOMPARE(field(recordsOf(r.workFiles.first())[0], 13, 6), "000004");
  }

  // 3000 records to a work file, the transmitter record counted in the first; a summary
  // carries the number of the file that receives it, and the transmitter record counts the
  // summaries of every file.
  void splitAt3000() {
    ReturnCase c;
    QVERIFY(c.ready());
    // 1 + 2998 slips + 1 summary fill the first file exactly; the next payer opens the second.
    QVERIFY(c.payer(named(QStringLiteral("A"), QStringLiteral("A")), 2998));
    QVERIFY(c.payer(named(QStringLiteral("B"), QStringLiteral("B")), 2));

    const RevCanMakeFileResult r = c.make();
    QVERIFY2(r.done(), qPrintable(r.message));
    QCOMPARE(r.workFiles, (QStringList{c.file(QStringLiteral("NR4RCTTAX.001")),
                                       c.file(QStringLiteral("NR4RCTTAX.002"))}));
    QCOMPARE(c.workFilesOnDisk().size(), 2);
    // 3000 in the first file, then two slips and a summary in the second.
    QCOMPARE(r.records, 3003);
    const auto first = recordsOf(r.workFiles[0]);
    const auto second = recordsOf(r.workFiles[1]);
    QCOMPARE(first.size(), 3000);
    QCOMPARE(second.size(), 3);
    QCOMPARE(field(first.first(), 0, 3), "916");
    // The second summary is written when the first file is already full, so the count has to go
    // back into the first file, not into the one being written last.
    QCOMPARE(field(first.first(), 13, 6), "000002");
    QCOMPARE(field(first.last(), 0, 3), "421");
    // A later work file begins straight with a slip; the transmitter record is not repeated.
    QCOMPARE(field(second.first(), 0, 3), "220");
    QCOMPARE(field(second.last(), 0, 3), "421");
    const auto sums = recordsOf(r.sumsFile, 552);
    QCOMPARE(sums.size(), 2);
    QCOMPARE(field(sums[0], 549, 3), "001");
    QCOMPARE(field(sums[1], 549, 3), "002");
    QCOMPARE(field(sums[1], 247, 7), "0000002");
  }

  void testTransmitterSplit_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QStringList>("disks");

    // Of the 40 records, the transmitter and the first payer take 1 to 14, the second payer 15 to
    // 27 and the third 28 to 40. With 20 to a file, the second payer's slips run across the
    // boundary and its summary falls into file 002, hence 001, 002, 002.
    QTest::newRow("test transmitter, test data")
        << 5839 << "2" << QList<int>{20, 20} << QStringList{"001", "002", "002"};
    // This row and the next each change one of the two conditions: the small files need both
    // number 5839 and data type 2.
    QTest::newRow("test transmitter, original data")
        << 5839 << "1" << QList<int>{40} << QStringList{"001", "001", "001"};
    QTest::newRow("other transmitter, test data")
        << 12345 << "2" << QList<int>{40} << QStringList{"001", "001", "001"};
  }
  // The authority's test transmitter sending test data gets work files of 20 records; a run
  // that fills its last file exactly leaves no empty file after it.
  void testTransmitterSplit() {
    QFETCH(int, number);
    QFETCH(QString, dataType);
    QFETCH(QList<int>, sizes);
    ReturnCase c;
    Transmitter t = nr4test::sampleTransmitter();
    t.FEDMMNUMBER = number;
    t.FEDDATATYPE = dataType;
    // No operator is stored. The payers ask for the operator's contact, so their summaries simply
    // have a blank one.
    QVERIFY(c.data.putTransmitter(t));
    for (int n = 1; n <= 3; ++n) // 1 + 3 × (12 slips + 1 summary) = 40 records
      QVERIFY(c.payer(named(QStringLiteral("P%1").arg(n), QStringLiteral("P%1").arg(n)), 12));

    const RevCanMakeFileResult r = c.make();
    QVERIFY2(r.done(), qPrintable(r.message));
    QList<int> got;
    for (const QString& f : r.workFiles)
      got << int(recordsOf(f).size());
    QCOMPARE(got, sizes);
    QCOMPARE(c.workFilesOnDisk().size(), sizes.size());
    QStringList disks;
    for (const QByteArray& s : recordsOf(r.sumsFile, 552))
      disks << QString::fromLatin1(field(s, 549, 3));
    QTEST(disks, "disks");
    QCOMPARE(field(recordsOf(r.workFiles.first()).first(), 13, 6), "000003");
  }

  // A run starts from nothing: every work file of the last run goes, whatever its number.
  void lastRunRemoved() {
    ReturnCase c;
    QVERIFY(c.ready());
    QVERIFY(c.payer(maple(), 1));
    QStringList stale{QStringLiteral("RCSlipNR4"), QStringLiteral("RCSumsNR4")};
    // The gaps are deliberate. A removal that counted up from 1 and stopped at the first missing
    // number would leave 010, 011, 012 and 999 behind.
    for (int n : {1, 2, 10, 11, 12, 999})
      stale << returnWorkFileName(n);
    // NR4RCTTAX.TXT shares the name but has no number after the dot, so it is not a work file and
    // must survive the run.
    for (const QString& name : stale + QStringList{QStringLiteral("NR4RCTTAX.TXT")}) {
      QFile f(c.file(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      // 1656 bytes are more than the new work file (3 × 452 = 1356) or the new sums file (552)
      // needs. If an old file were written over without being emptied, the rest would show up as
      // extra records below.
      f.write(QByteArray(552 * 3, 'x'));
    }
    const RevCanMakeFileResult r = c.make();
    QVERIFY2(r.done(), qPrintable(r.message));
    QCOMPARE(c.workFilesOnDisk(), (QStringList{"NR4RCTTAX.001", "NR4RCTTAX.TXT"}));
    QVERIFY(!QFile::exists(c.file(QStringLiteral("RCSlipNR4"))));
    QCOMPARE(recordsOf(r.workFiles.first()).size(), 3);
    QCOMPARE(recordsOf(r.sumsFile, 552).size(), 1);
  }

  // Links someone put at the names of the work files, to files the clerk can write or to ones
  // that do not exist yet: the run removes them, never writing through one, and a link at a
  // stale work file's name goes with the last run's files.
  void linksAtWorkFileNames() {
    ReturnCase c;
    QVERIFY(c.ready());
    QVERIFY(c.payer(maple(), 2));
    const QString own = c.dirs.root() + QStringLiteral("clerk's own file");
    const QByteArray bytes("not to be touched");
    QFile f(own);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    // Closing writes the bytes out, so the comparison at the end reads what is really on disk.
    f.close();
    const QString nowhere = c.dirs.root() + QStringLiteral("nowhere");
    const QStringList names{returnWorkFileName(1), returnWorkFileName(7),
                            QStringLiteral("RCSlipNR4"), QString::fromLatin1(kReturnSumsFile)};
    for (const QString& name : names) {
      QVERIFY(QFile::link(own, c.file(name)));
      QVERIFY(QFile::link(nowhere, c.file(name + QStringLiteral(".x")))); // not the run's
    }
    // From here on there are two kinds of link: work file 001 and the sums file point to a target
    // that does not exist, 007 and RCSlipNR4 to the existing file. Writing through the first kind
    // would create the target, writing through the second would overwrite it.
    QVERIFY(QFile::remove(c.file(returnWorkFileName(1))));
    QVERIFY(QFile::link(nowhere, c.file(returnWorkFileName(1))));
    QVERIFY(QFile::remove(c.file(QString::fromLatin1(kReturnSumsFile))));
    QVERIFY(QFile::link(nowhere, c.file(QString::fromLatin1(kReturnSumsFile))));

    const RevCanMakeFileResult r = c.make();
    QVERIFY2(r.done(), qPrintable(r.message));
    // The links ending in .x also fit the name pattern and stay in place, but they lead nowhere,
    // so the listing passes them over.
    QCOMPARE(c.workFilesOnDisk(), QStringList{returnWorkFileName(1)});
    // An existence check follows a link and answers false when the target is missing, so it would
    // overlook a link left behind. isSymLink() looks at the link itself.
    for (const QString& name : names)
      QVERIFY2(!QFileInfo(c.file(name)).isSymLink(), qPrintable(name));
    QVERIFY(!QFileInfo::exists(c.file(returnWorkFileName(7))));
    QCOMPARE(recordsOf(r.workFiles.first()).size(), 4);
    QCOMPARE(recordsOf(r.sumsFile, 552).size(), 1);
    QFile after(own);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
    QVERIFY(!QFileInfo::exists(nowhere));
  }

  void failures_data() {
    QTest::addColumn<int>("fault");
    // Only a part of the message, which the test looks for inside the whole one.
    QTest::addColumn<QString>("message");

    QTest::newRow("no transmitter") << int(NoTransmitter) << "There is no transmitter record";
    QTest::newRow("negative amount") << int(NegativeAmount)
                                     << "recipient \"Smith, John\" (identifier \"R1\") of payer "
                                        "\"Maple Trust\" (identifier \"MAPLE\") cannot be filed: "
                                        "SLIP:BOX16_GROSS: the negative number -5.00";
    // 101 × 999,999,999.99 is 100,999,999,998.99, or 14 digits with the cents, and the summary
    // field has 13. Each slip alone still fits its 11 digits, so it is the total that fails.
    QTest::newRow("summary total too large")
        << int(TotalTooLarge)
        << "The summary of payer \"Maple Trust\" (identifier \"MAPLE\") "
           "cannot be filed: SUMS:BOX16_GROSS: 100999999998.99 does not fit";
    QTest::newRow("transmitter number too large")
        << int(TransmitterNumberTooLarge) << "RCT:TRANSMITTERNUMERIC: 1234567 does not fit";
    QTest::newRow("year not a number") << int(YearNotNumber) << "PYR:YEAR \"20x9\" is not a number";
    QTest::newRow("account number not digits")
        << int(AccountNotDigits) << "PYR:NR_ACCTNUMBER \"NRX12A456\" is not 3 letters";
    QTest::newRow("contact name too long") << int(ContactTooLong) << "is 23 characters long";
    QTest::newRow("nothing to file") << int(NothingToFile) << "no return to make";
    QTest::newRow("no work directory") << int(NoWorkDirectory) << "cannot be created";
  }
  // A run that cannot be completed says why and leaves no work file, not even the last run's.
  void failures() {
    QFETCH(int, fault);
    ReturnCase c;
    Transmitter t = nr4test::sampleTransmitter();
    if (fault == TransmitterNumberTooLarge) t.FEDMMNUMBER = 1234567;
    if (fault != NoTransmitter) QVERIFY(c.data.putTransmitter(t));
    Users op = nr4test::sampleOperator(kUser);
    if (fault == ContactTooLong) {
      op.CONTACTGIVENNAME = QStringLiteral("Jonathan");
      op.CONTACTSURNAME = QStringLiteral("Abcdefghijklmn");
    }
    QVERIFY(c.data.putOperator(op));
    Payer p = maple();
    if (fault == YearNotNumber) p.YEAR = QStringLiteral("20x9");
    if (fault == AccountNotDigits) p.NR_ACCTNUMBER = QStringLiteral("NRX12A456");
    QList<Recipient> recipients{smith(), smith()};
    // The second recipient is spoilt, not the first, so the fault comes after a slip that is good.
    // What exists by then must not remain either.
    if (fault == NegativeAmount) recipients[1].BOX16_GROSS = Decimal::money(-500);
    // The payer is still tagged but has no slip to file. With no other payer in the return the run
    // fails instead of writing a transmitter record alone.
    if (fault == NothingToFile) recipients[0].PRINT_NR = recipients[1].PRINT_NR = 0;
    if (fault == TotalTooLarge) {
      recipients.clear();
      for (int i = 0; i < 101; ++i) { // 101 × 999,999,999.99 needs 12 digits before the cents
        recipients << smith();
        recipients.last().BOX16_GROSS = Decimal::money(99999999999);
      }
    }
    QVERIFY(c.payer(p, recipients));
    // Stands for the last run's work file. It lets the test tell a run that cleans up before
    // failing from one that merely writes nothing.
    QFile stale(c.file(returnWorkFileName(1)));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();

    const QString dir =
        fault == NoWorkDirectory ? c.dirs.root() + QStringLiteral("gone/") : G.StartPath;
    // Called directly because make() always works in G.StartPath and this test also needs a
    // directory that was never created.
    const RevCanMakeFileResult r =
        RevCanMakeFile(currentDirectories(), kUser, nr4test::taggedReturnPayers(kUser), dir, {});
    QCOMPARE(r.outcome, RevCanMakeFileResult::Outcome::Failed);
    QFETCH(QString, message);
    QVERIFY2(r.message.contains(message), qPrintable(r.message));
    QVERIFY(r.workFiles.isEmpty());
    // In the case of the missing directory the run works elsewhere, so the old file in the
    // start-up directory is not its concern.
    if (fault != NoWorkDirectory) QCOMPARE(c.workFilesOnDisk(), QStringList{});
    QVERIFY(!QFile::exists(c.file(QStringLiteral("RCSumsNR4"))));
    QCOMPARE(c.msgs.shown().size(), 0);
  }

  // The reason is given in the interface language in effect.
  void failureInFrench() {
    ReturnCase c;
    QVERIFY(c.data.putOperator(nr4test::sampleOperator(kUser)));
    // Set back right after the run and before the first check: a failing QCOMPARE leaves the
    // function at once and would otherwise leave the later tests in French.
    const int language = std::exchange(G.Language, 1);
    const RevCanMakeFileResult r = c.make();
    G.Language = language;
    QCOMPARE(r.outcome, RevCanMakeFileResult::Outcome::Failed);
    QCOMPARE(r.message,
             QStringLiteral("Il n'y a aucun enregistrement de transmetteur. Remplissez "
                            "le transmetteur (Internet, Transmetteur) puis recommencez."));
  }

  // The check writes the work records as it reads, beside the last run's, which stay until the
  // new ones are filed: given up, nothing of them is left. Filed, they are what a run made then
  // would write; whether a record changed since the check, which calls for writing them anew,
  // they tell.
  void recordsWrittenByTheCheck_data() {
    QTest::addColumn<QString>("then"); // what comes after the check
    QTest::newRow("filed") << "file";
    QTest::newRow("given up") << "give up";
    QTest::newRow("a recipient changed meanwhile") << "change";
    QTest::newRow("checked again, that check given up") << "check again";
  }
  void recordsWrittenByTheCheck() {
    QFETCH(QString, then);
    ReturnCase c;
    QVERIFY(c.ready());
    Payer p = maple();
    QVERIFY(c.payer(p, {smith(), smith()}));
    const RevCanMakeFileResult made = c.make();
    QVERIFY2(made.done(), qPrintable(made.message));
    const QByteArray lastRun = recordsOf(made.workFiles.first()).join();

    // Held in an optional so that the "give up" row can destroy the result, and the pending
    // records with it, in the middle of the test.
    std::optional<ReturnCheckResult> checked =
        checkAndWriteReturn(currentDirectories(), kUser, G.StartPath);
    QVERIFY(checked->passed());
    QVERIFY(checked->pending);
    // The check has written its records by now, but the last run's file must still hold its old
    // bytes.
    QCOMPARE(recordsOf(made.workFiles.first()).join(), lastRun);
    // Pending records wait in a directory named with a dash, NR4RCTTAX-, so workFilesOnDisk(),
    // which looks for files with a dot, does not count them.
    const auto pendingDirs = [&c] {
      return QDir(c.dirs.startPath()).entryList({QStringLiteral("NR4RCTTAX-*")}, QDir::Dirs);
    };
    QCOMPARE(pendingDirs().size(), 1);
    if (then == QLatin1String("give up")) {
      checked.reset();
      QCOMPARE(pendingDirs(), QStringList{});
      QCOMPARE(c.workFilesOnDisk(), QStringList{returnWorkFileName(1)});
      QCOMPARE(recordsOf(made.workFiles.first()).join(), lastRun);
      return;
    }
    if (then == QLatin1String("check again")) {
      // As the problem list does when its Check Again is cancelled: the earlier records stay.
      const ReturnCheckResult again = checkAndWriteReturn(currentDirectories(), kUser, G.StartPath);
      // The second result lives only to the end of this block. Its directory goes with it, and the
      // first result can still be filed afterwards.
      QVERIFY(again.pending);
      QCOMPARE(pendingDirs().size(), 2);
    }
    // The change goes through a workspace of its own, as another user's would. Record 1 is the
    // first recipient stored in this test's fresh tables; it is fetched by number first, so that
    // the update changes the city alone.
    if (then == QLatin1String("change")) {
      Workspace ws{currentDirectories()};
      Table<Recipient> rcp(ws, tables::Recipient);
      QVERIFY(rcp.open());
      rcp.rec.AUTOINC = 1;
      QCOMPARE(rcp.fetch(Recipient::KeyAutoInc), Status::Ok);
      rcp.rec.CITY = QStringLiteral("Salem");
      QCOMPARE(rcp.update(), Status::Ok);
    }
    QCOMPARE(checked->pending->unchanged(), then != QLatin1String("change"));
    // file() does not refuse changed data: in the "change" row it files the records as the check
    // read them, still with Boston, which is why they equal the last run below. A caller has to
    // ask unchanged() first.
    const RevCanMakeFileResult filed = checked->pending->file({});
    QVERIFY2(filed.done(), qPrintable(filed.message));
    QCOMPARE(filed.workFiles, made.workFiles);
    QCOMPARE(pendingDirs(), QStringList{});
    QCOMPARE(recordsOf(filed.workFiles.first()).join(), lastRun);
  }

  void cancel_data() {
    QTest::addColumn<int>("payers");
    QTest::addColumn<int>("slips");
    QTest::addColumn<int>("cancelAt");        // the call that answers Cancel
    QTest::addColumn<QList<qint64>>("calls"); // payers done at each call

    QTest::newRow("between payers") << 3 << 2 << 2 << QList<qint64>{0, 1};
    // With 600 slips progress is also called inside the payer, still reporting 0 payers done, so a
    // long payer can be cancelled too. The two slips of the other rows bring no such extra call.
    QTest::newRow("within a payer's slips") << 1 << 600 << 2 << QList<qint64>{0, 0};
    // cancelAt 0 never matches, because the list already has one entry when it is compared. The
    // last call reports every payer done.
    QTest::newRow("not cancelled") << 2 << 2 << 0 << QList<qint64>{0, 1, 2};
  }
  // Progress counts the tagged payers; Cancel ends the run and leaves no work file.
  void cancel() {
    QFETCH(int, payers);
    QFETCH(int, slips);
    QFETCH(int, cancelAt);
    ReturnCase c;
    QVERIFY(c.ready());
    for (int n = 1; n <= payers; ++n)
      QVERIFY(c.payer(named(QStringLiteral("P%1").arg(n), QStringLiteral("P%1").arg(n)), slips));
    QList<qint64> calls;
    const RevCanMakeFileResult r = c.make([&](qint64 done, qint64 tagged) {
      calls << done;
      // False means Cancel. A wrong total of tagged payers therefore also stops the run, and the
      // row that expects it to finish would fail.
      return tagged == payers && calls.size() != cancelAt;
    });
    QTEST(calls, "calls");
    QCOMPARE(r.outcome, cancelAt ? RevCanMakeFileResult::Outcome::Cancelled
                                 : RevCanMakeFileResult::Outcome::Done);
    QCOMPARE(c.workFilesOnDisk().size(), cancelAt ? 0 : 1);
    QCOMPARE(QFile::exists(c.file(QStringLiteral("RCSumsNR4"))), !cancelAt);
  }
};

NR4_TEST(RevCanMakeFileTest)
#include "RevCanMakeFileTest.moc"
