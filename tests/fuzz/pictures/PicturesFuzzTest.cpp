// The pictures over random values and random picture texts: whatever they are, a number reads
// back as the value it was given, rounded to the picture's decimals, or shows as "#" only; a
// number or pattern takes exactly the picture's width; nothing crashes. A fixed seed and a fixed
// number of cases keep each run the same and bounded.
#include "TestMain.h"
#include "core/base/Pictures.h"

#include <QRandomGenerator>
#include <QTest>
#include <limits>

using namespace nr4;

namespace {
const QLocale kLocales[] = {QLocale(QLocale::English, QLocale::Canada),
                            QLocale(QLocale::French, QLocale::Canada)};

// Anything from a few digits to the whole range of qint64, more often small.
qint64 randomUnits(QRandomGenerator& random) {
  switch (random.bounded(4)) {
  case 0:
    return random.bounded(2) ? std::numeric_limits<qint64>::min()
                             : std::numeric_limits<qint64>::max();
  case 1:
    return qint64(random.generate64());
  default:
    return random.bounded(-1000000000, 1000000000);
  }
}

bool allHashes(const QString& text) {
  return !text.isEmpty() && text.count(u'#') == text.size();
}
} // namespace

class PicturesFuzzTest : public QObject {
  Q_OBJECT

private slots:
  void numbersReadBack() {
    QRandomGenerator random(2009);
    for (int i = 0; i < 20000; ++i) {
      const int width = 1 + random.bounded(30);
      const int decimals = random.bounded(4);
      const bool blank = random.bounded(2);
      const QString text = QStringLiteral("n%1%2%3%4")
                               .arg(random.bounded(2) ? QStringLiteral("-") : QString())
                               .arg(width)
                               .arg(decimals ? QStringLiteral(".%1").arg(decimals) : QString())
                               .arg(blank ? QStringLiteral("B") : QString());
      const Decimal value(randomUnits(random), random.bounded(5));
      const QLocale& locale = kLocales[random.bounded(2)];
      const QString shown = picture(text, value, locale);
      const QByteArray context = QStringLiteral("%1 of %2 (scale %3) gave \"%4\"")
                                     .arg(text, QString::number(value.units()))
                                     .arg(value.scale())
                                     .arg(shown)
                                     .toUtf8();
      if (shown.isEmpty()) {
        QVERIFY2(blank && value.rescaled(decimals).isZero(), context.constData());
        continue;
      }
      QVERIFY2(shown.size() == width, context.constData());
      if (allHashes(shown)) continue;
      // What an entry reads and a rescaling holds: far larger than any amount of a return.
      constexpr qint64 readable = 1'000'000'000'000'000;
      if (value.units() >= readable || value.units() <= -readable) continue;
      const std::optional<Decimal> read = parseMoney(shown, decimals, locale);
      QVERIFY2(read, context.constData());
      QVERIFY2(*read == value.rescaled(decimals), context.constData());
    }
  }

  void randomPictures() {
    QRandomGenerator random(601);
    static const QString pieces = QStringLiteral("nNsSpPB#.-0123456789 ()x");
    for (int i = 0; i < 20000; ++i) {
      QString text;
      for (int n = random.bounded(12); n > 0; --n)
        text += pieces[random.bounded(int(pieces.size()))];
      const Picture parsed(text);
      const Decimal value(randomUnits(random), random.bounded(4));
      const QLocale& locale = kLocales[random.bounded(2)];
      for (const QString& shown : {parsed.text(value, locale), parsed.text(value.units(), locale),
                                   parsed.text(QStringLiteral("Montréal"))}) {
        const QByteArray context = QStringLiteral("\"%1\" gave \"%2\"").arg(text, shown).toUtf8();
        if (!parsed.isValid())
          QVERIFY2(shown == QStringLiteral("#"), context.constData());
        else
          QVERIFY2(shown.size() <= parsed.width(), context.constData());
      }
    }
  }
};

NR4_TEST(PicturesFuzzTest)
#include "PicturesFuzzTest.moc"
