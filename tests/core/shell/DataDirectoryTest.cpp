// The data directory: creating a new one from what the user typed, and moving the payer and
// recipient files to another one.
#include "core/shell/DataDirectory.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/base/Globals.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nr4;

// Makes the enum known to Qt's meta-type system, through which addColumn and QFETCH carry it. The
// macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(nr4::NewDirOutcome)

class DataDirectoryTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;

  // "@" stands for the test's own directory.
  QString at(const QString& path) const {
    // Works on a copy, as replace changes the string in place. A path without the sign comes back
    // unchanged, so the empty directory expected for a refusal stays empty.
    QString p = path;
    return p.replace(u'@', dir_->path());
  }

  // Every entry under the test directory, relative to it, directories with a final "/".
  QStringList entries() const {
    QStringList found;
    // Hidden entries are included and subdirectories entered, so nothing that a call leaves behind
    // goes unnoticed.
    QDirIterator it(dir_->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo info = it.nextFileInfo();
      // The final slash tells a directory from a file of the same name in the comparison.
      found << QDir(dir_->path()).relativeFilePath(info.filePath()) +
                   (info.isDir() ? QStringLiteral("/") : QString());
    }
    // The iterator promises no order, so the list is sorted to make it comparable.
    found.sort();
    return found;
  }

private slots:
  // QtTest calls this before each test function and each data row. Every row thus starts with a
  // new directory holding just the directory existing and an empty file, and no row sees what
  // another made.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("existing")));
    QFile file(dir_->path() + QStringLiteral("/file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }

  // Three kinds of row: paths that are created, paths refused for their form, and paths that are
  // well formed but cannot be made. In the last two the directory returned is empty.
  void createNewDir_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<NewDirOutcome>("outcome");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("made"); // directories that exist afterwards, besides the fixture
    const auto created = NewDirOutcome::Created;
    const auto format = NewDirOutcome::IncorrectFormat;
    const auto cannot = NewDirOutcome::CannotCreate;

    // Both missing levels are made, and the directory returned ends in a slash although none was
    // typed.
    QTest::newRow("two new levels")
        << "@/nr4/2009" << created << "@/nr4/2009/" << QStringList{"nr4/", "nr4/2009/"};
    QTest::newRow("final slash") << "@/nr4/2009/" << created << "@/nr4/2009/"
                                 << QStringList{"nr4/", "nr4/2009/"};
    QTest::newRow("below an existing directory")
        << "@/existing/2009" << created << "@/existing/2009/" << QStringList{"existing/2009/"};
    // A directory that is already there counts as created, with nothing new on disk.
    QTest::newRow("existing directory")
        << "@/existing" << created << "@/existing/" << QStringList{};
    QTest::newRow("trailing blanks clipped")
        << "@/nr4   " << created << "@/nr4/" << QStringList{"nr4/"};
    QTest::newRow("inner blank kept")
        << "@/my data" << created << "@/my data/" << QStringList{"my data/"};
    QTest::newRow("doubled slashes")
        << "@//nr4//2009" << created << "@/nr4/2009/" << QStringList{"nr4/", "nr4/2009/"};
    // The path is resolved before anything is made, so the directory stray does not appear.
    QTest::newRow("dot-dot leaves no stray level")
        << "@/stray/../nr4" << created << "@/nr4/" << QStringList{"nr4/"};

    QTest::newRow("empty") << "" << format << "" << QStringList{};
    QTest::newRow("slash alone") << "/" << format << "" << QStringList{};
    QTest::newRow("slash and blanks") << "/   " << format << "" << QStringList{};
    QTest::newRow("relative") << "relative/path" << format << "" << QStringList{};
    // Only trailing blanks are clipped. With a blank in front the path does not start at the root
    // and is refused.
    QTest::newRow("leading blank") << " @/nr4" << format << "" << QStringList{};
    QTest::newRow("drive letter") << "C:\\nr4" << format << "" << QStringList{};
    QTest::newRow("question mark") << "@/a?b" << format << "" << QStringList{};
    // The bad character is in the second level, yet nr4 is not made either: the whole path is
    // checked before the first directory is created.
    QTest::newRow("star") << "@/nr4/a*b" << format << "" << QStringList{};

    // A file stands where a directory is needed, above the last level here and at the last level
    // in the next row.
    QTest::newRow("below a file") << "@/file/sub" << cannot << "" << QStringList{};
    QTest::newRow("name of a file") << "@/file" << cannot << "" << QStringList{};
  }
  void createNewDir() {
    QFETCH(QString, typed);
    QFETCH(NewDirOutcome, outcome);
    QFETCH(QString, directory);
    QFETCH(QStringList, made);

    // The namespace has to be written out, because inside the class the plain name means the test
    // function itself.
    const NewDirResult result = nr4::createNewDir(at(typed));
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.directory, at(directory));
    // The two entries from init are added before sorting, so the comparison covers the whole tree
    // and also fails on an entry too many.
    QStringList expected = made + QStringList{"existing/", "file"};
    expected.sort();
    QCOMPARE(entries(), expected);
  }

  // Uses directories of its own from TestDirs, next to the one init makes, because the call
  // changes the program-wide settings in G.
  void useDataPathMovesTheTablesAndClearsThePayer() {
    nr4test::TestDirs dirs;
    const QString other = dirs.root() + QStringLiteral("other/");
    QVERIFY(QDir().mkpath(other));
    QFile recipients(other + QStringLiteral("NR4C090.TPS"));
    QVERIFY(recipients.open(QIODevice::WriteOnly));
    // Values that differ from the empty state, so that the check for 0 and an empty name below
    // shows a change.
    G.CurrentPayer = 12;
    G.CurrentPayerName = QStringLiteral("Maple Holdings");

    // The payer file does not exist in the new directory yet; the paths are set all the same.
    useDataPath(other);
    QCOMPARE(G.DataPath, other);
    // The file names are appended directly to the directory, so the path passed in has to end in a
    // slash.
    QCOMPARE(G.FileParent, other + QStringLiteral("NR4P090.TPS"));
    QCOMPARE(G.FileChild, other + QStringLiteral("NR4C090.TPS"));
    QCOMPARE(G.CurrentPayer, 0);
    QCOMPARE(G.CurrentPayerName, QString());

    // Only the payer file makes a directory one that holds data.
    QVERIFY(!holdsPayerFile(other));
    // Opening for writing creates the file; being there is enough for holdsPayerFile, even with
    // nothing in it.
    QFile payers(other + QStringLiteral("NR4P090.TPS"));
    QVERIFY(payers.open(QIODevice::WriteOnly));
    QVERIFY(holdsPayerFile(other));
  }
};

NR4_TEST(DataDirectoryTest)
#include "DataDirectoryTest.moc"
