// The government copy of 10,000 NR4 slips (100 payers of 100 recipients) made from the tables
// and written to one PDF file, beside the same run of 1,000 slips (10 payers of 100): slips a
// second, PDF bytes a page, and peak memory read after each. When memory does not grow with the
// number of slips the two peaks agree; their ratio is printed last.
#include "FailingMessages.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "core/printing/SlipRun.h"
#include "core/selection/Selection.h"
#include "render/PdfOutput.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/resource.h>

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

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::map<int, long>& peaks() {
  static std::map<int, long> p;
  return p;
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
    std::vector<int> all(static_cast<std::size_t>(pages));
    for (int i = 0; i < pages; ++i)
      all[std::size_t(i)] = i;
    const QString pdf = out.filePath(QStringLiteral("slips.pdf"));
    QString error;
    if (!render::writePdf(*run.spool(), all, pdf, &error)) fail(error);
    const double s = double(t.nsecsElapsed()) / 1e9;
    seconds += s;
    pdfBytes = QFileInfo(pdf).size();
    state.SetIterationTime(s);
  }
  state.counters["slips/s"] = slips * double(state.iterations()) / seconds;
  state.counters["pdf bytes/page"] = double(pdfBytes) / pages;
  peaks()[slips] = peakKilobytes();
  state.counters["peak MB"] = double(peaks()[slips]) / 1024.0;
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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  nr4bench::FailingMessages quiet("SlipBench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (peaks().count(1000) && peaks().count(10000))
    std::printf("peak memory, 10,000 slips / 1,000 slips: %.2f\n",
                double(peaks()[10000]) / double(peaks()[1000]));
  return 0;
}
