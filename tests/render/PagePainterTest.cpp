// The preview's image of a page: its size at each zoom, and the page's drawing where the page
// put it, form drawings included, at any zoom.
#include "render/PagePainter.h"
#include "TestMain.h"
#include "core/printing/TestPage.h"

#include <QTest>

using namespace nr4;
using namespace nr4::printing;

namespace {

// Ink at a place: anything darker than the page, as a thin line drawn small leaves grey.
bool dark(const QImage& image, double xMils, double yMils, qreal dpi) {
  const QPoint at(int(xMils * dpi / 1000), int(yMils * dpi / 1000));
  return image.rect().contains(at) && qGray(image.pixel(at)) < 224;
}

} // namespace

class PagePainterTest : public QObject {
  Q_OBJECT

private slots:
  void imageSizeFollowsTheZoom_data() {
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<qreal>("screenDpi");
    QTest::addColumn<QSize>("size");
    QTest::newRow("actual size") << false << 100 << qreal(96) << QSize(816, 1056);
    QTest::newRow("smallest zoom") << false << 25 << qreal(96) << QSize(204, 264);
    QTest::newRow("largest zoom") << false << 300 << qreal(96) << QSize(2448, 3168);
    QTest::newRow("landscape") << true << 100 << qreal(96) << QSize(1056, 816);
    QTest::newRow("another screen") << false << 50 << qreal(144) << QSize(612, 792);
  }
  void imageSizeFollowsTheZoom() {
    QFETCH(bool, landscape);
    QFETCH(int, zoom);
    QFETCH(qreal, screenDpi);
    QFETCH(QSize, size);
    Page page;
    if (landscape) std::swap(page.width, page.height);
    QCOMPARE(render::pageImage(page, zoom, screenDpi).size(), size);
  }

  // Lines, boxes, shading, a form drawing and text land on their mils at every zoom; what lies
  // between them stays white.
  void drawingLandsOnItsMils_data() {
    QTest::addColumn<int>("zoom");
    QTest::newRow("50%") << 50;
    QTest::newRow("100%") << 100;
    QTest::newRow("300%") << 300;
  }
  void drawingLandsOnItsMils() {
    QFETCH(int, zoom);
    Page page;
    page.add(LineItem{.x1 = 1000, .y1 = 500, .x2 = 7000, .y2 = 500, .thickness = 30});
    page.add(BoxItem{.x = 1000, .y = 1000, .width = 2000, .height = 1000, .thickness = 30});
    page.add(ShadeItem{.x = 4000, .y = 1000, .width = 1000, .height = 1000, .grey = 0});
    page.add(FormItem{.resource = QString::fromLatin1(kTestFormResource),
                      .x = 0,
                      .y = 3000,
                      .width = 8500,
                      .height = 3531});
    page.add(TextItem{.x = 1000,
                      .y = 8000,
                      .text = QString(10, QChar(0x2588)), // full blocks: ink from edge to edge
                      .family = QStringLiteral("Courier New"),
                      .pointSize = 24});
    const qreal dpi = 96.0 * zoom / 100;
    const QImage image = render::pageImage(page, zoom);
    QVERIFY(dark(image, 4000, 500, dpi));   // the line
    QVERIFY(dark(image, 1000, 1500, dpi));  // the box's left side
    QVERIFY(!dark(image, 2000, 1500, dpi)); // inside the box
    QVERIFY(dark(image, 4500, 1500, dpi));  // the shade
    QVERIFY(dark(image, 4000, 3100, dpi));  // the drawing's frame, 100 mils into its box
    QVERIFY(!dark(image, 4000, 3050, dpi)); // above it
    QVERIFY(dark(image, 1200, 8200, dpi));  // the text
    QVERIFY(!dark(image, 7000, 8200, dpi)); // past its end
  }
};
NR4_TEST(PagePainterTest)

#include "PagePainterTest.moc"
