// The NR4 slip on paper: every field of a full slip where the slip puts it (within 5 mils) on
// both layouts and on each slip of its page, and the drawings beneath: they load cleanly and no
// line of theirs crosses a field, which stays inside the slip's frame.
#include "Fixtures.h"
#include "PdfReading.h"
#include "SlipSamples.h"
#include "TestMain.h"
#include "core/printing/NR4Slip.h"
#include "core/printing/PageSpool.h"
#include "render/PdfOutput.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

using namespace nr4;
using namespace nr4::printing;

namespace {

// Checks the slip from two sides that share one set of coordinates, in mils from the slip's
// top-left corner. The first slot prints a filled slip to PDF and looks for each expected word
// near its place on every slip of the page. The second draws the form beneath into an image,
// without any slip data, and searches the area of each field for dark pixels. Both run once for
// the three-up slip and once for the recipient copy, whose fields sit lower and whose two name
// lines change places.
constexpr double kPlace = 5; // mils

// Where a field of the slip may print: its corner and its width (a picture's characters or the
// field's own width), from the top-left corner of a three-up slip.
struct FieldBox {
  const char* name;
  qint32 x;
  qint32 y;
  double width;
};

// The recipient copy moves the fields down by 260, except the names, which have positions of their
// own: name 1 is above name 2 on the three-up slip (1820 and 2105) and below it on the recipient
// copy (2365 and 1985).
std::vector<FieldBox> fieldBoxes(bool recipientCopy) {
  const qint32 s = recipientCopy ? 260 : 0;
  const double c = nr4test::kCourierCharacter;
  std::vector<FieldBox> boxes = {
      {"year", 750, 583 + s, 4 * c},
      {"recipient code", 1720, 583 + s, c},
      {"tax country", 2430, 583 + s, 3 * c},
      {"identification", 3200, 583 + s, 1500},
      {"foreign number", 5750, 583 + s, 1700},
      {"country code", 3875, 3053 + s, 3 * c},
      {"account number", 5400, 3053 + s, 1500},
      {"name 1", 500, recipientCopy ? 2365 : 1820, 33 * c},
      {"name 2", 500, recipientCopy ? 1985 : 2105, 33 * c},
  };
  // The two income lines are 250 apart: y is 1013 and 1263 on the three-up slip, 1273 and 1523 on
  // the recipient copy.
  for (qint32 line = 0; line < 2; ++line) {
    const qint32 y = 1013 + 250 * line + s;
    boxes.push_back({"income code", 1670, y, 2 * c});
    boxes.push_back({"currency", 2420, y, 3 * c});
    boxes.push_back({"gross", 3540, y, 14 * c});
    boxes.push_back({"withheld", 5690, y, 14 * c});
    boxes.push_back({"exemption", 7620, y, c});
  }
  // Six lines each, 150 apart: on the three-up slip the address runs from y 2390 to 3140 and the
  // payer block from 1800 to 2550.
  for (qint32 i = 0; i < 6; ++i) {
    boxes.push_back({"address", 500, 2390 + 150 * i + s, 40 * c});
    boxes.push_back({"payer block", 4550, 1800 + 150 * i + s, 37 * c});
  }
  return boxes;
}

bool writePages(const std::vector<Page>& pages, const QString& pdf, QString* error) {
  PageSpool spool;
  if (!spool.open(error)) return false;
  std::vector<int> order;
  for (const Page& p : pages) {
    // The size before the push is the index of the page about to be appended, so the pages are
    // written in the order given.
    order.push_back(int(order.size()));
    if (!spool.append(p, error)) return false;
  }
  return render::writePdf(spool, order, pdf, error);
}

// Built from the same samples that fullSlipWords describes, so the two must change together. The
// locale is passed outright, which keeps the machine's own settings out of the formatting.
SlipFields fullSlip() {
  return fillSlip(nr4test::fullSlipPayer(), nr4test::fullSlipRecipient(), {},
                  QLocale(QLocale::English, QLocale::Canada));
}

} // namespace

class NR4SlipFormsTest : public QObject {
  Q_OBJECT

private slots:
  // A slip's top is firstTop plus its index times slipHeight: 260, 3791 and 7322 for three to a
  // page, 0 and 3740 for the recipient copy.
  void everyFieldLandsInItsPlace_data() {
    QTest::addColumn<bool>("recipientCopy");
    QTest::addColumn<int>("slips");
    QTest::addColumn<int>("slipHeight");
    QTest::addColumn<int>("firstTop");
    QTest::newRow("three to a page") << false << 3 << 3531 << 260;
    QTest::newRow("the recipient copy, twice") << true << 2 << 3740 << 0;
  }
  void everyFieldLandsInItsPlace() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    QFETCH(bool, recipientCopy);
    QFETCH(int, slips);
    QFETCH(int, slipHeight);
    QFETCH(int, firstTop);
    std::vector<Page> pages;
    // The recipient form returns a whole page that already holds the slip twice. The three-up form
    // takes slips one by one and hands finished pages to the callback, which copies them; three
    // slips and finish must give exactly one page, with no blank one after it.
    if (recipientCopy) {
      pages.push_back(FormNR4Slip2upPlain(fullSlip(), false));
    } else {
      FormNR4Slip3upPlain form(FormNR4Slip3upPlain::Copy::Government, [&](const Page& p) {
        pages.push_back(p);
        return true;
      });
      for (int i = 0; i < slips; ++i)
        QVERIFY(form.add(1, fullSlip()));
      QVERIFY(form.finish());
    }
    QCOMPARE(int(pages.size()), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    QString error;
    QVERIFY2(writePages(pages, pdf, &error), qPrintable(error));
    const std::vector<nr4test::PdfWord> words = nr4test::pdfWords(pdf);
    for (int slip = 0; slip < slips; ++slip) {
      const double top = firstTop + slip * slipHeight;
      for (const nr4test::SlipWord& want : nr4test::fullSlipWords(recipientCopy)) {
        // The same text can stand in several places on the page, so a word counts only if its left
        // edge and its top both match within kPlace.
        const bool found = std::any_of(words.begin(), words.end(), [&](const nr4test::PdfWord& w) {
          return w.text == QLatin1String(want.text) && qAbs(w.xMin - want.x) <= kPlace &&
                 qAbs(w.yMin - (top + want.y)) <= kPlace;
        });
        QVERIFY2(found, qPrintable(QStringLiteral("slip %1: \"%2\" at %3,%4")
                                       .arg(slip + 1)
                                       .arg(QLatin1String(want.text))
                                       .arg(want.x)
                                       .arg(top + want.y)));
      }
    }
  }

  void noLineOfTheDrawingCrossesAField_data() {
    QTest::addColumn<QString>("resource");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("recipientCopy");
    QTest::newRow("three to a page") << QString::fromLatin1(kSlipForm) << 3531 << false;
    QTest::newRow("the recipient copy") << QString::fromLatin1(kRecipientSlipForm) << 3740 << true;
  }
  void noLineOfTheDrawingCrossesAField() {
    QFETCH(QString, resource);
    QFETCH(int, height);
    QFETCH(bool, recipientCopy);
    QStringList warnings;
    // A message handler is a plain function pointer, so the lambda cannot capture the list and
    // reaches it through this static pointer. It is set again for each row because the list is
    // local to the call.
    static QStringList* heard = nullptr;
    heard = &warnings;
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { *heard << text; });
    QSvgRenderer svg(resource);
    // The earlier handler goes back before the first check, as a failing check returns from the
    // slot and would leave a handler writing to a list that is gone.
    qInstallMessageHandler(before);
    QVERIFY(svg.isValid());
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    // With a view box 8500 wide, one unit of the drawing is one mil, which lets field positions be
    // turned into pixels by dividing by kScale alone.
    QCOMPARE(svg.viewBox(), QRect(0, 0, 8500, height));
    // One pixel every 5 mils: a line of 10 mils is two pixels wide.
    constexpr int kScale = 5;
    QImage image(8500 / kScale, height / kScale, QImage::Format_Grayscale8);
    image.fill(255);
    {
      QPainter painter(&image);
      svg.render(&painter);
    }
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // Walks in from the left edge at mid-height and from the top edge at mid-width; the first dark
    // pixel met is taken as the frame.
    int frameLeft = 0, frameTop = 0;
    while (!dark(frameLeft, image.height() / 2))
      ++frameLeft;
    while (!dark(image.width() / 2, frameTop))
      ++frameTop;
    // Positions are cut down to whole pixels and the width gets one more to make up for it. The
    // identification field of the three-up slip, at 3200,583 and 1500 wide, covers columns 640 to
    // 940 and rows 116 to 145.
    for (const FieldBox& f : fieldBoxes(recipientCopy)) {
      // The line box of 10-point text, 150 mils high.
      const QRect field(f.x / kScale, f.y / kScale, int(f.width) / kScale + 1, 150 / kScale);
      // The right side is measured with the left margin, taking the frame to be as far in on both
      // sides. The bottom is held only to the edge of the image.
      QVERIFY2(field.left() > frameLeft && field.top() > frameTop &&
                   field.right() < image.width() - frameLeft && field.bottom() < image.height(),
               f.name);
      // QRect's right and bottom are the last pixels inside the rectangle, hence the inclusive
      // bounds.
      for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = field.left(); x <= field.right(); ++x)
          QVERIFY2(!dark(x, y), qPrintable(QStringLiteral("%1 at %2,%3: a line at %4,%5")
                                               .arg(QLatin1String(f.name))
                                               .arg(f.x)
                                               .arg(f.y)
                                               .arg(x * kScale)
                                               .arg(y * kScale)));
    }
  }
};

NR4_TEST(NR4SlipFormsTest)
#include "NR4SlipFormsTest.moc"
