// The font map of the printed pages: the families the layouts name print in the installed
// Liberation fonts, with the monospaced widths the pictures depend on.
#include "render/FontMap.h"
#include "Fixtures.h"
#include "TestMain.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

using namespace nr4;

namespace {
// Where fonts-liberation2 puts its files.
QString liberationFile(const char* name) {
  return QStringLiteral("/usr/share/fonts/truetype/liberation2/") + QLatin1String(name);
}
} // namespace

class FontMapTest : public QObject {
  Q_OBJECT

private slots:
  void mappedFamilies_data() {
    QTest::addColumn<QString>("layoutFamily");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("fontFile");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<bool>("fixedPitch");
    QTest::newRow("Courier New") << "Courier New" << false
                                 << liberationFile("LiberationMono-Regular.ttf")
                                 << "Liberation Mono" << true;
    QTest::newRow("Courier New, bold")
        << "Courier New" << true << liberationFile("LiberationMono-Bold.ttf") << "Liberation Mono"
        << true;
    QTest::newRow("Arial") << "Arial" << false << liberationFile("LiberationSans-Regular.ttf")
                           << "Liberation Sans" << false;
    QTest::newRow("Arial, bold") << "Arial" << true << liberationFile("LiberationSans-Bold.ttf")
                                 << "Liberation Sans" << false;
    QTest::newRow("letter case aside")
        << "COURIER NEW" << false << liberationFile("LiberationMono-Regular.ttf")
        << "Liberation Mono" << true;
  }

  // The family resolves to the installed font itself, not to a look-alike the system offers.
  void mappedFamilies() {
    QFETCH(QString, layoutFamily);
    QFETCH(bool, bold);
    QFETCH(QString, fontFile);
    QFETCH(QString, printed);
    QFETCH(bool, fixedPitch);
    NR4_REQUIRE_FIXTURE(fontFile);

    QCOMPARE(printedFamily(layoutFamily), printed);
    QVERIFY2(fontMissing(layoutFamily).isEmpty(), qPrintable(fontMissing(layoutFamily)));
    const QFontInfo info(printFont(layoutFamily, 10, bold));
    QCOMPARE(info.family(), printed);
    QCOMPARE(info.bold(), bold);
    QCOMPARE(info.fixedPitch(), fixedPitch);
  }

  // The pictures place one character a column: every character of the text the pages print is
  // 0.6 em wide in the monospaced family, as in the family the layouts name (1229 of 2048).
  void monospacedWidths() {
    NR4_REQUIRE_FIXTURE(liberationFile("LiberationMono-Regular.ttf"));
    QFont font = printFont(QStringLiteral("Courier New"), 10);
    font.setPixelSize(2048); // one pixel a design unit
    const QFontMetricsF metrics(font);
    for (const QChar c : QStringLiteral("X1 .,-$éÉçœ€«»"))
      QVERIFY2(qAbs(metrics.horizontalAdvance(c) - 1229) <= 1, qPrintable(QString(c)));
  }

  // A family that is not installed is said, by name, before anything prints with it.
  void missingFamily() {
    const QString family = QStringLiteral("No Such Family Nr4");
    QCOMPARE(printedFamily(family), family);
    const QString why = fontMissing(family);
    QVERIFY(!why.isEmpty());
    QVERIFY2(why.contains(family), qPrintable(why));
  }
};

NR4_TEST(FontMapTest)
#include "FontMapTest.moc"
