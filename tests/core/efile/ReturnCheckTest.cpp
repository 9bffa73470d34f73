// The return check against the tax authority's schema: each rule on a data set that breaks it
// alone (the check reports it on its record and field, and the return written anyway is
// refused), the awkward values the schema takes (the check lets them through), seeded random
// sets (a set the check passes is accepted), the order of the problems and their French.
#include "core/efile/ReturnCheck.h"
#include "Fixtures.h"
#include "ReturnFixture.h"
#include "ReturnSets.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Database.h"
#include "core/data/TableSql.h"
#include "core/efile/RevCanMakeXML.h"
#include "core/shell/DataDirectory.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace nr4;
using namespace nr4test;
using Record = ReturnProblem::Record;

namespace {

// Works on its own copy of the recipient and returns it, so a sample can be numbered inside a
// braced list. The tests choose these numbers themselves because each expected problem names its
// payer and recipient by AUTOINC.
Recipient numbered(Recipient r, std::int32_t autoInc) {
  r.AUTOINC = autoInc;
  return r;
}

// Payer 11 with an individual in the USA (101, line 1), a corporation in the United Kingdom
// (102, both lines), a joint account (103, both lines) and a recipient without a slip whose
// fields would all be refused (104); payer 12 with one individual (201); payer 13, not tagged,
// whose fields would be refused.
ReturnSet baseline() {
  // The rule rows count on this set raising no problem of its own, which the row "the baseline" in
  // accepted_data asserts. A change made here shifts the expectations of all the tests that start
  // from it, including the order of payers and recipients, since the rows reach them by index.
  ReturnSet set;
  Payer p1 = nr4test::samplePayer(1);
  p1.AUTOINC = 11;
  Recipient joint = nr4test::sampleRecipient(2);
  joint.RCPTTYPE = QStringLiteral("2");
  joint.SURNAME_2 = QStringLiteral("Jones");
  joint.GIVEN_2 = QStringLiteral("Mary");
  joint.INITIAL_2 = QStringLiteral("K");
  Recipient noSlip = nr4test::sampleRecipient(4);
  // PRINT_NR of 0 is what makes a recipient one without a slip. The values set below are of kinds
  // the rule rows expect to be refused on a filed slip, so a check that wrongly read this
  // recipient would add problems to each row that expects exactly one.
  noSlip.PRINT_NR = 0;
  noSlip.RCPTTYPE = QStringLiteral("9");
  noSlip.SURNAME_1.clear();
  noSlip.TAXCOUNTRYCODE = QStringLiteral("X");
  noSlip.BOX18_EXEMPTCODE = QStringLiteral("1");
  // The middle value of each entry is the tagged flag. Recipient indexes follow the order given
  // here, so s.recipient(0, 2) is the joint account 103 and s.recipient(1, 0) is 201.
  set.payers.push_back(
      {p1,
       true,
       {numbered(nr4test::sampleRecipient(1), 101), numbered(nr4test::sampleRecipient(10), 102),
        numbered(joint, 103), numbered(noSlip, 104)}});
  Payer p2 = nr4test::samplePayer(2);
  p2.AUTOINC = 12;
  set.payers.push_back({p2, true, {numbered(nr4test::sampleRecipient(3), 201)}});
  Payer p3 = nr4test::samplePayer(3);
  p3.AUTOINC = 13;
  // Payer 13 is the untagged counterpart of recipient 104: a bad account number, no name and a
  // recipient of type 7. None of it may surface as a problem, because the payer is stored with the
  // flag false.
  p3.NR_ACCTNUMBER = QStringLiteral("bad");
  p3.SLIPNAME_01.clear();
  Recipient broken = nr4test::sampleRecipient(6);
  broken.RCPTTYPE = QStringLiteral("7");
  set.payers.push_back({p3, false, {numbered(broken, 301)}});
  return set;
}

// What became of the return written from the stored set whatever the check said.
struct Written {
  bool made = false;   // the work records and the XML were written
  bool linted = false; // xmllint ran on it
  // Stays false when no XML was made or xmllint did not run, so a false value proves a rejection
  // only together with linted. The tests that expect a refusal therefore look at made and linted
  // as well.
  bool accepted = false;
  QString why; // the writer's message, or xmllint's
};

// Runs the two stages of the real return on whatever store() last put in place: RevCanMakeFile
// makes the work records of the tagged payers, then RevCanMakeXML turns them into the file at
// xmlName, which is validated. It does not ask checkReturn first, so its outcome is independent
// evidence for or against the check.
Written writeAndValidate(const QString& xmlName) {
  const RevCanMakeFileResult work =
      RevCanMakeFile(currentDirectories(), kUser, nr4test::taggedReturnPayers(kUser), G.StartPath);
  // A stage that refuses the set ends the run with made false and its own message in why. For the
  // rule rows that counts as a refusal just as a schema rejection does, while for the accepted
  // rows it is a failure.
  if (!work.done()) return {false, false, false, work.message};
  const XmlReturnResult xml = RevCanMakeXML(work.workFiles, xmlName);
  if (!xml.written()) return {false, false, false, xml.message};
  const SchemaVerdict lint = validateAgainstSchema(xmlName);
  return {true, lint.ran, lint.accepted, lint.why};
}

// Only for failure messages: one line per problem, with the record kind as its enum number, then
// payer and recipient numbers, field and reason.
QString describe(const std::vector<ReturnProblem>& problems) {
  QStringList lines;
  // Field and reason go into one arg call, which replaces both places in a single pass. Chained
  // calls would let a percent sign and digit in the field text be taken for a place to fill.
  for (const ReturnProblem& p : problems)
    lines << QStringLiteral("[%1 %2/%3 %4] %5")
                 .arg(int(p.record))
                 .arg(p.payer)
                 .arg(p.recipient)
                 .arg(p.field, p.reason);
  return lines.join(u'\n');
}

// A change of the baseline set, as a data row carries it.
struct Change {
  // A plain function pointer, so a row can pass only a lambda that captures nothing. Whatever a
  // change needs must come from the ReturnSet it is given.
  void (*apply)(ReturnSet&);
};

} // namespace

// Lets QTest carry a Change in a data column and QFETCH take it out again. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace that holds the struct.
Q_DECLARE_METATYPE(Change)

class ReturnCheckTest : public QObject {
  Q_OBJECT

private:
  // Held by pointer so that one test can drop its directories and take new ones part way through,
  // as randomSets does for each seed.
  std::unique_ptr<nr4test::TestDirs> dirs_;

  // Built from dirs_ at each call, so after randomSets replaces the directories the path points
  // into the new ones.
  QString xmlName() const {
    return dirs_->dataPath() + QStringLiteral("NR4-2009-48213377-001.xml");
  }

  // A problem on `record` and `field` of payer `payer` and recipient `recipient`.
  static bool has(const ReturnCheckResult& r, Record record, std::int32_t payer,
                  std::int32_t recipient, const QString& field) {
    // All four keys must match exactly, and the problem must give a reason. A label is asked for
    // only when a field is named: a problem about a whole record, such as a missing transmitter,
    // has an empty field and so nothing to label.
    return std::any_of(r.problems.begin(), r.problems.end(), [&](const ReturnProblem& p) {
      return p.record == record && p.payer == payer && p.recipient == recipient &&
             p.field == field && !p.reason.isEmpty() && (field.isEmpty() || !p.label.isEmpty());
    });
  }

private slots:
  // QTest calls init and cleanup around each data row, not just each test function, so a set
  // stored for one row is not there for the next.
  void init() { dirs_ = std::make_unique<nr4test::TestDirs>(); }
  void cleanup() { dirs_.reset(); }

  void rule_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("payer");
    QTest::addColumn<int>("recipient");
    QTest::addColumn<QString>("field");
    // The record kinds go through an int column and are cast back to Record in rule(), which
    // spares the enum a metatype declaration of its own.
    const int T = int(Record::Transmitter), P = int(Record::Payer), R = int(Record::Recipient),
              S = int(Record::Selection);
    // Payer and recipient are the AUTOINC numbers of the baseline, with 0 where the problem
    // belongs to no payer or no recipient. An empty field stands for a problem about the record or
    // the selection as a whole.
    auto row = [](const char* name, void (*apply)(ReturnSet&), int record, int payer, int recipient,
                  const char* field) {
      QTest::newRow(name) << Change{apply} << record << payer << recipient
                          << QString::fromLatin1(field);
    };
    // The transmitter.
    row(
        "no transmitter", [](ReturnSet& s) { s.withTransmitter = false; }, T, 0, 0, "");
    row(
        "transmitter name blank", [](ReturnSet& s) { s.transmitter.NAME01.clear(); }, T, 0, 0,
        "NAME01");
    row(
        "technical contact blank", [](ReturnSet& s) { s.transmitter.TECHNAME.clear(); }, T, 0, 0,
        "TECHNAME");
    // Given as a raw entry of table, record number, column and value instead of through the
    // struct. The blank after \x01 matters: a hexadecimal escape takes in every hex digit that
    // follows, so a D directly behind it would become part of the character.
    row(
        "control character in a name",
        [](ReturnSet& s) {
          s.raw.push_back({&tables::Transmitter, s.transmitter.AUTOINC, "NAME02",
                           QStringLiteral("Returns\x01 Department")});
        },
        T, 0, 0, "NAME02");
    row(
        "tab in a name",
        [](ReturnSet& s) {
          s.raw.push_back({&tables::Payer, s.payers[0].payer.AUTOINC, "SLIPNAME_01",
                           QStringLiteral("Acme\tInc")});
        },
        P, 11, 0, "SLIPNAME_01");
    row(
        "no transmitter number", [](ReturnSet& s) { s.transmitter.FEDMMNUMBER = 0; }, T, 0, 0,
        "FEDMMNUMBER");
    // The other side of this limit is in accepted_data, where 999999, the largest number of six
    // digits, passes.
    row(
        "transmitter number of seven digits",
        [](ReturnSet& s) { s.transmitter.FEDMMNUMBER = 1234567; }, T, 0, 0, "FEDMMNUMBER");
    row(
        "test data type", [](ReturnSet& s) { s.transmitter.FEDDATATYPE = QStringLiteral("2"); }, T,
        0, 0, "FEDDATATYPE");
    row(
        "transmitter type 5",
        [](ReturnSet& s) { s.transmitter.FEDTRANSMITTERTYPE = QStringLiteral("5"); }, T, 0, 0,
        "FEDTRANSMITTERTYPE");
    row(
        "transmitter type a letter",
        [](ReturnSet& s) { s.transmitter.FEDTRANSMITTERTYPE = QStringLiteral("A"); }, T, 0, 0,
        "FEDTRANSMITTERTYPE");
    row(
        "province not listed", [](ReturnSet& s) { s.transmitter.PROV = QStringLiteral("XX"); }, T,
        0, 0, "PROV");
    row(
        "province beginning with a blank",
        [](ReturnSet& s) { s.transmitter.PROV = QStringLiteral(" O"); }, T, 0, 0, "PROV");
    // PDL_COUNTRY is a number here, not the code itself. A value of 0 is let through, as the row
    // "blank addresses and identification" shows.
    row(
        "country of two letters", [](ReturnSet& s) { s.transmitter.PDL_COUNTRY = 180; }, T, 0, 0,
        "PDL_COUNTRY");
    row(
        "telephone of eleven digits",
        [](ReturnSet& s) { s.transmitter.TECHPHONE = Decimal(61355501001, 0); }, T, 0, 0,
        "TECHPHONE");
    row(
        "negative telephone", [](ReturnSet& s) { s.transmitter.TECHPHONE = Decimal(-1, 0); }, T, 0,
        0, "TECHPHONE");
    // The payer.
    row(
        "account number blank", [](ReturnSet& s) { s.payers[0].payer.NR_ACCTNUMBER.clear(); }, P,
        11, 0, "NR_ACCTNUMBER");
    row(
        "account number with a blank inside",
        [](ReturnSet& s) { s.payers[0].payer.NR_ACCTNUMBER = QStringLiteral("NR 123456"); }, P, 11,
        0, "NR_ACCTNUMBER");
    // The blank takes the place of the first letter, so the text keeps its nine characters and
    // only its form is wrong. The expected form, as the French reason words it, is three letters
    // followed by six digits.
    row(
        "account number beginning with a blank",
        [](ReturnSet& s) { s.payers[0].payer.NR_ACCTNUMBER = QStringLiteral(" NR123456"); }, P, 11,
        0, "NR_ACCTNUMBER");
    row(
        "account number of zeros",
        [](ReturnSet& s) { s.payers[0].payer.NR_ACCTNUMBER = QStringLiteral("NRX000000"); }, P, 11,
        0, "NR_ACCTNUMBER");
    row(
        "account number of five digits",
        [](ReturnSet& s) { s.payers[0].payer.NR_ACCTNUMBER = QStringLiteral("NRX12345"); }, P, 11,
        0, "NR_ACCTNUMBER");
    row(
        "payer name blank", [](ReturnSet& s) { s.payers[1].payer.SLIPNAME_01.clear(); }, P, 12, 0,
        "SLIPNAME_01");
    row(
        "payer province not listed",
        [](ReturnSet& s) { s.payers[0].payer.SLIPPROV = QStringLiteral("AE"); }, P, 11, 0,
        "SLIPPROV");
    row(
        "payer country of two letters",
        [](ReturnSet& s) { s.payers[0].payer.SLIPCOUNTRY_CODE = QStringLiteral("CA"); }, P, 11, 0,
        "SLIPCOUNTRY_CODE");
    row(
        "contact name blank", [](ReturnSet& s) { s.payers[0].payer.CONTACTNAME.clear(); }, P, 11, 0,
        "CONTACTNAME");
    // 10000000000 is one more than 9999999999, which the row "largest amounts and telephones"
    // passes for the same field, so the two rows together pin the limit.
    row(
        "contact telephone of eleven digits",
        [](ReturnSet& s) { s.payers[0].payer.CONTACTPHONE = Decimal(10000000000, 0); }, P, 11, 0,
        "CONTACTPHONE");
    // With CONTACTDEFAULT set to 1 the contact name is taken from the operator. The problem is
    // reported on the payer's CONTACTDEFAULT, not on the operator, and only payer 12 has the flag
    // set here, so it comes once.
    row(
        "operator without a contact name",
        [](ReturnSet& s) {
          s.payers[1].payer.CONTACTDEFAULT = 1;
          s.op.CONTACTGIVENNAME.clear();
          s.op.CONTACTSURNAME.clear();
        },
        P, 12, 0, "CONTACTDEFAULT");
    // The limit is on the two names together: 8 and 14 characters make 22 before anything is put
    // between them.
    row(
        "operator's contact name too long",
        [](ReturnSet& s) {
          s.payers[1].payer.CONTACTDEFAULT = 1;
          s.op.CONTACTGIVENNAME = QStringLiteral("Jean-Luc");
          s.op.CONTACTSURNAME = QStringLiteral("Vandermeersche");
        },
        P, 12, 0, "CONTACTDEFAULT");
    row(
        "year before the return's years",
        [](ReturnSet& s) { s.payers[0].payer.YEAR = QStringLiteral("1965"); }, P, 11, 0, "YEAR");
    row(
        "year blank", [](ReturnSet& s) { s.payers[0].payer.YEAR.clear(); }, P, 11, 0, "YEAR");
    // The third character is a capital letter O, not a zero.
    row(
        "year with a letter", [](ReturnSet& s) { s.payers[0].payer.YEAR = QStringLiteral("20O9"); },
        P, 11, 0, "YEAR");
    row(
        "remitter type a letter",
        [](ReturnSet& s) { s.payers[0].payer.REMITTERTYPE = QStringLiteral("X"); }, P, 11, 0,
        "REMITTERTYPE");
    row(
        "income code with a letter",
        [](ReturnSet& s) { s.payers[1].payer.INCCODE02 = QStringLiteral("1A"); }, P, 12, 0,
        "INCCODE02");
    row(
        "currency of two letters on a line with amounts",
        [](ReturnSet& s) { s.payers[0].payer.CURRENCYCODE01 = QStringLiteral("CA"); }, P, 11, 0,
        "CURRENCYCODE01");
    row(
        "currency beginning with a blank",
        [](ReturnSet& s) { s.payers[0].payer.CURRENCYCODE02 = QStringLiteral(" CA"); }, P, 11, 0,
        "CURRENCYCODE02");
    row(
        "negative NR601 gross",
        [](ReturnSet& s) { s.payers[0].payer.GROSSNR601_602 = Decimal::money(-1); }, P, 11, 0,
        "GROSSNR601_602");
    row(
        "slip totals too large",
        [](ReturnSet& s) {
          auto& list = s.payers[1].recipients;
          // Each amount is the largest that passes on a slip, so only the sum can break a rule:
          // 101 times 99999999999 is 10099999999899. The problem therefore falls on payer 12 with
          // no field. Numbers from 1000 to 1100 keep clear of the baseline's 201.
          for (int i = 0; i < 101; ++i) {
            Recipient r = numbered(nr4test::sampleRecipient(3), 1000 + i);
            r.BOX16_GROSS = Decimal::money(99999999999);
            list.push_back(r);
          }
        },
        P, 12, 0, "");
    // The recipients.
    row(
        "recipient type blank", [](ReturnSet& s) { s.recipient(0, 0).RCPTTYPE.clear(); }, R, 11,
        101, "RCPTTYPE");
    row(
        "recipient type 6", [](ReturnSet& s) { s.recipient(0, 1).RCPTTYPE = QStringLiteral("6"); },
        R, 11, 102, "RCPTTYPE");
    row(
        "recipient type a letter",
        [](ReturnSet& s) { s.recipient(0, 1).RCPTTYPE = QStringLiteral("C"); }, R, 11, 102,
        "RCPTTYPE");
    row(
        "individual without a surname", [](ReturnSet& s) { s.recipient(0, 0).SURNAME_1.clear(); },
        R, 11, 101, "SURNAME_1");
    row(
        "joint account without a surname",
        [](ReturnSet& s) { s.recipient(0, 2).SURNAME_1.clear(); }, R, 11, 103, "SURNAME_1");
    row(
        "corporation without a name line", [](ReturnSet& s) { s.recipient(0, 1).NAME_01.clear(); },
        R, 11, 102, "NAME_01");
    row(
        "trust without a name line",
        [](ReturnSet& s) {
          s.recipient(0, 1).RCPTTYPE = QStringLiteral("4");
          s.recipient(0, 1).NAME_01.clear();
        },
        R, 11, 102, "NAME_01");
    row(
        "initial a digit", [](ReturnSet& s) { s.recipient(0, 0).INITIAL_1 = QStringLiteral("1"); },
        R, 11, 101, "INITIAL_1");
    row(
        "second initial a point",
        [](ReturnSet& s) { s.recipient(0, 2).INITIAL_2 = QStringLiteral("."); }, R, 11, 103,
        "INITIAL_2");
    row(
        "state not listed", [](ReturnSet& s) { s.recipient(0, 0).PROV = QStringLiteral("XX"); }, R,
        11, 101, "PROV");
    row(
        "state beginning with a blank",
        [](ReturnSet& s) { s.recipient(0, 0).PROV = QStringLiteral(" M"); }, R, 11, 101, "PROV");
    row(
        "country of two letters",
        [](ReturnSet& s) { s.recipient(0, 1).COUNTRY_CODE = QStringLiteral("GB"); }, R, 11, 102,
        "COUNTRY_CODE");
    row(
        "tax country blank", [](ReturnSet& s) { s.recipient(1, 0).TAXCOUNTRYCODE.clear(); }, R, 12,
        201, "TAXCOUNTRYCODE");
    row(
        "tax country of letters and digits",
        [](ReturnSet& s) { s.recipient(1, 0).TAXCOUNTRYCODE = QStringLiteral("U5A"); }, R, 12, 201,
        "TAXCOUNTRYCODE");
    row(
        "exemption code a digit on line 1",
        [](ReturnSet& s) { s.recipient(0, 0).BOX18_EXEMPTCODE = QStringLiteral("1"); }, R, 11, 101,
        "BOX18_EXEMPTCODE");
    row(
        "exemption code a sign on line 2",
        [](ReturnSet& s) { s.recipient(0, 1).BOX28_EXEMPTCODE = QStringLiteral("-"); }, R, 11, 102,
        "BOX28_EXEMPTCODE");
    row(
        "negative tax withheld",
        [](ReturnSet& s) { s.recipient(0, 0).BOX17_WITHHELD = Decimal::money(-100); }, R, 11, 101,
        "BOX17_WITHHELD");
    row(
        "negative gross on a line otherwise empty",
        [](ReturnSet& s) { s.recipient(0, 0).BOX26_GROSS = Decimal::money(-1); }, R, 11, 101,
        "BOX26_GROSS");
    // 100000000000 is one above 99999999999, the amount that the row "largest amounts and
    // telephones" passes in the same box.
    row(
        "amount too large",
        [](ReturnSet& s) {
          s.raw.push_back({&tables::Recipient, 101, "BOX16_GROSS", std::int64_t{100000000000}});
        },
        R, 11, 101, "BOX16_GROSS");
    // Windows-1252 has the ó but neither the Ł nor the ź, so being an accented letter is not what
    // decides: the names with é and ç elsewhere in these tests pass.
    row(
        "character without a Windows-1252 byte",
        [](ReturnSet& s) {
          s.raw.push_back({&tables::Recipient, 102, "CITY", QString::fromUtf8("Łódź")});
        },
        R, 11, 102, "CITY");
    // Twenty blanks and then an X make 21 characters. The text is not blank as stored, but once
    // cut to its first twenty characters nothing except blanks is left.
    row(
        "identification cut to blanks",
        [](ReturnSet& s) {
          s.raw.push_back(
              {&tables::Recipient, 201, "FOREIGNSIN", QString(20, u' ') + QStringLiteral("X")});
        },
        R, 12, 201, "FOREIGNSIN");
    // The selection.
    row(
        "no payer with a slip",
        [](ReturnSet& s) {
          for (auto& p : s.payers)
            for (Recipient& r : p.recipients)
              r.PRINT_NR = 0;
        },
        S, 0, 0, "");
    // Differs from the row before it: there the payers stay tagged but have no slip, here the
    // slips stay and no payer is tagged. Both must give a single problem on the selection, with no
    // payer or recipient number.
    row(
        "no payer tagged",
        [](ReturnSet& s) {
          for (auto& p : s.payers)
            p.tagged = false;
        },
        S, 0, 0, "");
  }

  // Each rule reports its case alone, on its record and field, and the return written anyway
  // is either refused by the return run or rejected by the schema.
  void rule() {
    NR4_REQUIRE_FIXTURE(schemaFile());
    QFETCH(Change, change);
    QFETCH(int, record);
    QFETCH(int, payer);
    QFETCH(int, recipient);
    QFETCH(QString, field);
    ReturnSet set = baseline();
    change.apply(set);
    QString error;
    QVERIFY2(store(set, &error), qPrintable(error));
    const ReturnCheckResult r = checkReturn(currentDirectories(), kUser);
    QCOMPARE(r.outcome, ReturnCheckResult::Outcome::Checked);
    // Exactly one problem, not at least one: a rule that also set off a second message for the
    // same fault would fail here.
    QVERIFY2(r.problems.size() == 1, qPrintable(describe(r.problems)));
    QVERIFY2(has(r, Record(record), payer, recipient, field), qPrintable(describe(r.problems)));
    const Written w = writeAndValidate(xmlName());
    // If a file was written, xmllint must have run on it. Without this line a machine where
    // xmllint does not start would satisfy the next one, since accepted is then false too.
    QVERIFY2(!w.made || w.linted, qPrintable(w.why));
    QVERIFY2(!w.accepted, "the schema takes what the check refused");
  }

  // Many of these rows sit just across the border from a row of rule_data, so that the check can
  // be neither looser nor stricter than the schema. When a limit changes, look for its partner
  // there.
  void accepted_data() {
    QTest::addColumn<Change>("change");
    auto row = [](const char* name, void (*apply)(ReturnSet&)) {
      QTest::newRow(name) << Change{apply};
    };
    row("the baseline", [](ReturnSet&) {});
    row("codes in small letters and capitalised", [](ReturnSet& s) {
      s.transmitter.PROV = QStringLiteral("on");
      s.payers[0].payer.SLIPPROV = QStringLiteral("Bc");
      s.recipient(0, 0).PROV = QStringLiteral("ma");
      s.payers[0].payer.NR_ACCTNUMBER = QStringLiteral("nrx123456");
    });
    // The two lists differ: AE passes as a recipient's state but is refused as a payer's SLIPPROV
    // in rule_data, while NY passes for the payer.
    row("armed forces state and a US province code", [](ReturnSet& s) {
      s.recipient(0, 0).PROV = QStringLiteral("AE");
      s.payers[0].payer.SLIPPROV = QStringLiteral("NY");
    });
    // XX is refused for recipient 101 in the USA and passes here for 102. The country in small
    // letters also shows that "usa" is not expected to bring the list of states into play.
    row("any province outside the USA", [](ReturnSet& s) {
      s.recipient(0, 1).PROV = QStringLiteral("XX");
      s.recipient(0, 1).COUNTRY_CODE = QStringLiteral("usa");
    });
    row("three-digit country codes", [](ReturnSet& s) {
      s.recipient(0, 0).COUNTRY_CODE = QStringLiteral("840");
      s.recipient(0, 0).TAXCOUNTRYCODE = QStringLiteral("840");
      s.payers[0].payer.SLIPCOUNTRY_CODE = QStringLiteral("124");
      s.payers[0].payer.CURRENCYCODE01 = QStringLiteral("124");
    });
    row("names beginning with a blank", [](ReturnSet& s) {
      s.transmitter.NAME01 = QStringLiteral(" Northern");
      s.recipient(0, 0).SURNAME_1 = QStringLiteral(" Smith");
      s.payers[0].payer.SLIPNAME_01 = QStringLiteral(" Payer");
    });
    // A code made of zeros counts as not given: an initial of 0 passes here, while 1 is refused in
    // rule_data. This does not extend to the payer's account number, where NRX000000 is refused.
    row("codes of zeros are left out", [](ReturnSet& s) {
      s.recipient(0, 0).INITIAL_1 = QStringLiteral("0");
      s.recipient(0, 0).BOX18_EXEMPTCODE = QStringLiteral("0");
      s.transmitter.PROV = QStringLiteral("00");
      s.payers[0].payer.SLIPCOUNTRY_CODE = QStringLiteral("000");
    });
    row("letters that are not English", [](ReturnSet& s) {
      s.recipient(0, 0).INITIAL_1 = QStringLiteral("É");
      s.recipient(0, 0).BOX18_EXEMPTCODE = QStringLiteral("é");
      s.payers[0].payer.NR_ACCTNUMBER = QStringLiteral("ÉÀÇ123456");
    });
    row("exemption code a digit on a line without amounts",
        [](ReturnSet& s) { s.recipient(0, 0).BOX28_EXEMPTCODE = QStringLiteral("1"); });
    row("currency of two letters on a line without amounts", [](ReturnSet& s) {
      for (Recipient& r : s.payers[1].recipients)
        r.BOX26_GROSS = r.BOX27_WITHHELD = Decimal::money(0);
      s.payers[1].payer.CURRENCYCODE02 = QStringLiteral("CA");
    });
    row("blank income code and currency", [](ReturnSet& s) {
      s.payers[0].payer.INCCODE01.clear();
      s.payers[0].payer.CURRENCYCODE01.clear();
      s.payers[0].payer.INCCODE02 = QStringLiteral(" 2");
    });
    row("largest amounts and telephones", [](ReturnSet& s) {
      Recipient& r = s.recipient(0, 0);
      r.BOX16_GROSS = r.BOX17_WITHHELD = r.BOX26_GROSS = Decimal::money(99999999999);
      s.payers[0].payer.GROSSNR601_602 = Decimal::money(99999999999);
      s.payers[0].payer.CONTACTPHONE = Decimal(9999999999, 0);
      s.transmitter.TECHPHONE = Decimal(0, 0);
      s.transmitter.FEDMMNUMBER = 999999;
    });
    row("blank addresses and identification", [](ReturnSet& s) {
      Recipient& r = s.recipient(0, 0);
      r.ADDR_01.clear();
      r.CITY.clear();
      r.PROV.clear();
      r.PCODE.clear();
      r.COUNTRY_CODE.clear();
      r.FOREIGNSIN.clear();
      s.transmitter.ADDR01.clear();
      s.transmitter.CITY.clear();
      s.transmitter.POSTCODE.clear();
      s.transmitter.PDL_COUNTRY = 0;
    });
    row("markup and quotes in names", [](ReturnSet& s) {
      s.recipient(0, 1).NAME_01 = QString::fromUtf8("Ça & <Cie> \"Ltée\" l'été");
    });
    // Payer 12 loses its only slip, so its bad account number must go unreported. Payer 11 still
    // has slips, which keeps the selection from being empty.
    row("a tagged payer without slips is passed over", [](ReturnSet& s) {
      s.payers[1].payer.NR_ACCTNUMBER = QStringLiteral("bad");
      s.payers[1].recipients[0].PRINT_NR = 0;
    });
  }

  // Awkward values the schema takes pass the check, and their return is accepted.
  void accepted() {
    NR4_REQUIRE_FIXTURE(schemaFile());
    QFETCH(Change, change);
    ReturnSet set = baseline();
    change.apply(set);
    QString error;
    QVERIFY2(store(set, &error), qPrintable(error));
    const ReturnCheckResult r = checkReturn(currentDirectories(), kUser);
    QVERIFY2(r.passed(), qPrintable(describe(r.problems)));
    const Written w = writeAndValidate(xmlName());
    QVERIFY2(w.made && w.accepted, qPrintable(w.why));
  }

  // Seeded random sets: whenever the check passes, the return is written and accepted; and
  // whenever it reports a problem, the return cannot be written as it is or is rejected.
  void randomSets() {
    NR4_REQUIRE_FIXTURE(schemaFile());
    int passed = 0;
    int refused = 0;
    // The seed is the whole input apart from the awkward value derived from it, so a failure can
    // be repeated from the seed number in its message.
    for (quint32 seed = 1; seed <= 24; ++seed) {
      dirs_.reset(); // puts the settings back before the next set takes them
      // The old object has to be gone before this line: an assignment alone would build the new
      // directories first and destroy the old ones afterwards.
      dirs_ = std::make_unique<nr4test::TestDirs>();
      // Gives 0.02 for seed 1, 0.04 for seed 2 and 0.0 for seed 3, and so on in turn, so eight of
      // the 24 sets are made with each value.
      const double awkward = seed % 3 == 0 ? 0.0 : 0.02 * (seed % 3);
      QString error;
      QVERIFY2(store(randomSet(seed, awkward), &error), qPrintable(error));
      const ReturnCheckResult r = checkReturn(currentDirectories(), kUser);
      QCOMPARE(r.outcome, ReturnCheckResult::Outcome::Checked);
      const Written w = writeAndValidate(xmlName());
      const QString context =
          QStringLiteral("seed %1\n%2\n%3").arg(seed).arg(describe(r.problems), w.why);
      if (r.passed()) {
        ++passed;
        QVERIFY2(w.made && w.accepted, qPrintable(context));
      } else {
        ++refused;
        QVERIFY2(!w.made || w.linted, qPrintable(context));
        QVERIFY2(!w.accepted, qPrintable(context));
      }
    }
    // Guards the loop itself: if all the sets passed, or all were refused, one of the two branches
    // above would never have been tried.
    QVERIFY2(passed > 0 && refused > 0, "the random sets do not reach both outcomes");
  }

  // The transmitter's problems come first, then payer by payer in tagged-name order the payer's
  // own followed by its recipients' in their order.
  void order() {
    ReturnSet set = baseline();
    // From here payers[0] is payer 12 and payers[1] is payer 11, so the changes below use the
    // swapped indexes.
    std::swap(set.payers[0], set.payers[1]); // stored second, named first
    set.transmitter.TECHNAME.clear();
    set.payers[1].payer.YEAR.clear();
    // Recipient 103 is spoiled before 101, yet 101 is expected first, so the order cannot come
    // from the order of the changes.
    set.payers[1].recipients[2].RCPTTYPE = QStringLiteral("8");
    set.payers[1].recipients[0].INITIAL_1 = QStringLiteral("1");
    set.payers[0].recipients[0].TAXCOUNTRYCODE.clear();
    set.payers[0].payer.SLIPNAME_01 = QStringLiteral("Payer 000003"); // after payer 11
    QString error;
    QVERIFY2(store(set, &error), qPrintable(error));
    const ReturnCheckResult r = checkReturn(currentDirectories(), kUser);
    QStringList got;
    for (const ReturnProblem& p : r.problems)
      got << QStringLiteral("%1 %2 %3 %4")
                 .arg(int(p.record))
                 .arg(p.payer)
                 .arg(p.recipient)
                 .arg(p.field);
    // The first number is the record kind: 0 for the transmitter, 1 for a payer, 2 for a
    // recipient. Payer 11 comes with its own problem and both of its recipients' before payer 12
    // begins, although 12 was stored first.
    const QStringList expected{QStringLiteral("0 0 0 TECHNAME"), QStringLiteral("1 11 0 YEAR"),
                               QStringLiteral("2 11 101 INITIAL_1"),
                               QStringLiteral("2 11 103 RCPTTYPE"),
                               QStringLiteral("2 12 201 TAXCOUNTRYCODE")};
    QCOMPARE(got, expected);
    QCOMPARE(r.problems[1].name, QStringLiteral("Payer 000001"));
    QCOMPARE(r.problems[2].name, set.payers[1].recipients[0].NAME_01);
    QCOMPARE(r.problems[0].label, QStringLiteral("Technical"));
  }

  // What the return would lose or file as what it is not is a problem; what it simply does not
  // file is told as a payer left out, with why; a record without a name goes by its identifier
  // and number.
  void leftOutAndMisfiled_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("problems"); // record payer recipient field [name]
    QTest::addColumn<QStringList>("filed");
    QTest::addColumn<QStringList>("leftOut"); // name: reason
    const QString noSlip = QStringLiteral(
        "It has no recipient with an NR4 slip, so the return has nothing of it to file.");
    const QStringList both{"Payer 000001", "Payer 000002"};
    const auto row = [](const char* name, void (*apply)(ReturnSet&), const QStringList& problems,
                        const QStringList& filed, const QStringList& leftOut) {
      QTest::newRow(name) << Change{apply} << problems << filed << leftOut;
    };
    // Payer 13 is in neither list: an untagged payer is not reported as left out merely for being
    // untagged. Compare the row where its year is changed.
    row("as it is", [](ReturnSet&) {}, {}, both, {});
    row("a payer without slips and nothing of its own",
        [](ReturnSet& s) { s.recipient(1, 0).PRINT_NR = 0; }, {}, {"Payer 000001"},
        {"Payer 000002: " + noSlip});
    // The same payer is told twice, once as left out and once as a problem, because leaving it out
    // would lose the tax it remitted. Without such an amount, as in the row before, being left out
    // is no problem.
    row("a payer without slips that remitted tax",
        [](ReturnSet& s) {
          s.recipient(1, 0).PRINT_NR = 0;
          s.payers[1].payer.TAXREMITTANCES = Decimal::money(150050);
        },
        {"1 12 0 TAXREMITTANCES [Payer 000002]"}, {"Payer 000001"}, {"Payer 000002: " + noSlip});
    row("a payer without slips with NR601 and NR602 amounts",
        [](ReturnSet& s) {
          s.recipient(1, 0).PRINT_NR = 0;
          s.payers[1].payer.GROSSNR601_602 = Decimal::money(100);
          s.payers[1].payer.TAXNR601_602 = Decimal::money(25);
        },
        {"1 12 0 GROSSNR601_602 [Payer 000002]", "1 12 0 TAXNR601_602 [Payer 000002]"},
        {"Payer 000001"}, {"Payer 000002: " + noSlip});
    row("an amended slip", [](ReturnSet& s) { s.recipient(0, 0).REPORTCODE = QStringLiteral("1"); },
        {"2 11 101 REPORTCODE [Smith1, John]"}, both, {});
    row("an additional summary",
        [](ReturnSet& s) { s.payers[0].payer.SUMMARYTYPE = QStringLiteral("1"); },
        {"1 11 0 SUMMARYTYPE [Payer 000001]"}, both, {});
    row("an amended summary",
        [](ReturnSet& s) { s.payers[1].payer.SUMMARYTYPE = QStringLiteral("2"); },
        {"1 12 0 SUMMARYTYPE [Payer 000002]"}, both, {});
    // The other bad values of payer 13 still raise no problem, since it is not filed. Its name is
    // blank, so it goes by identifier and number, P000003 and #13.
    row("a payer of another year on file, without a name",
        [](ReturnSet& s) { s.payers[2].payer.YEAR = QStringLiteral("2010"); }, {}, both,
        {"P000003 #13: Its tax year is 2010, and the return of 2009 takes the payers of 2009 "
         "alone."});
    // The tag decides what is filed, not the year: payer 12 of 2008 is still in the filed list and
    // raises no problem.
    row("a payer of another year still tagged is filed",
        [](ReturnSet& s) { s.payers[1].payer.YEAR = QStringLiteral("2008"); }, {}, both, {});
    row("a payer filed without a name", [](ReturnSet& s) { s.payers[0].payer.SLIPNAME_01.clear(); },
        {"1 11 0 SLIPNAME_01 [P000001 #11]"}, {"P000001 #11", "Payer 000002"}, {});
    // Recipient 102 is a corporation, for which a blank name line is itself the problem. With the
    // identifier cleared too, only the number is left to name it.
    row("a recipient without a name or identifier",
        [](ReturnSet& s) {
          s.recipient(0, 1).NAME_01.clear();
          s.recipient(0, 1).USER_ID.clear();
        },
        {"2 11 102 NAME_01 [#102]"}, both, {});
  }

  // Needs neither the schema nor a written return, as it compares only what checkReturn reports.
  // The lists are compared in order, so a row with two problems also fixes which comes first.
  void leftOutAndMisfiled() {
    QFETCH(Change, change);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, filed);
    QFETCH(QStringList, leftOut);
    ReturnSet set = baseline();
    change.apply(set);
    QString error;
    QVERIFY2(store(set, &error), qPrintable(error));
    const ReturnCheckResult r = checkReturn(currentDirectories(), kUser);
    QCOMPARE(r.outcome, ReturnCheckResult::Outcome::Checked);
    QStringList got;
    for (const ReturnProblem& p : r.problems) {
      QVERIFY2(!p.label.isEmpty() && !p.reason.isEmpty(), qPrintable(p.field));
      got << QStringLiteral("%1 %2 %3 %4 [%5]")
                 .arg(int(p.record))
                 .arg(p.payer)
                 .arg(p.recipient)
                 .arg(p.field, p.name);
    }
    QCOMPARE(got, problems);
    QStringList names;
    for (const ReturnPayer& p : r.filed) {
      // A reason belongs only to a payer left out, so a filed one must not carry any.
      QVERIFY(p.reason.isEmpty());
      names << p.name;
    }
    QCOMPARE(names, filed);
    QStringList told;
    for (const ReturnPayer& p : r.leftOut)
      told << p.name + QStringLiteral(": ") + p.reason;
    QCOMPARE(told, leftOut);
  }

  // In French the labels and reasons are the French ones.
  void inFrench() {
    ReturnSet set = baseline();
    set.withTransmitter = false;
    set.payers[0].payer.NR_ACCTNUMBER = QStringLiteral("NR 123456");
    // Set before the check runs, because the labels and reasons are compared as checkReturn hands
    // them back. The two problems cover one without a field and one with a labelled field.
    G.Language = 1;
    QString error;
    QVERIFY2(store(set, &error), qPrintable(error));
    const ReturnCheckResult r = checkReturn(currentDirectories(), kUser);
    QCOMPARE(r.problems.size(), std::size_t{2});
    QVERIFY2(r.problems[0].reason.startsWith(QString::fromUtf8("Il n'y a aucun enregistrement de "
                                                               "transmetteur")),
             qPrintable(r.problems[0].reason));
    QCOMPARE(r.problems[1].label, QString::fromUtf8("Numéro de compte NR"));
    QCOMPARE(r.problems[1].reason,
             QString::fromUtf8("« NR 123456 » n'est pas formé de trois lettres suivies de six "
                               "chiffres."));
  }

  // Cancel from the progress ends the check without problems.
  void cancel() {
    const ReturnSet set = baseline();
    QString error;
    QVERIFY2(store(set, &error), qPrintable(error));
    qint64 calls = 0;
    const ReturnCheckResult r =
        checkReturn(currentDirectories(), kUser, [&](qint64 done, qint64 tagged) {
          ++calls;
          // Returning false cancels. The first call has done at 0 and goes on, the second has 1
          // and stops, which gives the two calls expected below. The total must be 2, the tagged
          // payers 11 and 12: if payer 13 were counted, the first call would already cancel and
          // the count would be 1.
          return done < 1 && tagged == 2;
        });
    QCOMPARE(r.outcome, ReturnCheckResult::Outcome::Cancelled);
    QVERIFY(r.problems.empty());
    QCOMPARE(calls, qint64{2});
  }
};

// The Q_OBJECT class is defined in a .cpp file, so the code moc generates for it has to be
// included here, after the class.
NR4_TEST(ReturnCheckTest)
#include "ReturnCheckTest.moc"
