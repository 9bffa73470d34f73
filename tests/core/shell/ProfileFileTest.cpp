// The settings file: names found without regard to letter case, writes that change only the
// line of their key, files that are missing, damaged, read-only or written by several threads
// or programs, and links planted beside them.
#include "core/shell/ProfileFile.h"
#include "TestMain.h"
#include "core/base/Cp1252.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <thread>
#include <vector>

using namespace nr4;

namespace {
// Drives ProfileFile against real files in a temporary directory and compares both the values it
// returns and the exact bytes it leaves on disk. The helpers contents and put go through QFile
// alone, so the expected bytes do not depend on the class being tested. Qt Test fills a table from
// a slot ending in _data and then runs the slot of the same name once per row, with init making a
// new directory before each run. The later tests leave the tables and set up directories,
// permissions, threads, processes and links by hand. An empty result from contents can mean a
// missing or unreadable file as well as an empty one.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so earlier contents are gone, and QFile makes no missing
// parent directories. The destructor closes the file and flushes its buffer, so the bytes are on
// disk when the caller goes on.
bool put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

// Because this Q_OBJECT class is declared in a .cpp file, its moc output has to be included at the
// end of the same file.
class ProfileFileTest : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this before each test function and before each row of a table, so no row sees a
  // file left by the one before. If a check fails here, the test function is not run.
  void init() {
    // Replacing the old QTemporaryDir deletes it, and with it the directory of the previous run.
    dir_.reset(new QTemporaryDir);
    QVERIFY(dir_->isValid());
    // This is only a name: no file exists there until a test or a write makes one.
    path_ = dir_->filePath(QStringLiteral("Corvane.ini"));
  }

  // Bare literals in a row are stored as QString, decoded from UTF-8, while the file column needs
  // an explicit QByteArray. The type in a row must match its column, or Qt Test stops the run.
  void readsValues_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // "<default>" when the default comes back

    const QByteArray global = "[Global]\nLanguage=1\nDefaultProv=ON\n";
    QTest::newRow("as written") << global << "Global"
                                << "DefaultProv"
                                << "ON";
    QTest::newRow("key in other case") << global << "Global"
                                       << "DEFAULTPROV"
                                       << "ON";
    QTest::newRow("section in other case") << global << "gLoBaL"
                                           << "Language"
                                           << "1";
    QTest::newRow("section with blanks") << QByteArray("[NR4 slips]\nCopies=3\n") << "nr4 SLIPS"
                                         << "copies"
                                         << "3";
    // Folding ASCII letters alone would fail here: é and É are different two-byte sequences in
    // UTF-8, so names have to be compared as decoded text.
    QTest::newRow("accented section, other case")
        << QByteArray("[Réglages]\nNom=Élise\n") << "RÉGLAGES"
        << "nom"
        << "Élise";
    // Blanks and tabs are dropped around the section name inside its brackets, around the key and
    // around the value.
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ Global ]  \n\t Language \t=  0  \n") << "Global"
        << "Language"
        << "0";
    // Trimming comes before the quotes are taken off, so the blanks inside them survive.
    QTest::newRow("quotes keep blanks") << QByteArray("[G]\nK=\"  x \"\n") << "G"
                                        << "K"
                                        << "  x ";
    QTest::newRow("single quotes") << QByteArray("[G]\nK='a b'\n") << "G"
                                   << "K"
                                   << "a b";
    // Quotes are removed only as a pair; a lone one at the start is part of the value.
    QTest::newRow("one quote stays") << QByteArray("[G]\nK=\"a\n") << "G"
                                     << "K"
                                     << "\"a";
    // The line is split at its first equals sign, which leaves a=b as the value.
    QTest::newRow("equals sign in value") << QByteArray("[G]\nK=a=b\n") << "G"
                                          << "K"
                                          << "a=b";
    // A semicolon makes a comment only at the start of a line, as the row for a commented-out key
    // shows.
    QTest::newRow("semicolon inside value") << QByteArray("[G]\nK=x ; y\n") << "G"
                                            << "K"
                                            << "x ; y";
    // The default stands for an absent key. A key that is present with nothing after the equals
    // sign gives an empty string.
    QTest::newRow("empty value is not the default") << QByteArray("[G]\nK=\n") << "G"
                                                    << "K"
                                                    << "";
    QTest::newRow("commented out") << QByteArray("[G]\n;K=1\n") << "G"
                                   << "K"
                                   << "<default>";
    QTest::newRow("line without equals") << QByteArray("[G]\nK\n") << "G"
                                         << "K"
                                         << "<default>";
    // The search ends with its section: K exists under A, but asking for it under B gives the
    // default.
    QTest::newRow("key of another section") << QByteArray("[A]\nK=1\n[B]\nL=2\n") << "B"
                                            << "K"
                                            << "<default>";
    QTest::newRow("missing section") << global << "Initialization"
                                     << "Language"
                                     << "<default>";
    QTest::newRow("key before any section") << QByteArray("K=1\n[G]\n") << "G"
                                            << "K"
                                            << "<default>";
    QTest::newRow("first of two entries") << QByteArray("[G]\nK=1\nk=2\n") << "G"
                                          << "K"
                                          << "1";
    // [G] and [g] are the same name, and only the first of them is searched. L stands in the
    // second, so it is not found.
    QTest::newRow("first of two sections") << QByteArray("[G]\nK=1\n[g]\nK=2\nL=3\n") << "G"
                                           << "L"
                                           << "<default>";
    QTest::newRow("CRLF line ends") << QByteArray("[G]\r\nK=v\r\n") << "G"
                                    << "K"
                                    << "v";
    // Left in place, the three bytes of the mark would come before the bracket and hide the
    // header, and with it the section.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[G]\nK=v\n") << "G"
                                     << "K"
                                     << "v";
    QTest::newRow("no final line end") << QByteArray("[G]\nK=v") << "G"
                                       << "K"
                                       << "v";
    // A header that lacks its closing bracket still opens a section, named by the rest of the
    // line.
    QTest::newRow("header without bracket") << QByteArray("[G\nK=v\n") << "G"
                                            << "K"
                                            << "v";
    // The byte E9 followed by t is not valid UTF-8, so the file is taken as Windows-1252, where E9
    // is é.
    QTest::newRow("Windows-1252 bytes") << QByteArray("[G]\nK=Soci\xE9t\xE9\n") << "G"
                                        << "K"
                                        << "Société";
  }
  void readsValues() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QVERIFY(put(path_, file));
    const ProfileFile ini(path_);
    QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), expected);
    QCOMPARE(contents(path_), file); // reading never writes
  }

  // The default passed by the test is -1 and no valid row has that value, so -1 here means that
  // the text was refused as a number.
  void readsNumbers_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("number") << QByteArray("183") << 183;
    QTest::newRow("blanks and sign") << QByteArray("  -7 ") << -7;
    QTest::newRow("plus sign") << QByteArray("+5") << 5;
    QTest::newRow("zero") << QByteArray("0") << 0;
    // The whole value has to be a number: 12abc gives the default, not 12.
    QTest::newRow("digits then text") << QByteArray("12abc") << -1;
    QTest::newRow("text") << QByteArray("yes") << -1;
    QTest::newRow("empty") << QByteArray("") << -1;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << -1;
    // 99999999999 is above 2147483647, the largest 32-bit int. It must give the default and not a
    // wrapped or clipped number.
    QTest::newRow("out of range") << QByteArray("99999999999") << -1;
    QTest::newRow("decimal point") << QByteArray("1.5") << -1;
  }
  void readsNumbers() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    // The file spells the names in mixed case and the call below asks in lower case, so readInt is
    // held to the same name matching as readString.
    QVERIFY(put(path_, "[Global]\nDefaultProvPDL=" + value + "\n"));
    QCOMPARE(
        ProfileFile(path_).readInt(QStringLiteral("global"), QStringLiteral("defaultprovpdl"), -1),
        expected);
  }

  // Neither config nor config/nr4 exists at first. Reading must leave it so, and the first write
  // has to make both directories as well as the file.
  void missingFileGivesDefaultsAndIsCreatedOnWrite() {
    const QString nested = dir_->filePath(QStringLiteral("config/nr4/Corvane.ini"));
    ProfileFile ini(nested);
    QCOMPARE(ini.readString(QStringLiteral("Global"), QStringLiteral("DefaultProv"),
                            QStringLiteral("**")),
             QStringLiteral("**"));
    QCOMPARE(ini.readInt(QStringLiteral("Global"), QStringLiteral("Language"), 0), 0);
    QVERIFY(!QFile::exists(nested));

    // The order of these two writes fixes the bytes expected below: the first section starts the
    // file without a blank line, and the second is set off from it by one.
    QVERIFY(ini.writeInt(QStringLiteral("Global"), QStringLiteral("Language"), 1));
    QVERIFY(ini.writeString(QStringLiteral("Initialization"), QStringLiteral("DataPathNR409"),
                            QStringLiteral("/srv/nr4 data/")));
    QCOMPARE(
        contents(nested),
        QByteArray("[Global]\nLanguage=1\n\n[Initialization]\nDataPathNR409=/srv/nr4 data/\n"));
    // The object that wrote the values has to return them too, not the defaults it gave while the
    // file was missing.
    QCOMPARE(ini.readInt(QStringLiteral("GLOBAL"), QStringLiteral("language"), 0), 1);
    // Nothing is left behind but the file itself.
    QCOMPARE(QDir(QFileInfo(nested).absolutePath())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Corvane.ini")});
  }

  // Each row gives a file, one write and the exact bytes expected after it, so a change to an
  // unrelated line fails the comparison.
  void writeChangesOnlyItsLine_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Holds what a careless rewrite would lose: a comment, indentation, blanks around an equals
    // sign, a line that is no entry, a blank line and a commented-out key. The rows change a copy,
    // since replace works in place.
    const QByteArray file = "; settings of the NR4 program\n"
                            "[Global]\n"
                            "  Language = 0   \n"
                            "GreenBar=1\n"
                            "odd line kept\n"
                            "\n"
                            "[NR4 slips]\n"
                            ";Copies=9\n"
                            "Copies=2\n";
    // The key keeps its spelling, its indentation and the blanks around the equals sign. Only the
    // old value goes, together with the blanks after it: "  Language = 0   " becomes "  Language =
    // 1".
    QTest::newRow("existing key keeps its spelling and blanks")
        << file << "GLOBAL"
        << "language"
        << "1" << QByteArray(file).replace("  Language = 0   \n", "  Language = 1\n");
    // The line ;Copies=9 comes first in the section and must be passed over, since it is a comment
    // and not an entry.
    QTest::newRow("key of a section with blanks")
        << file << "nr4 slips"
        << "COPIES"
        << "4" << QByteArray(file).replace("Copies=2", "Copies=4");
    // The new line goes after the last line of the section that is not blank, even one that is no
    // entry. The blank line before [NR4 slips] therefore still separates the two sections.
    QTest::newRow("new key after the last entry of its section")
        << file << "Global"
        << "PreviewFormsNR4"
        << "0" << QByteArray(file).replace("odd line kept\n", "odd line kept\nPreviewFormsNR4=0\n");
    QTest::newRow("new key in the last section") << file << "NR4 slips"
                                                 << "Tray"
                                                 << "2" << file + "Tray=2\n";
    QTest::newRow("new section at the end") << file << "Labels"
                                            << "Columns"
                                            << "3" << file + "\n[Labels]\nColumns=3\n";
    // The first entry is the one that reading returns. Changing the second would report success
    // while the old value stayed in force.
    QTest::newRow("first of two entries") << QByteArray("[G]\nK=1\nK=2\n") << "G"
                                          << "K"
                                          << "3" << QByteArray("[G]\nK=3\nK=2\n");
    // The added line takes the CRLF of its neighbours and goes in before the blank line, so the
    // file does not end up with mixed line ends.
    QTest::newRow("line ends of the file are kept")
        << QByteArray("[G]\r\nA=1\r\n\r\n[H]\r\nB=1\r\n") << "G"
        << "C"
        << "x" << QByteArray("[G]\r\nA=1\r\nC=x\r\n\r\n[H]\r\nB=1\r\n");
    // The last line must be ended before the new one is added; otherwise the two would run
    // together as A=1B=2.
    QTest::newRow("file without a final line end") << QByteArray("[G]\nA=1") << "G"
                                                   << "B"
                                                   << "2" << QByteArray("[G]\nA=1\nB=2\n");
    QTest::newRow("empty section") << QByteArray("[G]\n") << "G"
                                   << "A"
                                   << "1" << QByteArray("[G]\nA=1\n");
    // With nothing before it, the new header gets no blank line, unlike a section added to a file
    // that has contents.
    QTest::newRow("empty file") << QByteArray() << "G"
                                << "A"
                                << "1" << QByteArray("[G]\nA=1\n");
    QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF[G]\nA=1\n") << "G"
                                          << "A"
                                          << "2" << QByteArray("\xEF\xBB\xBF[G]\nA=2\n");
    // Reading trims blanks around a value, so " x " would come back as "x" if it were written
    // without quotes.
    QTest::newRow("value with blanks around it is quoted")
        << QByteArray("[G]\nA=1\n") << "G"
        << "A"
        << " x " << QByteArray("[G]\nA=\" x \"\n");
    // Reading takes off one pair of quotes. The value "q" is stored as ""q"" so that its own pair
    // is still there afterwards.
    QTest::newRow("value in quotes is quoted again") << QByteArray("[G]\n") << "G"
                                                     << "A"
                                                     << "\"q\"" << QByteArray("[G]\nA=\"\"q\"\"\n");
    QTest::newRow("accented value in UTF-8") << QByteArray("[G]\n") << "G"
                                             << "Nom"
                                             << "Québec" << QByteArray("[G]\nNom=Québec\n");
    // Writing an empty value keeps the key with nothing after the equals sign; it does not remove
    // the line.
    QTest::newRow("empty value") << QByteArray("[G]\nA=1\n") << "G"
                                 << "A"
                                 << "" << QByteArray("[G]\nA=\n");
  }
  void writeChangesOnlyItsLine() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QVERIFY(put(path_, before));
    ProfileFile ini(path_);
    QVERIFY(ini.writeString(section, key, value));
    QCOMPARE(contents(path_), after);
    // The bytes alone do not show that quoting and encoding can be undone, so the value is read
    // back as well.
    QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), value);
  }

  void windows1252FileIsConvertedOnWrite() {
    const QByteArray before = "[Réglages]\nNom=Société\n";
    // The source text is UTF-8, so it is decoded first and then encoded as Windows-1252. On disk
    // each é is then the single byte E9.
    QVERIFY(put(path_, *cp1252::encode(QString::fromUtf8(before))));
    ProfileFile ini(path_);
    QVERIFY(ini.writeString(QStringLiteral("réglages"), QStringLiteral("Ville"),
                            QStringLiteral("Montréal")));
    // The whole file has to change encoding, not just the new line. With Ville in UTF-8 and
    // Société still in Windows-1252, the file would be valid in neither reading.
    QCOMPARE(contents(path_), before + "Ville=Montréal\n");
    QCOMPARE(ini.readString(QStringLiteral("RÉGLAGES"), QStringLiteral("nom")),
             QStringLiteral("Société"));
  }

  // These are names and values that the line format cannot hold. Written as they are, they would
  // be read back as something else, so the write must be refused before the file is touched.
  void refusedWritesLeaveTheFileAlone_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Stored as given, this value would end its line early and open a section H in the middle of
    // the file.
    QTest::newRow("line break in value") << "G"
                                         << "A"
                                         << "1\n[H]";
    QTest::newRow("carriage return in value") << "G"
                                              << "A"
                                              << "1\r";
    // The bracket inside the name would close the header after G.
    QTest::newRow("bracket in section") << "G]x"
                                        << "A"
                                        << "1";
    // The name is not empty as given, but nothing is left of it once the blanks are trimmed.
    QTest::newRow("empty section") << "  "
                                   << "A"
                                   << "1";
    // The line would read A=B=1, which splits at the first equals sign into key A and value B=1.
    QTest::newRow("equals sign in key") << "G"
                                        << "A=B"
                                        << "1";
    // The line ;A=1 would be a comment, so the value could not be read back.
    QTest::newRow("key like a comment") << "G"
                                        << ";A"
                                        << "1";
    // A line starting with [A] would be taken for a header, and the entries after it would move to
    // that section.
    QTest::newRow("key like a section") << "G"
                                        << "[A]"
                                        << "1";
    QTest::newRow("empty key") << "G"
                               << ""
                               << "1";
  }
  void refusedWritesLeaveTheFileAlone() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray before = "[G]\nA=0\n";
    QVERIFY(put(path_, before));
    ProfileFile ini(path_);
    QVERIFY(!ini.writeString(section, key, value));
    QCOMPARE(contents(path_), before);
  }

  // Covers three paths that cannot be used, each in its own way. Besides the refusal, each part
  // checks that what was there before is still there.
  void unusableFilesAreRefusedWithoutHarm() {
    // A directory where the file should be.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("Corvane.ini")));
    ProfileFile onDirectory(path_);
    QCOMPARE(onDirectory.readString(QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("d")),
             QStringLiteral("d"));
    QVERIFY(!onDirectory.writeInt(QStringLiteral("G"), QStringLiteral("A"), 1));
    // A write that replaces its target must not remove the directory to make room for the file.
    QVERIFY(QFileInfo(path_).isDir());

    // A directory that cannot be made, since a file holds its name.
    QVERIFY(put(dir_->filePath(QStringLiteral("plain")), "x"));
    ProfileFile underFile(dir_->filePath(QStringLiteral("plain/Corvane.ini")));
    QVERIFY(!underFile.writeInt(QStringLiteral("G"), QStringLiteral("A"), 1));
    QCOMPARE(contents(dir_->filePath(QStringLiteral("plain"))), QByteArray("x"));

    // A file that cannot be read is never replaced: its other settings would be lost.
    const QString locked = dir_->filePath(QStringLiteral("locked.ini"));
    QVERIFY(put(locked, "[G]\nA=0\nB=5\n"));
    // Write permission alone is the dangerous case: the file could be replaced, but B=5 could not
    // be carried over because it cannot be read.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    // Root is not bound by permission bits, so the probe finds out whether the file is really
    // unreadable. QSKIP leaves the function here, after the two parts above have run.
    QFile probe(locked);
    if (probe.open(QIODevice::ReadOnly)) QSKIP("this user reads every file (root)");
    QVERIFY(!ProfileFile(locked).writeInt(QStringLiteral("G"), QStringLiteral("A"), 1));
    // Reading has to be allowed again before the check, or contents would return an empty array
    // and the comparison would fail for the wrong reason.
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(contents(locked), QByteArray("[G]\nA=0\nB=5\n"));
  }

  // win.ini is looked for beside the settings file. It is opened as read-only, so its texts can be
  // looked up while writes are refused.
  void systemFileIsReadOnly() {
    const QString winIni = ProfileFile::systemSettingsPath(path_);
    QCOMPARE(winIni, dir_->filePath(QStringLiteral("win.ini")));
    const QByteArray before = "[DISPLAY STRINGS 2.0]\nCancelAreYouSureText=Stop the report now?\n";
    QVERIFY(put(winIni, before));
    ProfileFile system(winIni, ProfileFile::Access::ReadOnly);
    QVERIFY(system.isReadOnly());
    QCOMPARE(system.readString(QStringLiteral("Display Strings 2.0"),
                               QStringLiteral("cancelareyousuretext")),
             QStringLiteral("Stop the report now?"));
    QVERIFY(!system.writeString(QStringLiteral("DISPLAY STRINGS 2.0"), QStringLiteral("ButtonOk"),
                                QStringLiteral("&Ok")));
    QCOMPARE(contents(winIni), before);

    // An ordinary ProfileFile makes missing directories when it writes. A read-only one must
    // refuse before that step, so the directory none must not appear.
    ProfileFile missing(dir_->filePath(QStringLiteral("none/win.ini")),
                        ProfileFile::Access::ReadOnly);
    QVERIFY(!missing.writeInt(QStringLiteral("G"), QStringLiteral("A"), 1));
    QVERIFY(!QDir(dir_->filePath(QStringLiteral("none"))).exists());
  }

  // Without a lock around the whole of a write, two threads could read the same contents and each
  // replace the file; the later one would then drop the key the earlier one had added.
  void threadsWritingAtOnceLoseNothing() {
    // Each thread has its own ProfileFile on the one file, as each window has.
    constexpr int kThreads = 4;
    constexpr int kKeys = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([this, t] {
        // The lambda copies t, because the loop goes on changing it, and reads path_ through this,
        // which is not changed while the threads run.
        ProfileFile ini(path_);
        for (int k = 0; k < kKeys; ++k)
          ini.writeInt(QStringLiteral("Thread %1").arg(t), QStringLiteral("Key%1").arg(k), k);
      });
    // Joining comes before the reading, so the file is final by then. It is also required before
    // the vector goes, since destroying a joinable std::thread ends the program.
    for (std::thread& th : threads)
      th.join();
    // The results are checked here and not inside the threads. The numbers written are 0 to 24, so
    // a lost entry shows as the default -1.
    const ProfileFile ini(path_);
    for (int t = 0; t < kThreads; ++t)
      for (int k = 0; k < kKeys; ++k)
        QCOMPARE(
            ini.readInt(QStringLiteral("Thread %1").arg(t), QStringLiteral("Key%1").arg(k), -1), k);
  }

  // Two programs writing keys of their own many times over: each write holds the file's lock
  // across its read and replacement, so every key of both survives.
  void programsWritingAtOnceLoseNothing() {
    // Both programs write to section Global, and the prefixes A and B keep their keys apart: 150
    // each, so 300 entries must be there at the end.
    constexpr int kKeys = 150;
    QProcess a, b;
    const QString count = QString::number(kKeys);
    // The worker gets its task, the file, its key prefix and the number of keys as arguments. Both
    // are started before either is waited for, so that their writes can overlap.
    a.start(QStringLiteral(NR4_TABLE_WORKER), {"write-settings", path_, "A", count});
    b.start(QStringLiteral(NR4_TABLE_WORKER), {"write-settings", path_, "B", count});
    // Waits up to two minutes for each program; a worker that cannot be started fails here too.
    QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    const ProfileFile ini(path_);
    for (const char* program : {"A", "B"})
      for (int k = 0; k < kKeys; ++k)
        QCOMPARE(ini.readInt(QStringLiteral("Global"), program + QString::number(k), -1), k);
  }

  // A link someone put at the name of the lock beside the file: a write takes it for the lock
  // of a program that ended, removes it and never writes through it. (The temporary a write
  // replaces the file with is created under a new name of its own, never an existing one.)
  void linksBesideTheFileAreNeverFollowed() {
    const QString own = dir_->filePath(QStringLiteral("clerk's own file"));
    QVERIFY(put(own, "not to be touched"));
    // A lock that old was left by a program that ended.
    QFile old(own);
    // ReadWrite keeps the contents, where WriteOnly alone would truncate them. The file has to be
    // open for setFileTime to work.
    QVERIFY(old.open(QIODevice::ReadWrite));
    QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                            QFileDevice::FileModificationTime));
    old.close();
    // The link stands at the lock's name and points to the file made above, so anything written
    // through it would show up in that file.
    QVERIFY(QFile::link(own, path_ + QStringLiteral(".lock")));
    ProfileFile ini(path_);
    QVERIFY(
        ini.writeString(QStringLiteral("Global"), QStringLiteral("Language"), QStringLiteral("1")));
    // The first write met the link and this one comes after its removal, so both situations have
    // to work.
    QVERIFY(ini.writeInt(QStringLiteral("Global"), QStringLiteral("GreenBar"), 0));
    QCOMPARE(contents(own), QByteArray("not to be touched"));
    QVERIFY(!QFileInfo(path_).isSymLink());
    QCOMPARE(ini.readInt(QStringLiteral("Global"), QStringLiteral("GreenBar"), -1), 0);
    // isSymLink looks at the entry itself and not at its target, so this shows that the link is
    // gone and not merely unused.
    QVERIFY(!QFileInfo(path_ + QStringLiteral(".lock")).isSymLink());
  }

  void settingsLiveInTheConfigurationDirectory() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // qgetenv gives an empty array both for an unset variable and for an empty one. The separate
    // flag is needed to restore the right one of the two.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QString config = dir_->filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config));
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    const QString settings = ProfileFile::defaultSettingsPath();
    if (wasSet)
      qputenv("XDG_CONFIG_HOME", saved);
    else
      qunsetenv("XDG_CONFIG_HOME");
    // The comparisons wait until the environment is restored: a failing QCOMPARE returns at once
    // and would leave the changed variable to the tests that follow.
    QCOMPARE(settings, config + QStringLiteral("/Corvane.ini"));
    QCOMPARE(ProfileFile::systemSettingsPath(settings), config + QStringLiteral("/win.ini"));
#else
    QSKIP("the configuration directory is moved through XDG_CONFIG_HOME only");
#endif
  }

private:
  // Owns the directory of the current run and deletes it with its contents, so path_ is of use
  // only until init runs again.
  std::unique_ptr<QTemporaryDir> dir_;
  QString path_;
};

NR4_TEST(ProfileFileTest)
#include "ProfileFileTest.moc"
