// Pages written to PDF and read back as poppler reads them: each text where the page put it
// (within 3 mils), a fixed field holding only what fits, each page's size and orientation, a
// form drawing as vectors, and no file left behind by a write that fails.
#include "render/PdfOutput.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "TestMain.h"
#include "core/printing/TestPage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace nr4;
using namespace nr4::printing;

namespace {

// A spool of `pages`, written to `pdf` as they are listed.
bool writePages(const std::vector<Page>& pages, const std::vector<int>& order, const QString& pdf,
                QString* error) {
  PageSpool spool;
  if (!spool.open(error)) return false;
  for (const Page& p : pages)
    if (!spool.append(p, error)) return false;
  return render::writePdf(spool, order, pdf, error);
}

bool writePage(const Page& page, const QString& pdf, QString* error) {
  return writePages({page}, {0}, pdf, error);
}

void requireTools() {
  NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
  NR4_REQUIRE_FIXTURE(nr4test::kPdfInfo);
}

QString described(const TextItem& t) {
  return QStringLiteral("\"%1\" at %2,%3").arg(t.text).arg(t.x).arg(t.y);
}

} // namespace

class PdfOutputTest : public QObject {
  Q_OBJECT

private slots:
  void textLandsWhereThePagePutIt_data() {
    QTest::addColumn<TextItem>("item");
    const auto text = [](qint32 x, qint32 y, const char* s, const char* family, quint8 size,
                         bool bold = false, qint32 width = 0, Align align = Align::Left) {
      return TextItem{.x = x,
                      .y = y,
                      .width = width,
                      .text = QString::fromUtf8(s),
                      .family = QString::fromLatin1(family),
                      .pointSize = size,
                      .bold = bold,
                      .align = align};
    };
    QTest::newRow("mono 10 near the top left") << text(250, 260, "Année", "Courier New", 10);
    QTest::newRow("mono 12 bold mid-page") << text(4310, 5557, "NR4-2009", "Courier New", 12, true);
    QTest::newRow("sans 8 at the bottom right") << text(7400, 10550, "Total", "Arial", 8);
    QTest::newRow("sans 14 bold, several words")
        << text(1000, 1500, "Statement of Amounts Paid", "Arial", 14, true);
    QTest::newRow("sans 9 right in a field")
        << text(5000, 3000, "1,234.56", "Arial", 9, false, 1500, Align::Right);
    QTest::newRow("mono 10 right in a field")
        << text(750, 3740, "250.00", "Courier New", 10, false, 1400, Align::Right);
    QTest::newRow("sans 10 bold centred in a field")
        << text(2000, 7000, "Gouvernement", "Arial", 10, true, 3000, Align::Center);
    QTest::newRow("mono 9 centred in a field")
        << text(6000, 8000, "0 3", "Courier New", 9, false, 600, Align::Center);
  }
  void textLandsWhereThePagePutIt() {
    requireTools();
    QFETCH(TextItem, item);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    Page page;
    page.add(item);
    QString error;
    QVERIFY2(writePage(page, pdf, &error), qPrintable(error));
    const auto words = nr4test::pdfWords(pdf);
    QVERIFY2(!nr4test::wordsOf(words, item).empty(),
             qPrintable(described(item) + QStringLiteral(" not found; the file holds ") +
                        nr4test::pdfText(pdf).join(u'|') + QStringLiteral(" from ") +
                        (words.empty()
                             ? QString()
                             : QStringLiteral("%1,%2").arg(words[0].xMin).arg(words[0].yMin))));
  }

  // Only the characters wholly inside a fixed field are in the file: what the paper shows.
  void fixedFieldHoldsWhatFits_data() {
    QTest::addColumn<TextItem>("item");
    QTest::addColumn<QString>("printed");
    // Courier New 10 point is 83⅓ mils a character.
    const TextItem xs{.x = 1000, .y = 1000, .width = 1000, .text = QString(40, u'X')};
    QTest::newRow("X's from the left") << xs << QString(12, u'X');
    TextItem right = xs;
    right.text = QStringLiteral("1234567890123456");
    right.align = Align::Right;
    QTest::newRow("digits from the right") << right << QStringLiteral("567890123456");
    TextItem fits = xs;
    fits.text = QStringLiteral("ABCDEFGHIJKL");
    QTest::newRow("exactly full") << fits << fits.text;
  }
  void fixedFieldHoldsWhatFits() {
    requireTools();
    QFETCH(TextItem, item);
    QFETCH(QString, printed);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("field.pdf"));
    Page page;
    page.add(item);
    QString error;
    QVERIFY2(writePage(page, pdf, &error), qPrintable(error));
    QCOMPARE(nr4test::pdfText(pdf), QStringList{printed});
  }

  void pagesKeepTheirSizeAndOrder() {
    requireTools();
    Page portrait;
    portrait.add(TextItem{.x = 1000, .y = 1000, .text = QStringLiteral("portrait")});
    Page landscape;
    landscape.width = kLetterHeight;
    landscape.height = kLetterWidth;
    landscape.add(TextItem{.x = 10000, .y = 8000, .text = QStringLiteral("landscape")});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    QString error;
    QVERIFY2(writePages({portrait, landscape}, {1, 0, 1}, pdf, &error), qPrintable(error));
    QCOMPARE(nr4test::pdfPageSizes(pdf), QStringList({QStringLiteral("792 x 612 pts (letter)"),
                                                      QStringLiteral("612 x 792 pts (letter)"),
                                                      QStringLiteral("792 x 612 pts (letter)")}));
    QCOMPARE(nr4test::pdfText(pdf),
             QStringList({QStringLiteral("landscape"), QStringLiteral("portrait"),
                          QStringLiteral("landscape")}));
    // The far corner of the landscape page is on the page, where the page put it.
    QVERIFY(!nr4test::wordsOf(nr4test::pdfWords(pdf), std::get<TextItem>(landscape.items[0]), 2)
                 .empty());
  }

  // Three bands of the test drawing: boxes and shading as paths, no picture, a few kilobytes.
  void formDrawingIsVectors() {
    requireTools();
    NR4_REQUIRE_FIXTURE(QStringLiteral("/usr/bin/pdfimages"));
    Page page;
    for (const qint32 y : {0, 3740, 7480})
      page.add(FormItem{.resource = QString::fromLatin1(kTestFormResource),
                        .x = 0,
                        .y = y,
                        .width = 8500,
                        .height = 3531});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
    QString error;
    QVERIFY2(writePage(page, pdf, &error), qPrintable(error));
    QVERIFY2(QFileInfo(pdf).size() < 20000, qPrintable(QString::number(QFileInfo(pdf).size())));
    const QString images =
        nr4test::runTool(QStringLiteral("/usr/bin/pdfimages"), {QStringLiteral("-list"), pdf});
    QCOMPARE(images.split(u'\n', Qt::SkipEmptyParts).size(), 2); // the heading lines alone
  }

  // A write that fails leaves no file at all, and an earlier file of the name as it was.
  void failedWriteLeavesNothing_data() {
    QTest::addColumn<bool>("unreadablePage");
    QTest::newRow("a directory that cannot be written") << false;
    QTest::newRow("a page that cannot be read back") << true;
  }
  void failedWriteLeavesNothing() {
    QFETCH(bool, unreadablePage);
    QTemporaryDir dir;
    QString target = dir.filePath(QStringLiteral("out.pdf"));
    std::vector<int> order{0, 0};
    if (unreadablePage) {
      QFile earlier(target);
      QVERIFY(earlier.open(QIODevice::WriteOnly));
      earlier.write("earlier");
      order.push_back(7); // past the spool's last page, after two pages were written
    } else {
      // A directory under a plain file: no one, root included, can write there.
      QFile plain(dir.filePath(QStringLiteral("plain")));
      QVERIFY(plain.open(QIODevice::WriteOnly));
      target = dir.filePath(QStringLiteral("plain/out.pdf"));
    }
    Page page;
    page.add(TextItem{.text = QStringLiteral("page")});
    QString error;
    QVERIFY(!writePages({page}, order, target, &error));
    QVERIFY(error.contains(QDir::toNativeSeparators(target)));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, unreadablePage ? QStringList{QStringLiteral("out.pdf")}
                                  : QStringList{QStringLiteral("plain")});
    if (unreadablePage) {
      QFile earlier(target);
      QVERIFY(earlier.open(QIODevice::ReadOnly));
      QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }
  }

  void noPageIsRefused() {
    QTemporaryDir dir;
    QString error;
    QVERIFY(!writePages({Page{}}, {}, dir.filePath(QStringLiteral("none.pdf")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
  }
};
NR4_TEST(PdfOutputTest)

#include "PdfOutputTest.moc"
