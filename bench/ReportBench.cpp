// The recipient list of 100 payers × 1,000 recipients run to its end and written to a PDF
// file, as `nr4 report recipient-list --pdf` does: pages per second for the run and for the
// PDF, and peak memory. Beside it the same report of 10 × 1,000: when memory does not grow
// with the size of the report the two peaks agree. The ratio of the two peaks is printed last.
#include "PeakMemory.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "core/reports/RptRcptList.h"
#include "core/shell/DataDirectory.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

using namespace nr4;

namespace {

constexpr std::int32_t kUser = 1;

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "ReportBench: %s\n", qUtf8Printable(why));
  std::abort();
}

void RecipientList(benchmark::State& state) {
  const int payers = int(state.range(0));
  QTemporaryDir dir;
  G.StartPath = dir.path() + u'/';
  G.setDataPath(G.StartPath);
  QString error;
  if (!nr4test::buildReturnData(payers, 1000, kUser, &error)) fail(error);
  std::vector<std::int32_t> chosen(static_cast<std::size_t>(payers));
  for (int i = 0; i < payers; ++i)
    chosen[std::size_t(i)] = i + 1; // the sample payers are numbered in name order
  double runS = 0, pdfS = 0;
  int pages = 0;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    reports::ReportRun run(reports::RptRcptList(
        currentDirectories(),
        reports::ReportContext::at(QDateTime(QDate(2010, 2, 21), QTime(9, 0)), 0, true),
        reports::Order::ByName, chosen));
    if (!reports::runToEnd(run, &error)) fail(error);
    runS += double(t.nsecsElapsed()) / 1e9;
    pages = run.spool()->count();
    t.restart();
    if (!nr4bench::writeWholePdf(*run.spool(), dir.filePath(QStringLiteral("list.pdf")), &error))
      fail(error);
    pdfS += double(t.nsecsElapsed()) / 1e9;
    state.SetIterationTime(runS + pdfS);
  }
  const double runs = double(state.iterations());
  state.counters["pages"] = pages;
  state.counters["run pages/s"] = pages * runs / runS;
  state.counters["pdf pages/s"] = pages * runs / pdfS;
  nr4bench::notePeak(state, payers);
}
// The small report first: the process's peak only grows, so each peak is read after its run.
BENCHMARK(RecipientList)
    ->Arg(10)
    ->Arg(100)
    ->ArgName("payers")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
  return nr4bench::runWithPeaks(argc, argv, 10, 100, "100 x 1,000 / 10 x 1,000 recipients");
}
