// Opening the recipient browse as the user sees it, the window built and its first screen
// painted: for a payer of 100 recipients and for one of 100,000 in the same file, in one run;
// the same open followed until the list has counted itself while the program waits; then
// jumping to the middle of the large list, and locating a name there. The open of the large
// list divided by the open of the small one is printed last.
#include "FailingMessages.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "core/shell/DataDirectory.h"
#include "ui/kit/RecordBrowser.h"
#include "ui/maintenance/BrowseRecipients.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace nr4;

namespace {
constexpr int kSmall = 100, kLarge = 100000;

struct Data {
  QTemporaryDir dir;
  std::int32_t smallPayer = 0, largePayer = 0;
  Data() {
    G.StartPath = dir.path() + u'/';
    G.setDataPath(G.StartPath);
    nr4test::ReturnData data;
    int n = 0;
    const auto add = [&](int number, int recipients, std::int32_t* payer) {
      Payer p = nr4test::samplePayer(number);
      if (!data.addPayer(p)) return false;
      *payer = p.AUTOINC;
      for (int i = 0; i < recipients; ++i)
        if (!data.addRecipient(p.AUTOINC, nr4test::sampleRecipient(++n))) return false;
      return true;
    };
    if (!data.batch([&] { return add(1, kSmall, &smallPayer) && add(2, kLarge, &largePayer); })) {
      std::fprintf(stderr, "BrowseBench: %s\n", qUtf8Printable(data.error()));
      std::abort();
    }
  }
};

Data& data() {
  static Data d;
  return d;
}

double openSeconds[2] = {0, 0}; // per open: the small list, the large one
double jumpMilliseconds = 0;

// Lets the list count itself as it does while the program waits for the user.
RecordBrowser* counted(BrowseRecipients& window) {
  RecordBrowser* list = window.findChild<RecordBrowser*>();
  while (!list->model()->isCounted())
    QCoreApplication::processEvents();
  return list;
}

void OpenRecipientBrowse(benchmark::State& state) {
  const Data& d = data();
  const bool large = state.range(0) == kLarge;
  G.CurrentPayer = large ? d.largePayer : d.smallPayer;
  for (auto _ : state) {
    BrowseRecipients window;
    window.resize(900, 600);
    window.show();
    benchmark::DoNotOptimize(window.grab());
  }
  BrowseRecipients window;
  window.show();
  const int rows = counted(window)->rowCount();
  if (rows != state.range(0)) {
    std::fprintf(stderr, "BrowseBench: the list counts %d rows, not %lld\n", rows,
                 static_cast<long long>(state.range(0)));
    std::abort();
  }
  state.counters["rows"] = rows;
}

// The open of the large list followed until its count is exact: the work the open leaves for
// the program's idle moments, to see what it costs.
void OpenAndCountLargeList(benchmark::State& state) {
  G.CurrentPayer = data().largePayer;
  for (auto _ : state) {
    BrowseRecipients window;
    window.resize(900, 600);
    window.show();
    benchmark::DoNotOptimize(window.grab());
    benchmark::DoNotOptimize(counted(window)->rowCount());
  }
}

// The view's scroll bar dragged to a row far from the last, that screen painted, then a letter
// typed into the step locator.
void JumpAndLocate(benchmark::State& state) {
  G.CurrentPayer = data().largePayer;
  BrowseRecipients window;
  window.resize(900, 600);
  window.show();
  RecordBrowser* list = counted(window);
  QScrollBar* bar = list->view()->verticalScrollBar();
  int row = 0;
  const char* const letters[] = {"M", "B", "S", "W"};
  int letter = 0;
  for (auto _ : state) {
    row = (row + 37'813) % list->rowCount();
    bar->setValue(row);
    benchmark::DoNotOptimize(list->view()->viewport()->grab());
    list->locate(QString::fromLatin1(letters[letter++ % 4]));
    benchmark::DoNotOptimize(list->view()->viewport()->grab());
  }
}

// Google Benchmark's own times of the two opens and of the jump, for the lines printed last.
class OpenTimes : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      // Of repeated runs, the median stands (it comes after the runs themselves).
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
        continue;
      else if (r.run_name.function_name == "OpenRecipientBrowse")
        openSeconds[r.run_name.args == std::to_string(kLarge) ? 1 : 0] = r.GetAdjustedRealTime();
      else if (r.run_name.function_name == "JumpAndLocate")
        jumpMilliseconds = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};
} // namespace

BENCHMARK(OpenRecipientBrowse)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndCountLargeList)->Unit(benchmark::kMillisecond);
BENCHMARK(JumpAndLocate)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  nr4bench::FailingMessages quiet("BrowseBench");
  benchmark::Initialize(&argc, argv);
  OpenTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (jumpMilliseconds > 0)
    std::printf("jump to the middle of 100,000 and locate: %.2f ms (aim: at most 3)\n",
                jumpMilliseconds);
  if (openSeconds[0] > 0 && openSeconds[1] > 0)
    std::printf("open of 100,000 / open of 100: %.2f (aim: at most 1.2)\n",
                openSeconds[1] / openSeconds[0]);
  return 0;
}
