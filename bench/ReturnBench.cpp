// The electronic return of 100 payers with 1,000 recipients each (100,000 slips): the work
// records and the XML return, beside the sqlite3 shell exporting the same recipients as CSV,
// in one run. Peak memory is read after a return of 10,000 slips and after one of 100,000:
// when it does not grow with the number of slips the two agree.
#include "FailingMessages.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "core/efile/RevCanMakeFile.h"
#include "core/efile/RevCanMakeXML.h"
#include "core/shell/DataDirectory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

using namespace nr4;

namespace {
constexpr std::int32_t kUser = 1;

// A start-up and data directory holding `payers` × `perPayer` tagged slips.
struct DataSet {
  QTemporaryDir dir;
  DataSet(int payers, int perPayer) {
    use();
    QString error;
    if (!nr4test::buildReturnData(payers, perPayer, kUser, &error)) {
      std::fprintf(stderr, "ReturnBench: %s\n", qUtf8Printable(error));
      std::abort();
    }
  }
  void use() const {
    G.StartPath = dir.path() + u'/';
    G.setDataPath(G.StartPath);
  }
};

DataSet& small() {
  static DataSet d(10, 1000);
  return d;
}
DataSet& large() {
  static DataSet d(100, 1000);
  return d;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The two steps' times in seconds: the work records, then the XML written from them.
struct ReturnTimes {
  double work = 0;
  double xml = 0;
};

ReturnTimes makeReturn(const DataSet& data, qint64* slips) {
  data.use();
  QElapsedTimer t;
  t.start();
  const RevCanMakeFileResult work =
      RevCanMakeFile(currentDirectories(), kUser, nr4test::taggedReturnPayers(kUser), G.StartPath);
  if (!work.done()) {
    std::fprintf(stderr, "ReturnBench: %s\n", qUtf8Printable(work.message));
    std::abort();
  }
  ReturnTimes times;
  times.work = static_cast<double>(t.nsecsElapsed()) / 1e9;
  t.restart();
  const XmlReturnResult xml =
      RevCanMakeXML(work.workFiles, G.DataPath + "NR4-2009-48213377-001.xml");
  if (!xml.written()) {
    std::fprintf(stderr, "ReturnBench: %s\n", qUtf8Printable(xml.message));
    std::abort();
  }
  times.xml = static_cast<double>(t.nsecsElapsed()) / 1e9;
  *slips = xml.slips;
  return times;
}

// The whole return's time, and each step's share of it ("work ms", "xml ms": per return).
void WholeReturn(benchmark::State& state) {
  const bool big = state.range(0) == 100000;
  const DataSet& data = big ? large() : small();
  small();
  large(); // both sets exist before the first return, so the peak measures the returns alone
  qint64 slips = 0;
  ReturnTimes total;
  for (auto _ : state) {
    const ReturnTimes times = makeReturn(data, &slips);
    total.work += times.work;
    total.xml += times.xml;
    state.SetIterationTime(times.work + times.xml);
  }
  state.counters["slips/s"] =
      benchmark::Counter(static_cast<double>(slips), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["work ms"] =
      benchmark::Counter(total.work * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["xml ms"] =
      benchmark::Counter(total.xml * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["peak MB"] = static_cast<double>(peakKilobytes()) / 1024.0;
}
BENCHMARK(WholeReturn)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("slips")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void ShellCsvExport(benchmark::State& state) {
  const DataSet& data = large();
  data.use();
  const QString out = G.StartPath + "recipients.csv";
  for (auto _ : state) {
    QProcess shell;
    shell.setStandardOutputFile(out);
    QElapsedTimer t;
    t.start();
    shell.start(QStringLiteral("/usr/bin/sqlite3"),
                {"-init", "/dev/null", "-bail", "-csv", G.FileChild,
                 "SELECT * FROM Recipient ORDER BY PAYERAUTOINC, AUTOINC"});
    if (!shell.waitForFinished(600000) || shell.exitCode() != 0) {
      std::fprintf(stderr, "ReturnBench: the sqlite3 shell failed\n");
      std::abort();
    }
    state.SetIterationTime(static_cast<double>(t.nsecsElapsed()) / 1e9);
  }
  state.counters["rows/s"] =
      benchmark::Counter(100000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ShellCsvExport)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  nr4bench::FailingMessages quiet("ReturnBench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
