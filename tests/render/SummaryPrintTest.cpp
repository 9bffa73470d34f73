// The NR4 Summary made from stored payers and printed to PDF, read back: every field where the
// form puts it (within 5 mils) and inside a box of the drawing, the slip count and totals of
// the recipients with a slip only, the remittance thresholds, an estate's period end, the
// contact and title rules, the certification date, the copies and the order of the payers.
#include "Fixtures.h"
#include "PdfReading.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/efile/ReturnFixture.h"
#include "core/printing/FormNR4SumWMF.h"
#include "core/printing/SummaryForm.h"
#include "core/selection/Selection.h"
#include "render/PdfOutput.h"

#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>

using namespace nr4;
using namespace nr4::printing;

namespace {

constexpr double kFieldTolerance = 5;           // mils
constexpr double kCourierAdvance = 6000.0 / 72; // one character of 10-point Courier, in mils
const QDate kToday(2010, 3, 21);

// The words of a field that starts at `x` after `lead` blanks of 10-point Courier.
struct Field {
  QString text;
  QRectF box;
};
Field wordsAt(const std::vector<nr4test::PdfWord>& words, int page, double x, double y,
              double right = 8500, int lead = 0) {
  const nr4test::PdfLine line = nr4test::lineAt(words, page, x + lead * kCourierAdvance, y, right);
  return {line.text, QRectF(QPointF(line.xMin, line.yMin), QPointF(line.xMax, line.yMax))};
}
QString fieldAt(const std::vector<nr4test::PdfWord>& words, int page, double x, double y,
                double right = 8500, int lead = 0) {
  return wordsAt(words, page, x, y, right, lead).text;
}

// An amount field of "n17.2B": right-aligned in its 17 positions.
QString amountAt(const std::vector<nr4test::PdfWord>& words, int page, double x, double y,
                 const QString& text) {
  return fieldAt(words, page, x, y, x + 17 * kCourierAdvance, 17 - int(text.size()));
}

// Whatever an amount field of "n17.2B" shows, wherever in its positions; blank when nothing.
QString amountText(const std::vector<nr4test::PdfWord>& words, int page, double x, double y) {
  QStringList texts;
  for (const nr4test::PdfWord& w : words)
    if (w.page == page && qAbs(w.yMin - y) <= kFieldTolerance && w.xMin >= x - kFieldTolerance &&
        w.xMax <= x + 17 * kCourierAdvance + kFieldTolerance)
      texts << w.text;
  return texts.join(u' ');
}

// The boxes of the form's drawing, in mils.
std::vector<QRect> drawingBoxes() {
  QFile f(QStringLiteral(NR4_SOURCE_DIR "/resources/forms/nr4-summary.svg"));
  std::vector<QRect> boxes;
  if (!f.open(QIODevice::ReadOnly)) return boxes;
  QXmlStreamReader xml(&f);
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("rect")) {
      const auto v = [&xml](const char* name) {
        return xml.attributes().value(QLatin1String(name)).toInt();
      };
      boxes.emplace_back(v("x"), v("y"), v("width"), v("height"));
    }
  return boxes;
}

// A payer of the summaries here: the sample payer with its own contact and title.
Payer summaryPayer(int n, const QString& name) {
  Payer p = nr4test::samplePayer(n);
  p.SLIPNAME_01 = name;
  p.CERTIFYTITLE = QStringLiteral("Treasurer");
  return p;
}

Recipient slip(std::int64_t gross16, std::int64_t tax17, std::int64_t gross26 = 0,
               std::int64_t tax27 = 0, bool printed = true) {
  Recipient r = nr4test::sampleRecipient(1);
  r.BOX16_GROSS = Decimal::money(gross16);
  r.BOX17_WITHHELD = Decimal::money(tax17);
  r.BOX26_GROSS = Decimal::money(gross26);
  r.BOX27_WITHHELD = Decimal::money(tax27);
  r.PRINT_NR = printed ? 1 : 0;
  return r;
}

// The stored payers with their recipients, every one tagged for the summary by operator 1.
struct SummaryData {
  nr4test::ReturnData data;
  bool add(Payer& p, const std::vector<Recipient>& recipients) {
    if (!data.addPayer(p)) return false;
    for (const Recipient& r : recipients)
      if (!data.addRecipient(p.AUTOINC, r)) return false;
    return true;
  }
  bool tagAll() {
    Workspace ws{currentDirectories()};
    return selectAllPayers(ws, tagjob::Summary, 1) > 0;
  }
};

// The summaries of operator 1's tags printed to `pdf`.
SummaryRunResult printSummaries(const QString& pdf, int copies, const QLocale& locale,
                                QString* error) {
  PageSpool spool;
  if (!spool.open(error)) return {};
  const SummaryRunResult r = FormNR4SumWMF(currentDirectories(), 1, copies, kToday, locale, spool,
                                           [](qint64, qint64) { return true; });
  std::vector<int> pages;
  for (int i = 0; i < spool.count(); ++i)
    pages.push_back(i);
  if (r.done() && !render::writePdf(spool, pages, pdf, error)) return {};
  return r;
}

} // namespace

class SummaryPrintTest : public QObject {
  Q_OBJECT

private slots:
  void init() { dirs_ = std::make_unique<nr4test::TestDirs>(); }
  void cleanup() { dirs_.reset(); }

  // One full payer: every field at its place, and inside a box of the drawing. The recipient
  // without a slip counts for nothing.
  void everyFieldAtItsPlace() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    SummaryData d;
    QVERIFY2(d.data.ok(), qPrintable(d.data.error()));
    QVERIFY(d.data.putOperator(nr4test::sampleOperator(1)));
    Payer p = summaryPayer(1, QStringLiteral("Acme Holdings Ltd"));
    p.SLIPADDR_02 = QStringLiteral("Suite 9");
    p.GROSSNR601_602 = Decimal::money(50000);
    p.TAXNR601_602 = Decimal::money(12500);
    p.TAXREMITTANCES = Decimal::money(100000);
    p.CERTIFYDATE = 1;
    QVERIFY(d.add(p, {slip(1000000, 250000, 200000, 50000), slip(300000, 75000),
                      slip(999900, 99900, 0, 0, false)}));
    QVERIFY(d.tagAll());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
    QString error;
    const SummaryRunResult r = printSummaries(pdf, 1, QLocale(QLocale::English), &error);
    QVERIFY2(r.done(), qPrintable(r.message + error));
    QCOMPARE(nr4test::pdfPageSizes(pdf), QStringList{QStringLiteral("612 x 792 pts (letter)")});
    const auto words = nr4test::pdfWords(pdf);

    QCOMPARE(fieldAt(words, 0, 6150, 1765), QString());
    QCOMPARE(amountText(words, 0, 2915, 6625), QString());
    const struct {
      double x, y, right;
      int lead;
      const char* text;
    } fields[] = {
        {2600, 1765, 3400, 0, "2 0 0 9"},
        {4000, 2600, 8500, 0, "Acme Holdings Ltd"},
        {4000, 2750, 8500, 0, "Investments Inc."},
        {4000, 2900, 8500, 0, "1 Granville Street"},
        {4000, 3050, 8500, 0, "Suite 9"},
        {4000, 3200, 8500, 0, "Vancouver, BC"},
        {4000, 3350, 8500, 0, "V6C 1T2"},
        {1000, 3200, 3000, 0, "NRX000001"},
        {1215, 4425, 2000, 6, "2"},
        {4415, 4425, 6000, 8, "15,000.00"}, // boxes 16 and 26 of the two slips
        {6215, 4425, 8000, 9, "3,750.00"},
        {4415, 4725, 6000, 11, "500.00"},
        {6215, 4725, 8000, 11, "125.00"},
        {4415, 5025, 6000, 8, "15,500.00"},
        {4415, 5575, 6000, 9, "3,875.00"},
        {4415, 5875, 6000, 9, "1,000.00"},
        {4415, 6175, 6000, 9, "2,875.00"},
        {6115, 6625, 8000, 9, "2,875.00"},
        {1100, 7500, 4000, 0, "Pat Payer"},
        {5090, 7500, 8000, 0, "604 555-0001"},
        {875, 8300, 2200, 0, "21 Mar 2010"},
        {5900, 8300, 8500, 0, "Treasurer"},
    };
    // Each field at its place and inside a box of the drawing; the smallest box around a field
    // holds no other field but the lines of the payer's block.
    const std::vector<QRect> boxes = drawingBoxes();
    QVERIFY(boxes.size() > 20);
    std::map<int, QString> boxOf;
    for (const auto& f : fields) {
      const QString where = QStringLiteral("\"%1\" at %2,%3").arg(f.text).arg(f.x).arg(f.y);
      const Field found = wordsAt(words, 0, f.x, f.y, f.right, f.lead);
      QVERIFY2(found.text == QLatin1String(f.text), qPrintable(where + u' ' + found.text));
      int smallest = -1;
      for (int i = 0; i < int(boxes.size()); ++i) {
        const QRect& b = boxes[std::size_t(i)];
        if (QRectF(b).contains(found.box) &&
            (smallest < 0 || b.width() * b.height() < boxes[std::size_t(smallest)].width() *
                                                          boxes[std::size_t(smallest)].height()))
          smallest = i;
      }
      QVERIFY2(smallest >= 0, qPrintable(where + QStringLiteral(" is in no box")));
      const bool inBlock = f.x == 4000;
      QVERIFY2(inBlock || !boxOf.count(smallest),
               qPrintable(where + QStringLiteral(" shares its box with ") + boxOf[smallest]));
      boxOf[smallest] = where;
    }
  }

  // Tax withheld 1,000.00 and no NR601/602 tax: remittances of 998.50 leave 1.50, neither due
  // nor overpaid; 998.00 give a balance due of 2.00; 1,002.00 an overpayment of 2.00.
  void remittanceThresholds_data() {
    QTest::addColumn<qint64>("remitted");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("overpaid");
    QTest::addColumn<QString>("due");
    QTest::newRow("1.50: neither") << qint64{99850} << "1.50"
                                   << ""
                                   << "";
    QTest::newRow("2.00: balance due") << qint64{99800} << "2.00"
                                       << ""
                                       << "2.00";
    QTest::newRow("-2.00: overpayment") << qint64{100200} << "-2.00"
                                        << "2.00"
                                        << "";
    QTest::newRow("-1.99: neither") << qint64{100199} << "-1.99"
                                    << ""
                                    << "";
    QTest::newRow("1.99: neither") << qint64{99801} << "1.99"
                                   << ""
                                   << "";
  }
  void remittanceThresholds() {
    QFETCH(qint64, remitted);
    QFETCH(QString, difference);
    QFETCH(QString, overpaid);
    QFETCH(QString, due);
    Payer p = summaryPayer(1, QStringLiteral("Acme"));
    p.TAXREMITTANCES = Decimal::money(remitted);
    const SummaryFigures f = summaryFigures(p, 1, Decimal::money(400000), Decimal::money(100000));
    const QLocale en(QLocale::English);
    QCOMPARE(f.difference.toString(), difference);
    QCOMPARE(f.overpaid.isZero() ? QString() : f.overpaid.toString(), overpaid);
    QCOMPARE(f.balanceDue.isZero() ? QString() : f.balanceDue.toString(), due);

    // And on paper: the boxes of lines 84 and 86, blank when zero.
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    SummaryData d;
    QVERIFY(d.add(p, {slip(400000, 100000)}));
    QVERIFY(d.tagAll());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
    QString error;
    QVERIFY(printSummaries(pdf, 1, en, &error).done());
    const auto words = nr4test::pdfWords(pdf);
    QCOMPARE(amountAt(words, 0, 4415, 6175, difference), difference);
    QCOMPARE(amountText(words, 0, 2915, 6625), overpaid);
    QCOMPARE(amountText(words, 0, 6115, 6625), due);
    if (!overpaid.isEmpty()) QCOMPARE(amountAt(words, 0, 2915, 6625, overpaid), overpaid);
    if (!due.isEmpty()) QCOMPARE(amountAt(words, 0, 6115, 6625, due), due);
  }

  // An estate or trust prints its period end in the date boxes and no tax year; the contact and
  // title come from the operator where the payer says so, and the date prints in French in
  // French, only when the payer asks for it.
  void estateContactAndDate_data() {
    QTest::addColumn<bool>("french");
    QTest::addColumn<bool>("withOperator");
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("title");
    QTest::newRow("English, the operator's contact") << false << true << "Ann Lee"
                                                     << "604 555-0199"
                                                     << "Controller";
    QTest::newRow("French, the operator's contact") << true << true << "Ann Lee"
                                                    << "604 555-0199"
                                                    << "Controller";
    QTest::newRow("no record of the operator") << false << false << ""
                                               << ""
                                               << "";
  }
  void estateContactAndDate() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    QFETCH(bool, french);
    QFETCH(bool, withOperator);
    QFETCH(QString, contact);
    QFETCH(QString, phone);
    QFETCH(QString, title);
    SummaryData d;
    if (withOperator) QVERIFY(d.data.putOperator(nr4test::sampleOperator(1)));
    Payer estate = summaryPayer(1, QStringLiteral("Estate of J. Doe"));
    estate.ISESTATEORTRUST = 1;
    estate.PERIODENDDATE = 20090331;
    estate.CONTACTDEFAULT = 1;
    estate.CERTIFYDEFAULT = 1;
    estate.CERTIFYDATE = 1;
    Payer plain = summaryPayer(2, QStringLiteral("Plain Payer"));
    plain.CERTIFYDATE = 0;
    QVERIFY(d.add(estate, {slip(1000, 100)}) && d.add(plain, {slip(1000, 100)}));
    QVERIFY(d.tagAll());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
    QString error;
    const QLocale locale(french ? QLocale::French : QLocale::English, QLocale::Canada);
    QVERIFY(printSummaries(pdf, 1, locale, &error).done());
    const auto words = nr4test::pdfWords(pdf);
    QCOMPARE(fieldAt(words, 0, 4000, 2600), QStringLiteral("Estate of J. Doe"));
    QCOMPARE(fieldAt(words, 0, 2600, 1765, 3400), QString());
    QCOMPARE(fieldAt(words, 0, 6150, 1765, 6900), QStringLiteral("2 0 0 9"));
    QCOMPARE(fieldAt(words, 0, 6950, 1765, 7300), QStringLiteral("0 3"));
    QCOMPARE(fieldAt(words, 0, 7350, 1765, 7700), QStringLiteral("3 1"));
    QCOMPARE(fieldAt(words, 0, 1100, 7500, 4000), contact);
    QCOMPARE(fieldAt(words, 0, 5090, 7500), phone);
    QCOMPARE(fieldAt(words, 0, 5900, 8300), title);
    // The French date is 12 characters long and prints whole.
    QCOMPARE(fieldAt(words, 0, 875, 8300, 2200),
             french ? QStringLiteral("21 Mars 2010") : QStringLiteral("21 Mar 2010"));
    // The second payer's own contact, and no date.
    QCOMPARE(fieldAt(words, 1, 1100, 7500, 4000), QStringLiteral("Pat Payer"));
    QCOMPARE(fieldAt(words, 1, 875, 8300, 2200), QString());
    QCOMPARE(fieldAt(words, 1, 2600, 1765, 3400), QStringLiteral("2 0 0 9"));
  }

  // Two copies print each payer's page twice before the next payer's; the payers come in the
  // order of their slip names, not that of their records or tags.
  void copiesBackToBackInSlipNameOrder() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    SummaryData d;
    Payer zulu = summaryPayer(1, QStringLiteral("Zulu Trading"));
    Payer alpha = summaryPayer(2, QStringLiteral("Alpha Mining"));
    Payer mike = summaryPayer(3, QStringLiteral("mike's Diner"));
    QVERIFY(d.add(zulu, {slip(100, 10)}) && d.add(alpha, {slip(200, 20)}) &&
            d.add(mike, {slip(300, 30)}));
    QVERIFY(d.tagAll());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
    QString error;
    const SummaryRunResult r = printSummaries(pdf, 2, QLocale(QLocale::English), &error);
    QVERIFY(r.done());
    QCOMPARE(r.payers, 3);
    const auto words = nr4test::pdfWords(pdf);
    QStringList names;
    for (int page = 0; page < 6; ++page)
      names << fieldAt(words, page, 4000, 2600);
    QCOMPARE(names, (QStringList{"Alpha Mining", "Alpha Mining", "mike's Diner", "mike's Diner",
                                 "Zulu Trading", "Zulu Trading"}));
    QCOMPARE(nr4test::pdfPageSizes(pdf).size(), 6);
  }

  // A payer outside Canada and the USA shows city and postal code, then its country; a blank
  // line moves the lines below it up.
  void payerBlock_data() {
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("address2");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QStringList>("block");
    QTest::newRow("in Canada") << "BC"
                               << ""
                               << "Canada"
                               << QStringList{"Acme", "Investments Inc.", "1 Granville Street",
                                              "Vancouver,  BC", "V6C 1T2"};
    QTest::newRow("outside, with its country")
        << "ZZ"
        << "Floor 2"
        << "United Kingdom" << QStringList{"Acme",    "Investments Inc.",    "1 Granville Street",
                                           "Floor 2", "Vancouver,  V6C 1T2", "United Kingdom"};
    QTest::newRow("outside, its country not found")
        << "ZZ"
        << ""
        << ""
        << QStringList{"Acme", "Investments Inc.", "1 Granville Street", "Vancouver,  V6C 1T2"};
  }
  void payerBlock() {
    QFETCH(QString, province);
    QFETCH(QString, address2);
    QFETCH(QString, country);
    QFETCH(QStringList, block);
    Payer p = summaryPayer(1, QStringLiteral("Acme"));
    p.SLIPPROV = province;
    p.SLIPADDR_02 = address2;
    QCOMPARE(summaryPayerBlock(p, country), block);
  }

  // A cancel part-way leaves no page in the spool.
  void cancelLeavesNoPage() {
    SummaryData d;
    for (int n = 1; n <= 3; ++n) {
      Payer p = summaryPayer(n, QStringLiteral("Payer %1").arg(n));
      QVERIFY(d.add(p, {slip(100, 10)}));
    }
    QVERIFY(d.tagAll());
    PageSpool spool;
    QString error;
    QVERIFY(spool.open(&error));
    const SummaryRunResult r =
        FormNR4SumWMF(currentDirectories(), 1, 1, kToday, QLocale(), spool,
                      [](qint64 done, qint64 total) { return done < 2 && total == 3; });
    QCOMPARE(r.outcome, SummaryRunResult::Outcome::Cancelled);
    QCOMPARE(spool.count(), 0);
    QVERIFY(!spool.isOpen());
  }

private:
  std::unique_ptr<nr4test::TestDirs> dirs_;
};
NR4_TEST(SummaryPrintTest)

#include "SummaryPrintTest.moc"
