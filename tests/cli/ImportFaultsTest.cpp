// The import as a user runs it, met by the failures of a real machine: the program killed at
// each sync and unlink of its files, and the files' disk full at each level of what they
// take. Every table is left as it was or fully imported, and the command says which.
#include "CliFixture.h"
#include "Fixtures.h"
#include "ImportedTables.h"
#include "TestMain.h"

#include <QDirIterator>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using namespace nr4;
using nr4test::Ran;

namespace {

void writeFile(const QString& name, const QByteArray& text) {
  QFile f(name);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(text), text.size());
}

// Removes `dir`'s files (journals left by a kill included) and copies those of `from` there.
void copyFiles(const QString& from, const QString& dir) {
  QDir(dir).removeRecursively();
  QVERIFY(QDir().mkpath(dir));
  for (const QString& name : QDir(from).entryList(QDir::Files))
    QVERIFY(QFile::copy(from + name, dir + name));
}

qint64 largestFileIn(const QStringList& dirs) {
  qint64 largest = 0;
  for (const QString& dir : dirs)
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files))
      largest = std::max(largest, f.size());
  return largest;
}

// Directories with a record of each table on file, and the four files of an import. The
// operators are many, so that the start-up directory's file grows beyond the payers' and
// each level of free space fails a different file of the commit.
class ImportScene {
public:
  void setUp() {
    const QString root = desk_.dirs().root();
    writeFile(root + "o0.csv", "USERNAME\nFirst operator\n");
    writeFile(root + "p0.csv", "USER_ID,SLIPNAME_01,INCCODE01\nP0,Payer on file,11\n");
    writeFile(root + "r0.csv", "PAYER,SURNAME_1,GIVEN_1,BOX16_GROSS\nP0,Roy,Ann,10\n");
    const Ran base = desk_.runProgram(desk_.withStart(
        {"import-csv", "--operators", "o0.csv", "--payers", "p0.csv", "--recipients", "r0.csv"}));
    QVERIFY2(base.status == 0, qPrintable(base.err));

    QByteArray operators = "USERNAME,CERTIFYTITLE,CONTACTGIVENNAME,CONTACTSURNAME\n";
    for (int i = 0; i < 400; ++i)
      operators += "Operator number " + QByteArray::number(i) +
                   " of the firm,Senior accountant,Claire,Lefebvre\n";
    writeFile(root + "operators.csv", operators);
    writeFile(root + "transmitter.csv", "NAME01,PROV,TECHNAME,TECHPHONE,FEDMMNUMBER\n"
                                        "Northern Filing,ON,Claire Martin,6135550101,123456\n");
    writeFile(root + "payers.csv", "USER_ID,SLIPNAME_01,SLIPPROV,INCCODE01,PERIODENDDATE\n"
                                   "P1,Acme Ltd,BC,11,2009-12-31\nP2,Beta Inc,ON,02,20091231\n");
    writeFile(root + "recipients.csv", "PAYER,SURNAME_1,GIVEN_1,PROV,BOX16_GROSS\n"
                                       "P0,Smith,John,MA,1000\nP1,Brown,Ruth,BC,12.5\n"
                                       "P2,Jones,Mary,ON,500\n");
    command_ = desk_.withStart({"import-csv", "--operators", "operators.csv", "--transmitter",
                                "transmitter.csv", "--payers", "payers.csv", "--recipients",
                                "recipients.csv"});
    copyFiles(desk_.dirs().startPath(), root + "kept-start/");
    copyFiles(desk_.dirs().dataPath(), root + "kept-data/");
    before_ = nr4test::storedRecords();

    const Ran whole = run({});
    QVERIFY2(whole.status == 0, qPrintable(whole.err));
    after_ = nr4test::storedRecords();
    QCOMPARE(after_.size(), before_.size() + 400 + 1 + 2 + 3);
    largest_ = largestFileIn({desk_.dirs().startPath(), desk_.dirs().dataPath()});
  }

  // The import on the files as they were before it, in a child that `prepare` sets up.
  Ran run(const std::function<void(QProcess&, QProcessEnvironment&)>& prepare) {
    const QString root = desk_.dirs().root();
    copyFiles(root + "kept-start/", desk_.dirs().startPath());
    copyFiles(root + "kept-data/", desk_.dirs().dataPath());
    return desk_.runProgram(command_, {}, prepare);
  }

  const QStringList& before() const { return before_; }
  const QStringList& after() const { return after_; }
  qint64 largestFile() const { return largest_; }

private:
  nr4test::CommandDesk desk_;
  QStringList command_;
  QStringList before_, after_;
  qint64 largest_ = 0;
};

} // namespace

class ImportFaultsTest : public QObject {
  Q_OBJECT

private slots:
  // Killed before each sync and each removal of a file, from the start of the program to the
  // end of the import's commit, the next program finds the import whole or not begun.
  void killAtEverySyncAndUnlink() {
    NR4_REQUIRE_FIXTURE(QStringLiteral(NR4_KILL_SHIM));
    ImportScene scene;
    scene.setUp();
    if (QTest::currentTestFailed()) return;
    bool sawBefore = false, sawAfter = false;
    for (int point = 1;; ++point) {
      QVERIFY2(point < 1000, "the import did not come to its end");
      const Ran ran = scene.run([point](QProcess&, QProcessEnvironment& env) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(NR4_KILL_SHIM));
        env.insert(QStringLiteral("NR4_KILL_AT"), QString::number(point));
      });
      const QStringList now = nr4test::storedRecords();
      if (ran.status != -1) { // past the last point: the import ran to its end
        QVERIFY2(ran.status == 0, qPrintable(ran.err));
        QCOMPARE(now, scene.after());
        QVERIFY2(point > 10, "the program was killed at too few points to test anything");
        break;
      }
      QVERIFY2(now == scene.before() || now == scene.after(),
               qPrintable(QStringLiteral("killed at point %1: %2 records of %3 before and %4 "
                                         "after")
                              .arg(point)
                              .arg(now.size())
                              .arg(scene.before().size())
                              .arg(scene.after().size())));
      (now == scene.before() ? sawBefore : sawAfter) = true;
    }
    // Some points came before the commit and some after it.
    QVERIFY(sawBefore && sawAfter);
  }

  // The files may grow no further than each level in turn (a disk that fills there): the
  // import is stored whole and says so, or nothing is stored and it says that.
  void fullDiskAtEveryLevel() {
    ImportScene scene;
    scene.setUp();
    if (QTest::currentTestFailed()) return;
    int imported = 0, refused = 0;
    for (qint64 limit = 2048; limit <= scene.largestFile() + 8192; limit += 2048) {
      const Ran ran = scene.run([limit](QProcess& p, QProcessEnvironment&) {
        p.setChildProcessModifier([limit] {
          std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the program
          const rlimit small{rlim_t(limit), rlim_t(limit)};
          setrlimit(RLIMIT_FSIZE, &small);
        });
      });
      const QStringList now = nr4test::storedRecords();
      const QByteArray where = QByteArray::number(limit) + " bytes: " + ran.err.toUtf8();
      if (ran.status == 0) {
        ++imported;
        QVERIFY2(ran.out.startsWith(QStringLiteral("Imported: 400 operators")), where);
        QVERIFY2(now == scene.after(), where);
      } else {
        ++refused;
        QVERIFY2(ran.status == 1, where);
        QVERIFY2(ran.out.isEmpty(), where);
        QVERIFY2(ran.err.contains(QStringLiteral("nothing was imported")), where);
        QVERIFY2(now == scene.before(), where);
      }
    }
    QVERIFY(imported > 0 && refused > 0);
  }

  // A file that cannot grow is told in the system's words, not as an unknown error: the
  // files may grow no further than the start-up directory's operators need.
  void aFullDiskIsToldInTheSystemsWords() {
    ImportScene scene;
    scene.setUp();
    if (QTest::currentTestFailed()) return;
    const Ran ran = scene.run([](QProcess& p, QProcessEnvironment&) {
      p.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{rlim_t(16384), rlim_t(16384)};
        setrlimit(RLIMIT_FSIZE, &small);
      });
    });
    QCOMPARE(ran.status, 1);
    QVERIFY2(ran.err.contains(qt_error_string(EFBIG)), qPrintable(ran.err));
    QVERIFY2(!ran.err.contains(QStringLiteral("Unknown error")), qPrintable(ran.err));
    QVERIFY2(ran.err.contains(QStringLiteral("nothing was imported")), qPrintable(ran.err));
  }
};

NR4_TEST(ImportFaultsTest)
#include "ImportFaultsTest.moc"
