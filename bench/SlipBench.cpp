// The government copy of 10,000 NR4 slips (100 payers of 100 recipients) made from the tables
// and written to one PDF file, beside the same run of 1,000 slips (10 payers of 100): slips a
// second, PDF bytes a page, and peak memory read after each. When memory does not grow with the
// number of slips the two peaks agree; their ratio is printed last.
#include "FailingMessages.h"
#include "PeakMemory.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "core/printing/SlipRun.h"
#include "core/selection/Selection.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

using namespace nr4;
using namespace nr4::printing;

namespace {
constexpr std::int32_t kUser = 1;

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "SlipBench: %s\n", qUtf8Printable(why));
  std::abort();
}

// A start-up and data directory holding `payers` × 100 slips, selected for the slip run.
struct DataSet {
  QTemporaryDir dir;
  explicit DataSet(int payers) {
    use();
    QString error;
    if (!nr4test::buildReturnData(payers, 100, kUser, &error)) fail(error);
    Workspace ws{currentDirectories()};
    if (selectAllPayers(ws, tagjob::Slips, kUser) != payers * 100)
      fail(QStringLiteral("the slips were not selected"));
  }
  void use() const {
    G.StartPath = dir.path() + u'/';
    G.setDataPath(G.StartPath);
  }
};

DataSet& dataSet(int slips) {
  static DataSet small(10), large(100);
  return slips == 1000 ? small : large;
}

void GovernmentCopy(benchmark::State& state) {
  const int slips = int(state.range(0));
  dataSet(1000);
  dataSet(10000); // both sets exist before the first run, so the peaks measure the runs alone
  const DataSet& data = dataSet(slips);
  data.use();
  double seconds = 0;
  qint64 pdfBytes = 0;
  int pages = 0;
  for (auto _ : state) {
    QTemporaryDir out;
    QElapsedTimer t;
    t.start();
    SlipRun run(currentDirectories(), kUser, SlipCopy::Government, QLocale(QLocale::English));
    if (!runToEnd(run)) fail(run.message());
    pages = run.spool()->count();
    const QString pdf = out.filePath(QStringLiteral("slips.pdf"));
    QString error;
    if (!nr4bench::writeWholePdf(*run.spool(), pdf, &error)) fail(error);
    const double s = double(t.nsecsElapsed()) / 1e9;
    seconds += s;
    pdfBytes = QFileInfo(pdf).size();
    state.SetIterationTime(s);
  }
  state.counters["slips/s"] = slips * double(state.iterations()) / seconds;
  state.counters["pdf bytes/page"] = double(pdfBytes) / pages;
  nr4bench::notePeak(state, slips);
}
// The small run first: the process's peak only grows, so each peak is read after its own run.
BENCHMARK(GovernmentCopy)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("slips")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
  nr4bench::FailingMessages quiet("SlipBench");
  return nr4bench::runWithPeaks(argc, argv, 1000, 10000, "10,000 slips / 1,000 slips");
}
