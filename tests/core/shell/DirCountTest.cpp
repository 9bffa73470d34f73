// Counting the directory entries that match a name: the test of whether a table file or a
// directory exists.
#include "core/shell/DirCount.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nr4;

// Needed for the filter column of the data table, where the enum passes through Qt's meta-type
// system.
Q_DECLARE_METATYPE(nr4::DirAttr)

class DirCountTest : public QObject {
  Q_OBJECT

private slots:
  // Runs once before all tests, so the rows share these entries, and adding one here changes the
  // counts for the star rows. The sizes 10, 0 and 3 differ so that a size cannot be taken for that
  // of another file.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    write(QStringLiteral("NR4P090.TPS"), 10);
    write(QStringLiteral("NR4C090.TPS"), 0);
    write(QStringLiteral("notes[1].txt"), 3);
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("Data2009")));
    write(QStringLiteral("Data2009/inside.TPS"), 5);
  }

  // The result has two meanings: normally the number of matches, but the size in bytes when a size
  // is wanted and exactly one entry matches.
  void count_data() {
    QTest::addColumn<QString>("path"); // under the test directory
    QTest::addColumn<DirAttr>("filter");
    QTest::addColumn<bool>("wantSize");
    QTest::addColumn<qint64>("expected");
    const auto files = DirAttr::Files;
    const auto dirs = DirAttr::Directories;

    QTest::newRow("missing file") << "NR4P080.TPS" << files << false << qint64(0);
    QTest::newRow("missing file, size") << "NR4P080.TPS" << files << true << qint64(0);
    QTest::newRow("existing file") << "NR4P090.TPS" << files << false << qint64(1);
    QTest::newRow("existing file, size") << "NR4P090.TPS" << files << true << qint64(10);
    QTest::newRow("empty file counts") << "NR4C090.TPS" << files << false << qint64(1);
    // A size of 0 comes back for an empty file as well as for a missing one; only the count tells
    // them apart.
    QTest::newRow("empty file, size 0") << "NR4C090.TPS" << files << true << qint64(0);
    QTest::newRow("star") << "*.TPS" << files << false << qint64(2);
    // Two files match, so the result is their number, 2, and not the sum of their sizes, 10.
    QTest::newRow("star, two match, size") << "*.TPS" << files << true << qint64(2);
    QTest::newRow("star, one match, size") << "NR4P*" << files << true << qint64(10);
    QTest::newRow("question mark") << "NR4?090.TPS" << files << false << qint64(2);
    QTest::newRow("no match") << "*.xml" << files << false << qint64(0);
    // Qt's wildcards would read the brackets as a set of characters, which would match notes1 and
    // not this name.
    QTest::newRow("brackets are plain") << "notes[1].*" << files << false << qint64(1);
    // The two table files and the notes; the directory is left out, and the file inside it is not
    // searched for.
    QTest::newRow("all files") << "*" << files << false << qint64(3);
    // The directory filter adds directories to the files, 3 and 1, and does not replace them. The
    // entries dot and dot-dot are not counted.
    QTest::newRow("all entries, no dots") << "*" << dirs << false << qint64(4);
    QTest::newRow("directory, files only") << "Data2009" << files << false << qint64(0);
    QTest::newRow("directory") << "Data2009" << dirs << false << qint64(1);
    // The single match is a directory, for which the size given is 0.
    QTest::newRow("directory, size") << "Data2009" << dirs << true << qint64(0);
    // A final slash leaves no name to match, so the question becomes whether the directory itself
    // exists.
    QTest::newRow("directory itself") << "Data2009/" << dirs << false << qint64(1);
    QTest::newRow("directory itself, files only") << "Data2009/" << files << false << qint64(0);
    QTest::newRow("missing directory itself") << "Data2008/" << dirs << false << qint64(0);
    QTest::newRow("file as a directory") << "NR4P090.TPS/" << dirs << false << qint64(0);
    QTest::newRow("file in a directory") << "Data2009/inside.TPS" << files << true << qint64(5);
    QTest::newRow("wildcard in a directory") << "Data2009/*" << files << false << qint64(1);
    QTest::newRow("wildcard in a missing directory") << "Data2008/*" << dirs << false << qint64(0);
    QTest::newRow("dot") << "." << dirs << false << qint64(0);
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // The usual file systems of Windows and macOS ignore letter case, so the other spelling finds
    // the payer file there and nowhere else.
    const qint64 otherCase = 1;
#else
    const qint64 otherCase = 0;
#endif
    QTest::newRow("other letter case") << "nr4p090.tps" << files << false << otherCase;
    // A wildcard follows the same rule for letter case as a full name does.
    QTest::newRow("other letter case, wildcard") << "nr4p*" << files << false << otherCase;
  }
  void count() {
    QFETCH(QString, path);
    QFETCH(DirAttr, filter);
    QFETCH(bool, wantSize);
    QFETCH(qint64, expected);
    QCOMPARE(FnDirCount(dir_.path() + u'/' + path, filter, wantSize), expected);
  }

  // dirEntries gives the entries themselves, sorted by name, where FnDirCount gives only a number.
  void entriesAndEdgePaths() {
    const QFileInfoList found = dirEntries(dir_.path() + QStringLiteral("/*.TPS"), DirAttr::Files);
    // QCOMPARE leaves the function on a mismatch, so the two elements read below are sure to
    // exist.
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].fileName(), QStringLiteral("NR4C090.TPS"));
    QCOMPARE(found[1].size(), 10);
    QVERIFY(found[1].lastModified().isValid());

    QCOMPARE(FnDirCount(QString(), DirAttr::Directories, false), 0);
    // The root has no name part and counts as the directory itself.
    QCOMPARE(FnDirCount(QStringLiteral("/"), DirAttr::Directories, false), 1);
    // On Windows this turns the slashes into backslashes; elsewhere the path stays as it is. The
    // result, 10, is the file's size.
    QCOMPARE(FnDirCount(QDir::toNativeSeparators(dir_.path() + QStringLiteral("/NR4P090.TPS")),
                        DirAttr::Files, true),
             10);
  }

private:
  // Opening creates the file, so a size of 0 leaves an empty file behind and not a missing one.
  void write(const QString& name, int size) {
    QFile f(dir_.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(QByteArray(size, 'x')), size);
  }

  // Lives as long as the test object and removes the directory with its contents when destroyed.
  QTemporaryDir dir_;
};

NR4_TEST(DirCountTest)
#include "DirCountTest.moc"
