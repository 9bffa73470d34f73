// Last year's 100 payers of 1,000 recipients each carried over into an empty data directory,
// every rule applied, beside the sqlite3 shell copying the same rows between the same files
// with ATTACH and INSERT … SELECT in one transaction. Both start from an empty data directory
// whose files hold the program's tables and keys; the shell knows no collation of ours, so its
// files give the no-case keys the engine's built-in NOCASE, which like ours folds these plain
// names letter by letter, at about the same cost. The ratio of the two is printed last.
#include "FailingMessages.h"
#include "core/base/Globals.h"
#include "core/base/TaxYear.h"
#include "core/data/Database.h"
#include "core/data/LookupFiles.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"
#include "core/transfer/PriorYearImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

using namespace nr4;

namespace {
constexpr int kPayers = 100;
constexpr int kRecipientsEach = 1000;
constexpr qint64 kRecipients = qint64{kPayers} * kRecipientsEach;

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "TransferBench: %s\n", qUtf8Printable(why));
  std::abort();
}

double seconds(const QElapsedTimer& t) {
  return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// The shell's output, or the run ends: a benchmark never times a failure.
QString runShell(const QStringList& args) {
  QProcess shell;
  shell.start(QStringLiteral("/usr/bin/sqlite3"),
              QStringList{"-init", "/dev/null", "-bail"} + args);
  if (!shell.waitForFinished(600000) || shell.exitCode() != 0)
    fail("the sqlite3 shell failed: " + QString::fromLocal8Bit(shell.readAllStandardError()));
  return QString::fromUtf8(shell.readAllStandardOutput());
}

// Last year's files, and the start-up directory with the lookup files.
struct Files {
  QTemporaryDir dir;
  QString prior;
  QString payerSchema, recipientSchema; // of the program's tables, for the shell
  int runs = 0;

  Files() {
    G.StartPath = dir.path() + u'/';
    if (QString error; !installLookupFiles(G.StartPath, &error)) fail(error);
    prior = G.StartPath + "2008/";
    QDir().mkpath(prior);
    G.setDataPath(prior);
    {
      Workspace ws{currentDirectories()};
      Table<Payer> payers(ws, tables::Payer);
      Table<Recipient> recipients(ws, tables::Recipient);
      if (!payers.open() || !recipients.open()) fail("cannot open last year's tables");
      const bool stored = payers.transaction([&] {
        for (int p = 1; p <= kPayers; ++p) {
          payers.prime();
          payers.rec.USER_ID = QStringLiteral("P%1").arg(p, 3, 10, QChar(u'0'));
          payers.rec.SLIPNAME_01 = QStringLiteral("Payer %1 Limited").arg(p);
          payers.rec.SLIPADDR_01 = QStringLiteral("%1 King St W").arg(p);
          payers.rec.SLIPCITY = QStringLiteral("Toronto");
          payers.rec.YEAR = QStringLiteral("2008");
          payers.rec.PERIODENDDATE = 20081231;
          payers.rec.TAXREMITTANCES = Decimal(123456, 2);
          if (payers.insert() != Status::Ok) return false;
          for (int e = 0; e < kRecipientsEach; ++e) {
            recipients.prime();
            recipients.rec.PAYERAUTOINC = payers.rec.AUTOINC;
            recipients.rec.USER_ID = QStringLiteral("R%1").arg(e);
            recipients.rec.SURNAME_1 = QStringLiteral("Surname%1").arg(e);
            recipients.rec.GIVEN_1 = QStringLiteral("Given%1").arg(e % 997);
            recipients.rec.NAME_01 = QStringLiteral("Surname%1 Given%2").arg(e).arg(e % 997);
            recipients.rec.ADDR_01 = QStringLiteral("%1 Main Street, Apt 4").arg(e);
            recipients.rec.CITY = QStringLiteral("Springfield");
            recipients.rec.PROV = QStringLiteral("NY");
            recipients.rec.FOREIGNSIN = QString::number(100000000 + e);
            recipients.rec.PRINT_NR = 1;
            recipients.rec.BOX16_GROSS = Decimal(100000 + e, 2);
            recipients.rec.BOX17_WITHHELD = Decimal(25000, 2);
            if (recipients.insert(true) != Status::Ok) return false;
          }
        }
        return true;
      });
      if (!stored) fail("cannot store last year's records");
    }
    payerSchema = runShell({prior + TaxYear::kPayerFile, ".schema Payer"});
    recipientSchema = runShell({prior + TaxYear::kRecipientFile, ".schema Recipient"});
    // The shell has no collation of ours: its own no-case one keeps these names in the same
    // order.
    for (QString* schema : {&payerSchema, &recipientSchema})
      schema->replace(QLatin1String(kNoCaseCollation), QLatin1String("NOCASE"));
    for (const auto& [from, to] :
         {std::pair{TaxYear::kPayerFile, TaxYear::kPriorPayerFile},
          std::pair{TaxYear::kRecipientFile, TaxYear::kPriorRecipientFile}})
      if (!QFile::rename(prior + from, prior + to)) fail("cannot lay down last year's files");
  }

  // An empty data directory for each run, its files made as the program makes them.
  QString freshDataDirectory() {
    const QString data = G.StartPath + QStringLiteral("data%1/").arg(++runs);
    if (!QDir().mkpath(data)) fail("cannot make " + data);
    return data;
  }
};

Files& files() {
  static Files f;
  return f;
}

double oursSeconds = 0, shellSeconds = 0;

void CarryOverPriorYear(benchmark::State& state) {
  Files& f = files();
  double total = 0;
  for (auto _ : state) {
    G.setDataPath(f.freshDataDirectory());
    {
      // The target's files exist and are empty, as for the shell.
      Workspace ws{currentDirectories()};
      Table<Recipient> recipients(ws, tables::Recipient);
      if (!recipients.open()) fail("cannot make the data directory's files");
    }
    QElapsedTimer t;
    t.start();
    const TransferResult r = TransferOldWinData(currentDirectories(), f.prior, {});
    const double s = seconds(t);
    state.SetIterationTime(s);
    total += s;
    if (r.outcome != TransferResult::Outcome::Done || r.recipientsWritten != kRecipients ||
        !r.failures.empty())
      fail("the import did not carry every recipient over");
    QDir(G.DataPath).removeRecursively();
  }
  oursSeconds = total / static_cast<double>(state.iterations());
  state.counters["rows/s"] =
      benchmark::Counter(kRecipients, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(CarryOverPriorYear)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

void ShellAttachInsertSelect(benchmark::State& state) {
  Files& f = files();
  double total = 0;
  for (auto _ : state) {
    const QString data = f.freshDataDirectory();
    const QString payers = data + TaxYear::kPayerFile;
    const QString recipients = data + TaxYear::kRecipientFile;
    runShell({payers, f.payerSchema});
    runShell({recipients, f.recipientSchema});
    const QString script =
        QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                       "ATTACH '%1' AS c; ATTACH '%2' AS pp; ATTACH '%3' AS pc; BEGIN;"
                       "INSERT INTO main.Payer SELECT * FROM pp.Payer;"
                       "INSERT INTO c.Recipient SELECT * FROM pc.Recipient; COMMIT;")
            .arg(recipients, f.prior + TaxYear::kPriorPayerFile,
                 f.prior + TaxYear::kPriorRecipientFile);
    QElapsedTimer t;
    t.start();
    runShell({payers, script});
    const double s = seconds(t);
    state.SetIterationTime(s);
    total += s;
    QDir(data).removeRecursively();
  }
  shellSeconds = total / static_cast<double>(state.iterations());
  state.counters["rows/s"] =
      benchmark::Counter(kRecipients, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ShellAttachInsertSelect)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);
} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QCoreApplication app(argc, argv);
  nr4bench::FailingMessages quiet("TransferBench");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (oursSeconds > 0 && shellSeconds > 0)
    std::printf("carry-over / shell ATTACH + INSERT ... SELECT: %.2f\n",
                oursSeconds / shellSeconds);
  return 0;
}
