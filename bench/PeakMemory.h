#pragma once
// What the benchmarks of paper measure alike: every page of a spool written to one PDF file,
// and the process's peak memory read after each run of a small and a large size. The process's
// peak only grows, so the small run goes first and each peak is read after its own run; when
// memory does not grow with the size of the run the two peaks agree, and their ratio is printed
// last.
#include "core/printing/PageSpool.h"
#include "render/PdfOutput.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sys/resource.h>
#include <vector>

namespace nr4bench {

inline bool writeWholePdf(const nr4::printing::PageSpool& spool, const QString& pdf,
                          QString* error) {
  std::vector<int> all(static_cast<std::size_t>(spool.count()));
  for (int i = 0; i < spool.count(); ++i)
    all[std::size_t(i)] = i;
  return nr4::render::writePdf(spool, all, pdf, error);
}

inline std::map<int, long>& peaks() {
  static std::map<int, long> p;
  return p;
}

// The peak of the process now, kept as the peak of the run of `size` and shown beside it.
inline void notePeak(benchmark::State& state, int size) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  peaks()[size] = usage.ru_maxrss;
  state.counters["peak MB"] = double(usage.ru_maxrss) / 1024.0;
}

// Runs the benchmarks in an application of their own (off screen unless told otherwise), then
// prints "peak memory, <sizes>: <ratio>" of the runs of `large` and of `small`.
inline int runWithPeaks(int argc, char** argv, int small, int large, const char* sizes) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (peaks().count(small) && peaks().count(large))
    std::printf("peak memory, %s: %.2f\n", sizes, double(peaks()[large]) / double(peaks()[small]));
  return 0;
}

} // namespace nr4bench
