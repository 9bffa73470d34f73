// The rules of the payer windows on real payer and lookup files: the name-and-address panel,
// a new payer's values and the save of the payer form.
#include "core/maintenance/PayerRules.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Globals.h"
#include "core/data/LookupCodes.h"
#include "core/data/LookupFiles.h"
#include "core/shell/DataDirectory.h"

#include <QTest>

using namespace nr4;

namespace {
// The test's directories with the delivered lookup files, and the payer and lookup tables.
struct Files {
  // Failures go to qFatal, which ends the whole test program: QVERIFY in a constructor would only
  // return from it and let the test run on with unopened tables.
  Files() {
    QString error;
    if (!installLookupFiles(G.StartPath, &error))
      qFatal("cannot install the lookup files: %s", qPrintable(error));
    if (!payers.open() || !loo.open()) qFatal("cannot open the tables");
  }
  // Answers the record number of the topic's entry with this code, or 0 when there is none. The
  // answer is read from loo.rec, so a call moves the lookup table's buffer.
  std::int32_t number(std::int32_t topic, const char* code) {
    return fetchLookup(loo, topic, QString::fromLatin1(code)) ? loo.rec.AUTOINC : 0;
  }
  // A new payer of the form's kind: the table's defaults, then the form's.
  Payer& fresh() {
    payers.prime();
    applyNewPayerDefaults(payers.rec, loo);
    // The reference is to the table's own record buffer. What a test sets through it is what
    // savePayer stores, and a later clear or fetch on payers changes it too.
    return payers.rec;
  }

  // The order of these members matters. dirs comes before ws, which takes the current directories
  // as it is built, and the tables come after the ws they are given.
  nr4test::TestDirs dirs;
  nr4test::ScriptedMessages msgs;
  Workspace ws{currentDirectories()};
  Table<Payer> payers{ws, tables::Payer};
  Table<Lookup> loo{ws, tables::Lookup};
};
} // namespace

class PayerRulesTest : public QObject {
  Q_OBJECT

private slots:
  void nameAndAddressPanel_data() {
    QTest::addColumn<QStringList>("nameAndAddress"); // the two name and two address lines
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("postalCode");
    QTest::addColumn<QString>("country"); // code of the country entry named
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("every line with a US address")
        << QStringList{"Harbour Trust", "Investments", "1 Beacon St", "Suite 4"} << "Boston"
        << "MA"
        << "02108"
        << "USA"
        << QStringList{"Harbour Trust", "Investments", "1 Beacon St", "Suite 4",
                       "Boston  MA  02108"};
    // With ZZ as the province, neither the province nor the postal code is shown. The country gets
    // a line of its own, under the name of its entry, France, not under the code FRA.
    QTest::newRow("outside Canada and the USA: the country after the city")
        << QStringList{"Maison Dupont", "", "12 rue de la Paix", ""} << "Paris"
        << "ZZ"
        << "75002"
        << "FRA" << QStringList{"Maison Dupont", "12 rue de la Paix", "Paris", "France", ""};
    QTest::newRow("blank lines move up")
        << QStringList{"Coast Lumber", "", "", "PO Box 12"} << "Victoria"
        << "BC"
        << "V8W 1A1"
        << "CAN" << QStringList{"Coast Lumber", "PO Box 12", "Victoria  BC  V8W 1A1", "", ""};
    // Two names, two addresses and the city fill the five lines, so the country follows Berlin
    // after two blanks instead of being lost.
    QTest::newRow("outside with five lines taken: the country joins the last")
        << QStringList{"Müller GmbH", "Vertrieb", "Hauptstr. 1", "Postfach 9"} << "Berlin"
        << "ZZ"
        << "10115"
        << "DEU"
        << QStringList{"Müller GmbH", "Vertrieb", "Hauptstr. 1", "Postfach 9", "Berlin  Germany"};
    QTest::newRow("outside with a country entry that is gone: its code")
        << QStringList{"Far Away Ltd", "", "", ""} << ""
        << "ZZ"
        << ""
        << "XQZ" << QStringList{"Far Away Ltd", "", "XQZ", "", ""};
  }
  void nameAndAddressPanel() {
    QFETCH(QStringList, nameAndAddress);
    QFETCH(QString, city);
    QFETCH(QString, province);
    QFETCH(QString, postalCode);
    QFETCH(QString, country);
    QFETCH(QStringList, lines);
    Files f;
    Payer p;
    p.SLIPNAME_01 = nameAndAddress[0];
    p.SLIPNAME_02 = nameAndAddress[1];
    p.SLIPADDR_01 = nameAndAddress[2];
    p.SLIPADDR_02 = nameAndAddress[3];
    p.SLIPCITY = city;
    p.SLIPPROV = province;
    p.SLIPPCODE = postalCode;
    p.SLIPCOUNTRY_CODE = country;
    p.PDL_SLIPCOUNTRY = f.number(PDL_Country, qPrintable(country));
    const NameAddressLines panel = payerNameAddress(p, f.loo);
    // Comparing the whole list checks the number of lines and the blank ones at the end as well as
    // the text.
    QCOMPARE(QStringList(panel.begin(), panel.end()), lines);
  }

  void newPayerStartsFromTheSettings_data() {
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("country");
    QTest::newRow("Canadian province") << "BC"
                                       << "CAN";
    QTest::newRow("US state") << "MA"
                              << "USA";
  }
  void newPayerStartsFromTheSettings() {
    QFETCH(QString, province);
    QFETCH(QString, country);
    Files f;
    // The settings must be in G before fresh() lays the form's defaults on the record. The code
    // and its number are set as a pair, since both are expected in the payer.
    G.DefaultProv = province;
    G.DefaultProvPDL = f.number(PDL_ProvState, qPrintable(province));
    const Payer& p = f.fresh();
    QCOMPARE(p.SLIPPROV, province);
    QCOMPARE(p.PDL_SLIPPROV, G.DefaultProvPDL);
    QCOMPARE(p.SLIPCOUNTRY_CODE, country);
    // The lookup moves the buffer of loo alone, so p, which refers to the payer table's buffer,
    // stays as fresh() left it.
    QCOMPARE(p.PDL_SLIPCOUNTRY, f.number(PDL_Country, qPrintable(country)));
    QCOMPARE(p.INCCODE01, QStringLiteral("00"));
    QCOMPARE(p.INCCODE02, QStringLiteral("00"));
    // These record numbers are written out, unlike the country's, so the test pins the numbers
    // themselves: 429 goes with income code 00 and 155 with the currency CAD.
    QCOMPARE(p.PDL_INCCODE01, 429);
    QCOMPARE(p.PDL_INCCODE02, 429);
    QCOMPARE(p.CURRENCYCODE01, QStringLiteral("CAD"));
    QCOMPARE(p.CURRENCYCODE02, QStringLiteral("CAD"));
    QCOMPARE(p.PDL_CURRENCY01, 155);
    QCOMPARE(p.PDL_CURRENCY02, 155);
    // Dates are stored as a number of year, month and day: 20091231 is 31 December 2009.
    QCOMPARE(p.PERIODENDDATE, 20091231);
    QCOMPARE(p.REMITTERTYPE, QStringLiteral("1"));
    QCOMPARE(p.T1013_CONSENT, QStringLiteral("2"));
  }

  void outsideProvinceNeedsAnotherCountry_data() {
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("refused");
    QTest::newRow("ZZ with Canada") << "ZZ"
                                    << "CAN" << true;
    QTest::newRow("ZZ with the USA") << "ZZ"
                                     << "USA" << true;
    // The fallback of a country number that names nothing is Canada.
    QTest::newRow("ZZ with a country that is gone") << "ZZ"
                                                    << "" << true;
    QTest::newRow("ZZ with France") << "ZZ"
                                    << "FRA" << false;
    QTest::newRow("a province with Canada") << "BC"
                                            << "CAN" << false;
  }
  void outsideProvinceNeedsAnotherCountry() {
    QFETCH(QString, province);
    QFETCH(QString, country);
    QFETCH(bool, refused);
    Files f;
    Payer& p = f.fresh();
    p.SLIPNAME_01 = QStringLiteral("Export House");
    p.SLIPPROV = province;
    p.PDL_SLIPPROV = f.number(PDL_ProvState, qPrintable(province));
    p.SLIPCOUNTRY_CODE = country;
    // A row without a country gets 99999, a number no entry has. The save then falls back to
    // Canada, and ZZ is refused just as it is with CAN.
    p.PDL_SLIPCOUNTRY = country.isEmpty() ? 99999 : f.number(PDL_Country, qPrintable(country));
    const PayerSave saved = savePayer(f.payers, f.loo, true);
    QCOMPARE(saved.mismatch, refused);
    QCOMPARE(saved.status, refused ? Status::Invalid : Status::Ok);
    // Each row has a payer file of its own that starts empty, so the count tells whether this save
    // stored anything.
    QCOMPARE(f.payers.count(), refused ? 0 : 1);
    QVERIFY(f.msgs.shown().isEmpty()); // the form tells of the mismatch, in its own words
  }

  // The form's values are made to contradict each other here, to show which one the save goes by:
  // the period end over the year, and the record number over the code beside it.
  void saveDerivesTheYearAndTheCodes() {
    Files f;
    Payer& p = f.fresh();
    // The period ends in June 2009 while the year says 2008; the stored year has to be 2009.
    p.PERIODENDDATE = 20090630;
    p.YEAR = QStringLiteral("2008");
    p.PDL_SLIPCOUNTRY = 99999; // gone
    p.SLIPCOUNTRY_CODE = QStringLiteral("FRA");
    p.PDL_CURRENCY01 = 99999;
    p.CURRENCYCODE01 = QStringLiteral("EUR");
    p.PDL_CURRENCY02 = f.number(PDL_Currency, "USD");
    p.CURRENCYCODE02 = QStringLiteral("CAD");       // the number decides, not the code beside it
    // The number does exist, but under the countries. As an income code it counts as naming
    // nothing, so the line falls back to 00 with number 429, and the 02 typed beside it is
    // dropped.
    p.PDL_INCCODE01 = f.number(PDL_Country, "FRA"); // an entry of another topic
    p.INCCODE01 = QStringLiteral("02");
    QCOMPARE(savePayer(f.payers, f.loo, true).status, Status::Ok);
    // Clearing the buffer first makes sure that the values compared below come from the file and
    // are not left over from the save. The first payer of a new file has number 1.
    f.payers.clear();
    f.payers.rec.AUTOINC = 1;
    QCOMPARE(f.payers.fetch(Payer::KeyAutoInc), Status::Ok);
    const Payer& s = f.payers.rec;
    QCOMPARE(s.YEAR, QStringLiteral("2009"));
    QCOMPARE(s.SLIPCOUNTRY_CODE, QStringLiteral("CAN"));
    QCOMPARE(s.PDL_SLIPCOUNTRY, 4);
    QCOMPARE(s.CURRENCYCODE01, QStringLiteral("CAD"));
    QCOMPARE(s.PDL_CURRENCY01, 155);
    QCOMPARE(s.CURRENCYCODE02, QStringLiteral("USD"));
    QCOMPARE(s.INCCODE01, QStringLiteral("00"));
    QCOMPARE(s.PDL_INCCODE01, 429);
    QCOMPARE(s.INCCODE02, QStringLiteral("00"));
    QVERIFY(f.msgs.shown().isEmpty());
  }

  void saveWithoutAPeriodKeepsTheYear() {
    Files f;
    Payer& p = f.fresh();
    // A period end of 0 holds no year to derive, so the save must leave the 2009 that the new
    // payer started with.
    p.PERIODENDDATE = 0;
    QCOMPARE(savePayer(f.payers, f.loo, true).status, Status::Ok);
    QCOMPARE(f.payers.rec.YEAR, QStringLiteral("2009"));
  }

  void saveChecksTheRemitterType_data() {
    QTest::addColumn<QString>("remitterType");
    QTest::addColumn<bool>("stored");
    QTest::newRow("payer") << "1" << true;
    QTest::newRow("disbursing agent") << "2" << true;
    QTest::newRow("blank passes the list") << "" << true;
    QTest::newRow("no such type") << "3" << false;
  }
  void saveChecksTheRemitterType() {
    QFETCH(QString, remitterType);
    QFETCH(bool, stored);
    Files f;
    // fresh() hands out the table's buffer, so this sets the type on the very record that is saved
    // next.
    f.fresh().REMITTERTYPE = remitterType;
    const PayerSave saved = savePayer(f.payers, f.loo, true);
    QCOMPARE(f.payers.count(), stored ? 1 : 0);
    // failedField is -1 when the save went through, otherwise the index of the refused field in
    // the payer's layout.
    QCOMPARE(saved.failedField, stored ? -1 : Payer::layout().fieldIndex("REMITTERTYPE"));
    // Unlike a mismatch of province and country, a value off the list is reported by a message
    // during the save itself.
    if (!stored) {
      QCOMPARE(f.msgs.lastCaption(), QStringLiteral("Value Error"));
      QCOMPARE(f.msgs.lastText(),
               QStringLiteral("The value of 1=Payer, 2=Disbursing agent must be in "
                              "the list : 'Payer','Disbursing agent'."));
    }
  }
};

NR4_TEST(PayerRulesTest)
#include "PayerRulesTest.moc"
