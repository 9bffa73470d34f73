// One return at a time from a start-up directory: check-return and make-return against a
// second run of the built program, or a worker holding the filing lock, as two stations would
// meet on a shared start-up directory.
#include "CliFixture.h"
#include "TestMain.h"
#include "core/efile/ReturnFixture.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <functional>

using namespace nr4;

namespace {

const QString kOperator = QStringLiteral("Operator 1");

QStringList makeReturn(const QStringList& more = {}) {
  return QStringList{"make-return", "--operator", kOperator, "--random", "48213377"} + more;
}

// A console that shows progress and, at the first progress line of `step`, runs `meanwhile`:
// what another station does while the return is at that step.
class MeanwhileConsole final : public cli::Console {
public:
  MeanwhileConsole(QString step, std::function<void()> meanwhile)
      : step_(std::move(step)), meanwhile_(std::move(meanwhile)) {}
  void out(const QString& line) override { out_ << line; }
  void err(const QString& line) override { err_ << line; }
  bool showsProgress() const override { return true; }
  void progressLine(const QString& text) override {
    if (meanwhile_ && text.startsWith(step_)) std::exchange(meanwhile_, {})();
  }
  bool ran() const { return !meanwhile_; }
  QString out() const { return out_.join(u'\n'); }
  QString err() const { return err_.join(u'\n'); }

private:
  QString step_;
  std::function<void()> meanwhile_;
  QStringList out_, err_;
};

int summariesIn(const QString& xmlFile) {
  QFile f(xmlFile);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return static_cast<int>(f.readAll().count("<NR4Summary>"));
}

QString program() {
  return QStringLiteral(NR4_PROGRAM);
}

} // namespace

class FilingLockTest : public QObject {
  Q_OBJECT

private slots:
  // The other run comes between the check and the work records, where it used to re-tag the
  // operator's payers: the return of 20 payers filed the one payer the other run tagged.
  void aSecondRunIsRefusedWhileAReturnIsMade_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("other");
    QTest::newRow("check-return of the same operator, at the work records")
        << "Work records"
        << QStringList{"check-return", "--operator", kOperator, "--payers", "P000001"};
    QTest::newRow("make-return of the same operator, at the check")
        << "Check" << QStringList{"make-return", "--operator", kOperator, "--random",
                                  "48213377",    "--payers",   "P000002"};
  }
  void aSecondRunIsRefusedWhileAReturnIsMade() {
    QFETCH(QString, step);
    QFETCH(QStringList, other);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(20, 3, 1, &error), qPrintable(error));
    nr4test::Ran second;
    MeanwhileConsole console(step, [&] { second = desk.runProgram(desk.withStart(other)); });
    const int status = cli::runCommandLine(
        QStringList{QStringLiteral("nr4")} + desk.withStart(makeReturn()), console);
    QDir::setCurrent(desk.dirs().root());
    QVERIFY(console.ran());
    QCOMPARE(second.status, cli::kRefused);
    QVERIFY2(
        second.err.contains(QStringLiteral("is being made by operator Operator 1 on ")) &&
            second.err.contains(
                QStringLiteral("(process %1) since ").arg(QCoreApplication::applicationPid())) &&
            second.err.contains(QStringLiteral("--wait")),
        qPrintable(second.err));
    QVERIFY2(status == cli::kSuccess, qPrintable(console.err()));
    QCOMPARE(summariesIn(console.out()), 20);
  }

  // The work files and the tags live in the start-up directory: a return of another data
  // directory made meanwhile would overwrite the work files the first one is writing from.
  void twoDataDirectoriesShareTheLockOfTheirStartUpDirectory() {
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(4, 3, 1, &error), qPrintable(error));
    const QString otherData = desk.dirs().root() + QStringLiteral("other/");
    QVERIFY(QDir().mkpath(otherData));
    G.setDataPath(otherData);
    {
      nr4test::ReturnData data; // the transmitter and the operators are those of the start-up
      for (int n = 1; n <= 2; ++n) {
        Payer p = nr4test::samplePayer(n);
        QVERIFY2(data.addPayer(p) && data.addRecipient(p.AUTOINC, nr4test::sampleRecipient(n)),
                 qPrintable(data.error()));
      }
    }
    G.setDataPath(desk.dirs().dataPath());

    nr4test::Ran second;
    MeanwhileConsole console(QStringLiteral("XML return"), [&] {
      second = desk.runProgram(makeReturn() << "--start" << desk.dirs().startPath() << "--settings"
                                            << desk.settingsFile() << "--data" << otherData);
    });
    const int status = cli::runCommandLine(
        QStringList{QStringLiteral("nr4")} + desk.withStart(makeReturn()), console);
    QDir::setCurrent(desk.dirs().root());
    QVERIFY(console.ran());
    QCOMPARE(second.status, cli::kRefused);
    QVERIFY2(second.err.contains(QStringLiteral("is being made by operator")),
             qPrintable(second.err));
    QCOMPARE(QDir(otherData).entryList({"*.xml*"}), QStringList());
    QVERIFY2(status == cli::kSuccess, qPrintable(console.err()));
    QCOMPARE(summariesIn(console.out()), 4);
  }

  // The lock is the engine's file lock: it ends with its process however that ends, which a
  // run refused meanwhile learns, and a run given --wait waits for.
  void theLockDiesWithItsHolder() {
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(2, 1, 1, &error), qPrintable(error));
    QProcess holder;
    holder.start(QStringLiteral(NR4_TABLE_WORKER),
                 {"hold-filing-lock", desk.dirs().startPath(), "Ann on the other station"});
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine(), QByteArray("held\n"));

    nr4test::Ran ran = desk.run(makeReturn());
    QCOMPARE(ran.status, cli::kRefused);
    QVERIFY2(ran.err.startsWith(QStringLiteral("A return of this start-up directory is being "
                                               "made by operator Ann on the other station on ")) &&
                 ran.err.contains(QStringLiteral("(process %1)").arg(holder.processId())),
             qPrintable(ran.err));
    QVERIFY(ran.out.isEmpty());

    QProcess waiting;
    waiting.start(program(), desk.withStart(makeReturn({"--wait"})));
    QVERIFY(waiting.waitForStarted());
    QVERIFY(!waiting.waitForFinished(1500)); // it waits for the holder
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(waiting.waitForFinished(60000));
    QCOMPARE(waiting.exitCode(), cli::kSuccess);
    const QString made = QString::fromUtf8(waiting.readAllStandardOutput()).trimmed();
    QCOMPARE(summariesIn(made), 2);
    QVERIFY(QString::fromUtf8(waiting.readAllStandardError()).contains("Waiting for it to end"));

    ran = desk.run(makeReturn());
    QVERIFY2(ran.status == cli::kSuccess, qPrintable(ran.err));
  }

  // What runs ended before completing left is removed by the next run that holds the lock,
  // and only what is named as a return's temporary file.
  void theNextReturnRemovesWhatInterruptedOnesLeft() {
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(1, 1, 1, &error), qPrintable(error));
    const QDir data(desk.dirs().dataPath());
    for (const char* name : {"NR4-2009-11111111-001.xml.part", "NR4-2009-22222222-003.xml.part",
                             "notes.xml.part", "NR4-2009-33333333-001.xml"}) {
      QFile f(data.filePath(QLatin1String(name)));
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write("left") == 4);
    }
    const nr4test::Ran ran = desk.run(makeReturn());
    QVERIFY2(ran.status == cli::kSuccess, qPrintable(ran.err));
    QCOMPARE(
        data.entryList({"*.part", "*.xml"}, QDir::Files, QDir::Name),
        (QStringList{"NR4-2009-33333333-001.xml", "NR4-2009-48213377-001.xml", "notes.xml.part"}));
  }
};

NR4_TEST(FilingLockTest)
#include "FilingLockTest.moc"
