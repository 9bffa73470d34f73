// A print run of 30,000 pages, each of three slip-sized bands of text over a drawing of boxes:
// the pages spooled, rendered into one PDF, and opened again one by one as the preview opens
// them. Beside it the same run of 1,000 pages: peak memory is read after each, and when it
// does not grow with the number of pages the two agree. The ratio of the two peaks is printed
// last.
#include "PeakMemory.h"
#include "core/printing/PageSpool.h"
#include "core/printing/TestPage.h"
#include "render/PagePainter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

using namespace nr4;
using namespace nr4::printing;

namespace {

constexpr int kPreviewZoom = 80; // about what fitting a Letter page's height to a screen gives

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "PrintBench: %s\n", qUtf8Printable(why));
  std::abort();
}

// One page as a slip run makes it: three bands, each its drawing and the data in its boxes.
Page slipPage(int number) {
  Page page;
  for (int band = 0; band < 3; ++band) {
    const qint32 top = band * 3740;
    page.add(FormItem{.resource = QString::fromLatin1(kTestFormResource),
                      .x = 0,
                      .y = top,
                      .width = 8500,
                      .height = 3531});
    const int slip = number * 3 + band;
    const auto text = [&](qint32 x, qint32 y, const QString& s, qint32 width = 0,
                          Align align = Align::Left) {
      page.add(TextItem{.x = x, .y = top + y, .width = width, .text = s, .align = align});
    };
    text(300, 200, QStringLiteral("NR4 – Statement of Amounts Paid or Credited to Non-Residents"));
    text(350, 800, QStringLiteral("Recipient %1").arg(slip, 6, 10, QChar(u'0')));
    text(350, 950, QStringLiteral("%1 Elm Street").arg(slip % 997 + 1));
    text(350, 1100, QStringLiteral("Boston MA 02108"));
    text(350, 1250, QStringLiteral("USA"));
    text(4300, 900, QStringLiteral("2009"));
    text(5650, 900, QStringLiteral("1"));
    text(7000, 900, QStringLiteral("USA"));
    text(4300, 1650, QStringLiteral("NRA%1").arg(slip % 1000000, 6, 10, QChar(u'0')));
    text(5650, 1650, QStringLiteral("11"));
    text(7000, 1650, QStringLiteral("CAD"));
    for (int box = 0; box < 5; ++box)
      text(300 + box * 1630, 2700,
           QStringLiteral("%L1.%2")
               .arg((slip * 37 + box * 101) % 100000)
               .arg(box * 11 % 100, 2, 10, QChar(u'0')),
           1430, Align::Right);
  }
  return page;
}

void PrintRun(benchmark::State& state) {
  const int count = int(state.range(0));
  double spoolS = 0, pdfS = 0, previewS = 0;
  qint64 pdfBytes = 0;
  for (auto _ : state) {
    QTemporaryDir out;
    PageSpool spool;
    QString error;
    if (!spool.open(&error)) fail(error);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i)
      if (!spool.append(slipPage(i), &error)) fail(error);
    spoolS += double(t.nsecsElapsed()) / 1e9;

    const QString pdf = out.filePath(QStringLiteral("run.pdf"));
    t.restart();
    if (!nr4bench::writeWholePdf(spool, pdf, &error)) fail(error);
    pdfS += double(t.nsecsElapsed()) / 1e9;
    pdfBytes = QFileInfo(pdf).size();

    t.restart();
    Page page;
    for (int i = 0; i < count; ++i) {
      if (!spool.read(i, &page, &error)) fail(error);
      benchmark::DoNotOptimize(render::pageImage(page, kPreviewZoom).constBits());
    }
    previewS += double(t.nsecsElapsed()) / 1e9;
    state.SetIterationTime(spoolS + pdfS + previewS);
  }
  const double runs = double(state.iterations());
  state.counters["spool pages/s"] = count * runs / spoolS;
  state.counters["pdf pages/s"] = count * runs / pdfS;
  state.counters["preview pages/s"] = count * runs / previewS;
  state.counters["pdf bytes/page"] = double(pdfBytes) / count;
  nr4bench::notePeak(state, count);
}
// The small run first: the process's peak only grows, so each peak is read after its own run.
BENCHMARK(PrintRun)->Arg(1000)->Arg(30000)->ArgName("pages")->Iterations(1)->UseManualTime()->Unit(
    benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
  return nr4bench::runWithPeaks(argc, argv, 1000, 30000, "30,000 pages / 1,000 pages");
}
