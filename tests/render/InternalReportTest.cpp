// The return's internal report read back from the PDF: a line for every summary of the run in
// its order, the grand totals under their columns, the green bar, and its page even for a run
// without summaries.
#include "Fixtures.h"
#include "PdfReading.h"
#include "TestMain.h"
#include "core/data/WorkFiles.h"
#include "core/reports/RevCanRptInternal.h"
#include "render/PdfOutput.h"

#include <QTemporaryDir>
#include <QTest>

using namespace nr4;
using namespace nr4::reports;

namespace {

// Writes summary records to a work file, runs the report over them, turns the spooled pages into a
// PDF and compares the text that pdftotext reads from it. Each slot goes through the same helpers:
// writeSums makes the input, print runs the report and returns both the page texts and the spool,
// and lineWith picks out one printed line. The shading leaves no text behind, so that slot looks
// at the spooled page's items instead. The start time is fixed because the report prints it as its
// date and time.
const QDateTime kStart(QDate(2010, 2, 21), QTime(9, 5, 7));

// Amounts are in cents, and the withheld amount is a quarter of the gross by integer division:
// 123456789 / 4 gives 30864197, printed as 308,641.97. A gross of 0 makes both amounts zero.
RCSumsNR4 summary(int n, std::int64_t slips, std::int64_t gross) {
  RCSumsNR4 s;
  s.RCTTYPE = 2;
  s.CORVANEPAYERUSER_ID = QStringLiteral("P%1").arg(n);
  s.SLIPNAME_01 = QStringLiteral("Payer number %1").arg(n);
  s.NUMBERSLIPS = slips;
  s.BOX16_GROSS = Decimal::money(gross);
  s.BOX17_WITHHELD = Decimal::money(gross / 4);
  s.INCCODE01 = QStringLiteral("02");
  s.CURRENCYCODE01 = QStringLiteral("CAD");
  s.YEAR = 2009;
  return s;
}

// An empty vector still creates the file, which is how the "empty file" row gets its input. A
// failed close counts as a failed write.
bool writeSums(const QString& file, const std::vector<RCSumsNR4>& sums) {
  FixedFile<RCSumsNR4> f(file);
  if (!f.create()) return false;
  for (const RCSumsNR4& s : sums)
    if (!f.append(s)) return false;
  return bool(f.close());
}

// Tells how far print came: a null spool means the report itself did not run to its end, while a
// spool without pages means the PDF or its reading failed. The spool is shared so that it outlives
// the run, which is local to print.
struct Printed {
  QStringList pages;
  std::shared_ptr<printing::PageSpool> spool;
};

Printed print(const QString& sums, const QString& pdf, bool greenBar = true) {
  ReportRun run(RevCanRptInternal(sums, QStringLiteral("NR4_2009_0001.xml"),
                                  ReportContext::at(kStart, 0, greenBar)));
  QString error;
  Printed printed;
  if (!runToEnd(run, &error)) return printed;
  printed.spool = run.spool();
  // Lists every spooled page once, in spool order: three pages give 0, 1, 2.
  std::vector<int> order(std::size_t(run.spool()->count()));
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = int(i);
  if (!render::writePdf(*run.spool(), order, pdf, &error)) return printed;
  // pdftotext ends each page with a form feed, so a single page splits into its text and an empty
  // remainder. Dropping that remainder makes the size of the list the number of pages.
  printed.pages =
      nr4test::runTool(nr4test::kPdfToText, {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
          .split(u'\f');
  if (!printed.pages.isEmpty() && printed.pages.last().trimmed().isEmpty())
    printed.pages.removeLast();
  return printed;
}

// Gives the first line holding the word, or an empty string if there is none. Runs of spaces
// shrink to one, so column widths do not matter, but a blank column also disappears from the
// result.
QString lineWith(const QString& page, const QString& word) {
  for (const QString& line : page.split(u'\n'))
    if (line.contains(word)) return line.simplified();
  return {};
}

} // namespace

class InternalReportTest : public QObject {
  Q_OBJECT

private slots:
  void aLineForEverySummaryAndTheTotals() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    QTemporaryDir dir;
    const QString sums = dir.filePath(QStringLiteral("RCSumsNR4"));
    // Box 16 and box 17 are zero here and the box 26 group is filled, the reverse of the first
    // summary, so an amount printed or totalled under the wrong box shows up.
    RCSumsNR4 second = summary(2, 1234, 0);
    second.BOX26_GROSS = Decimal::money(99900);
    second.INCCODE02 = QStringLiteral("11");
    second.CURRENCYCODE02 = QStringLiteral("USD");
    QVERIFY(writeSums(sums, {summary(1, 3, 123456789), second}));
    const Printed printed = print(sums, dir.filePath(QStringLiteral("internal.pdf")));
    QCOMPARE(printed.pages.size(), 1);
    const QString& page = printed.pages[0];
    for (const char* text :
         {"Internet File Report - NR4", "NR4_2009_0001.xml", "Date: 21 Feb 2010", "Time: 09:05:07",
          "Page 1", "Identifier", "Payer", "Slips", "Box 16", "Box 17", "Box 26", "Box 27", "Codes",
          "Income", "Money", "Gross", "Withheld"})
      QVERIFY2(page.contains(QString::fromUtf8(text)), text);
    QCOMPARE(lineWith(page, QStringLiteral("Payer number 1")),
             QStringLiteral("P1 Payer number 1 3 1,234,567.89 308,641.97 02 CAD"));
    // Zero amounts are blank on a summary's line.
    QCOMPARE(lineWith(page, QStringLiteral("Payer number 2")),
             QStringLiteral("P2 Payer number 2 1234 02 CAD 999.00 11 USD"));
    // and shown in the totals.
    QCOMPARE(lineWith(page, QStringLiteral("Summaries")),
             QStringLiteral("2 Summaries 1237 1,234,567.89 308,641.97 999.00 0.00"));
    QVERIFY(page.indexOf(QLatin1String("Payer number 1")) <
            page.indexOf(QLatin1String("Payer number 2")));
  }

  void greenBarOnLinesFourAndEight() {
    QTemporaryDir dir;
    const QString sums = dir.filePath(QStringLiteral("RCSumsNR4"));
    std::vector<RCSumsNR4> nine;
    for (int n = 1; n <= 9; ++n)
      nine.push_back(summary(n, n, 100 * n));
    QVERIFY(writeSums(sums, nine));
    for (const bool on : {true, false}) {
      const Printed printed = print(sums, dir.filePath(QStringLiteral("bar.pdf")), on);
      // print sets the spool before it makes the PDF, so this check does not depend on the text
      // read back.
      QVERIFY(printed.spool);
      printing::Page page;
      QString error;
      QVERIFY(printed.spool->read(0, &page, &error));
      const qint32 firstTop = Sheet{}.top + 225 + 2 * kLineHeight + 3 * kLineHeight + 100;
      QList<int> shaded;
      for (const auto& item : page.items)
        if (const auto* s = std::get_if<printing::ShadeItem>(&item))
          shaded << (s->y - firstTop) / kLineHeight + 1;
      QCOMPARE(shaded, on ? QList<int>({4, 8}) : QList<int>());
    }
  }

  void aRunWithoutSummariesStillGivesItsPage_data() {
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("empty file") << true;
    QTest::newRow("no file") << false;
  }
  void aRunWithoutSummariesStillGivesItsPage() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    QFETCH(bool, fileThere);
    QTemporaryDir dir;
    const QString sums = dir.filePath(QStringLiteral("RCSumsNR4"));
    // For the "no file" row nothing creates the file, so the report gets a path that does not
    // exist and must still run to its end with zero totals.
    if (fileThere) QVERIFY(writeSums(sums, {}));
    const Printed printed = print(sums, dir.filePath(QStringLiteral("empty.pdf")));
    QCOMPARE(printed.pages.size(), 1);
    QVERIFY(printed.pages[0].contains(QLatin1String("Internet File Report - NR4")));
    QCOMPARE(lineWith(printed.pages[0], QStringLiteral("Summaries")),
             QStringLiteral("0 Summaries 0 0.00 0.00 0.00 0.00"));
  }
};

NR4_TEST(InternalReportTest)
#include "InternalReportTest.moc"
