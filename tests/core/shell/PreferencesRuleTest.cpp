// What "Close" of the preferences decides from the province and state codes of the delivered
// lookup files, and what it keeps in the settings file and the program-wide settings.
#include "core/shell/PreferencesRule.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Globals.h"
#include "core/data/LookupFiles.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"

#include <QFile>
#include <QTest>

using namespace nr4;

// Lets the data table of decide carry the expected problem as a typed column instead of a number.
Q_DECLARE_METATYPE(nr4::PreferenceProblem)

class PreferencesRuleTest : public QObject {
  Q_OBJECT

  std::unique_ptr<nr4test::TestDirs> dirs_;
  // Held by pointers because init builds them anew for each test; the table depends on the
  // workspace, and so has to be released before it.
  std::unique_ptr<nr4test::ScriptedMessages> msgs_;
  std::unique_ptr<Workspace> ws_;
  std::unique_ptr<Table<Lookup>> loo_;

  QString iniPath() const { return dirs_->root() + QStringLiteral("Corvane.ini"); }

  // The three switches are all true here, as the tests that use this look at the province; the
  // test of the seven keys passes its own.
  PreferenceDecision decideOn(const char* province) {
    return decidePreferences(*loo_, {QString::fromUtf8(province), true, true, true});
  }

private slots:
  // Runs before each test and each data row. The lookup files are installed before the workspace
  // and the table are made, since the table is opened on them.
  void init() {
    dirs_ = std::make_unique<nr4test::TestDirs>();
    msgs_ = std::make_unique<nr4test::ScriptedMessages>();
    QString error;
    QVERIFY2(installLookupFiles(G.StartPath, &error), qPrintable(error));
    ws_ = std::make_unique<Workspace>(currentDirectories());
    loo_ = std::make_unique<Table<Lookup>>(*ws_, tables::Lookup);
    QVERIFY(loo_->open());
  }
  // Checks for the whole class that no decision or refusal shows a message by itself. The objects
  // are then released in the reverse order of their creation, the table before its workspace and
  // the directories last.
  void cleanup() {
    QVERIFY(msgs_->shown().isEmpty());
    loo_.reset();
    ws_.reset();
    msgs_.reset();
    dirs_.reset();
  }

  // Each row gives the text typed and the expected problem, then the code and record number of the
  // province and of its country. Rows with a problem carry empty values that decide does not look
  // at.
  void decide_data() {
    QTest::addColumn<QString>("province");
    QTest::addColumn<PreferenceProblem>("problem");
    QTest::addColumn<QString>("prov");
    QTest::addColumn<int>("provPDL");
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("countryPDL");

    using P = PreferenceProblem;
    // 375 is the record number of the province in the lookup file, and 4 that of Canada; a state
    // leads to record 1, the USA.
    QTest::newRow("province") << "ON" << P::None << "ON" << 375 << "CAN" << 4;
    QTest::newRow("start-up default") << "BC" << P::None << "BC" << 183 << "CAN" << 4;
    QTest::newRow("territory") << "YT" << P::None << "YT" << 395 << "CAN" << 4;
    QTest::newRow("state") << "NY" << P::None << "NY" << 372 << "USA" << 1;
    // Blanks are taken off and letters made capital before the lookup, so the code kept is QC.
    QTest::newRow("typed in small letters, with blanks")
        << " qc " << P::None << "QC" << 190 << "CAN" << 4;
    QTest::newRow("blank") << "" << P::Blank << "" << 0 << "" << 0;
    QTest::newRow("only blanks") << "  " << P::Blank << "" << 0 << "" << 0;
    // ZZ has a problem of its own, apart from a code that is not in the file, such as XX.
    QTest::newRow("outside Canada and the USA") << "ZZ" << P::Outside << "" << 0 << "" << 0;
    QTest::newRow("outside, small letters") << "zz" << P::Outside << "" << 0 << "" << 0;
    QTest::newRow("unknown") << "XX" << P::UnknownCode << "" << 0 << "" << 0;
    // A country code is no province, even where the entry would hold it.
    QTest::newRow("country code") << "CAN" << P::UnknownCode << "" << 0 << "" << 0;
  }
  void decide() {
    QFETCH(QString, province);
    QFETCH(PreferenceProblem, problem);
    const PreferenceDecision d = decideOn(province.toUtf8().constData());
    QCOMPARE(d.problem, problem);
    // Without a usable province there is nothing more to compare.
    if (problem != PreferenceProblem::None) return;
    QTEST(d.DefaultProv, "prov");
    // QTEST compares with the column of that name, and the types must agree; the column holds int,
    // hence the cast.
    QTEST(static_cast<int>(d.DefaultProvPDL), "provPDL");
    QTEST(d.DefaultCountry, "country");
    QTEST(static_cast<int>(d.DefaultCountryPDL), "countryPDL");
  }

  // The codes and record numbers are the same in both files: French gives the same answer.
  void decideInFrench() {
    // The table goes first, because the assignment to ws_ below destroys the workspace it was
    // built on.
    loo_.reset();
    // Has to be set before currentDirectories is called, as the new workspace takes the name of
    // its lookup file from there.
    G.LookupFile = QStringLiteral("French.TPS");
    ws_ = std::make_unique<Workspace>(currentDirectories());
    loo_ = std::make_unique<Table<Lookup>>(*ws_, tables::Lookup);
    QVERIFY(loo_->open());
    // Makes sure that the French file is really open; the answers alone could not show it, being
    // the same in both.
    QVERIFY(loo_->filePath().endsWith(QStringLiteral("/French.TPS")));
    const PreferenceDecision d = decideOn("NY");
    QCOMPARE(d.problem, PreferenceProblem::None);
    QCOMPARE(d.DefaultProvPDL, 372);
    QCOMPARE(d.DefaultCountry, QStringLiteral("USA"));
  }

  // Follows a decision into the settings file and from there into G, starting from a file that
  // already has a comment, a key of another setting and an old value.
  void keepWritesTheSevenKeysThenTheSettings() {
    QFile ini(iniPath());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("; kept by hand\n[Global]\nLanguage=1\nGreenBar=1\n");
    // Closing flushes the text to disk before ProfileFile works on the same file.
    ini.close();

    // The switches differ, false, true, false, so that two of them exchanged would be noticed.
    const PreferenceDecision d =
        decidePreferences(*loo_, {QStringLiteral("NY"), false, true, false});
    ProfileFile settings(iniPath());
    QVERIFY(keepPreferences(d, settings, G));

    const QString global = QStringLiteral("Global");
    // The old value 1 is replaced; switches are written as 0 or 1.
    QCOMPARE(settings.readString(global, QStringLiteral("GreenBar")), QStringLiteral("0"));
    QCOMPARE(settings.readString(global, QStringLiteral("PreviewFormsNR4")), QStringLiteral("1"));
    QCOMPARE(settings.readString(global, QStringLiteral("PreviewRprtsNR4")), QStringLiteral("0"));
    QCOMPARE(settings.readString(global, QStringLiteral("DefaultProv")), QStringLiteral("NY"));
    QCOMPARE(settings.readString(global, QStringLiteral("DefaultProvPDL")), QStringLiteral("372"));
    QCOMPARE(settings.readString(global, QStringLiteral("DefaultCountry")), QStringLiteral("USA"));
    QCOMPARE(settings.readString(global, QStringLiteral("DefaultCountryPDL")), QStringLiteral("1"));
    // Not one of the seven keys, so it has to come through the write unchanged.
    QCOMPARE(settings.readString(global, QStringLiteral("Language")), QStringLiteral("1"));

    // G is given the same values as the file, the switches as numbers.
    QCOMPARE(G.GreenBarOnRpt, 0);
    QCOMPARE(G.PreviewForms, 1);
    QCOMPARE(G.PreviewReports, 0);
    QCOMPARE(G.DefaultProv, QStringLiteral("NY"));
    QCOMPARE(G.DefaultProvPDL, 372);
    QCOMPARE(G.DefaultCountry, QStringLiteral("USA"));
    QCOMPARE(G.DefaultCountryPDL, 1);
  }

  // The write to the file comes first and decides: if it is refused, the running program keeps its
  // old settings too, and the two do not drift apart.
  void keepRefusedByTheFileChangesNothing() {
    const PreferenceDecision d = decideOn("ON");
    ProfileFile settings(iniPath(), ProfileFile::Access::ReadOnly);
    QVERIFY(!keepPreferences(d, settings, G));
    QVERIFY(!QFile::exists(iniPath()));
    // A newly made Globals holds the start values, and G has to match them still.
    const Globals defaults;
    QCOMPARE(G.DefaultProv, defaults.DefaultProv);
    QCOMPARE(G.DefaultProvPDL, defaults.DefaultProvPDL);
    QCOMPARE(G.DefaultCountry, defaults.DefaultCountry);
    QCOMPARE(G.DefaultCountryPDL, defaults.DefaultCountryPDL);
  }

  // The seven settings go in one write: one the file cannot hold keeps all of them out.
  void keepIsOneWrite() {
    PreferenceDecision d = decideOn("ON");
    // A line break cannot stand in a value of a file that has one key to a line, so this single
    // setting makes the write fail.
    d.DefaultCountry = QStringLiteral("CA\nN");
    ProfileFile settings(iniPath());
    // Gives the file some content first, so that there are bytes to compare with afterwards.
    QVERIFY(settings.writeString(QStringLiteral("Global"), QStringLiteral("Language"),
                                 QStringLiteral("1")));
    QFile before(iniPath());
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    QVERIFY(!keepPreferences(d, settings, G));
    QFile after(iniPath());
    QVERIFY(after.open(QIODevice::ReadOnly));
    // Compared byte by byte: none of the other six settings, valid in themselves, may have reached
    // the file.
    QCOMPARE(after.readAll(), bytes);
    QCOMPARE(G.GreenBarOnRpt, Globals{}.GreenBarOnRpt);
  }
};

NR4_TEST(PreferencesRuleTest)
#include "PreferencesRuleTest.moc"
