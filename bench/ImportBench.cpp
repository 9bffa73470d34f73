// The import of 100,000 recipients of 100 payers from CSV files, every rule applied, beside
// the sqlite3 shell's .import in one run: of the same recipients file into a table of its own
// (the shell's plain .import), and of the same records, as the import stored them, into an
// empty recipient table of the program's own layout, keys and all. Each import starts from an
// empty data directory.
#include "FailingMessages.h"
#include "core/base/Globals.h"
#include "core/data/LookupFiles.h"
#include "core/importing/CsvImport.h"
#include "core/shell/DataDirectory.h"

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
constexpr int kRecipients = 100000;

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "ImportBench: %s\n", qUtf8Printable(why));
  std::abort();
}

void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) fail("cannot write " + path);
}

// The files, and a start-up directory with the lookup files.
struct Files {
  QTemporaryDir dir;
  QString payers, recipients;
  Files() {
    G.StartPath = dir.path() + u'/';
    if (QString error; !installLookupFiles(G.StartPath, &error)) fail(error);
    payers = G.StartPath + "payers.csv";
    recipients = G.StartPath + "recipients.csv";
    QByteArray p = "USER_ID,SLIPNAME_01,SLIPADDR_01,SLIPCITY,SLIPPROV,SLIPPCODE,PERIODENDDATE,"
                   "INCCODE01,INCCODE02,NR_ACCTNUMBER\n";
    for (int i = 1; i <= kPayers; ++i)
      p += QStringLiteral("P%1,Payer %1 Limited,%1 King St W,Toronto,ON,M5H 1A1,2009-12-31,11,00,"
                          "NRA%2\n")
               .arg(i, 3, 10, QChar(u'0'))
               .arg(100000 + i)
               .toLatin1();
    writeFile(payers, p);
    const char* const states[] = {"NY", "CA", "TX", "MA", "WA", "FL"};
    QByteArray r = "PAYER,USER_ID,RCPTTYPE,SURNAME_1,GIVEN_1,INITIAL_1,ADDR_01,CITY,PROV,PCODE,"
                   "FOREIGNSIN,TAXCOUNTRYCODE,BOX16_GROSS,BOX17_WITHHELD,BOX18_EXEMPTCODE\n";
    r.reserve(kRecipients * 120);
    for (int i = 0; i < kRecipients; ++i)
      r += QStringLiteral("P%1,R%2,1,Surname%2,Given%3,%4,\"%2 Main Street, Apt 4\",Springfield,%5,"
                          "%6,%7,USA,%8.%9,%10.00,%11\n")
               .arg(i % kPayers + 1, 3, 10, QChar(u'0'))
               .arg(i)
               .arg(i % 997)
               .arg(QChar(u'A' + i % 26))
               .arg(QLatin1String(states[i % 6]))
               .arg(10000 + i % 89999)
               .arg(100000000 + i)
               .arg(1000 + i % 50000)
               .arg(i % 100, 2, 10, QChar(u'0'))
               .arg(250 + i % 5000)
               .arg(i % 3 == 0 ? QStringLiteral("I") : QString())
               .toLatin1();
    writeFile(recipients, r);
  }
};

Files& files() {
  static Files f;
  return f;
}

// An empty data directory for each import.
QString freshDataDirectory(int run) {
  const QString data = G.StartPath + QStringLiteral("data%1/").arg(run);
  QDir(data).removeRecursively();
  if (!QDir().mkpath(data)) fail("cannot make " + data);
  return data;
}

void ImportRecipients(benchmark::State& state) {
  const Files& f = files();
  int run = 0;
  for (auto _ : state) {
    G.setDataPath(freshDataDirectory(++run));
    QElapsedTimer t;
    t.start();
    const ImportResult r = importCsv(currentDirectories(), {{}, {}, f.payers, f.recipients}, false);
    state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
    if (r.outcome != ImportResult::Outcome::Imported || r.counts.recipients != kRecipients)
      fail(r.problems.empty() ? r.message : r.problems.front().reason);
  }
  state.counters["rows/s"] =
      benchmark::Counter(kRecipients, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ImportRecipients)->UseManualTime()->Unit(benchmark::kMillisecond);

// The shell's output, or the run ends: a benchmark never times a failure.
QString runShell(const QStringList& args, const QString& output = {}) {
  QProcess shell;
  if (!output.isEmpty()) shell.setStandardOutputFile(output);
  shell.start(QStringLiteral("/usr/bin/sqlite3"),
              QStringList{"-init", "/dev/null", "-bail"} + args);
  if (!shell.waitForFinished(600000) || shell.exitCode() != 0)
    fail("the sqlite3 shell failed: " + QString::fromLocal8Bit(shell.readAllStandardError()));
  return QString::fromUtf8(shell.readAllStandardOutput());
}

void ShellImport(benchmark::State& state) {
  const Files& f = files();
  int run = 0;
  for (auto _ : state) {
    const QString db = freshDataDirectory(++run) + "shell.db";
    QElapsedTimer t;
    t.start();
    runShell({db, ".import --csv " + f.recipients + " Recipient"});
    state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
  }
  state.counters["rows/s"] =
      benchmark::Counter(kRecipients, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ShellImport)->UseManualTime()->Unit(benchmark::kMillisecond);

void ShellImportIntoTable(benchmark::State& state) {
  const Files& f = files();
  // The records as the import stores them, and the layout of their table.
  G.setDataPath(freshDataDirectory(0));
  if (importCsv(currentDirectories(), {{}, {}, f.payers, f.recipients}, false).outcome !=
      ImportResult::Outcome::Imported)
    fail("the import failed");
  const QString rows = G.StartPath + "stored-rows.csv";
  runShell({"-csv", G.FileChild, "SELECT * FROM Recipient"}, rows);
  const QString schema = runShell({G.FileChild, ".schema Recipient"});
  int run = 100;
  for (auto _ : state) {
    const QString db = freshDataDirectory(++run) + "shell.db";
    runShell({db, schema});
    QElapsedTimer t;
    t.start();
    runShell({db, ".import --csv " + rows + " Recipient"});
    state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
  }
  state.counters["rows/s"] =
      benchmark::Counter(kRecipients, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ShellImportIntoTable)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  nr4bench::FailingMessages quiet("ImportBench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
