// import-prior-year and copy-payers as a user runs them: their usage, what they print, what
// they refuse, and the import killed at each sync and removal of a file, which never leaves
// half a payer.
#include "CliFixture.h"
#include "Fixtures.h"
#include "PriorYearFixture.h"
#include "TestMain.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QDir>
#include <QTest>
#include <map>

using namespace nr4;
using nr4test::Ran;

namespace {
// Each payer of the data directory as "name: recipient,recipient", and whether every payer's
// count of recipients on file is the number of its recipients.
QStringList storedPayers(bool* countsMatch, const QString& dataPath = {}) {
  *countsMatch = true;
  Directories d = currentDirectories();
  if (!dataPath.isEmpty()) d.dataPath = dataPath;
  Workspace ws{d};
  Table<Payer> payers(ws, tables::Payer);
  Table<Recipient> recipients(ws, tables::Recipient);
  QStringList out;
  if (!payers.open() || !recipients.open()) return {QStringLiteral("cannot open")};
  payers.setOrder(Payer::KeyAutoInc);
  while (payers.next() == Status::Ok) {
    QStringList names;
    recipients.clear();
    recipients.rec.PAYERAUTOINC = payers.rec.AUTOINC;
    recipients.setOrder(Recipient::KeyPayer, 1);
    while (recipients.next() == Status::Ok)
      names << recipients.rec.NAME_01;
    *countsMatch = *countsMatch && payers.rec.NUMBERONFILE == names.size();
    out << payers.rec.SLIPNAME_01 + QStringLiteral(": ") + names.join(u',');
  }
  return out;
}

// Last year's three payers of three recipients each, one of them without data.
QString priorYear(const QString& dir) {
  nr4test::PriorYearFiles prior(dir);
  for (const char* name : {"Acme", "Beta", "Coda"}) {
    const std::int32_t p = prior.addPayer(QLatin1String(name), "2008", 20081231);
    for (const char* r : {"Brown", "Green", "White"})
      prior.addRecipient(p, QLatin1String(name) + u' ' + QLatin1String(r),
                         QLatin1String(r) != QLatin1String("Green"));
  }
  return prior.layDown();
}

// An operator "Ann" and the payers of `priorYear` in the data directory.
void copyScene(nr4test::CommandDesk& desk) {
  {
    Workspace ws{currentDirectories()};
    Table<Users> users(ws, tables::Users);
    QVERIFY(users.open());
    users.clear();
    users.rec.USERNAME = QStringLiteral("Ann");
    QCOMPARE(users.insert(), Status::Ok);
  }
  const QString prior = priorYear(desk.dirs().root() + "2008/");
  const Ran ran = desk.run({"import-prior-year", "--from", prior});
  QVERIFY2(ran.status == 0, qPrintable(ran.err));
}

const QStringList kImported{"Acme: Acme Brown,Acme White", "Beta: Beta Brown,Beta White",
                            "Coda: Coda Brown,Coda White"};
} // namespace

class TransferCommandsTest : public QObject {
  Q_OBJECT

private slots:
  void importPriorYearPrintsWhatItDid_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("acme");
    QTest::newRow("the three choices") << QStringList{}
                                       << "Written: 3 payer(s) with 6 recipient(s).\n"
                                          "Skipped: 3 recipient(s) without data."
                                       << "Acme: Acme Brown,Acme White";
    QTest::newRow("recipients without data kept")
        << QStringList{"--keep-recipients-without-data", "--keep-year"}
        << "Written: 3 payer(s) with 9 recipient(s)."
        << "Acme: Acme Brown,Acme Green,Acme White";
  }
  void importPriorYearPrintsWhatItDid() {
    QFETCH(QStringList, options);
    nr4test::CommandDesk desk;
    const QString prior = priorYear(desk.dirs().root() + "2008/");
    const Ran ran = desk.run(QStringList{"import-prior-year", "--from", prior} + options);
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    QTEST(ran.out, "out");
    bool counts = false;
    const QStringList stored = storedPayers(&counts);
    QCOMPARE(stored.size(), 3);
    QTEST(stored.front(), "acme");
    QVERIFY(counts);
  }

  void importPriorYearRefuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("no --from") << QStringList{"import-prior-year"} << 2 << "--from is missing";
    QTest::newRow("a directory without last year's files")
        << QStringList{"import-prior-year", "--from", "."} << 1
        << "contains no data available for transfer";
    QTest::newRow("an older edition's files")
        << QStringList{"import-prior-year", "--from", "older"} << 1 << "Import from CSV";
  }
  void importPriorYearRefuses() {
    QFETCH(QStringList, arguments);
    nr4test::CommandDesk desk;
    const QString older = desk.dirs().root() + "older/";
    QVERIFY(QDir().mkpath(older));
    for (const char* name : {"NR4P080.TPS", "NR4C080.TPS"}) {
      QFile f(older + name);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("an older edition's keyed file");
    }
    // Run as the program from the test's root, where the relative names are found.
    const Ran ran = desk.runProgram(desk.withStart(arguments));
    QTEST(ran.status, "status");
    QFETCH(QString, said);
    QVERIFY2(ran.err.contains(said), qPrintable(ran.err));
    QVERIFY(ran.out.isEmpty());
    bool counts = false;
    QVERIFY(storedPayers(&counts).isEmpty());
  }

  void copyPayersCopiesTheNamedPayers_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("sameDirectory");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("target");
    QTest::newRow("two by identifier and number")
        << QStringList{"--payers", "Coda,#1"} << false << 0
        << "Written: 2 payer(s) with 4 recipient(s)."
        << QStringList{"Acme: Acme Brown,Acme White", "Coda: Coda Brown,Coda White"};
    QTest::newRow("all, the default")
        << QStringList{} << false << 0 << "Written: 3 payer(s) with 6 recipient(s)." << kImported;
    QTest::newRow("an identifier of no payer")
        << QStringList{"--payers", "Acme,Zulu"} << false << 1 << "\"Zulu\"" << QStringList{};
    QTest::newRow("the same directory, not confirmed")
        << QStringList{} << true << 1 << "Give --yes" << kImported;
    QTest::newRow("the same directory with --yes")
        << QStringList{"--yes", "--payers", "Beta"} << true << 0
        << "Written: 1 payer(s) with 2 recipient(s)."
        << kImported + QStringList{"Beta: Beta Brown,Beta White"};
    QTest::newRow("an operator of no name") << QStringList{"--operator", "Bob"} << false << 1
                                            << "No operator is named" << QStringList{};
  }
  void copyPayersCopiesTheNamedPayers() {
    QFETCH(QStringList, options);
    QFETCH(bool, sameDirectory);
    nr4test::CommandDesk desk;
    copyScene(desk);
    if (QTest::currentTestFailed()) return;
    const QString target =
        sameDirectory ? desk.dirs().root() + "start/../data" : desk.dirs().root() + "clients";
    QVERIFY(QDir().mkpath(target));
    QStringList arguments{"copy-payers",          "--operator", "Ann", "--from",
                          desk.dirs().dataPath(), "--to",       target};
    const Ran ran = desk.run(arguments + options);
    QTEST(ran.status, "status");
    QFETCH(QString, said);
    QVERIFY2((ran.status == 0 ? ran.out : ran.err).contains(said), qPrintable(ran.out + ran.err));
    bool counts = false;
    QTEST(storedPayers(&counts, QDir(target).absolutePath() + u'/'), "target");
    if (!sameDirectory) QCOMPARE(storedPayers(&counts), kImported); // the source untouched
  }

  void copyPayersUsage() {
    nr4test::CommandDesk desk;
    const Ran ran = desk.run({"copy-payers", "--operator", "Ann", "--from", "."});
    QCOMPARE(ran.status, 2);
    QVERIFY2(ran.err.contains(QStringLiteral("--to is missing")), qPrintable(ran.err));
  }

  // Killed before each sync and each removal of a file, from its start to the end of the
  // last commit, the program leaves the payers committed before the kill whole, with all
  // their recipients and their counts, and nothing of the payers it was writing.
  void killedAnywhereLeavesNoHalfPayer() {
    NR4_REQUIRE_FIXTURE(QStringLiteral(NR4_KILL_SHIM));
    nr4test::CommandDesk desk;
    const QString prior = priorYear(desk.dirs().root() + "2008/");
    const QStringList command = desk.withStart({"import-prior-year", "--from", prior});
    const Ran first = desk.runProgram(command); // lays down the start-up directory's files
    QVERIFY2(first.status == 0, qPrintable(first.err));
    int killed = 0;
    QSet<int> payersSeen;
    for (int point = 1;; ++point) {
      QVERIFY2(point < 500, "the import did not come to its end");
      for (const QString& name : QDir(desk.dirs().dataPath()).entryList(QDir::Files))
        QVERIFY(QFile::remove(desk.dirs().dataPath() + name));
      const Ran ran = desk.runProgram(command, {}, [point](QProcess&, QProcessEnvironment& env) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(NR4_KILL_SHIM));
        env.insert(QStringLiteral("NR4_KILL_AT"), QString::number(point));
      });
      bool counts = false;
      const QStringList stored = storedPayers(&counts);
      const QByteArray where =
          "killed at point " + QByteArray::number(point) + ": " + stored.join(u'|').toUtf8();
      QVERIFY2(counts, where);
      QVERIFY2(stored == kImported.mid(0, stored.size()), where);
      if (ran.status != -1) { // past the last point: the import ran to its end
        QVERIFY2(ran.status == 0, qPrintable(ran.err));
        QCOMPARE(stored, kImported);
        break;
      }
      ++killed;
      payersSeen.insert(static_cast<int>(stored.size()));
    }
    // Killed before the payers' commit and after it (the three go to the disk together).
    QVERIFY2(killed > 10, "the program was killed at too few points to test anything");
    QVERIFY(payersSeen.contains(0) && payersSeen.contains(3));
  }
};

NR4_TEST(TransferCommandsTest)
#include "TransferCommandsTest.moc"
