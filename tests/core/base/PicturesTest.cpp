/*
 * Checks how values become text and text becomes values: pictures, money and telephone numbers. A
 * slot ending in `_data` fills a table, and Qt Test then runs the slot of the same name once per
 * row. That slot fetches the columns by name, so names and types must agree in both halves.
 * Pictures are only formatted; money goes both ways, and a telephone number is parsed and then
 * shown again. Expected texts are written out in full, so padding and the exact kind of space
 * count.
 */
#include "core/base/Pictures.h"
#include "TestMain.h"

#include <QTest>
#include <limits>

using namespace nr4;

namespace {
// Whatever is not "fr" falls back to English. The territory matters as well: the French rows
// expect U+00A0 between groups, as Canadian French has it.
QLocale localeOf(const QString& language) {
  return QLocale(language == u"fr" ? QLocale::French : QLocale::English, QLocale::Canada);
}
} // namespace

// Two tables below have a column of this type, and QTest keeps column values by meta-type. The
// macro has to stand outside any namespace and ahead of the first use.
Q_DECLARE_METATYPE(std::optional<qint64>)

class PicturesTest : public QObject {
  Q_OBJECT

private slots:
  // Every kind of picture over the values that matter to it: "amount" values are read at the
  // decimals they are written with, "integer" ones as qint64, "text" ones as they stand.
  void pictureText_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // Values are streamed in the order of the addColumn calls above, and QTest stops on a type
    // that differs. Decoding as UTF-8 keeps "Montréal" whole.
    const auto row = [](const char* name, const char* picture, const char* language,
                        const char* kind, const char* value, const QString& shown) {
      QTest::newRow(name) << QString::fromUtf8(picture) << QString::fromUtf8(language)
                          << QString::fromUtf8(kind) << QString::fromUtf8(value) << shown;
    };
    // Amounts.
    row("zero blank", "n14.2B", "en", "amount", "0.00", "");
    // Without the B a zero is shown. The width is the total, separators included: 13 blanks and
    // the 4 characters of 0.00 make 17.
    row("zero shown", "n17.2", "en", "amount", "0.00", "             0.00");
    row("whole zero shown", "n4", "en", "integer", "0", "   0");
    row("grouped", "n14.2B", "en", "amount", "1234.50", "      1,234.50");
    row("millions", "n17.2B", "en", "amount", "12345678.90", "    12,345,678.90");
    // Nine digits, two commas, the point and two decimals are exactly 14 characters.
    row("fills the width", "n14.2B", "en", "amount", "999999999.99", "999,999,999.99");
    // 1,000,000,000.00 needs 16 characters. Too wide a number fills the field with # instead of
    // losing digits.
    row("one more overflows", "n14.2B", "en", "amount", "1000000000.00", "##############");
    row("negative", "n17.2B", "en", "amount", "-1234.50", "        -1,234.50");
    row("negative cents", "n14.2B", "en", "amount", "-0.07", "         -0.07");
    // The minus takes a place too: the amount that just fitted at 14 now needs 15.
    row("negative overflows", "n14.2", "en", "amount", "-999999999.99", "##############");
    row("minus picture", "n-5.2", "en", "amount", "-1.00", "-1.00");
    row("minus picture positive", "n-5.2", "en", "amount", "0.25", " 0.25");
    // -10.00 is six characters in a field of five, where -1.00 above just fits.
    row("minus picture overflows", "n-5.2", "en", "amount", "-10.00", "#####");
    // Read at three decimals this is exactly 1005 thousandths, so the half goes up. A binary
    // double would hold slightly less than 1.005 and could give 1.00.
    row("rounds half up", "n14.2", "en", "amount", "1.005", "          1.01");
    row("rounds half away below zero", "n14.2", "en", "amount", "-1.005", "         -1.01");
    // The B looks at the rounded value: 0.004 becomes 0.00 and so turns blank.
    row("rounds to blank", "n14.2B", "en", "amount", "0.004", "");
    // The sign also follows the rounded value, so no -0.00 appears.
    row("rounds to zero without minus", "n14.2", "en", "amount", "-0.004", "          0.00");
    // An integer counts whole units, not cents: 5 gives 5.00, not 0.05.
    row("whole number given decimals", "n14.2", "en", "integer", "5", "          5.00");
    row("count", "N7", "en", "integer", "1234", "  1,234");
    row("count either case", "n7", "en", "integer", "1234", "  1,234");
    // The seven digits would fit, but 1,234,567 is nine characters.
    row("count overflows by its separators", "N7", "en", "integer", "1234567", "#######");
    row("small field", "n4", "en", "integer", "999", " 999");
    row("small field overflows", "n4", "en", "integer", "1000", "####");
    // 19 digits and six commas make 25 characters, leaving one blank that the minus takes in the
    // next row.
    row("largest integer", "n26", "en", "integer", "9223372036854775807",
        " 9,223,372,036,854,775,807");
    // This value has no positive counterpart in qint64, so simply negating it to get its digits
    // would overflow.
    row("smallest integer", "n26", "en", "integer", "-9223372036854775808",
        "-9,223,372,036,854,775,808");
    row("fr grouped", "n14.2B", "fr", "amount", "1234.50", "      1\u00A0234,50");
    row("fr zero shown", "n17.2", "fr", "amount", "0.00", "             0,00");
    row("fr negative", "n17.2B", "fr", "amount", "-12345678.90", "   -12\u00A0345\u00A0678,90");
    row("fr count", "N7", "fr", "integer", "1234", "  1\u00A0234");
    // Text.
    row("text fits", "s3", "en", "text", "CAN", "CAN");
    // Text too long is cut at the width; unlike a number it is not replaced by #.
    row("text cut", "s3", "en", "text", "Canada", "Can");
    row("text width written with a zero", "s03", "en", "text", "Canada", "Can");
    // Text is not padded either: 5 characters stay 5 in a field of 33.
    row("short text not filled", "s33", "en", "text", "Smith", "Smith");
    row("empty text", "s1", "en", "text", "", "");
    row("text keeps accents", "s5", "fr", "text", "Montréal", "Montr");
    // Patterns.
    row("year", "p####p", "en", "integer", "2009", "2009");
    // Each # is a digit place filled with zeros from the left, and without the B even zero shows
    // them.
    row("year zero shown", "p####p", "en", "integer", "0", "0000");
    row("year in boxes", "P# # # #PB", "en", "integer", "2009", "2 0 0 9");
    row("boxes blank at zero", "P# # # #PB", "en", "integer", "0", "");
    row("month zero-filled", "P# #PB", "en", "integer", "3", "0 3");
    row("two-digit month", "P# #PB", "en", "integer", "12", "1 2");
    // Three digits do not fit two places. The places show # and the blank between them stays, so
    // the layout is kept.
    row("boxes overflow", "P# #PB", "en", "integer", "123", "# #");
    row("spaced telephone", "P###       ###-####PB", "en", "integer", "6045551234",
        "604       555-1234");
    row("spaced telephone blank", "P###       ###-####PB", "en", "integer", "0", "");
    row("random number", "P#### ####P", "en", "integer", "12345678", "1234 5678");
    row("random number zero-filled", "P#### ####P", "en", "integer", "42", "0000 0042");
    row("telephone", "P(###) ###-####PB", "en", "integer", "6045551234", "(604) 555-1234");
    row("telephone overflows", "P(###) ###-####PB", "en", "integer", "16045551234",
        "(###) ###-####");
    // The ten digits would fit, but a pattern has no place for a sign, so a negative number shows
    // like an overflow.
    row("pattern refuses a minus", "P(###) ###-####PB", "en", "integer", "-6045551234",
        "(###) ###-####");
    row("pattern takes a whole amount", "p####p", "en", "amount", "2009.00", "2009");
    // 20.09 is held as 2009 hundredths, which would fill the four places. Refusing it keeps cents
    // from passing for a year.
    row("pattern refuses cents", "p####p", "en", "amount", "20.09", "####");
    row("pattern ignores the language", "P# #PB", "fr", "integer", "3", "0 3");
    // What a picture cannot show.
    row("text in a number picture", "n5", "en", "text", "12", "#####");
    // The value's kind must suit the picture: 12 would fit in five places and is still refused.
    row("number in a text picture", "s5", "en", "integer", "12", "#####");
    row("text in a pattern", "P# #P", "en", "text", "12", "# #");
    // From here on the picture itself is invalid, which gives a single # whatever the value.
    row("unknown letter", "x9", "en", "integer", "12", "#");
    row("number without width", "n.2", "en", "amount", "1.00", "#");
    row("zero width", "s0", "en", "text", "abc", "#");
    row("trailing rubbish", "n9.2X", "en", "amount", "1.00", "#");
    row("pattern without digits", "pabcp", "en", "integer", "1", "#");
    row("pattern not closed", "P###", "en", "integer", "1", "#");
    row("empty picture", "", "en", "integer", "1", "#");
  }
  void pictureText() {
    QFETCH(QString, picture);
    QFETCH(QString, language);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    const QLocale locale = localeOf(language);
    QString text;
    if (kind == u"amount") {
      // The scale is the number of characters after the point: for "1.005", 5 - 1 - 1 = 3. An
      // amount row must contain a point, since indexOf gives -1 without one and the scale would
      // come out as the whole length.
      const std::optional<Decimal> amount =
          Decimal::parse(value, int(value.size() - value.indexOf(u'.') - 1));
      QVERIFY(amount);
      // The qualifier is needed because the local string `picture` hides the function.
      text = nr4::picture(picture, *amount, locale);
    } else if (kind == u"integer") {
      bool ok = false;
      const qint64 n = value.toLongLong(&ok);
      QVERIFY(ok);
      text = nr4::picture(picture, n, locale);
    } else {
      text = nr4::picture(picture, value);
    }
    QCOMPARE(text, shown);
    // Numbers and patterns take the picture's whole width, so columns line up; text at most it.
    const Picture parsed(picture);
    // An invalid picture has no width to compare, and a blank result is allowed at any width.
    if (!parsed.isValid() || text.isEmpty()) return;
    // The kind is tested as well because a number refused by an s picture comes back as a full
    // width of #, and so belongs to the exact comparison.
    if (picture.startsWith(u's', Qt::CaseInsensitive) && kind == u"text")
      QVERIFY(text.size() <= parsed.width());
    else
      QCOMPARE(text.size(), qsizetype(parsed.width()));
  }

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
    // These 19 digits are more than a double can hold exactly, so this row fails if the amount
    // passes through floating point.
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
    // Unlike a picture, this text has no width: no padding and no overflow marks.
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
    // C(0) is an accepted zero, while C() further down is a refusal.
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
    // Typed money with too many decimals is refused, not rounded as a picture does.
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
    // The comma is the decimal separator in French, so this has three decimals and is not a
    // grouped 1005.
    QTest::newRow("fr three decimals") << "fr"
                                       << "1,005" << C();
  }
  void moneyTyped() {
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(std::optional<qint64>, cents);
    const std::optional<Decimal> read = parseMoney(typed, 2, localeOf(language));
    // Comparing acceptance first means that neither optional is read below when the text was
    // refused.
    QCOMPARE(read.has_value(), cents.has_value());
    if (!cents) return;
    QCOMPARE(read->units(), *cents);
    // The scale is the one asked for, not the one typed: "1234" becomes 123400 at scale 2.
    QCOMPARE(read->scale(), 2);
  }

  void phone_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<qint64>>("number"); // nothing: refused
    QTest::addColumn<QString>("shown");
    using N = std::optional<qint64>;
    // No digits means no telephone, stored as 0 and shown blank; it is not an error.
    QTest::newRow("no digits is none") << "" << N(0) << "";
    QTest::newRow("only punctuation is none") << "( ) -" << N(0) << "";
    QTest::newRow("ten digits") << "6045551234" << N(6045551234) << "(604) 555-1234";
    QTest::newRow("as shown") << "(604) 555-1234" << N(6045551234) << "(604) 555-1234";
    // Only 42 is stored. The leading zeros come back because the number is shown over ten places.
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
    // A refused number has nothing to show, which leaves `shown` unused in those rows.
    if (!number) return;
    QCOMPARE(read->units(), *number);
    QCOMPARE(phoneText(*read), shown);
  }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after it, as the next line
// does, or its meta-object is missing at link time.
NR4_TEST(PicturesTest)
#include "PicturesTest.moc"
