// Opening the recipient browse as the user sees it, the window built and its first screen
// painted: for a payer of 100 recipients and for one of 100,000 in the same file, in rounds
// that open both moments apart; the same open followed until the list has counted itself while the
// program waits; then jumping to the middle of the large list, and locating a name there. The open
// of the large list divided by the open of the small one is printed last.
#include "FailingMessages.h"
#include "Rounds.h"
#include "core/base/Globals.h"
#include "core/efile/ReturnFixture.h"
#include "core/shell/DataDirectory.h"
#include "ui/kit/RecordBrowser.h"
#include "ui/maintenance/BrowseRecipients.h"

#include <QApplication>
#include <QElapsedTimer>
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

double jumpMilliseconds = 0;

// Lets the list count itself as it does while the program waits for the user.
RecordBrowser* counted(BrowseRecipients& window) {
  RecordBrowser* list = window.findChild<RecordBrowser*>();
  while (!list->model()->isCounted())
    QCoreApplication::processEvents();
  return list;
}

// The window opened on the payer's list, built and its first screen painted; its seconds.
double openSeconds(std::int32_t payer) {
  G.CurrentPayer = payer;
  QElapsedTimer t;
  t.start();
  {
    BrowseRecipients window;
    window.resize(900, 600);
    window.show();
    benchmark::DoNotOptimize(window.grab());
  }
  return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// The list of the payer counts `rows` rows, or the benchmark measures the wrong list.
void checkRows(std::int32_t payer, int rows) {
  G.CurrentPayer = payer;
  BrowseRecipients window;
  window.show();
  const int found = counted(window)->rowCount();
  if (found != rows) {
    std::fprintf(stderr, "BrowseBench: the list counts %d rows, not %d\n", found, rows);
    std::abort();
  }
}

nr4bench::Rounds opens;

// Each round opens the list of 100,000 and the list of 100, moments apart.
void OpenLargeBesideSmall(benchmark::State& state) {
  const Data& d = data();
  checkRows(d.smallPayer, kSmall);
  checkRows(d.largePayer, kLarge);
  bool smallFirst = false;
  for (auto _ : state) {
    const auto [large, small] = nr4bench::inTurn(
        smallFirst, [&] { return openSeconds(d.largePayer); },
        [&] { return openSeconds(d.smallPayer); });
    state.SetIterationTime(large);
    opens.add(large, small);
  }
  state.counters["100 rows ms"] = opens.yardstickMilliseconds();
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

// Google Benchmark's own time of the jump, for the line printed near the end.
class JumpTime : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      // Of repeated runs, the median stands (it comes after the runs themselves).
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
        continue;
      else if (r.run_name.function_name == "JumpAndLocate")
        jumpMilliseconds = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};
} // namespace

BENCHMARK(OpenLargeBesideSmall)->Iterations(101)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndCountLargeList)->Unit(benchmark::kMillisecond);
BENCHMARK(JumpAndLocate)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  nr4bench::FailingMessages quiet("BrowseBench");
  benchmark::Initialize(&argc, argv);
  JumpTime reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (jumpMilliseconds > 0)
    std::printf("jump to the middle of 100,000 and locate: %.2f ms (aim: at most 3)\n",
                jumpMilliseconds);
  opens.print("open of 100,000 / open of 100", 1.2);
  return 0;
}
