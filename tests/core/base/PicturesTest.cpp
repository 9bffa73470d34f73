#include "core/base/Pictures.h"
#include "TestMain.h"

#include <QTest>
#include <limits>

using namespace nr4;

namespace {
QLocale localeOf(const QString& language) {
  return QLocale(language == u"fr" ? QLocale::French : QLocale::English, QLocale::Canada);
}
} // namespace

Q_DECLARE_METATYPE(std::optional<qint64>)

class PicturesTest : public QObject {
  Q_OBJECT

private slots:
  void moneyShown_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("shown");
    const qint64 largest = std::numeric_limits<qint64>::max();
    QTest::newRow("zero") << "en" << qint64(0) << "0.00";
    QTest::newRow("cents only") << "en" << qint64(7) << "0.07";
    QTest::newRow("below a thousand") << "en" << qint64(99999) << "999.99";
    QTest::newRow("one thousand") << "en" << qint64(100000) << "1,000.00";
    QTest::newRow("millions") << "en" << qint64(123456789) << "1,234,567.89";
    QTest::newRow("negative") << "en" << qint64(-123450) << "-1,234.50";
    QTest::newRow("negative cents") << "en" << qint64(-7) << "-0.07";
    QTest::newRow("largest entry") << "en" << qint64(99999999999) << "999,999,999.99";
    QTest::newRow("largest total") << "en" << qint64(999999999999999) << "9,999,999,999,999.99";
    QTest::newRow("largest value") << "en" << largest << "92,233,720,368,547,758.07";
    QTest::newRow("fr zero") << "fr" << qint64(0) << "0,00";
    QTest::newRow("fr millions") << "fr" << qint64(123456789) << "1\u00A0234\u00A0567,89";
    QTest::newRow("fr negative") << "fr" << qint64(-123450) << "-1\u00A0234,50";
    QTest::newRow("fr largest entry") << "fr" << qint64(99999999999) << "999\u00A0999\u00A0999,99";
  }
  void moneyShown() {
    QFETCH(QString, language);
    QFETCH(qint64, cents);
    QFETCH(QString, shown);
    QCOMPARE(moneyText(Decimal::money(cents), localeOf(language)), shown);
    // What is shown reads back as the same amount.
    const std::optional<Decimal> read = parseMoney(shown, 2, localeOf(language));
    QVERIFY(read);
    QCOMPARE(read->units(), cents);
  }

  void moneyTyped_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<qint64>>("cents"); // nothing: refused
    using C = std::optional<qint64>;
    QTest::newRow("blank is zero") << "en"
                                   << "" << C(0);
    QTest::newRow("blanks are zero") << "en"
                                     << "   " << C(0);
    QTest::newRow("whole") << "en"
                           << "1234" << C(123400);
    QTest::newRow("one decimal") << "en"
                                 << "1234.5" << C(123450);
    QTest::newRow("grouped") << "en"
                             << "1,234.50" << C(123450);
    QTest::newRow("negative") << "en"
                              << "-0.07" << C(-7);
    QTest::newRow("spaces between groups") << "en"
                                           << "1 234.50" << C(123450);
    QTest::newRow("three decimals") << "en"
                                    << "1.005" << C();
    QTest::newRow("letters") << "en"
                             << "12a" << C();
    QTest::newRow("two points") << "en"
                                << "1.2.3" << C();
    QTest::newRow("fr grouped") << "fr"
                                << "1\u00A0234,50" << C(123450);
    QTest::newRow("fr narrow space") << "fr"
                                     << "1\u202F234,50" << C(123450);
    QTest::newRow("fr plain space") << "fr"
                                    << "1 234,5" << C(123450);
    QTest::newRow("fr negative") << "fr"
                                 << "-0,07" << C(-7);
    QTest::newRow("fr three decimals") << "fr"
                                       << "1,005" << C();
  }
  void moneyTyped() {
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(std::optional<qint64>, cents);
    const std::optional<Decimal> read = parseMoney(typed, 2, localeOf(language));
    QCOMPARE(read.has_value(), cents.has_value());
    if (!cents) return;
    QCOMPARE(read->units(), *cents);
    QCOMPARE(read->scale(), 2);
  }

  void phone_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<qint64>>("number"); // nothing: refused
    QTest::addColumn<QString>("shown");
    using N = std::optional<qint64>;
    QTest::newRow("no digits is none") << "" << N(0) << "";
    QTest::newRow("only punctuation is none") << "( ) -" << N(0) << "";
    QTest::newRow("ten digits") << "6045551234" << N(6045551234) << "(604) 555-1234";
    QTest::newRow("as shown") << "(604) 555-1234" << N(6045551234) << "(604) 555-1234";
    QTest::newRow("leading zeros kept") << "0000000042" << N(42) << "(000) 000-0042";
    QTest::newRow("largest") << "9999999999" << N(9999999999) << "(999) 999-9999";
    QTest::newRow("seven digits") << "555-1234" << N() << "";
    QTest::newRow("eleven digits") << "1 604 555 1234" << N() << "";
  }
  void phone() {
    QFETCH(QString, typed);
    QFETCH(std::optional<qint64>, number);
    QFETCH(QString, shown);
    const std::optional<Decimal> read = parsePhone(typed);
    QCOMPARE(read.has_value(), number.has_value());
    if (!number) return;
    QCOMPARE(read->units(), *number);
    QCOMPARE(phoneText(*read), shown);
  }
};

NR4_TEST(PicturesTest)
#include "PicturesTest.moc"
