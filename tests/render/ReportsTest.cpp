// The payer status report, the reconciliation, the recipient list and the return's internal
// report, run on small files of their own and read back from the PDF as a filer would read
// them: which lines, in which order, with which texts, and which lie on the green bar.
#include "Fixtures.h"
#include "PdfReading.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/efile/ReturnFixture.h"
#include "core/reports/RevCanRptInternal.h"
#include "core/reports/RptPayerStatus.h"
#include "core/reports/RptRcptList.h"
#include "core/reports/RptRecon.h"
#include "core/shell/DataDirectory.h"
#include "render/PdfOutput.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace nr4;
using namespace nr4::reports;

namespace {

// A fixed moment keeps the printed headings the same on each run. The single-digit hour, minute
// and second make the expected "09:05:07" check the leading zeros too.
const QDateTime kStart(QDate(2010, 2, 21), QTime(9, 5, 7));

// The report run to its end and written to `pdf`; the pages' layout text, one string a page.
QStringList runToPdf(std::unique_ptr<ReportSource> source, const QString& pdf,
                     std::shared_ptr<printing::PageSpool>* kept = nullptr) {
  // The run takes over the source, and the spool belongs to the run. A failed run, a run without
  // pages and a failed PDF write all return an empty list, so a caller that expects pages sees it
  // in the size.
  ReportRun run(std::move(source));
  QString error;
  if (!runToEnd(run, &error)) {
    qWarning() << "run failed:" << error;
    return {};
  }
  // Handed out before the page count is checked and before the PDF is written, so a caller that
  // needs just the spool gets it even when no text can be read back. The shared pointer keeps the
  // spool alive after `run` is gone.
  if (kept) *kept = run.spool();
  if (run.spool()->count() == 0) return {};
  // The pages to write are named by 0-based index: a spool of 3 pages gives 0, 1, 2.
  std::vector<int> pages(std::size_t(run.spool()->count()));
  for (std::size_t i = 0; i < pages.size(); ++i)
    pages[i] = int(i);
  if (!render::writePdf(*run.spool(), pages, pdf, &error)) {
    qWarning() << "no PDF:" << error;
    return {};
  }
  // The "-" sends the text to standard output, and "-layout" keeps the columns of a line side by
  // side, which the line checks rely on. pdftotext ends a page with a form feed, hence the split.
  QStringList text =
      nr4test::runTool(nr4test::kPdfToText, {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
          .split(u'\f');
  // The form feed after the last page leaves an empty piece behind: two pages split into three.
  // Without this step the size of the list would not be the number of pages.
  if (!text.isEmpty() && text.last().trimmed().isEmpty()) text.removeLast();
  return text;
}

// The lines of a page that hold `word`, in order.
QStringList linesWith(const QString& page, const QString& word) {
  // Matching is by substring and case-sensitive, anywhere in the line. The line is then
  // simplified, so runs of blanks shrink to one and the expected texts do not depend on column
  // widths. Callers mostly take value(0), which gives an empty string when nothing matched and so
  // fails the comparison instead of reading past the end.
  QStringList found;
  for (const QString& line : page.split(u'\n'))
    if (line.contains(word)) found << line.simplified();
  return found;
}

// The words between the brackets of each detail line (ordered): the first word after the
// heading rows that starts with `prefix`.
QStringList firstWords(const QString& page, const QString& prefix) {
  // Just the start of a line counts: a line that holds `prefix` further along is skipped, and
  // repeated words are kept, so the size of the result is the number of matching lines.
  QStringList words;
  for (const QString& line : page.split(u'\n')) {
    const QString first = line.simplified().section(u' ', 0, 0);
    if (first.startsWith(prefix)) words << first;
  }
  return words;
}

// The 1-based numbers of the detail lines (bands of `height` below the header's rule) that lie
// on a shaded box, from the spool's first page.
QList<int> shadedLines(const printing::PageSpool& spool, qint32 firstTop, qint32 height) {
  // The list is empty both when the page has no shaded box and when it cannot be read.
  printing::Page page;
  QString error;
  QList<int> lines;
  if (!spool.read(0, &page, &error)) return lines;
  for (const auto& item : page.items)
    if (const auto* s = std::get_if<printing::ShadeItem>(&item))
      lines << int((s->y - firstTop) / height) + 1;
  return lines;
}

// The top of the first detail band: below the page header of `rows` heading rows.
qint32 firstDetailTop(int rows) {
  // This sum mirrors the header the reports draw: with one heading row it comes to the sheet's top
  // + 325 + 3 line heights, with two rows one line height more. If that header changes height,
  // this has to change with it, or the line numbers from shadedLines shift.
  return Sheet{}.top + 225 + 2 * kLineHeight + rows * kLineHeight + 100;
}

// Everything but the identifier and the slip name keeps the value samplePayer gives it, so a test
// sets any other field it depends on before it stores the payer.
Payer payer(int n, const QString& id, const QString& name) {
  Payer p = nr4test::samplePayer(n);
  p.USER_ID = id;
  p.SLIPNAME_01 = name;
  return p;
}

} // namespace

// The tests that store records make TestDirs first and ReturnData second, so the data is destroyed
// before the directories. Records are added before the report is made from currentDirectories(),
// and AUTOINC is read after addPayer, to tie recipients to their payer and to choose the payers of
// a report.
class ReportsTest : public QObject {
  Q_OBJECT

private slots:
  // Methods 1 and 2 are paper, 3 and 4 Internet; the odd one of each pair is not done yet, the
  // even one is. A blank method reads as paper and done, the same as 2.
  void payerStatusFilingAndDone_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("filing");
    QTest::addColumn<QString>("done");
    QTest::newRow("1") << "1"
                       << "Paper"
                       << "No";
    QTest::newRow("2") << "2"
                       << "Paper"
                       << "Yes";
    QTest::newRow("3") << "3"
                       << "Internet"
                       << "No";
    QTest::newRow("4") << "4"
                       << "Internet"
                       << "Yes";
    QTest::newRow("blank") << ""
                           << "Paper"
                           << "Yes";
  }
  void payerStatusFilingAndDone() {
    // QFETCH finds a column by its name and type, so these three must match the addColumn calls
    // above.
    QFETCH(QString, method);
    QFETCH(QString, filing);
    QFETCH(QString, done);
    // The second argument picks the language, 0 for English and 1 for French. The third switches
    // the green bar, as greenBarEveryFourthLine shows.
    const ReportContext english = ReportContext::at(kStart, 0, true);
    QCOMPARE(filingText(method, english), filing);
    QCOMPARE(doneText(method, english), done);
  }

  void payerStatusListsEveryPayerInItsOrder() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::TestDirs dirs;
    nr4test::ReturnData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    // Created in this order: equal identifiers must keep it.
    struct Row {
      const char* id;
      const char* name;
      const char* method;
    } rows[] = {{"B1", "Alpha Corp", "1"},
                {"A1", "Zulu Ltd", "2"},
                {"C1", "Mike Inc", "3"},
                {"C1", "Bravo Co", "4"}};
    int n = 0;
    for (const Row& r : rows) {
      Payer p = payer(++n, QString::fromLatin1(r.id), QString::fromLatin1(r.name));
      p.FILINGMETHOD = QString::fromLatin1(r.method);
      // Counts that differ from row to row tie the printed numbers to their payer and make the
      // totals easy to check: 10 + 20 + 30 + 40 = 100 on file and 1 + 2 + 3 + 4 = 10 slips.
      p.NUMBERONFILE = 10 * n;
      p.NUMBERSLIPSNR = n;
      QVERIFY(data.addPayer(p));
    }
    QTemporaryDir out;
    const ReportContext context = ReportContext::at(kStart, 0, false);
    const QStringList byId = runToPdf(
        RptPayerStatus(currentDirectories(), context, Order::ByIdentifier), out.filePath("id.pdf"));
    QCOMPARE(byId.size(), 1);
    QCOMPARE(firstWords(byId[0], QStringLiteral("A1")) + firstWords(byId[0], QStringLiteral("B1")) +
                 firstWords(byId[0], QStringLiteral("C1")),
             QStringList({"A1", "B1", "C1", "C1"}));
    // Mike Inc was stored before Bravo Co under the same identifier. Sorting ties by name would
    // turn them round, so this order shows that creation order decides.
    const QStringList c1 = linesWith(byId[0], QStringLiteral("C1 "));
    QCOMPARE(c1.size(), 2);
    QVERIFY2(c1[0].startsWith(QLatin1String("C1 Mike Inc")), qPrintable(c1[0]));
    QVERIFY2(c1[1].startsWith(QLatin1String("C1 Bravo Co")), qPrintable(c1[1]));
    // The third row: method 3 gives "Internet" and "No", followed by its counts 30 and 3.
    QVERIFY(c1[0].contains(QLatin1String("Internet No 30 3")));
    QVERIFY(linesWith(byId[0], QStringLiteral("Zulu"))
                .value(0)
                .contains(QLatin1String("Paper Yes 20 2")));
    QVERIFY(byId[0].contains(QLatin1String("Payer Status Report - NR4")));
    QVERIFY(byId[0].contains(QLatin1String("Date: 21 Feb 2010")));
    QVERIFY(byId[0].contains(QLatin1String("Time: 09:05:07")));
    QVERIFY(byId[0].contains(QLatin1String("Page 1")));
    QCOMPARE(linesWith(byId[0], QStringLiteral("Totals")).value(0),
             QStringLiteral("4 Payers Totals 100 10"));

    // The same records by name. Identifier order would put Zulu Ltd, which is A1, first; here it
    // has to come after Alpha Corp and Bravo Co.
    const QStringList byName = runToPdf(
        RptPayerStatus(currentDirectories(), context, Order::ByName), out.filePath("name.pdf"));
    QCOMPARE(firstWords(byName[0], QStringLiteral("B1")).size(), 1);
    const qsizetype alpha = byName[0].indexOf(QLatin1String("Alpha Corp"));
    const qsizetype bravo = byName[0].indexOf(QLatin1String("Bravo Co"));
    const qsizetype zulu = byName[0].indexOf(QLatin1String("Zulu Ltd"));
    QVERIFY(alpha < bravo && bravo < zulu);
  }

  void payerStatusInFrench() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::TestDirs dirs;
    nr4test::ReturnData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    Payer p = payer(1, QStringLiteral("A1"), QStringLiteral("Alpha Corp"));
    p.FILINGMETHOD = QStringLiteral("1");
    QVERIFY(data.addPayer(p));
    QTemporaryDir out;
    // March instead of kStart's February, to check another French month name;
    // recipientListInFrench covers "Fév". Method 1 accounts for "Papier" and "Non" in the list
    // below.
    const QStringList fr = runToPdf(
        RptPayerStatus(currentDirectories(),
                       ReportContext::at(QDateTime(QDate(2010, 3, 21), QTime(9, 5, 7)), 1, true),
                       Order::ByName),
        out.filePath("fr.pdf"));
    QCOMPARE(fr.size(), 1);
    for (const char* text :
         {"Condition des Payeurs - NR4", "Date: 21 Mars 2010", "Heure: 09:05:07", "Identité",
          "Nom sur la sommaire", "Communiquer à", "Téléphone", "Type", "Fini?", "Bénéf.",
          "Feuillet", "Papier", "Non", "Payeurs", "Totaux"})
      QVERIFY2(fr[0].contains(QString::fromUtf8(text)), text);
  }

  void payerStatusOnAnEmptyTableGivesOnePage() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::TestDirs dirs;
    nr4test::ReturnData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    QTemporaryDir out;
    // With no payers the report still prints its headings and a totals line of zeros, unlike the
    // recipient list, which prints no page for a payer without recipients.
    const QStringList pages = runToPdf(
        RptPayerStatus(currentDirectories(), ReportContext::at(kStart, 0, true), Order::ByName),
        out.filePath("empty.pdf"));
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains(QLatin1String("Identity")));
    QCOMPARE(linesWith(pages[0], QStringLiteral("Totals")).value(0),
             QStringLiteral("0 Payers Totals 0 0"));
  }

  void greenBarEveryFourthLine() {
    nr4test::TestDirs dirs;
    nr4test::ReturnData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    for (int n = 1; n <= 10; ++n) {
      Payer p = nr4test::samplePayer(n);
      QVERIFY(data.addPayer(p));
    }
    QTemporaryDir out;
    for (const bool on : {true, false}) {
      // The text that runToPdf returns is not used here. The shading is read from the spool, so
      // this test does not ask for the pdftotext fixture.
      std::shared_ptr<printing::PageSpool> spool;
      runToPdf(
          RptPayerStatus(currentDirectories(), ReportContext::at(kStart, 0, on), Order::ByName),
          out.filePath("bar.pdf"), &spool);
      QVERIFY(spool);
      QCOMPARE(shadedLines(*spool, firstDetailTop(1), kLineHeight),
               on ? QList<int>({4, 8}) : QList<int>());
    }
  }

  void reconciliationListsRecipientsWithAmounts() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::TestDirs dirs;
    nr4test::ReturnData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    Payer acme = payer(1, QStringLiteral("P1"), QStringLiteral("Acme Ltd"));
    // A blank second income code shows up twice below: the code line ends after the first code,
    // "02", and the description line ends in "ERROR".
    acme.INCCODE02.clear();
    Payer blank = payer(2, QString(), QStringLiteral("Acme Ltd"));
    QVERIFY(data.addPayer(acme) && data.addPayer(blank));
    // Created out of identifier and name order.
    const struct {
      const char* id;
      const char* name;
      std::int64_t gross;
    } rows[] = {{"000020", "Adams, Ann", 150000},
                {"000010", "Young, Yves", 250075},
                {"000030", "Baker, Bo", 0}};
    for (const auto& row : rows) {
      Recipient r = nr4test::sampleRecipient(1);
      r.USER_ID = QString::fromLatin1(row.id);
      r.NAME_01 = QString::fromLatin1(row.name);
      // Amounts are in cents, and the quarter withheld is an integer division: 250075 / 4 gives
      // 62518, printed as 625.18. Adams gets 375.00, so the totals are 4,000.75 and 1,000.18.
      // Baker's amounts are all zero, which keeps that recipient off the report.
      r.BOX16_GROSS = Decimal::money(row.gross);
      r.BOX17_WITHHELD = Decimal::money(row.gross / 4);
      r.BOX26_GROSS = r.BOX27_WITHHELD = Decimal::money(0);
      r.BOX18_EXEMPTCODE = QStringLiteral("A");
      QVERIFY(data.addRecipient(acme.AUTOINC, r));
    }
    Recipient zero = nr4test::sampleRecipient(2);
    zero.BOX16_GROSS = zero.BOX17_WITHHELD = zero.BOX26_GROSS = zero.BOX27_WITHHELD =
        Decimal::money(0);
    QVERIFY(data.addRecipient(blank.AUTOINC, zero));

    QTemporaryDir out;
    // The French program still prints this report in English.
    const ReportContext context = ReportContext::at(kStart, 1, false);
    const QStringList byId = runToPdf(
        RptRecon(currentDirectories(), context, Order::ByIdentifier, {acme.AUTOINC, blank.AUTOINC}),
        out.filePath("recon.pdf"));
    // The payer whose only recipient has no amounts prints nothing at all.
    QCOMPARE(byId.size(), 1);
    const QString& page = byId[0];
    QVERIFY(page.contains(QLatin1String("NR4 Reconciliation Report")));
    QVERIFY(page.contains(QLatin1String("P1 - Acme Ltd")));
    QVERIFY(page.contains(QLatin1String("Tax Year 2009")));
    QVERIFY(page.contains(QLatin1String("Time: 09:05:07")));
    const qsizetype young = page.indexOf(QLatin1String("Young, Yves"));
    const qsizetype adams = page.indexOf(QLatin1String("Adams, Ann"));
    // Young has the lower identifier but was stored after Adams and follows by name too, so
    // neither creation order nor name order could give this result.
    QVERIFY(young > 0 && adams > young);
    QVERIFY(!page.contains(QLatin1String("Baker, Bo")));
    QCOMPARE(linesWith(page, QStringLiteral("Young, Yves")).value(0),
             QStringLiteral("Young, Yves 2,500.75 625.18 A 0.00 0.00"));
    // Totals over the two lines listed.
    QVERIFY2(page.contains(QRegularExpression(
                 QStringLiteral("\\n\\s+4,000.75\\s+1,000.18\\s+0.00\\s+0.00\\s*\\n"))),
             qPrintable(page));
    QCOMPARE(linesWith(page, QStringLiteral("Currency - Code")).value(0),
             QStringLiteral("Currency - Code & descrption CAD CAD"));
    QCOMPARE(linesWith(page, QStringLiteral("Income - Code")).value(0),
             QStringLiteral("Income - Code & descrption 02"));
    QVERIFY(linesWith(page, QStringLiteral("Interest")).value(0).endsWith(QLatin1String("ERROR")));
    QCOMPARE(linesWith(page, QStringLiteral("Canadian dollar")).value(0),
             QStringLiteral("Canadian dollar Canadian dollar"));

    const QStringList byName =
        runToPdf(RptRecon(currentDirectories(), context, Order::ByName, {acme.AUTOINC}),
                 out.filePath("name.pdf"));
    QVERIFY(byName.value(0).indexOf(QLatin1String("Adams, Ann")) <
            byName.value(0).indexOf(QLatin1String("Young, Yves")));
  }

  void reconciliationHeadingWithoutIdentifier() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::TestDirs dirs;
    nr4test::ReturnData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    Payer p = payer(1, QString(), QStringLiteral("Acme Ltd"));
    QVERIFY(data.addPayer(p));
    // The payer needs a recipient with amounts, since without one the reconciliation would print
    // no page and there would be no heading to check.
    QVERIFY(data.addRecipient(p.AUTOINC, nr4test::sampleRecipient(1)));
    QTemporaryDir out;
    const QStringList pages =
        runToPdf(RptRecon(currentDirectories(), ReportContext::at(kStart, 0, true), Order::ByName,
                          {p.AUTOINC}),
                 out.filePath("recon.pdf"));
    QCOMPARE(pages.size(), 1);
    // Finding the name first shows that the heading was printed. The next check then shows that
    // the " - " between identifier and name is dropped when the identifier is blank.
    QVERIFY(pages[0].contains(QLatin1String("Acme Ltd")));
    QVERIFY(!pages[0].contains(QLatin1String("- Acme Ltd")));
  }

  void recipientListTwoLinesARecipient() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::TestDirs dirs;
    nr4test::ReturnData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    Payer first = payer(1, QStringLiteral("P1"), QStringLiteral("Acme Ltd"));
    Payer second = payer(2, QStringLiteral("P2"), QStringLiteral("Beta Ltd"));
    Payer none = payer(3, QStringLiteral("P3"), QStringLiteral("Gamma Ltd"));
    QVERIFY(data.addPayer(first) && data.addPayer(second) && data.addPayer(none));
    Recipient joint = nr4test::sampleRecipient(1);
    // Type "2" is what makes this recipient joint: the second name then takes the place that shows
    // the foreign identifier for the others.
    joint.RCPTTYPE = QStringLiteral("2");
    joint.NAME_01 = QStringLiteral("Smith, John");
    joint.NAME_02 = QStringLiteral("Smith, Jane");
    Recipient lost = nr4test::sampleRecipient(2);
    lost.NAME_01 = QStringLiteral("Smith, John");
    lost.PDL_COUNTRY = 9999; // no such lookup record
    lost.CITY = QStringLiteral("Nowhere");
    Recipient abel = nr4test::sampleRecipient(3);
    abel.NAME_01 = QStringLiteral("Abel, Anna");
    for (const Recipient& r : {joint, lost, abel})
      QVERIFY(data.addRecipient(first.AUTOINC, r));
    QVERIFY(data.addRecipient(second.AUTOINC, nr4test::sampleRecipient(4)));

    QTemporaryDir out;
    std::shared_ptr<printing::PageSpool> spool;
    const QStringList pages =
        runToPdf(RptRcptList(currentDirectories(), ReportContext::at(kStart, 0, true),
                             Order::ByName, {first.AUTOINC, second.AUTOINC, none.AUTOINC}),
                 out.filePath("list.pdf"), &spool);
    // Each payer on its own page; the one without recipients prints nothing.
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains(QLatin1String("P1 - Acme Ltd")));
    QVERIFY(pages[1].contains(QLatin1String("P2 - Beta Ltd")));
    QVERIFY(pages[0].contains(QLatin1String("NR4 Recipient List")));
    // By name, equal names in creation order: the joint recipient before the other Smith.
    const QString& page = pages[0];
    // Both Smiths have the same first name line, so each is located by a text that the other
    // lacks: the second name for the joint one, the city for the other.
    const qsizetype abelAt = page.indexOf(QLatin1String("Abel, Anna"));
    const qsizetype jointAt = page.indexOf(QLatin1String("Smith, Jane"));
    const qsizetype lostAt = page.indexOf(QLatin1String("Nowhere"));
    QVERIFY(abelAt > 0 && abelAt < jointAt && jointAt < lostAt);
    // The joint recipient's second name under the first; anyone else's foreign identifier.
    QCOMPARE(linesWith(page, QStringLiteral("Smith, Jane")).value(0),
             QStringLiteral("Smith, Jane United States 02108"));
    // The country would stand between the identifier and the postal code, as "United States" does
    // on the joint recipient's line. With no lookup record it is left blank and the recipient is
    // still listed.
    QCOMPARE(linesWith(page, QStringLiteral("TIN000000002")).value(0),
             QStringLiteral("TIN000000002 02108"));
    QCOMPARE(linesWith(page, QStringLiteral("Nowhere")).value(0),
             QStringLiteral("R00002 Smith, John 2 Main Street Nowhere MA"));
    // The count is the payer's own: the fourth recipient stored belongs to the second payer and is
    // not in it.
    QCOMPARE(linesWith(page, QStringLiteral("Recipients listed")).value(0),
             QStringLiteral("Recipients listed: 3"));
    // Every second recipient of each payer on the green bar, counted again for each payer.
    QCOMPARE(shadedLines(*spool, firstDetailTop(2), 2 * kLineHeight), QList<int>({2}));
  }

  void recipientListInFrench() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::TestDirs dirs;
    nr4test::ReturnData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    Payer p = payer(1, QStringLiteral("P1"), QStringLiteral("Acme Ltd"));
    QVERIFY(data.addPayer(p));
    QVERIFY(data.addRecipient(p.AUTOINC, nr4test::sampleRecipient(1)));
    QTemporaryDir out;
    const QStringList pages =
        runToPdf(RptRcptList(currentDirectories(), ReportContext::at(kStart, 1, true),
                             Order::ByName, {p.AUTOINC}),
                 out.filePath("fr.pdf"));
    QCOMPARE(pages.size(), 1);
    // "Tax Year 2009" stays in English on the French list, and the French count has a blank before
    // its colon where the English one has none.
    for (const char* text : {"Liste des Bénéficiaires", "Heure: 09:05:07", "Date: 21 Fév 2010",
                             "Tax Year 2009", "Identité", "Bénéficiaire et NAS", "Adresse", "Ville",
                             "Pays", "Code Postal", "Bénéficiaires inscrits : 1"})
      QVERIFY2(pages[0].contains(QString::fromUtf8(text)), qPrintable(pages[0]));
  }

  void recipientListWithoutRecipientsGivesNoPage() {
    nr4test::TestDirs dirs;
    nr4test::ReturnData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    Payer p = payer(1, QStringLiteral("P1"), QStringLiteral("Acme Ltd"));
    QVERIFY(data.addPayer(p));
    // Run directly and not through runToPdf, whose empty list could also mean a failure: here the
    // run has to succeed and still leave no page. 4242 is a number the test gives to no payer, and
    // it must not stop the run either.
    ReportRun run(RptRcptList(currentDirectories(), ReportContext::at(kStart, 0, true),
                              Order::ByName, {p.AUTOINC, 4242}));
    QString error;
    QVERIFY(runToEnd(run, &error));
    QCOMPARE(run.spool()->count(), 0);
  }
};

// The class is declared in a .cpp file with Q_OBJECT, so the code that moc generates for it has to
// be included here, after the class.
NR4_TEST(ReportsTest)
#include "ReportsTest.moc"
