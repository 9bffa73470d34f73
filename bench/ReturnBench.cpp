// The electronic return of 100 payers with 1,000 recipients each (100,000 slips) shaped like
// real returns, as a user makes it: the built program's make-return (the selection, the check,
// the work records and the XML return) and check-return, each a process of its own, beside the
// sqlite3 shell exporting the same joined payer and recipient rows as CSV. The peak memory is
// each process's own; make-return's at 10,000 and at 100,000 slips shows whether it grows with
// the return. The ratios to the shell come last.
#include "FailingMessages.h"
#include "ProcessRun.h"
#include "core/base/Globals.h"
#include "core/efile/RealisticReturn.h"
#include "core/shell/DataDirectory.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace nr4;
using nr4bench::Measured;
using nr4bench::runProcess;

namespace {
constexpr std::int32_t kUser = 1;

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "ReturnBench: %s\n", qUtf8Printable(why));
  std::abort();
}

// A start-up and data directory holding `payers` × `perPayer` tagged slips, and the settings
// file of the program's runs on it.
struct DataSet {
  QTemporaryDir dir;
  QString start, data, settings;
  DataSet(int payers, int perPayer)
      : start(dir.path() + "/start/"), data(dir.path() + "/data/"),
        settings(dir.path() + "/nr4.ini") {
    QDir().mkpath(start);
    QDir().mkpath(data);
    G.StartPath = start;
    G.setDataPath(data);
    QString error;
    if (!nr4test::buildRealisticReturn(payers, perPayer, kUser, &error)) fail(error);
  }
};

DataSet& dataSet(int slips) {
  static DataSet small(10, 1000);
  static DataSet large(100, 1000);
  return slips == 10000 ? small : large;
}

std::vector<std::string> program(const DataSet& d, std::vector<std::string> command) {
  std::vector<std::string> args{NR4_PROGRAM};
  args.insert(args.end(), command.begin(), command.end());
  for (const QString& option : {QStringLiteral("--start"), d.start, QStringLiteral("--settings"),
                                d.settings, QStringLiteral("--data"), d.data})
    args.push_back(option.toStdString());
  return args;
}

// The best time of each benchmark, for the ratios.
std::map<std::string, double>& best() {
  static std::map<std::string, double> times;
  return times;
}

void timed(benchmark::State& state, const std::string& name, const std::vector<std::string>& args,
           const QString& output) {
  double fastest = 1e30, peak = 0;
  for (auto _ : state) {
    const Measured m = runProcess(args, output);
    state.SetIterationTime(m.seconds);
    fastest = std::min(fastest, m.seconds);
    peak = std::max(peak, m.peakMegabytes);
  }
  best()[name] = fastest;
  state.counters["peak MB"] = peak;
}

void MakeReturn(benchmark::State& state) {
  const int slips = static_cast<int>(state.range(0));
  const DataSet& d = dataSet(slips);
  timed(state, "make-return " + std::to_string(slips),
        program(d, {"make-return", "--operator", "Operator 1", "--random", "48213377"}),
        d.dir.path() + "/make.out");
}
BENCHMARK(MakeReturn)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("slips")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void CheckReturn(benchmark::State& state) {
  const DataSet& d = dataSet(100000);
  timed(state, "check-return", program(d, {"check-return", "--operator", "Operator 1"}),
        d.dir.path() + "/check.out");
}
BENCHMARK(CheckReturn)->UseManualTime()->Unit(benchmark::kMillisecond);

// The rows the return reads: each tagged payer joined with its recipients that have a slip.
void ShellJoinedExport(benchmark::State& state) {
  const DataSet& d = dataSet(100000);
  const std::string attach =
      "ATTACH '" + (d.data + "NR4C090.TPS").toStdString() +
      "' AS c; SELECT p.*, r.* FROM Payer p JOIN c.Recipient r ON r.PAYERAUTOINC = p.AUTOINC "
      "WHERE r.PRINT_NR <> 0 ORDER BY p.AUTOINC, r.AUTOINC;";
  timed(state, "shell",
        {"/usr/bin/sqlite3", "-init", "/dev/null", "-bail", "-csv",
         (d.data + "NR4P090.TPS").toStdString(), attach},
        d.dir.path() + "/rows.csv");
}
BENCHMARK(ShellJoinedExport)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  nr4bench::FailingMessages quiet("ReturnBench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto& t = best();
  if (t.count("shell") > 0) {
    const double shell = t.at("shell");
    if (t.count("make-return 100000") > 0)
      std::printf("make-return / shell export: %.2fx (aim 1.30x)\n",
                  t.at("make-return 100000") / shell);
    if (t.count("check-return") > 0)
      std::printf("check-return / shell export: %.2fx (aim 0.80x)\n", t.at("check-return") / shell);
  }
  return 0;
}
