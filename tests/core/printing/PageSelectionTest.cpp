// The page selection a user types in the preview, on a ten-page run, and the page list a print
// is given for the copies asked.
#include "core/printing/PageSelection.h"
#include "TestMain.h"

#include <QTest>

using namespace nr4::printing;

namespace {
using Pages = QList<int>; // 1-based page numbers, as the user names them

// Gives one flag for each of count pages, with page n at index n - 1: {1, 3} and 5 become true,
// false, true, false, false. Each number must lie between 1 and count, because the index is used
// without a check.
std::vector<bool> marksOf(const Pages& marked, int count) {
  std::vector<bool> marks(std::size_t(count), false);
  for (int page : marked)
    marks[std::size_t(page - 1)] = true;
  return marks;
}

// The inverse of marksOf. It walks the flags from the front, so the pages come out ascending and
// once each, and expected lists must be written that way whatever order was typed: "5-2" is
// compared with 2, 3, 4, 5.
Pages marked(const std::vector<bool>& marks) {
  Pages pages;
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) pages << int(i + 1);
  return pages;
}
} // namespace

// Typed text goes through applyPageSelection, which changes a vector of flags in place;
// pagesInCopyOrder then turns such flags into the 0-based list a print takes. The two helpers
// above convert between flags and 1-based page numbers, so the rows can be read as a user would
// type them.
class PageSelectionTest : public QObject {
  Q_OBJECT

private slots:
  // The applied column is the expected return value. It is false just for empty or blank text,
  // which leaves the marks alone; junk such as "abc" still counts as a selection and clears them.
  void selectionOnTenPages_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<Pages>("expected");
    // Every row starts with pages 1 and 10 marked, so a row shows what it unmarks too.
    const Pages before{1, 10};
    QTest::newRow("list and range") << "2-4,7" << true << Pages{2, 3, 4, 7};
    QTest::newRow("range without start") << "-3" << true << Pages{1, 2, 3};
    QTest::newRow("range without end") << "8-" << true << Pages{8, 9, 10};
    QTest::newRow("range both open") << "-" << true << Pages{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("backwards range") << "5-2" << true << Pages{2, 3, 4, 5};
    QTest::newRow("page past the last") << "12" << true << Pages{};
    QTest::newRow("range cut at the last page") << "8-15" << true << Pages{8, 9, 10};
    // The ends are put in order as well as cut to the run: 15-8 becomes 8-15, then 8-10.
    QTest::newRow("backwards range past the last") << "15-8" << true << Pages{8, 9, 10};
    QTest::newRow("range wholly past the last") << "11-15" << true << Pages{};
    QTest::newRow("page zero") << "0,3" << true << Pages{3};
    QTest::newRow("blanks round items") << " 2 , 4 - 5 ,  " << true << Pages{2, 4, 5};
    QTest::newRow("repeated pages") << "3,3,2-3" << true << Pages{2, 3};
    QTest::newRow("junk") << "abc" << true << Pages{};
    QTest::newRow("junk beside pages") << "x,2,3-y,z-4,5" << true << Pages{2, 5};
    QTest::newRow("signed number") << "+3,6" << true << Pages{6};
    // The limit is on characters, not on value: ten characters still mean page 3, while one more
    // zero drops the item and leaves its neighbour 4 standing.
    QTest::newRow("item of 10 characters") << "0000000003" << true << Pages{3};
    QTest::newRow("item over 10 characters") << "00000000003,4" << true << Pages{4};
    // A range is measured whole: 1 + 1 + 9 = 11 characters, so it is dropped although each number
    // alone is short enough.
    QTest::newRow("range over 10 characters") << "1-000000005" << true << Pages{};
    QTest::newRow("all") << "ALL" << true << Pages{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("none") << "none" << true << Pages{};
    QTest::newRow("even") << "Even" << true << Pages{2, 4, 6, 8, 10};
    QTest::newRow("odd") << "odd  " << true << Pages{1, 3, 5, 7, 9};
    QTest::newRow("tous") << "tous" << true << Pages{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("aucun") << "AUCUN" << true << Pages{};
    QTest::newRow("pair small") << "pair" << true << Pages{2, 4, 6, 8, 10};
    QTest::newRow("pair mixed") << "PaIr" << true << Pages{2, 4, 6, 8, 10};
    QTest::newRow("impair") << "Impair" << true << Pages{1, 3, 5, 7, 9};
    QTest::newRow("keyword not the whole text") << "EVEN,3" << true << Pages{3};
    // Blanks after a keyword are accepted, as in "odd  ", but a blank before it makes the text an
    // ordinary item, which is junk and selects nothing.
    QTest::newRow("keyword after a blank") << " ALL" << true << Pages{};
    QTest::newRow("empty changes nothing") << "" << false << before;
    QTest::newRow("blanks change nothing") << "   " << false << before;
  }
  void selectionOnTenPages() {
    QFETCH(QString, text);
    QFETCH(bool, applied);
    QFETCH(Pages, expected);
    std::vector<bool> marks = marksOf({1, 10}, 10);
    QCOMPARE(applyPageSelection(text, marks), applied);
    QCOMPARE(marked(marks), expected);
  }

  // With no pages the text still counts as applied, and the vector must not grow to hold pages 1
  // to 5.
  void selectionOnNoPage() {
    std::vector<bool> marks;
    QVERIFY(applyPageSelection(QStringLiteral("1-5,ALL"), marks));
    QVERIFY(marks.empty());
  }

  void copyOrder_data() {
    QTest::addColumn<Pages>("marked");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QList<int>>("expected"); // 0-based, as a print takes them
    // Copies are collated: the whole set is repeated, 0, 2, 0, 2, rather than each page in turn,
    // 0, 0, 2, 2.
    QTest::newRow("two copies of pages 1 and 3") << Pages{1, 3} << 2 << QList<int>{0, 2, 0, 2};
    QTest::newRow("one copy") << Pages{2, 4, 5} << 1 << QList<int>{1, 3, 4};
    QTest::newRow("copies below 1 make one") << Pages{2} << 0 << QList<int>{1};
    QTest::newRow("no page marked") << Pages{} << 3 << QList<int>{};
  }
  void copyOrder() {
    QFETCH(Pages, marked);
    QFETCH(int, copies);
    QFETCH(QList<int>, expected);
    const std::vector<int> pages = pagesInCopyOrder(marksOf(marked, 5), copies);
    QCOMPARE(QList<int>(pages.begin(), pages.end()), expected);
  }

  void copiesStopAt255() {
    const std::vector<int> pages = pagesInCopyOrder(marksOf({1, 2}, 2), 1000);
    QCOMPARE(pages.size(), std::size_t(2 * kMaxCopies));
    // The last entry is index 1, the second page, so the limit cuts whole copies and never ends in
    // the middle of one.
    QCOMPARE(pages.back(), 1);
  }
};

NR4_TEST(PageSelectionTest)
#include "PageSelectionTest.moc"
