// The electronic return of 100 payers with 1,000 recipients each (100,000 slips) shaped like
// real returns, as a user makes it: the built program's make-return (the selection, the check,
// the work records and the XML return) and check-return, each a process of its own, beside the
// sqlite3 shell exporting the same joined payer and recipient rows as CSV. The peak memory is
// each process's own; make-return's at 10,000 and at 100,000 slips shows whether it grows with
// the return. Each round runs the three moments apart; the ratios to the shell come last.
#include "FailingMessages.h"
#include "ProcessRun.h"
#include "Rounds.h"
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

std::vector<std::string> makeReturn(const DataSet& d) {
  return program(d, {"make-return", "--operator", "Operator 1", "--random", "48213377"});
}

// make-return of 10,000 slips, whose peak memory beside that of 100,000 shows whether the run
// grows with the return.
void MakeReturn(benchmark::State& state) {
  const DataSet& d = dataSet(10000);
  double peak = 0;
  for (auto _ : state) {
    const Measured m = runProcess(makeReturn(d), d.dir.path() + "/make.out");
    state.SetIterationTime(m.seconds);
    peak = std::max(peak, m.peakMegabytes);
  }
  state.counters["peak MB"] = peak;
}
BENCHMARK(MakeReturn)->Arg(10000)->ArgName("slips")->UseManualTime()->Unit(benchmark::kMillisecond);

nr4bench::Rounds making, checking;

// Each round, moments apart: make-return and check-return of 100,000 slips, and the shell
// exporting the rows the return reads (each tagged payer joined with its recipients that have
// a slip).
void ReturnBesideShell(benchmark::State& state) {
  const DataSet& d = dataSet(100000);
  const std::string attach =
      "ATTACH '" + (d.data + "NR4C090.TPS").toStdString() +
      "' AS c; SELECT p.*, r.* FROM Payer p JOIN c.Recipient r ON r.PAYERAUTOINC = p.AUTOINC "
      "WHERE r.PRINT_NR <> 0 ORDER BY p.AUTOINC, r.AUTOINC;";
  const std::vector<std::string> shell{"/usr/bin/sqlite3",
                                       "-init",
                                       "/dev/null",
                                       "-bail",
                                       "-csv",
                                       (d.data + "NR4P090.TPS").toStdString(),
                                       attach};
  const std::vector<std::string> check = program(d, {"check-return", "--operator", "Operator 1"});
  const QString out = d.dir.path() + "/out";
  double checkSeconds = 0, makePeak = 0, checkPeak = 0;
  bool shellFirst = false;
  for (auto _ : state) {
    const auto [ours, exported] = nr4bench::inTurn(
        shellFirst,
        [&] {
          return std::pair{runProcess(makeReturn(d), out), runProcess(check, out)};
        },
        [&] { return runProcess(shell, out); });
    const auto& [made, checked] = ours;
    state.SetIterationTime(made.seconds);
    making.add(made.seconds, exported.seconds);
    checking.add(checked.seconds, exported.seconds);
    checkSeconds += checked.seconds;
    makePeak = std::max(makePeak, made.peakMegabytes);
    checkPeak = std::max(checkPeak, checked.peakMegabytes);
  }
  const auto rounds = static_cast<double>(state.iterations());
  state.counters["check-return ms"] = checkSeconds / rounds * 1000;
  state.counters["shell ms"] = making.yardstickMilliseconds();
  state.counters["peak MB"] = makePeak;
  state.counters["check peak MB"] = checkPeak;
}
BENCHMARK(ReturnBesideShell)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  nr4bench::FailingMessages quiet("ReturnBench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  checking.print("check-return / shell export", 0.8);
  making.print("make-return / shell export", 1.3);
  return 0;
}
