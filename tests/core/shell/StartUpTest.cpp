// Start-up: the program-wide settings taken from the start-up directory and the settings
// file, the language the program starts in, the status texts and the operator who is current
// from the start.
#include "core/shell/StartUp.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/ErrorManager.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace nr4;

namespace {
// Runs startUpSettings on settings files prepared as raw bytes and checks what it leaves in the
// global G, in ErrorManager and in the file itself. G outlives a test function, so values from an
// earlier row are still there when the next one begins, and start-up has to overwrite them. Each
// test makes its TestDirs first, because the settings file, the start-up directory and the tables
// all depend on it. The last two groups do without a settings file: one checks the status texts
// made from G, the other the operator picked from the Users table.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held. It gives false when the file cannot be opened or takes fewer
// bytes than given, so callers wrap it in QVERIFY before start-up reads the file.
bool put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Used for reading the data directory back; the files themselves spell out the names as raw bytes.
const QString kInit = QStringLiteral("Initialization");
const QString kDataKey = QStringLiteral("DataPathNR409");
} // namespace

class StartUpTest : public QObject {
  Q_OBJECT

private slots:
  // The settings file does not exist here, so every value checked below is a default or is derived
  // from the start-up directory.
  void noSettingsFileGivesTheDefaults() {
    nr4test::TestDirs dirs;
    const QString iniPath = dirs.root() + QStringLiteral("Corvane.ini");
    ProfileFile settings(iniPath);
    G.Language = 1; // left over from an earlier run of the sequence

    // Through a link and a "..", to show that the stored form is the stable one.
    QVERIFY(QFile::link(dirs.startPath(), dirs.root() + QStringLiteral("link")));
    startUpSettings(dirs.root() + QStringLiteral("link/../link"), settings);

    // canonicalPath resolves links and ".." but gives no final slash, so the slash is added here.
    const QString start = QDir(dirs.startPath()).canonicalPath() + u'/';
    QCOMPARE(G.StartPath, start);
    // With no data directory stored, the start-up directory takes its place, and the two table
    // names are built from it.
    QCOMPARE(G.DataPath, start);
    QCOMPARE(G.FileParent, start + QStringLiteral("NR4P090.TPS"));
    QCOMPARE(G.FileChild, start + QStringLiteral("NR4C090.TPS"));
    QCOMPARE(G.DefaultProv, QStringLiteral("BC"));
    QCOMPARE(G.DefaultProvPDL, 183);
    QCOMPARE(G.DefaultCountry, QStringLiteral("CAN"));
    QCOMPARE(G.DefaultCountryPDL, 4);
    QCOMPARE(G.PreviewForms, 1);
    QCOMPARE(G.PreviewReports, 1);
    QCOMPARE(G.GreenBarOnRpt, 1);
    // It was set to 1 above, so 0 shows that start-up assigns the language even when the file has
    // no entry for it.
    QCOMPARE(G.Language, 0);
    QCOMPARE(G.LookupFile, QStringLiteral("English.TPS"));
    QCOMPARE(G.HelpFile, QStringLiteral("NR4Help08"));
    // The data directory is written at once, and nothing else.
    QCOMPARE(contents(iniPath), "[Initialization]\nDataPathNR409=" + start.toUtf8() + "\n");
  }

  // Pairs a stored value with the path expected both in G and back in the file. Only text is
  // compared; the test makes no such directories.
  void dataDirectoryGetsItsFinalSlash_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("dataPath"); // "<start>" for the start-up directory
    QTest::newRow("without final slash") << "/srv/nr4data"
                                         << "/srv/nr4data/";
    QTest::newRow("with final slash") << "/srv/nr4data/"
                                      << "/srv/nr4data/";
    // Only the blanks at the end go. The one inside the name stays, and the slash is added after
    // the trimming.
    QTest::newRow("blanks after it") << "/srv/nr4 data  "
                                     << "/srv/nr4 data/";
    // The root already ends in its slash and must not become two.
    QTest::newRow("root") << "/"
                          << "/";
    // A key with nothing after it counts as no directory at all, so the start-up directory is used
    // as if the key were missing.
    QTest::newRow("empty value") << ""
                                 << "<start>";
#ifdef Q_OS_WIN
    QTest::newRow("Windows form") << "D:\\NR4DATA"
                                  << "D:/NR4DATA/";
#else
    // Not a directory here; kept as given, so the user sees what was stored.
    QTest::newRow("Windows form") << "D:\\NR4DATA"
                                  << "D:\\NR4DATA/";
#endif
  }
  void dataDirectoryGetsItsFinalSlash() {
    QFETCH(QString, stored);
    QFETCH(QString, dataPath);
    nr4test::TestDirs dirs;
    // The table is filled before the test function runs, when these directories do not exist yet.
    // The row therefore holds a placeholder, which is replaced here.
    if (dataPath == QStringLiteral("<start>"))
      dataPath = QDir(dirs.startPath()).canonicalPath() + u'/';
    const QString iniPath = dirs.root() + QStringLiteral("Corvane.ini");
    // Follows the data path in the file. Its comment and its other section show whether storing
    // the corrected path disturbs the lines after it.
    const QByteArray rest = "; kept\n[Global]\nDefaultProv=ON\n";
    QVERIFY(put(iniPath, "[Initialization]\nDataPathNR409=" + stored.toUtf8() + "\n" + rest));
    ProfileFile settings(iniPath);

    startUpSettings(dirs.startPath(), settings);

    QCOMPARE(G.DataPath, dataPath);
    QCOMPARE(G.FileParent, dataPath + QStringLiteral("NR4P090.TPS"));
    QCOMPARE(G.FileChild, dataPath + QStringLiteral("NR4C090.TPS"));
    // The corrected form is written back and not just kept in memory: a stored /srv/nr4data is
    // /srv/nr4data/ in the file afterwards.
    QCOMPARE(settings.readString(kInit, kDataKey), dataPath);
    QCOMPARE(contents(iniPath),
             "[Initialization]\nDataPathNR409=" + dataPath.toUtf8() + "\n" + rest);
  }

  // Code and number are separate keys, and each falls back on its own. The expected numbers
  // therefore need not belong to the expected code.
  void provinceAndCountry_data() {
    QTest::addColumn<QByteArray>("global"); // lines of section Global
    QTest::addColumn<QString>("prov");
    QTest::addColumn<int>("provPDL");
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("countryPDL");
    // Two asterisks mean that no province was chosen, and BC takes their place.
    QTest::newRow("none chosen") << QByteArray("DefaultProv=**\n") << "BC" << 183 << "CAN" << 4;
    // Only the code is replaced by its default; the stored 200 stays beside BC.
    QTest::newRow("none chosen keeps its number")
        << QByteArray("DefaultProv=**\nDefaultProvPDL=200\n") << "BC" << 200 << "CAN" << 4;
    // A missing number gives 183 whatever the code is, so ON gets it too.
    QTest::newRow("chosen, number absent")
        << QByteArray("DefaultProv=ON\n") << "ON" << 183 << "CAN" << 4;
    QTest::newRow("chosen with its number")
        << QByteArray("defaultprov=QC\nDEFAULTPROVPDL=190\n") << "QC" << 190 << "CAN" << 4;
    // The code is cut to two characters, ONT to ON, and not replaced by the default BC.
    QTest::newRow("too long a code")
        << QByteArray("DefaultProv=ONT\n") << "ON" << 183 << "CAN" << 4;
    // 18x is not read as 18, nor the empty value as 0. Both count as absent and give 183 and 4.
    QTest::newRow("damaged number")
        << QByteArray("DefaultProvPDL=18x\nDefaultCountryPDL=\n") << "BC" << 183 << "CAN" << 4;
    QTest::newRow("another country")
        << QByteArray("DefaultCountry=USA\nDefaultCountryPDL=77\n") << "BC" << 183 << "USA" << 77;
  }
  void provinceAndCountry() {
    QFETCH(QByteArray, global);
    QFETCH(QString, prov);
    QFETCH(int, provPDL);
    QFETCH(QString, country);
    QFETCH(int, countryPDL);
    nr4test::TestDirs dirs;
    const QString iniPath = dirs.root() + QStringLiteral("Corvane.ini");
    QVERIFY(put(iniPath, "[Global]\n" + global));
    ProfileFile settings(iniPath);
    startUpSettings(dirs.startPath(), settings);
    QCOMPARE(G.DefaultProv, prov);
    QCOMPARE(G.DefaultProvPDL, provPDL);
    QCOMPARE(G.DefaultCountry, country);
    QCOMPARE(G.DefaultCountryPDL, countryPDL);
  }

  // A key missing from a row leaves its default: language 0, and 1 for the three options.
  void languageAndOptions_data() {
    QTest::addColumn<QByteArray>("global");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("previewForms");
    QTest::addColumn<int>("previewReports");
    QTest::addColumn<int>("greenBar");
    QTest::newRow("French") << QByteArray("Language=1\n") << 1 << 1 << 1 << 1;
    QTest::newRow("English") << QByteArray("Language=0\n") << 0 << 1 << 1 << 1;
    // Only 1 selects French. Another number, or text that is no number, starts the program in
    // English.
    QTest::newRow("unknown language") << QByteArray("Language=2\n") << 0 << 1 << 1 << 1;
    QTest::newRow("damaged language") << QByteArray("Language=fr\n") << 0 << 1 << 1 << 1;
    QTest::newRow("all off") << QByteArray("PreviewFormsNR4=0\nPreviewRprtsNR4=0\nGreenBar=0\n")
                             << 0 << 0 << 0 << 0;
    QTest::newRow("each on its own")
        << QByteArray("PreviewFormsNR4=0\nGreenBar=0\n") << 0 << 0 << 1 << 0;
    // The options end up as 0 or 1: the stored 5 and -1 both become 1, and x, which is no number,
    // gives the default 1.
    QTest::newRow("other numbers are on")
        << QByteArray("PreviewFormsNR4=5\nPreviewRprtsNR4=-1\nGreenBar=x\n") << 0 << 1 << 1 << 1;
  }
  void languageAndOptions() {
    QFETCH(QByteArray, global);
    QFETCH(int, language);
    QFETCH(int, previewForms);
    QFETCH(int, previewReports);
    QFETCH(int, greenBar);
    nr4test::TestDirs dirs;
    const QString iniPath = dirs.root() + QStringLiteral("Corvane.ini");
    QVERIFY(put(iniPath, "[Global]\n" + global));
    ProfileFile settings(iniPath);
    startUpSettings(dirs.startPath(), settings);
    QCOMPARE(G.Language, language);
    QCOMPARE(G.LookupFile,
             language == 1 ? QStringLiteral("French.TPS") : QStringLiteral("English.TPS"));
    QCOMPARE(G.HelpFile, language == 1 ? QStringLiteral("NR4Aide08") : QStringLiteral("NR4Help08"));
    // ErrorManager reports a language of its own, so start-up has to set it along with G;
    // otherwise messages could appear in a different language from the rest.
    QCOMPARE(ErrorManager::instance().language(), language);
    QCOMPARE(G.PreviewForms, previewForms);
    QCOMPARE(G.PreviewReports, previewReports);
    QCOMPARE(G.GreenBarOnRpt, greenBar);
  }

  void settingsFileThatCannotBeWrittenDoesNotStopTheStart() {
    nr4test::TestDirs dirs;
    // The settings "file" is a directory: nothing can be read or written, defaults apply.
    const QString iniPath = dirs.root() + QStringLiteral("Corvane.ini");
    // A directory made under the file's name makes both the reading and the storing of the data
    // path fail.
    QVERIFY(QDir().mkpath(iniPath));
    ProfileFile settings(iniPath);
    startUpSettings(dirs.startPath(), settings);
    // The path is still set in G although it could not be stored, so the program can run without
    // its settings file.
    QCOMPARE(G.DataPath, QDir(dirs.startPath()).canonicalPath() + u'/');
    QCOMPARE(G.DefaultProv, QStringLiteral("BC"));
  }

  // The final slash of the data directory is left out of the text, except for the root, where
  // nothing would remain without it.
  void statusTexts_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("dataPath");
    QTest::addColumn<QString>("dataText");
    QTest::addColumn<QString>("payerText");
    QTest::newRow("English") << 0 << "/srv/nr4data/"
                             << "Data Dir = /srv/nr4data"
                             << "Payer = Société Générale";
    QTest::newRow("French") << 1 << "/srv/nr4data/"
                            << "Répertoire = /srv/nr4data"
                            << "Payeur = Société Générale";
    QTest::newRow("root keeps its slash") << 0 << "/"
                                          << "Data Dir = /"
                                          << "Payer = Société Générale";
  }
  void statusTexts() {
    QFETCH(int, language);
    QFETCH(QString, dataPath);
    QFETCH(QString, dataText);
    QFETCH(QString, payerText);
    nr4test::TestDirs dirs;
    // The language and the values are set directly here, so the texts are tested apart from the
    // reading of settings.
    setInterfaceLanguage(language);
    G.setDataPath(dataPath);
    G.CurrentPayerName = QStringLiteral("Société Générale");
    QCOMPARE(dataDirStatusText(), dataText);
    QCOMPARE(payerStatusText(), payerText);
  }

  // An operator is current from the start only when the table holds exactly one; 0 stands for
  // nobody. The single one is numbered 7 so that its number cannot be mistaken for a count.
  void onlyOperatorIsCurrent_data() {
    QTest::addColumn<QList<int>>("operators"); // their AUTOINC numbers
    QTest::addColumn<int>("current");
    QTest::newRow("none") << QList<int>{} << 0;
    QTest::newRow("one") << QList<int>{7} << 7;
    QTest::newRow("two") << QList<int>{1, 2} << 0;
  }
  void onlyOperatorIsCurrent() {
    QFETCH(QList<int>, operators);
    QFETCH(int, current);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    // Made after TestDirs, since it takes the directories that are current at that moment.
    Workspace ws{currentDirectories()};
    Table<Users> users(ws, tables::Users);
    QVERIFY(users.open());
    for (int number : operators) {
      // Clears the record first, so that no field of the operator before it is carried into the
      // next insert.
      users.clear();
      users.rec.AUTOINC = number;
      users.rec.USERNAME = QStringLiteral("Operator %1").arg(number);
      QCOMPARE(users.insert(), Status::Ok);
    }
    // The first call finds the table open and must leave it open, as the check below shows.
    QCOMPARE(currentOperator(users), current);
    QVERIFY(users.isOpen()); // the program keeps the table open for its whole run
    // The second call finds it closed. It has to open the table itself, reach the same answer and
    // close it again, so the caller gets the table back as it was.
    users.close();
    // Opened on its own as well.
    QCOMPARE(currentOperator(users), current);
    QVERIFY(!users.isOpen());
    // No message may appear in either case, not even when there is no operator or more than one.
    QVERIFY(msgs.shown().isEmpty());
  }
};

NR4_TEST(StartUpTest)
#include "StartUpTest.moc"
