// The engine's test page printed to PDF and read back: every text of it within 3 mils of
// where the page put it, in both languages, on one Letter page.
#include "core/printing/TestPage.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "TestMain.h"
#include "core/base/ErrorManager.h"
#include "render/FontMap.h"
#include "render/PdfOutput.h"

#include <QTemporaryDir>
#include <QTest>

using namespace nr4;
using namespace nr4::printing;

class TestPageTest : public QObject {
  Q_OBJECT

private slots:
  void everyTextWhereThePagePutIt_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("French") << 1;
  }
  void everyTextWhereThePagePutIt() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    NR4_REQUIRE_FIXTURE(nr4test::kPdfInfo);
    QFETCH(int, language);
    ErrorManager::instance().setLanguage(language);
    const Page page = testPage(printedFamily);
    ErrorManager::instance().setLanguage(0);
    PageSpool spool;
    QString error;
    QVERIFY(spool.open(&error));
    QVERIFY(spool.append(page, &error));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("test-page.pdf"));
    QVERIFY2(render::writePdf(spool, {0}, pdf, &error), qPrintable(error));
    QCOMPARE(nr4test::pdfPageSizes(pdf), QStringList{QStringLiteral("612 x 792 pts (letter)")});

    const std::vector<nr4test::PdfWord> words = nr4test::pdfWords(pdf);
    int texts = 0;
    for (const PageItem& item : page.items) {
      const auto* t = std::get_if<TextItem>(&item);
      if (!t) continue;
      ++texts;
      QVERIFY2(!nr4test::wordsOf(words, *t).empty(),
               qPrintable(QStringLiteral("\"%1\" at %2,%3").arg(t->text).arg(t->x).arg(t->y)));
    }
    QVERIFY(texts > 30);
    // The row of X's holds as many as its field does.
    QVERIFY(nr4test::pdfText(pdf).value(0).contains(QStringLiteral(" ") + QString(21, u'X') +
                                                    QStringLiteral(" ")));
  }
};
NR4_TEST(TestPageTest)

#include "TestPageTest.moc"
