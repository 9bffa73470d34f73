// The lookup codes without a window: reading entries, drop-list items and positions, the
// province → country rule and the save-time fallbacks.
#include "core/data/LookupCodes.h"
#include "LookupFixture.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Globals.h"
#include "core/data/LookupFiles.h"
#include "core/shell/DataDirectory.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <memory>

using namespace nr4;

namespace {
// The lookup table of a test, on files written in its own start-up directory.
struct Codes {
  // The files are written before the table is opened on them. Tests that need other entries pass
  // their own rows.
  explicit Codes(const std::vector<nr4test::LookupRow>& rows = nr4test::standardLookupRows()) {
    QString error;
    // QVERIFY would only return from this constructor and let the test go on half set up, so a
    // failure here ends the whole run.
    if (!nr4test::writeLookupFiles(dirs.startPath(), rows, &error))
      qFatal("cannot write the lookup files: %s", qPrintable(error));
    loo = std::make_unique<Table<Lookup>>(ws, tables::Lookup);
    if (!loo->open()) qFatal("cannot open the lookup file");
  }
  // The order of these members counts. The directories are made before `ws` asks for the current
  // ones, and `loo`, declared last, is destroyed before the workspace it was built on.
  nr4test::TestDirs dirs;
  nr4test::ScriptedMessages msgs;
  Workspace ws{currentDirectories()};
  std::unique_ptr<Table<Lookup>> loo;
};

// Eight descriptions of 35 characters, "AAA…" to "HHH…": with their separators they pass 255
// characters.
std::vector<nr4test::LookupRow> longTopic() {
  static const char* const codes[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
  // Static, so the pointers given to the rows stay valid after the return. The next call clears
  // the texts and ends that.
  static std::vector<QByteArray> texts;
  texts.clear();
  for (char c = 'A'; c <= 'H'; ++c)
    texts.push_back(QByteArray(35, c));
  std::vector<nr4test::LookupRow> rows;
  for (int i = 0; i < 8; ++i) {
    const char* text = texts[static_cast<size_t>(i)].constData();
    // The fields are number, topic, code and the two languages' descriptions, here the same text
    // for both.
    rows.push_back({100 + i, 12, codes[i], text, text});
  }
  return rows;
}
} // namespace

// Tests that read entries write their own files first, so they do not depend on each other's
// tables; the drop-list positions need no file at all.
class LookupCodesTest : public QObject {
  Q_OBJECT

private slots:
  // An entry read again is served without a query, but never across opens: the same table
  // opened again once its file holds the other language's entries reads those.
  void readsAgainFromTheFileOpenNow() {
    Codes codes;
    QVERIFY(fetchLookup(*codes.loo, kUsa.autoInc));
    const QString english = codes.loo->rec.DESC;
    // Reading Canada in between overwrites the record buffer, so the next read of the USA has to
    // put its description back and cannot pass on what was left there.
    QVERIFY(fetchLookup(*codes.loo, kCanada.autoInc));
    QVERIFY(fetchLookup(*codes.loo, kUsa.autoInc));
    QCOMPARE(codes.loo->rec.DESC, english);
    QVERIFY(!fetchLookup(*codes.loo, PDL_Country, QStringLiteral("XYZ")));
    // Asked twice, because a code that was not found must stay not found when the answer is
    // repeated.
    QVERIFY(!fetchLookup(*codes.loo, PDL_Country, QStringLiteral("XYZ")));
    codes.loo->close();
    const QString file = codes.dirs.startPath() + QStringLiteral("English.TPS");
    // QFile::copy does not overwrite, so the old file has to go first.
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::copy(codes.dirs.startPath() + QStringLiteral("French.TPS"), file));
    QVERIFY(codes.loo->open());
    QVERIFY(fetchLookup(*codes.loo, kUsa.autoInc));
    // An entry remembered from before the close would still give the English text here. The
    // abbreviation, the same in both languages, shows that it is the right entry.
    QVERIFY(codes.loo->rec.DESC != english);
    QCOMPARE(codes.loo->rec.ABBREVIATION, QStringLiteral("USA"));
  }

  void readsAnEntryByNumberAndByCode() {
    Codes codes;
    QVERIFY(fetchLookup(*codes.loo, 183));
    QCOMPARE(codes.loo->rec.ABBREVIATION, QStringLiteral("BC"));
    QCOMPARE(codes.loo->rec.TOPIC, PDL_ProvState);
    // The code matches in spite of lower case and a trailing blank.
    QVERIFY(fetchLookup(*codes.loo, PDL_Currency, QStringLiteral("cad ")));
    QCOMPARE(codes.loo->rec.AUTOINC, 155);
    QVERIFY(!fetchLookup(*codes.loo, 0));
    QVERIFY(!fetchLookup(*codes.loo, 9999));
    QVERIFY(!fetchLookup(*codes.loo, PDL_Country, QStringLiteral("BC"))); // codes are per topic
    // Entries not found are reported by the return value alone, without a message to the user.
    QVERIFY(codes.msgs.shown().isEmpty());
  }

  void sameNumbersResolveInEitherLanguage() {
    Codes codes;
    // Set before the second table is opened, which then reads the French file. The table in
    // `codes` is already open and keeps the English one.
    G.LookupFile = QStringLiteral("French.TPS");
    Workspace ws{currentDirectories()};
    Table<Lookup> french(ws, tables::Lookup);
    QVERIFY(french.open());
    // Records store these numbers, so each must mean the same topic and code whichever language is
    // open; only the description may differ.
    for (std::int32_t n : {1, 4, 183, 190, 155, 429}) {
      QVERIFY(fetchLookup(*codes.loo, n));
      QVERIFY(fetchLookup(french, n));
      QCOMPARE(french.rec.TOPIC, codes.loo->rec.TOPIC);
      QCOMPARE(french.rec.ABBREVIATION, codes.loo->rec.ABBREVIATION);
    }
    QVERIFY(fetchLookup(french, 1));
    QCOMPARE(french.rec.DESC, QStringLiteral("États-Unis"));
  }

  void buildTopicList_data() {
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("expected");
    // The order is that of the codes, not the descriptions: AB comes before AK, so Alberta stands
    // ahead of Alaska.
    QTest::newRow("codes inserted out of order") << 4
                                                 << "Alberta|Alaska|British Columbia|"
                                                    "Massachusetts|New York|Ontario|Quebec|Other";
    QTest::newRow("one entry") << 99 << "Only";
    QTest::newRow("empty topic") << 50 << "";
    QStringList seven;
    for (char c = 'A'; c <= 'G'; ++c)
      seven << QString(35, QLatin1Char(c));
    // Seven texts of 35 are 245 characters and their six separators make 251. The eighth separator
    // and three letters reach 255, so the last item is cut in the middle.
    QTest::newRow("cut at 255 characters") << 12 << seven.join(u'|') + QStringLiteral("|HHH");
  }
  void buildTopicList() {
    QFETCH(int, topic);
    QFETCH(QString, expected);
    std::vector<nr4test::LookupRow> rows = nr4test::standardLookupRows();
    for (const nr4test::LookupRow& r : longTopic())
      rows.push_back(r);
    rows.push_back({500, 99, "1", "Only", "Seule"});
    Codes codes(rows);
    QCOMPARE(BuildTopicList(*codes.loo, topic), expected);
    // Building a list also leaves its topic in this global, even when the topic has no entries.
    QCOMPARE(LookupTopic, topic);
  }

  void dropListRows_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("zeroBased");
    QTest::addColumn<int>("row");
    // Stored positions start at 1 unless zeroBased is set, while rows start at 0: "1" gives row 0.
    QTest::newRow("first position") << "1" << false << 0;
    QTest::newRow("last position") << "3" << false << 2;
    QTest::newRow("zero-based first") << "0" << true << 0;
    QTest::newRow("zero-based last") << "2" << true << 2;
    // With three items, position 4 would be row 3, one past the last, so nothing is selected.
    QTest::newRow("position past the list") << "4" << false << -1;
    QTest::newRow("position zero") << "0" << false << -1;
    QTest::newRow("blank") << "" << false << -1;
    QTest::newRow("not a digit") << "x" << true << -1;
  }
  void dropListRows() {
    QFETCH(QString, stored);
    QFETCH(bool, zeroBased);
    QFETCH(int, row);
    constexpr int kItems = 3;
    QCOMPARE(dropListRow(stored, zeroBased, kItems), row);
    // Only a stored value that selects a row is tried further. "" and "x" are not numbers, and no
    // row stands for them.
    if (row >= 0) {
      QCOMPARE(dropListRow(stored.toLongLong(), zeroBased, kItems), row);
      // Picking the row selected stores the value it was selected for.
      QCOMPARE(dropListDigit(row, zeroBased), stored);
      // The way back, for fields that hold the position as a number: row 2 gives 3, or 2 when
      // zero-based.
      QCOMPARE(dropListNumber(row, zeroBased), stored.toLongLong());
    }
  }

  void provinceGivesCountry_data() {
    QTest::addColumn<QString>("province");
    QTest::addColumn<bool>("assign");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::newRow("Canadian province") << "BC" << true << "CAN" << 4 << "Canada";
    QTest::newRow("Quebec") << "QC" << true << "CAN" << 4 << "Canada";
    QTest::newRow("US state") << "MA" << true << "USA" << 1 << "United States";
    // A code outside both countries assigns nothing and leaves the country open to the user, with
    // an empty entry in the rule.
    QTest::newRow("outside Canada and the USA") << "ZZ" << false << "" << 0 << "";
  }
  void provinceGivesCountry() {
    QFETCH(QString, province);
    QFETCH(bool, assign);
    QFETCH(QString, code);
    QFETCH(int, number);
    QFETCH(QString, description);
    Codes codes;
    const CountryRule rule = provinceCountry(*codes.loo, province);
    QCOMPARE(rule.assign, assign);
    // One column serves both checks: the country is locked exactly when the province decides it.
    QCOMPARE(rule.countryReadOnly, assign);
    QCOMPARE(rule.country.ABBREVIATION, code);
    QCOMPARE(rule.country.AUTOINC, number);
    QCOMPARE(rule.country.DESC, description);
  }

  void countryWithoutItsEntryStillFollowsTheProvince() {
    std::vector<nr4test::LookupRow> rows;
    for (const nr4test::LookupRow& r : nr4test::standardLookupRows())
      if (r.topic != PDL_Country) rows.push_back(r);
    Codes codes(rows);
    const CountryRule rule = provinceCountry(*codes.loo, QStringLiteral("ON"));
    QVERIFY(rule.assign);
    // Number and code do not depend on the country's entry being in the file. Only the description
    // does, and the code stands in for it.
    QCOMPARE(rule.country.AUTOINC, 4);
    QCOMPARE(rule.country.ABBREVIATION, QStringLiteral("CAN"));
    QCOMPARE(rule.country.DESC, QStringLiteral("CAN"));
  }

  void rulesHoldOnTheDeliveredCodes() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    QString error;
    // Needs the test directories above, and must come before the table is opened on the files it
    // installs.
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    Workspace ws{currentDirectories()};
    Table<Lookup> loo(ws, tables::Lookup);
    QVERIFY(loo.open());
    // These numbers and codes are fixed in the program, so delivered files that number the entries
    // differently would fail here.
    for (const KnownEntry& k : {kUsa, kCanada, kCanadianDollar, kNoIncome}) {
      QVERIFY2(fetchLookup(loo, k.autoInc), k.code);
      QCOMPARE(loo.rec.TOPIC, k.topic);
      QCOMPARE(loo.rec.ABBREVIATION, QString::fromLatin1(k.code));
    }
    // The delivered entries also list provinces and states as topics of their own. These two sets
    // say which country is right for each code of the combined topic gathered in `codes`.
    QSet<QString> provinces, states;
    QList<QString> codes;
    for (const LookupEntry& e : deliveredLookupEntries()) {
      if (e.topic == kCanadianProvinces)
        provinces << e.code;
      else if (e.topic == kUsStates)
        states << e.code;
      else if (e.topic == PDL_ProvState)
        codes << e.code;
    }
    // Every province and state code gives the country its address lies in.
    for (const QString& code : codes) {
      const CountryRule rule = provinceCountry(loo, code);
      if (code == QLatin1String(kOutsideCode)) {
        QVERIFY(!rule.assign && !rule.countryReadOnly);
        continue;
      }
      // Checked first because the comparison below takes whatever is not a province for a state;
      // an unknown code would be expected to give the USA.
      QVERIFY2(provinces.contains(code) || states.contains(code), qPrintable(code));
      QVERIFY(rule.assign && rule.countryReadOnly);
      QCOMPARE(rule.country.AUTOINC, provinces.contains(code) ? kCanada.autoInc : kUsa.autoInc);
    }
  }

  void rederivesCodesWithFallbacks_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("resolved");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("code");
    QTest::newRow("country found") << "country" << 6 << true << 6 << "GBR";
    QTest::newRow("country gone") << "country" << 9999 << false << 4 << "CAN";
    QTest::newRow("country never set") << "country" << 0 << false << 4 << "CAN";
    // 183 does exist, but as British Columbia. An entry of another topic counts as not found.
    QTest::newRow("country names a province") << "country" << 183 << false << 4 << "CAN";
    QTest::newRow("currency found") << "currency" << 156 << true << 156 << "USD";
    QTest::newRow("currency gone") << "currency" << 9999 << false << 155 << "CAD";
    QTest::newRow("income code found") << "income" << 431 << true << 431 << "11";
    QTest::newRow("income code gone") << "income" << 12 << false << 429 << "00";
  }
  void rederivesCodesWithFallbacks() {
    QFETCH(QString, kind);
    QFETCH(int, stored);
    QFETCH(bool, resolved);
    QFETCH(int, number);
    QFETCH(QString, code);
    Codes codes;
    // The known entry is also the only argument that tells which topic the stored number has to
    // belong to.
    const KnownEntry& fallback = kind == "country"    ? kCanada
                                 : kind == "currency" ? kCanadianDollar
                                                      : kNoIncome;
    std::int32_t autoInc = stored;
    // No row expects "XX", so the test fails if the code is left as it was, whether the entry is
    // found or replaced.
    QString storedCode = QStringLiteral("XX");
    // True means the stored number was found. False means both values were replaced: currency 9999
    // becomes 155 and "CAD".
    QCOMPARE(rederiveCode(*codes.loo, fallback, autoInc, storedCode), resolved);
    QCOMPARE(autoInc, number);
    QCOMPARE(storedCode, code);
  }
};

NR4_TEST(LookupCodesTest)
#include "LookupCodesTest.moc"
