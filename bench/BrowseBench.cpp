// Opening a recipient list: a payer with 100 recipients against one with 100,000, in one run.
// The list counts the range and reads the first screen only, so both should open alike.
#include "FailingMessages.h"
#include "core/base/Globals.h"
#include "core/data/BrowseModel.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

using namespace nr4;

namespace {
constexpr int kSmallPayer = 1, kLargePayer = 2;
constexpr int kScreen = 30; // rows a browse shows at once

struct Data {
  QTemporaryDir dir;
  Data() {
    G.StartPath = dir.path() + u'/';
    G.setDataPath(G.StartPath);
    Workspace ws{currentDirectories()};
    Table<Recipient> rcp(ws, tables::Recipient);
    if (!rcp.open()) std::abort();
    const bool ok = rcp.transaction([&] {
      for (const auto& [payer, count] :
           {std::pair{kSmallPayer, 100}, std::pair{kLargePayer, 100000}})
        for (int i = 0; i < count; ++i) {
          rcp.prime();
          rcp.rec.PAYERAUTOINC = payer;
          rcp.rec.NAME_01 =
              QStringLiteral("Recipient %1").arg((i * 7919) % count, 6, 10, QChar(u'0'));
          if (rcp.insert() != Status::Ok) return false;
        }
      return true;
    });
    if (!ok) std::abort();
  }
};

Data& data() {
  static Data d;
  return d;
}

void OpenRecipientList(benchmark::State& state) {
  data();
  const int payer = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Workspace ws{currentDirectories()};
    Table<Recipient> listed(ws, tables::Recipient);
    if (!listed.open()) std::abort();
    listed.rec.PAYERAUTOINC = payer;
    BrowseModel model(listed, {{QStringLiteral("Name"), [&] { return listed.rec.NAME_01; }}});
    model.setOrder(Recipient::KeyName, 1);
    for (int row = 0; row < kScreen; ++row)
      benchmark::DoNotOptimize(model.data(model.index(row, 0)));
    state.counters["rows"] = model.rowCount();
  }
}
BENCHMARK(OpenRecipientList)
    ->Arg(kSmallPayer)
    ->Arg(kLargePayer)
    ->ArgName("payer")
    ->Unit(benchmark::kMillisecond);

// Jumping to the middle of the list (a scroll bar dragged there) and locating by name.
void ScrollAndLocate(benchmark::State& state) {
  data();
  Workspace ws{currentDirectories()};
  Table<Recipient> listed(ws, tables::Recipient);
  if (!listed.open()) std::abort();
  listed.rec.PAYERAUTOINC = kLargePayer;
  BrowseModel model(listed, {{QStringLiteral("Name"), [&] { return listed.rec.NAME_01; }}});
  model.setOrder(Recipient::KeyName, 1);
  int row = 0;
  for (auto _ : state) {
    row = (row + 37'813) % model.rowCount();
    model.reload(); // every jump reads its page from the file, as after a change
    for (int r = row; r < std::min(row + kScreen, model.rowCount()); ++r)
      benchmark::DoNotOptimize(model.data(model.index(r, 0)));
    listed.rec.NAME_01 = QStringLiteral("Recipient 05");
    listed.rec.AUTOINC = 0;
    benchmark::DoNotOptimize(model.rowAtBuffer());
  }
}
BENCHMARK(ScrollAndLocate)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  nr4bench::FailingMessages quiet("BrowseBench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
