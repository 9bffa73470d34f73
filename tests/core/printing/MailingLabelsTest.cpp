// The mailing labels: how many a payer or a recipient gets, the address lines and where they sit
// on a label, the positions of a sheet passed over and carried to the next run, the test print
// on the first record that has labels, and records gone since they were tagged.
#include "core/printing/MailingLabels.h"
#include "LookupFixture.h"
#include "PayerDesk.h"
#include "ScriptedMessages.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/printing/PageSpool.h"
#include "core/selection/Selection.h"
#include "core/selection/TagStore.h"
#include "core/shell/DataDirectory.h"

#include <QTest>

using namespace nr4;
using namespace nr4::printing;

namespace {
// The same user number goes into the tags and into the run; with two different numbers the run
// would look for a selection nobody made.
constexpr std::int32_t kUser = 2;

// A label as the pages show it: sheet (page), position on the sheet from 0, and its lines.
struct Placed {
  int page = 0;
  int position = 0;
  QStringList lines;
  bool operator==(const Placed&) const = default;
};

// Reads back which position of which sheet each label took, from its first line's corner.
QList<Placed> placedLabels(const PageSpool& spool, const LabelStock& stock, LabelOffsets at) {
  // An unreadable page gives an empty list, so the size checks in the tests fail instead of
  // comparing half a result.
  QList<Placed> out;
  for (int p = 0; p < spool.count(); ++p) {
    Page page;
    QString error;
    if (!spool.read(p, &page, &error)) return {};
    for (const PageItem& item : page.items) {
      // std::get throws on any other kind of item, so this reader works for label pages made of
      // text alone.
      const TextItem& t = std::get<TextItem>(item);
      // The column pitch is held doubled so that a half thousandth stays a whole number: 4187.5 is
      // 8375. The right column of stock 1 is drawn at 4187, and 2 * 4187 / 8375 is just under 1,
      // so the quotient must be rounded, not cut.
      const int column =
          qRound(2.0 * (t.x - stock.lineX - stock.originX - at.x) / stock.pitchTwice);
      // Lines lie 50 to 800 below the top of their label and rows are 1000 apart, so whole
      // division drops the line's own height: 1200 below the origin is row 1.
      const int row = (t.y - stock.originY - at.y) / LabelStock::kLabelHeight;
      const int position = row * stock.across + column;
      // Items that follow one another with the same sheet and position belong to one label; a
      // change of either opens the next entry.
      if (out.isEmpty() || out.last().page != p || out.last().position != position)
        out << Placed{p, position, {}};
      out.last().lines << t.text;
    }
  }
  return out;
}

// The constructor writes the lookup files under G.StartPath, so the tests set up TestDirs before
// they make a desk. Being declared later, the desk is also destroyed first.
struct Desk : nr4test::PayerDesk {
  Desk() {
    QString error;
    // Failures in this helper end the program through qFatal, because QVERIFY only works in a
    // function that returns void.
    if (!nr4test::writeLookupFiles(G.StartPath, nr4test::standardLookupRows(), &error))
      qFatal("%s", qPrintable(error));
    SetTagUser(kUser);
  }
  // A payer with an address and its counts of labels on file and of slips.
  std::int32_t addPayer(const QString& name, std::int32_t onFile = 0, std::int32_t slips = 0) {
    // This hides the base class's addPayer, so the call has to name it. The lambda sets no
    // province; the BC in the expected labels comes from the base desk.
    return PayerDesk::addPayer(name, [&](Payer& p) {
      p.SLIPADDR_01 = QStringLiteral("1 Main Street");
      p.SLIPCITY = QStringLiteral("Victoria");
      p.SLIPPCODE = QStringLiteral("V8W 1A1");
      p.NUMBERONFILE = onFile;
      p.NUMBERSLIPSNR = slips;
    });
  }
  void tagPayers(LabelJob job) {
    // The job's number keeps the selections for payer labels and recipient labels apart, so tag
    // with the same job as the run that follows. A negative result means that tagging failed.
    if (selectAllPayers(ws, int(job), kUser) < 0) qFatal("cannot tag");
  }
  LabelRunResult print(const LabelRun& run) {
    // A new spool replaces the last one, and its pages go with it. Read the labels of one run
    // before printing the next.
    spool = std::make_unique<PageSpool>();
    QString error;
    if (!spool->open(&error)) qFatal("%s", qPrintable(error));
    return printLabels(currentDirectories(), run, *spool);
  }

  std::unique_ptr<PageSpool> spool;
};

// Neither slips nor labels on file are switched on here, so a payer gets exactly the extras, and a
// test can ask for any number of labels from one payer.
LabelRun payerRun(std::int32_t extras, int skip = 0, int formType = 1) {
  LabelRun run;
  run.job = LabelJob::Payer;
  run.user = kUser;
  run.chosen.extras = extras;
  run.chosen.skip = skip;
  run.chosen.formType = formType;
  return run;
}
} // namespace

class MailingLabelsTest : public QObject {
  Q_OBJECT

private slots:
  // Blank lines are dropped before the height is chosen, and the lines left are 150 apart. Where
  // they start depends on how many there are.
  void placement_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<qint32>>("heights");
    QTest::newRow("one") << QStringList{"A"} << QList<qint32>{50};
    QTest::newRow("two") << QStringList{"A", "B"} << QList<qint32>{50, 200};
    // Three lines take 450 of the label's 1000, so they start at (1000 - 450) / 2 = 275. Five
    // start at (1000 - 750) / 2 = 125 by the same sum.
    QTest::newRow("three, centred")
        << QStringList{"A", "", "B", "C"} << QList<qint32>{275, 425, 575};
    // The line holding a single blank counts as empty, so four lines remain and start one step of
    // 150 below the usual 50.
    QTest::newRow("four, one down")
        << QStringList{"A", "B", " ", "C", "D"} << QList<qint32>{200, 350, 500, 650};
    QTest::newRow("five") << QStringList{"A", "B", "C", "D", "E"}
                          << QList<qint32>{125, 275, 425, 575, 725};
    QTest::newRow("six") << QStringList{"A", "B", "C", "D", "E", "F"}
                         << QList<qint32>{50, 200, 350, 500, 650, 800};
    QTest::newRow("none") << QStringList{"", "  "} << QList<qint32>{};
  }
  void placement() {
    QFETCH(QStringList, lines);
    QFETCH(QList<qint32>, heights);
    // Lines the row doesn't give stay empty strings and so count as blank. A row may hold six
    // lines at the most.
    AddressLines six;
    for (qsizetype i = 0; i < lines.size(); ++i)
      six[std::size_t(i)] = lines[i];
    const std::vector<LabelLine> placed = placeLines(six);
    QList<qint32> got;
    for (const LabelLine& l : placed) {
      got << l.y;
      QVERIFY(!l.text.trimmed().isEmpty());
    }
    QCOMPARE(got, heights);
  }

  void linesAreCutAndThePatternFillsSix() {
    // Only the first of the six lines is set; its 60 characters are cut to 50, the same length as
    // a line of the test pattern.
    AddressLines six{QString(60, u'w')};
    QCOMPARE(placeLines(six).at(0).text, QString(50, u'w'));
    const std::vector<LabelLine> xs = testPattern();
    QCOMPARE(xs.size(), std::size_t(6));
    QCOMPARE(xs.front(), (LabelLine{50, QString(50, u'X')}));
    // Six lines from 50 in steps of 150 end at 50 + 5 * 150 = 800, so the pattern covers the full
    // height that an address can take.
    QCOMPARE(xs.back().y, 800);
  }

  void addressLines_data() {
    QTest::addColumn<bool>("payer");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("line5");
    QTest::addColumn<QString>("line6");
    QTest::newRow("payer in Canada") << true << "BC"
                                     << "Canada"
                                     << "Victoria,  BC"
                                     << "V8W 1A1";
    QTest::newRow("payer abroad") << true << "ZZ"
                                  << "France"
                                  << "Victoria   V8W 1A1"
                                  << "France";
    QTest::newRow("payer abroad, country not found") << true << "ZZ"
                                                     << ""
                                                     << "Victoria   V8W 1A1"
                                                     << "";
    QTest::newRow("recipient in the USA") << false << "NY"
                                          << "United States"
                                          << "Victoria,  NY"
                                          << "V8W 1A1";
    // A recipient abroad has the postal code after the country instead. The blanks at the end of
    // "France  " must go, or they would widen the gap between the two.
    QTest::newRow("recipient abroad") << false << "ZZ"
                                      << "France  "
                                      << "Victoria"
                                      << "France V8W 1A1";
    // Without a country the postal code stands alone, with no blank in front of it.
    QTest::newRow("recipient abroad, country not found") << false << "ZZ"
                                                         << ""
                                                         << "Victoria"
                                                         << "V8W 1A1";
  }
  void addressLines() {
    QFETCH(bool, payer);
    QFETCH(QString, province);
    QFETCH(QString, country);
    QFETCH(QString, line5);
    QFETCH(QString, line6);
    AddressLines lines;
    if (payer) {
      Payer p;
      p.SLIPNAME_01 = QStringLiteral("Name");
      p.SLIPADDR_02 = QStringLiteral("Street");
      // The blanks at the end test that the city is trimmed before the comma or the postal code is
      // joined to it.
      p.SLIPCITY = QStringLiteral("Victoria  ");
      p.SLIPPROV = province;
      p.SLIPPCODE = QStringLiteral("V8W 1A1");
      lines = payerAddressLines(p, country);
    } else {
      Recipient r;
      r.NAME_01 = QStringLiteral("Name");
      r.ADDR_02 = QStringLiteral("Street");
      r.CITY = QStringLiteral("Victoria");
      r.PROV = province;
      r.PCODE = QStringLiteral("V8W 1A1");
      lines = recipientAddressLines(r, country);
    }
    // The empty second name and first address line keep their places here. Closing up the gaps is
    // left to placeLines.
    QCOMPARE(lines, (AddressLines{"Name", "", "", "Street", line5, line6}));
  }

  // Slips and labels on file overlap, so with both chosen the larger count is taken, not the sum:
  // max(5, 3) + 2 = 7. Extras are added whatever else is chosen.
  void labelCounts_data() {
    QTest::addColumn<bool>("nr4");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("extras");
    QTest::addColumn<int>("labels");
    // A payer with 5 recipients on file, 3 of them with slips.
    QTest::newRow("slips, on file and 2 extras") << true << true << 2 << 7;
    QTest::newRow("slips only") << true << false << 0 << 3;
    QTest::newRow("on file only") << false << true << 0 << 5;
    QTest::newRow("extras only") << false << false << 4 << 4;
  }
  void labelCounts() {
    QFETCH(bool, nr4);
    QFETCH(bool, all);
    QFETCH(int, extras);
    QFETCH(int, labels);
    Payer p;
    p.NUMBERONFILE = 5;
    p.NUMBERSLIPSNR = 3;
    LabelPrintSettings chosen;
    chosen.nr4Slips = nr4;
    chosen.onFile = all;
    chosen.extras = extras;
    QCOMPARE(payerLabelCount(p, chosen), labels);
    p.NUMBERONFILE = 2; // fewer on file than with slips: the slips count
    // Just the first row chooses both, and there the count becomes max(2, 3) + 2 = 5.
    if (nr4 && all) QCOMPARE(payerLabelCount(p, chosen), 3 + extras);
  }

  // A recipient gets one label or none. With slips chosen PRINT_NR decides; with all on file it
  // doesn't matter; with neither chosen even a recipient due a slip gets none.
  void recipientCounts() {
    Recipient due, none;
    due.PRINT_NR = 1;
    LabelPrintSettings slips;
    slips.nr4Slips = true;
    QCOMPARE(recipientLabelCount(due, slips), 1);
    QCOMPARE(recipientLabelCount(none, slips), 0);
    LabelPrintSettings all;
    all.onFile = true;
    QCOMPARE(recipientLabelCount(none, all), 1);
    QCOMPARE(recipientLabelCount(due, LabelPrintSettings{}), 0);
  }

  // Stock 1, 19 positions used and three labels: the 20th position of that sheet, then the
  // first two of the next; the next run starts after them.
  void usedPositionsAreSkippedAndCarried() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    d.addPayer(QStringLiteral("Acme"));
    d.tagPayers(LabelJob::Payer);
    const LabelRun run = payerRun(3, 19);
    const LabelRunResult r = d.print(run);
    QVERIFY(r.made());
    QCOMPARE(r.labels, 3);
    // 19 used plus 3 printed is 22, and 22 % 20 leaves 2 positions used on the sheet now begun.
    QCOMPARE(r.skipQty, 2);
    const LabelStock stock = labelStock(1);
    const QList<Placed> got = placedLabels(*d.spool, stock, run.offsets);
    QCOMPARE(got.size(), 3);
    QCOMPARE((std::pair{got[0].page, got[0].position}), (std::pair{0, 19}));
    QCOMPARE((std::pair{got[1].page, got[1].position}), (std::pair{1, 0}));
    QCOMPARE((std::pair{got[2].page, got[2].position}), (std::pair{1, 1}));
    QCOMPARE(got[0].lines, (QStringList{"Acme", "1 Main Street", "Victoria,  BC", "V8W 1A1"}));
    QCOMPARE(d.spool->count(), 2);
    QVERIFY(msgs.shown().isEmpty());
  }

  // Stock 1 has 20 labels a sheet and stock 2 has 30. The skip to carry is (skip + labels) %
  // labels per sheet, so a sheet filled to its end carries 0.
  void sheetsFillAndWrap_data() {
    QTest::addColumn<int>("formType");
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("skipQty");
    QTest::newRow("stock 2, 31 labels") << 2 << 0 << 31 << 2 << 1;
    QTest::newRow("stock 2, a full sheet") << 2 << 0 << 30 << 1 << 0;
    QTest::newRow("stock 1, 40 labels") << 1 << 0 << 40 << 2 << 0;
    // A skip of 45 is two whole sheets, which make no page, and 5 positions on the third. Three
    // labels then fill positions 5 to 7, and 8 are carried.
    QTest::newRow("stock 1, whole sheets skipped make no page") << 1 << 45 << 3 << 1 << 8;
    // One label takes the last position and the other opens a new sheet, so two labels need two
    // pages.
    QTest::newRow("stock 2, skip of one short of a sheet") << 2 << 29 << 2 << 2 << 1;
  }
  void sheetsFillAndWrap() {
    QFETCH(int, formType);
    QFETCH(int, skip);
    QFETCH(int, labels);
    QFETCH(int, pages);
    QFETCH(int, skipQty);
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    d.addPayer(QStringLiteral("Acme"));
    d.tagPayers(LabelJob::Payer);
    const LabelRun run = payerRun(labels, skip, formType);
    const LabelRunResult r = d.print(run);
    QVERIFY(r.made());
    QCOMPARE(r.skipQty, skipQty);
    QCOMPARE(d.spool->count(), pages);
    const LabelStock stock = labelStock(formType);
    const QList<Placed> got = placedLabels(*d.spool, stock, run.offsets);
    QCOMPARE(got.size(), labels);
    // The last label's position counts from 0, hence the 1 taken off: for a skip of 45 and 3
    // labels it is 47 % 20 = 7.
    QCOMPARE(got.last().position, (skip + labels - 1) % stock.perSheet());
    // Every label of stock 2 prints its 9-point lines 160 inside its own column.
    Page first;
    QString error;
    QVERIFY(d.spool->read(0, &first, &error));
    const TextItem& t = std::get<TextItem>(first.items.front());
    QCOMPARE(t.family, QStringLiteral("Arial"));
    QCOMPARE(int(t.pointSize), formType == 2 ? 9 : 10);
    QCOMPARE(t.width, formType == 2 ? 2300 : 3000);
  }

  // Offsets move every label; the columns of stock 1 are 4000 wide with 187.5 between them.
  void offsetsAndColumns() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    d.addPayer(QStringLiteral("Acme"));
    d.tagPayers(LabelJob::Payer);
    LabelRun run = payerRun(3);
    // These are the offset limits furthest left and furthest down, so a sign or an axis mixed up
    // would show at once.
    run.offsets = {-250, 1000};
    QVERIFY(d.print(run).made());
    Page page;
    QString error;
    QVERIFY(d.spool->read(0, &page, &error));
    QList<QPoint> corners;
    for (const PageItem& item : page.items) {
      const TextItem& t = std::get<TextItem>(item);
      // The payer's name is the first line of its label, so its corner stands for the whole label.
      if (t.text == QLatin1String("Acme")) corners << QPoint(t.x, t.y);
    }
    // In x the left column is at 150 + 500 - 250 = 400 and the right one 4187 further, the half of
    // 4187.5 being cut. In y, 200 is where a four-line address starts within its label, and the
    // third label is one row, 1000, lower.
    QCOMPARE(corners, (QList<QPoint>{{150 + 500 - 250, 500 + 200 + 1000},
                                     {150 + 4187 + 500 - 250, 500 + 200 + 1000},
                                     {150 + 500 - 250, 1500 + 200 + 1000}}));
  }

  void testPrintTakesTheFirstRecordWithLabels() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    d.addPayer(QStringLiteral("Acme"), 4, 0); // no slips: no label with "NR4 slips" only
    d.addPayer(QStringLiteral("Birch"), 4, 2);
    d.addPayer(QStringLiteral("Cedar"), 4, 5);
    d.tagPayers(LabelJob::Payer);
    // No extras, and slips only: Acme gets 0 labels, Birch 2 and Cedar 5, so the test print has to
    // pass over Acme to find something to print.
    LabelRun run = payerRun(0, 5);
    run.chosen.nr4Slips = true;
    run.test = true;
    const LabelRunResult r = d.print(run);
    QVERIFY(r.made());
    QCOMPARE(r.labels, 2);
    // The test print uses up real positions: 5 skipped and 2 printed make 7.
    QCOMPARE(r.skipQty, 7);
    const QList<Placed> got = placedLabels(*d.spool, labelStock(1), run.offsets);
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0].position, 5);
    QCOMPARE(got[0].lines, QStringList(6, QString(50, u'X')));

    // The run still holds its skip of 5, since the test print leaves the caller's settings alone.
    // Now 2 + 5 = 7 labels end at 12.
    run.test = false;
    const LabelRunResult all = d.print(run);
    QCOMPARE(all.labels, 7);
    QCOMPARE(all.skipQty, 12);
    QCOMPARE(placedLabels(*d.spool, labelStock(1), run.offsets).at(0).lines.at(0),
             QStringLiteral("Birch"));
  }

  void recipientsBySlipOrOnFile() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    const std::int32_t acme = d.addPayer(QStringLiteral("Acme"));
    d.addRecipient(acme, QStringLiteral("Ann"), true);
    const std::int32_t bob = d.addRecipient(acme, QStringLiteral("Bob"), false);
    d.addRecipient(acme, QStringLiteral("Cy"), true);
    d.tagPayers(LabelJob::Recipient);
    LabelRun run;
    run.job = LabelJob::Recipient;
    run.user = kUser;
    run.chosen.nr4Slips = true;
    LabelRunResult r = d.print(run);
    QCOMPARE(r.labels, 2);
    QList<Placed> got = placedLabels(*d.spool, labelStock(1), run.offsets);
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0].lines.at(0), QStringLiteral("Ann"));
    QCOMPARE(got[1].lines.at(0), QStringLiteral("Cy"));
    // Cy follows Ann directly; Bob, who has no slip, leaves no empty position between them.
    QCOMPARE(got[1].position, 1);

    // A recipient gone since the print sequence was made is passed over.
    d.recipients.rec.AUTOINC = bob;
    QCOMPARE(d.recipients.fetch(Recipient::KeyAutoInc), Status::Ok);
    QCOMPARE(d.recipients.remove(), Status::Ok);
    // Labels for all on file would include Bob even without a slip, so the count of 2 shows that
    // his missing record was skipped. With slips alone it would prove nothing.
    run.chosen.onFile = true;
    r = d.print(run);
    QVERIFY(r.made());
    QCOMPARE(r.labels, 2);
    QCOMPARE(r.skipQty, 2);
  }

  void cancelStopsTheRun() {
    nr4test::TestDirs dirs;
    nr4test::ScriptedMessages msgs;
    Desk d;
    d.addPayer(QStringLiteral("Acme"));
    d.tagPayers(LabelJob::Payer);
    auto spool = std::make_unique<PageSpool>();
    QString error;
    QVERIFY(spool->open(&error));
    // The run is called directly because the desk's print passes no progress callback. Returning
    // false from it at the first call cancels the run before any page is stored.
    const LabelRunResult r = printLabels(currentDirectories(), payerRun(3), *spool,
                                         [](qint64, qint64) { return false; });
    QCOMPARE(r.outcome, LabelRunResult::Outcome::Cancelled);
    QCOMPARE(spool->count(), 0);
  }
};

NR4_TEST(MailingLabelsTest)
#include "MailingLabelsTest.moc"
