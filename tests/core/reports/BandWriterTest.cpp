// The band writer and the runner's core: bands laid down page after page under the page
// header, a page ended where the next band does not fit, the green bar, and how far a run is.
#include "core/reports/BandWriter.h"
#include "TestMain.h"
#include "core/printing/PageSpool.h"
#include "core/reports/ReportRun.h"
#include "core/shell/ProfileFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace nr4::reports;
using nr4::printing::Page;
using nr4::printing::PageSpool;
using nr4::printing::ShadeItem;
using nr4::printing::TextItem;

namespace {

// The text's y is 0 because items are placed relative to their band; the writer adds the band's
// position on the page. The height can be set apart from the text to fill a page quickly.
Band textBand(const QString& text, qint32 height = kLineHeight) {
  Band b;
  b.height = height;
  b.add(TextItem{.x = 300, .y = 0, .text = text});
  return b;
}

// The list has one entry for each page in the spool. A page that cannot be read is logged and
// keeps its place, so the indexes still match the spool's.
std::vector<Page> pagesOf(const PageSpool& spool) {
  std::vector<Page> pages(std::size_t(spool.count()));
  QString error;
  for (int i = 0; i < spool.count(); ++i)
    if (!spool.read(i, &pages[std::size_t(i)], &error)) qWarning() << error;
  return pages;
}

// Copies the text items in the order they were laid down and skips other kinds. On a page with a
// header, the header's text comes first and the first band's is at index 1.
std::vector<TextItem> textsOf(const Page& page) {
  std::vector<TextItem> texts;
  for (const auto& item : page.items)
    if (const auto* t = std::get_if<TextItem>(&item)) texts.push_back(*t);
  return texts;
}

// A report of `records` one-line records, ending as the reports with a closing band do when
// asked.
class Lines final : public ReportSource {
public:
  // With known false, toRead() gives -1, which makes the run report records read instead of a
  // percentage.
  Lines(qint64 records, bool closing, bool known = true)
      : records_(records), closing_(closing), known_(known) {}
  bool open() override { return true; }
  qint64 toRead() override { return known_ ? records_ : -1; }
  // The end is reported by a call of its own, after the last record: with 2 records the third call
  // returns End and adds nothing. Lines are numbered from 1.
  Read next(BandWriter& out) override {
    if (done_ == records_) return Read::End;
    out.add(textBand(QStringLiteral("line %1").arg(++done_)));
    return Read::Record;
  }
  Band header(int number) override { return textBand(QStringLiteral("Page %1").arg(number)); }
  // Passes on the flag alone; this source lays down no closing band itself, so whatever appears on
  // an empty report's page comes from the run or the header.
  bool endsWithClosingBand() const override { return closing_; }
  QString jobName() const override { return QStringLiteral("Lines"); }

private:
  qint64 records_;
  // Records laid down so far; it never passes records_, because next() compares the two before
  // adding.
  qint64 done_ = 0;
  bool closing_;
  bool known_;
};

} // namespace

// Bands go to a BandWriter, which places them on pages and hands finished pages to a PageSpool;
// the tests read those pages back and check positions and texts. The later tests drive a whole
// ReportRun over the small source above, then check the texts a run shows.
class BandWriterTest : public QObject {
  Q_OBJECT

private slots:
  // The 120 lines fill two pages of 51 and leave 18 for a third. That last page is still open
  // after the loop and reaches the spool through finish().
  void bandsFillPagesUnderTheirHeader() {
    PageSpool spool;
    QString error;
    QVERIFY(spool.open(&error));
    const Sheet sheet{.width = 11000, .height = 8500, .top = 350, .bottom = 350};
    BandWriter out(spool, sheet, [](int n) { return textBand(QStringLiteral("Page %1").arg(n)); });
    // (8500 - 700 - 150 header) / 150 = 51 lines a page.
    for (int i = 1; i <= 120; ++i)
      QVERIFY(out.add(textBand(QStringLiteral("line %1").arg(i))));
    QVERIFY(out.finish());
    const auto pages = pagesOf(spool);
    QCOMPARE(pages.size(), std::size_t(3));
    for (std::size_t p = 0; p < pages.size(); ++p) {
      QVERIFY(pages[p].landscape());
      const auto texts = textsOf(pages[p]);
      QCOMPARE(texts.front().text, QStringLiteral("Page %1").arg(p + 1));
      QCOMPARE(texts.front().y, 350);
      // The header starts at the top margin, 350, and is 150 high, so the first line begins at
      // 500.
      QCOMPARE(texts.at(1).y, 500);
      // A full page uses its room exactly: 500 + 51 * 150 = 8150, which is 8500 - 350. A band that
      // ends right on the margin must therefore still fit.
      QVERIFY(texts.back().y + kLineHeight <= 8500 - 350);
    }
    QCOMPARE(textsOf(pages[0]).back().text, QStringLiteral("line 51"));
    QCOMPARE(textsOf(pages[1]).at(1).text, QStringLiteral("line 52"));
    QCOMPARE(textsOf(pages[2]).back().text, QStringLiteral("line 120"));
  }

  void groupsStartPagesAndKeepWithWhatFollows() {
    PageSpool spool;
    QString error;
    QVERIFY(spool.open(&error));
    BandWriter out(spool, Sheet{},
                   [](int n) { return textBand(QStringLiteral("Page %1").arg(n)); });
    QVERIFY(out.newPage()); // nothing open: no empty page
    QVERIFY(out.add(textBand(QStringLiteral("first group"))));
    QVERIFY(out.newPage());
    QVERIFY(out.newPage()); // twice: still no empty page
    // Three calls to newPage() so far, but one page: the count goes up only when a page with
    // something on it is ended.
    QCOMPARE(out.pages(), 1);
    QVERIFY(out.add(textBand(QStringLiteral("second group"))));
    // A band that fits, kept with more than is left below it, goes to the next page.
    QVERIFY(out.add(textBand(QStringLiteral("tall"), 7000)));
    // The second argument is the room the heading asks for. The heading alone would fit below the
    // tall band, but 1000 units are not left there, so it opens the third page.
    QVERIFY(out.add(textBand(QStringLiteral("heading")), 1000));
    // A band taller than a page still lands, on a page of its own.
    QVERIFY(out.add(textBand(QStringLiteral("huge"), 20000)));
    QVERIFY(out.finish());
    const auto pages = pagesOf(spool);
    QCOMPARE(pages.size(), std::size_t(4));
    // The header and "first group", with nothing from the second group.
    QCOMPARE(textsOf(pages[0]).size(), std::size_t(2));
    QCOMPARE(textsOf(pages[1]).back().text, QStringLiteral("tall"));
    QCOMPARE(textsOf(pages[2]).back().text, QStringLiteral("heading"));
    QCOMPARE(textsOf(pages[3]).back().text, QStringLiteral("huge"));
  }

  // The writer gets no header function here, so the plain band starts at the top margin and the
  // shaded one a line height below it. The shade must cover the band's own 300 units, not a line
  // height.
  void shadedBandsLieOnTheGreenBar() {
    PageSpool spool;
    QString error;
    QVERIFY(spool.open(&error));
    BandWriter out(spool, Sheet{}, {});
    Band b = textBand(QStringLiteral("shaded"), 300);
    b.shaded = true;
    QVERIFY(out.add(textBand(QStringLiteral("plain"))));
    QVERIFY(out.add(b));
    QVERIFY(out.finish());
    // Copied into a value, because the vector returned by pagesOf is gone once this statement
    // ends.
    const Page page = pagesOf(spool).at(0);
    std::vector<ShadeItem> shades;
    for (const auto& item : page.items)
      if (const auto* s = std::get_if<ShadeItem>(&item)) shades.push_back(*s);
    QCOMPARE(shades.size(), std::size_t(1));
    QCOMPARE(shades[0].y, 350 + kLineHeight);
    QCOMPARE(shades[0].height, 300);
    QCOMPARE(shades[0].x, 300);
    // The bar leaves 300 units free on the left and on the right of the 11000-wide sheet.
    QCOMPARE(shades[0].width, 11000 - 600);
    QCOMPARE(shades[0].grey, kGreenBarGrey);
  }

  // The first add() succeeds since its page is still open and nothing has been written. The
  // failure shows when finish() writes the page, and from then on the writer refuses further
  // bands.
  void aSpoolThatCannotWriteEndsTheRun() {
    PageSpool spool; // never opened: every page write fails
    BandWriter out(spool, Sheet{}, {});
    QVERIFY(out.add(textBand(QStringLiteral("one"))));
    QVERIFY(!out.finish());
    QVERIFY(!out.error().isEmpty());
    QVERIFY(!out.add(textBand(QStringLiteral("two"))));
  }

  void progress_data() {
    QTest::addColumn<qint64>("records");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("text");
    QTest::newRow("half of 200") << qint64(200) << true << 100 << QStringLiteral(" 50% Completed");
    QTest::newRow("all of 200") << qint64(200) << true << 1000 << QStringLiteral("100% Completed");
    // 9 of 200 is 4.5 percent and shows as 4, so the figure is rounded down. It is padded to three
    // places to keep the text the same length up to 100.
    QTest::newRow("a few of 200") << qint64(200) << true << 9 << QStringLiteral("  4% Completed");
    QTest::newRow("records read") << qint64(200) << false << 120
                                  << QStringLiteral("120  Records Read");
  }
  // read(after) asks for up to that many records: in the row with 1000 the source ends at 200 and
  // the run shows 100%.
  void progress() {
    QFETCH(qint64, records);
    QFETCH(bool, known);
    QFETCH(int, after);
    QFETCH(QString, text);
    ReportRun run(std::make_unique<Lines>(records, false, known));
    QString error;
    QVERIFY(run.start(&error));
    run.read(after);
    // A settings file that does not exist gives the built-in texts, so the result does not depend
    // on the machine.
    const RunnerTexts texts = readRunnerTexts(nr4::ProfileFile(QStringLiteral("/nonexistent")));
    QCOMPARE(run.progressText(texts), text);
    QVERIFY(run.percent() <= 100);
  }

  // With no records, the page exists only if the source says it ends with a closing band. Its "X"
  // cannot come from the source, whose header reads "Page 1".
  void closingBandGivesAPageToAnEmptyReport() {
    for (const bool closing : {true, false}) {
      ReportRun run(std::make_unique<Lines>(0, closing));
      QString error;
      QVERIFY(runToEnd(run, &error));
      QCOMPARE(run.spool()->count(), closing ? 1 : 0);
      if (closing) QVERIFY(run.spool()->text(0).contains(QLatin1String("X")));
    }
  }

  // Reads the defaults first, then stores one text and reads again. The changed text must come
  // back while the others keep their defaults, so the fallback works key by key.
  void runnerTextsComeFromTheSystemSettings() {
    QTemporaryDir dir;
    nr4::ProfileFile win(dir.filePath(QStringLiteral("win.ini")));
    const RunnerTexts defaults = readRunnerTexts(win);
    QCOMPARE(defaults.CancelAreYouSureText,
             QStringLiteral("Are you sure you want to CANCEL this Report?"));
    QCOMPARE(runnerMessage(defaults.CancelPrvwPartialText),
             QStringLiteral("Report Cancellation Requested!\n\nPreview Report generated so far?"));
    // The three labels are kept as one text and split here, each with its & mark for the shortcut
    // key.
    QCOMPARE(
        runnerButtons(defaults.ButtonYesNoIgnore),
        QStringList({QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Ignore")}));
    QCOMPARE(defaults.ProgWinUsrText, QString());
    QVERIFY(win.writeString(QStringLiteral("Display Strings 2.0"),
                            QStringLiteral("CancelAreYouSureText"), QStringLiteral("Stop now?")));
    QCOMPARE(readRunnerTexts(win).CancelAreYouSureText, QStringLiteral("Stop now?"));
    QCOMPARE(readRunnerTexts(win).NothingToPrvwText, QStringLiteral("Nothing to Preview."));
  }
};

NR4_TEST(BandWriterTest)
#include "BandWriterTest.moc"
