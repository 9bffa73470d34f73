// Filling an NR4 slip and laying slips on pages: the income lines (line 2 moving up, a line of
// zero amounts left out), the recipient's address block with its "ZZ" rules and the second name
// line of a body, the payer block with its closing rule, each payer on pages of its own with
// blank slips after it and empty positions only at the end, and the recipient's page in its
// language. Then the same through the run over a selection in the tables.
#include "core/printing/NR4Slip.h"
#include "SlipSamples.h"
#include "TestDirs.h"
#include "TestMain.h"
#include "core/efile/ReturnFixture.h"
#include "core/printing/SlipRun.h"
#include "core/selection/Selection.h"

#include <QTest>

using namespace nr4;
using namespace nr4::printing;

// Whole records are used as columns of the address tests, so both types have to be metatypes
// before the test class.
Q_DECLARE_METATYPE(nr4::Recipient)
Q_DECLARE_METATYPE(nr4::Payer)

namespace {

// A fixed locale keeps the comma and point in amounts such as 1,234.56 the same whatever the
// machine is set to.
const QLocale kEnglish(QLocale::English, QLocale::Canada);

// As a QStringList a block that differs is reported by the index of the line, which an array would
// not give.
QStringList blockLines(const std::array<QString, kBlockLines>& block) {
  return QStringList(block.begin(), block.end());
}

// The whole text of an item has to match once trimmed, so a search for "A1" doesn't count an item
// that merely contains it.
int count(const Page& page, const QString& text) {
  int n = 0;
  for (const PageItem& item : page.items)
    if (const auto* t = std::get_if<TextItem>(&item); t && t->text.trimmed() == text) ++n;
  return n;
}

// A blank slip draws its form too, so this counts filled and blank slips together, while an empty
// position counts for nothing.
int forms(const Page& page) {
  return int(std::count_if(page.items.begin(), page.items.end(),
                           [](const PageItem& i) { return std::holds_alternative<FormItem>(i); }));
}

// The slips differ in their identifier alone, which makes it the mark by which a test finds a slip
// on a page.
SlipFields slipOf(const QString& id) {
  Recipient r = nr4test::fullSlipRecipient();
  r.USER_ID = id;
  return fillSlip(nr4test::fullSlipPayer(), r, {}, kEnglish);
}

} // namespace

class NR4SlipTest : public QObject {
  Q_OBJECT

private slots:
  // Amounts go in as cents and come out right-aligned in 14 characters. The recipient's codes,
  // currencies and exemptions stay the same in all rows, so the amounts alone decide which lines
  // appear.
  void fillsTheIncomeLines_data() {
    QTest::addColumn<qint64>("gross16");
    QTest::addColumn<qint64>("withheld17");
    QTest::addColumn<qint64>("gross26");
    QTest::addColumn<qint64>("withheld27");
    QTest::addColumn<QStringList>("line1"); // code, currency, gross, withheld, exemption
    QTest::addColumn<QStringList>("line2");
    const QStringList first{"11", "USD", "      1,234.56", "        308.64", "A"};
    const QStringList second{"02", "CAD", "         50.00", "         12.50", "B"};
    QTest::newRow("both lines") << qint64(123456) << qint64(30864) << qint64(5000) << qint64(1250)
                                << first << second;
    QTest::newRow("only boxes 26 and 27: on line 1, nothing on line 2")
        << qint64(0) << qint64(0) << qint64(5000) << qint64(1250) << second << QStringList();
    QTest::newRow("only line 1") << qint64(123456) << qint64(30864) << qint64(0) << qint64(0)
                                 << first << QStringList();
    // The codes are still on file here, so a code without an amount isn't enough to keep a line.
    QTest::newRow("all four zero: no income line")
        << qint64(0) << qint64(0) << qint64(0) << qint64(0) << QStringList() << QStringList();
    // A line goes only when both its amounts are zero. A single zero is printed as a blank, not as
    // 0.00.
    QTest::newRow("tax withheld alone keeps its line, the zero gross blank")
        << qint64(0) << qint64(30864) << qint64(5000) << qint64(0)
        << QStringList{"11", "USD", "", "        308.64", "A"}
        << QStringList{"02", "CAD", "         50.00", "", "B"};
  }
  void fillsTheIncomeLines() {
    QFETCH(qint64, gross16);
    QFETCH(qint64, withheld17);
    QFETCH(qint64, gross26);
    QFETCH(qint64, withheld27);
    QFETCH(QStringList, line1);
    QFETCH(QStringList, line2);
    Recipient r = nr4test::fullSlipRecipient();
    r.BOX16_GROSS = Decimal::money(gross16);
    r.BOX17_WITHHELD = Decimal::money(withheld17);
    r.BOX26_GROSS = Decimal::money(gross26);
    r.BOX27_WITHHELD = Decimal::money(withheld27);
    const SlipFields s = fillSlip(nr4test::fullSlipPayer(), r, {}, kEnglish);
    // A missing line becomes an empty list, which can't be mistaken for a line whose five fields
    // are blank.
    const auto text = [](const std::optional<IncomeLine>& l) {
      return l ? QStringList{l->incomeCode, l->currency, l->gross, l->withheld, l->exemption}
               : QStringList();
    };
    QCOMPARE(text(s.lines[0]), line1);
    QCOMPARE(text(s.lines[1]), line2);
  }

  // The rows change copies of one full recipient, so the block may differ only through the fields
  // set just above a row.
  void buildsTheRecipientAddressBlock_data() {
    QTest::addColumn<Recipient>("recipient");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QStringList>("block");
    QTest::addColumn<QString>("ownNameLine");
    const Recipient full = nr4test::fullSlipRecipient();
    QTest::newRow("a state: city, two blanks and code; postal code")
        << full << "" << QStringList{"12 Elm Street", "Apt 4", "Boston,  MA", "02108", "", ""}
        << "Trust account";
    Recipient abroad = full;
    abroad.PROV = QStringLiteral("ZZ");
    abroad.CITY = QStringLiteral("London");
    abroad.PCODE = QStringLiteral("NW1 6XE");
    QTest::newRow("\"ZZ\": postal code before the city, then the country")
        << abroad << "United Kingdom"
        << QStringList{"12 Elm Street", "Apt 4", "NW1 6XE  London", "United Kingdom", "", ""}
        << "Trust account";
    // Without a postal code the city stands with no blanks before it, and without a second address
    // line the lines below close up.
    Recipient noCode = abroad;
    noCode.PCODE.clear();
    noCode.ADDR_02.clear();
    QTest::newRow("\"ZZ\" without postal code or second line, country not found")
        << noCode << "" << QStringList{"12 Elm Street", "London", "", "", "", ""}
        << "Trust account";
    // For types 3 and 4 the second name line moves into the address and its own field is emptied;
    // kept in both places it would be printed twice.
    Recipient body = full;
    body.RCPTTYPE = QStringLiteral("3");
    QTest::newRow("type 3: the second name line opens the address")
        << body << ""
        << QStringList{"Trust account", "12 Elm Street", "Apt 4", "Boston,  MA", "02108", ""} << "";
    Recipient bodyAbroad = abroad;
    bodyAbroad.RCPTTYPE = QStringLiteral("4");
    bodyAbroad.ADDR_02 = QStringLiteral("Floor 3");
    QTest::newRow("type 4 with a full block: the sixth line goes")
        << bodyAbroad << "United Kingdom"
        << QStringList{"Trust account",   "12 Elm Street",  "Floor 3",
                       "NW1 6XE  London", "United Kingdom", ""}
        << "";
    // Only the type differs from the row of type 3, which shows that the type alone moves the name
    // line.
    Recipient person = body;
    person.RCPTTYPE = QStringLiteral("1");
    QTest::newRow("type 1 keeps its second name line in its own field")
        << person << "" << QStringList{"12 Elm Street", "Apt 4", "Boston,  MA", "02108", "", ""}
        << "Trust account";
  }
  void buildsTheRecipientAddressBlock() {
    QFETCH(Recipient, recipient);
    QFETCH(QString, country);
    QFETCH(QStringList, block);
    QFETCH(QString, ownNameLine);
    const SlipFields s = fillSlip(nr4test::fullSlipPayer(), recipient, {country, {}}, kEnglish);
    QStringList printed;
    // The lines are trimmed before comparing, so this test is about their order and wording and
    // not about any padding.
    for (const QString& l : s.address)
      printed << l.trimmed();
    QCOMPARE(printed, block);
    QCOMPARE(s.name2.trimmed(), ownNameLine);
    QCOMPARE(s.name1.trimmed(), QStringLiteral("Smith John"));
  }

  // Unlike a recipient's, a payer's city abroad comes before the postal code, with a comma and two
  // blanks between them.
  void buildsThePayerBlock_data() {
    QTest::addColumn<Payer>("payer");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QStringList>("block");
    const Payer full = nr4test::fullSlipPayer();
    QTest::newRow("a province: six lines")
        << full << ""
        << QStringList{"Northwind Holdings", "Investments Inc.", "100 King Street West",
                       "Suite 2500",         "Toronto,  ON",     "M5X 1A9"};
    Payer abroad = full;
    abroad.SLIPPROV = QStringLiteral("ZZ");
    abroad.SLIPCITY = QStringLiteral("Paris");
    abroad.SLIPPCODE = QStringLiteral("75008");
    QTest::newRow("\"ZZ\": city and postal code, then the country")
        << abroad << "France"
        << QStringList{"Northwind Holdings", "Investments Inc.", "100 King Street West",
                       "Suite 2500",         "Paris,  75008",    "France"};
    // Five lines are still filled, so the block stays at the top; it moves down at four.
    QTest::newRow("\"ZZ\" with the country missing: line 6 blank")
        << abroad << ""
        << QStringList{"Northwind Holdings", "Investments Inc.", "100 King Street West",
                       "Suite 2500",         "Paris,  75008",    ""};
    Payer shortBlock = full;
    shortBlock.SLIPNAME_02.clear();
    shortBlock.SLIPADDR_02.clear();
    QTest::newRow("four lines or fewer stand one line lower")
        << shortBlock << ""
        << QStringList{"", "Northwind Holdings", "100 King Street West", "Toronto,  ON", "M5X 1A9",
                       ""};
  }
  void buildsThePayerBlock() {
    QFETCH(Payer, payer);
    QFETCH(QString, country);
    QFETCH(QStringList, block);
    // The payer's lines are compared untrimmed, so stray blanks in them would fail here.
    QCOMPARE(blockLines(payerAddressBlock(payer, country)), block);
  }

  // Two payers of four and two slips: three pages, blank slips after the first payer's fourth,
  // and only empty positions after the last slip of the run.
  void eachPayerStartsOnAPageOfItsOwn() {
    std::vector<Page> pages;
    // The form hands over each page through the callback, and the page is copied because only a
    // reference to it is passed in.
    FormNR4Slip3upPlain form(FormNR4Slip3upPlain::Copy::Government, [&](const Page& p) {
      pages.push_back(p);
      return true;
    });
    // The first argument tells the payers apart. When it changes from 1 to 2 the form has to close
    // the page begun for A4, though two positions on it are free.
    for (const char* id : {"A1", "A2", "A3", "A4"})
      QVERIFY(form.add(1, slipOf(QLatin1String(id))));
    for (const char* id : {"B1", "B2"})
      QVERIFY(form.add(2, slipOf(QLatin1String(id))));
    // B1 and B2 leave their page one slip short, so only finish can tell the form that no more
    // will come. The pages are counted after it.
    QVERIFY(form.finish());
    QCOMPARE(int(pages.size()), 3);
    const QList<QStringList> slips{{"A1", "A2", "A3"}, {"A4"}, {"B1", "B2"}};
    // The second page holds A4 and two blank slips, so 3 forms; the third holds two slips and an
    // empty position, so 2.
    const QList<int> drawn{3, 3, 2};
    for (int p = 0; p < 3; ++p) {
      QCOMPARE(forms(pages[std::size_t(p)]), drawn[p]);
      for (const QString& id : slips[p])
        QCOMPARE(count(pages[std::size_t(p)], id), 1);
      // A blank slip shows its form and designation, and no data at all.
      QCOMPARE(count(pages[std::size_t(p)], QStringLiteral("2009")), int(slips[p].size()));
      QCOMPARE(count(pages[std::size_t(p)],
                     QStringLiteral("Government copy – file with the NR4 Summary")),
               drawn[p]);
    }
  }

  void theRecipientPageHoldsTwoSlipsAndTheNotes_data() {
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("other");
    QTest::newRow("English") << false << "Notes to the recipient"
                             << "Notes au bénéficiaire";
    QTest::newRow("French") << true << "Notes au bénéficiaire"
                            << "Notes to the recipient";
  }
  // The page takes one slip and prints it twice, so its identifier is found twice. The notes in
  // the other language must be missing altogether.
  void theRecipientPageHoldsTwoSlipsAndTheNotes() {
    QFETCH(bool, french);
    QFETCH(QString, notes);
    QFETCH(QString, other);
    const Page page = FormNR4Slip2upPlain(slipOf(QStringLiteral("R1")), french);
    QCOMPARE(forms(page), 2);
    QCOMPARE(count(page, QStringLiteral("R1")), 2);
    QCOMPARE(count(page, notes), 1);
    QCOMPARE(count(page, other), 0);
  }

  // The run over the print sequence: payers of four and two slips, and recipients whose
  // languages alternate, each getting the notes of its own.
  void theRunMakesEachCopyFromTheSelection() {
    nr4test::TestDirs dirs;
    nr4test::ReturnData data;
    QVERIFY2(data.ok(), qPrintable(data.error()));
    QVERIFY(data.putOperator(nr4test::sampleOperator(1)));
    // n runs on through both payers, so the second payer's recipients are numbers 5 and 6 and no
    // identifier comes twice.
    int n = 0;
    for (int recipients : {4, 2}) {
      Payer p = nr4test::samplePayer(recipients);
      // The payer has to be added before its recipients, which are filed under its AUTOINC.
      QVERIFY(data.addPayer(p));
      for (int i = 0; i < recipients; ++i) {
        Recipient r = nr4test::sampleRecipient(++n);
        r.NAME_01 = QStringLiteral("Name %1").arg(n); // the print sequence's order
        // Even numbers read French, so the language changes from one recipient to the next and a
        // run that kept the last one's would be caught.
        r.LANGUAGEISFRENCH = n % 2 == 0 ? 1 : 0;
        QVERIFY(data.addRecipient(p.AUTOINC, r));
      }
    }
    Workspace ws{currentDirectories()};
    // The selection counts recipients, 4 + 2, not payers.
    QCOMPARE(selectPayers(ws, tagjob::Slips, 1), 6);

    SlipRun government(currentDirectories(), 1, SlipCopy::Government, kEnglish);
    QVERIFY(runToEnd(government));
    QCOMPARE(government.done(), 6);
    QCOMPARE(government.spool()->count(), 3);
    // One string lists the identifiers of one page: the fourth slip of the first payer is alone on
    // the second page, as in the test of the form itself.
    const QStringList ids{"R00001 R00002 R00003", "R00004", "R00005 R00006"};
    for (int page = 0; page < 3; ++page)
      for (const QString& id : ids[page].split(u' '))
        QVERIFY2(government.spool()->text(page).contains(id), qPrintable(id));

    // The same selection serves a second run, so making the government copy must not use it up.
    // Here every recipient has a page, 6 instead of 3.
    SlipRun recipient(currentDirectories(), 1, SlipCopy::Recipient, kEnglish);
    QVERIFY(runToEnd(recipient));
    QCOMPARE(recipient.spool()->count(), 6);
    QCOMPARE(int(recipient.recipientPages().size()), 6);
    for (int page = 0; page < 6; ++page) {
      const QString text = recipient.spool()->text(page);
      // Pages count from 0 and recipients from 1, so page 1 belongs to recipient 2 and is French.
      const bool french = (page + 1) % 2 == 0;
      QVERIFY2(text.contains(french ? QStringLiteral("Notes au bénéficiaire")
                                    : QStringLiteral("Notes to the recipient")),
               qPrintable(QString::number(page)));
      // The number is padded to five digits to match identifiers such as R00001, and the two slips
      // on the page make it appear twice.
      QCOMPARE(text.count(QStringLiteral("R%1").arg(page + 1, 5, 10, QChar(u'0'))), 2);
    }
  }

  void cancellingARunKeepsNothing() {
    nr4test::TestDirs dirs;
    QString error;
    QVERIFY2(nr4test::buildReturnData(2, 5, 1, &error), qPrintable(error));
    Workspace ws{currentDirectories()};
    // Two payers of five recipients each put 10 slips in the selection, more than the run gets
    // through before it is cancelled.
    QVERIFY(selectPayers(ws, tagjob::Slips, 1) == 10);
    SlipRun run(currentDirectories(), 1, SlipCopy::Payer, kEnglish);
    QString directory;
    // The spool's directory is noted from inside the callback, while the run is working, and
    // returning false then cancels it.
    const bool made = runToEnd(run, [&](qint64, qint64) {
      directory = run.spool()->directory();
      return false;
    });
    QVERIFY(!made);
    // A path noted at all shows that the callback was called; without it the checks below would
    // not be looking at the spool.
    QVERIFY(!directory.isEmpty());
    QVERIFY(QDir(directory).exists()); // until the run goes
    // Cancelling leaves the files in place, so it is discard that removes the directory, and the
    // caller may choose the moment.
    run.spool()->discard();
    QVERIFY(!QDir(directory).exists());
  }

  void namesTheRecipientFiles_data() {
    QTest::addColumn<QStringList>("entries"); // payer id|recipient id|name|record
    QTest::addColumn<QStringList>("names");
    QTest::newRow("identifiers and name")
        << QStringList{"P1|R1|Smith, John|7"} << QStringList{"P1 R1 Smith, John.pdf"};
    // A run of forbidden characters becomes a single underscore, so ?" between B and C gives one.
    // In the second entry both identifiers are empty and the name is just a blank and dots, which
    // leaves nothing, so the fixed name "recipient" is used.
    QTest::newRow("characters no file name may hold")
        << QStringList{"P/1|R:1|A*B?\"C\"<D>|7", "|| ..|8"}
        << QStringList{"P_1 R_1 A_B_C_D_.pdf", "recipient.pdf"};
    // Smith and SMITH clash because names are compared without regard to case, as some file
    // systems do. Both of them take their record number, the first one too, while R2 keeps its
    // plain name.
    QTest::newRow("a clash takes the record numbers")
        << QStringList{"P1|R1|Smith|7", "P1|R1|SMITH|9", "P1|R2|Smith|8"}
        << QStringList{"P1 R1 Smith (7).pdf", "P1 R1 SMITH (9).pdf", "P1 R2 Smith.pdf"};
    QTest::newRow("accented letters stay")
        << QStringList{"P1|R1|Gagné, Éloïse|3"} << QStringList{"P1 R1 Gagné, Éloïse.pdf"};
  }
  void namesTheRecipientFiles() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, names);
    std::vector<RecipientPage> pages;
    for (const QString& e : entries) {
      // split keeps empty parts, so an entry without identifiers still has four fields and f[3]
      // exists.
      const QStringList f = e.split(u'|');
      pages.push_back({1, f[3].toInt(), f[0], f[1], f[2]});
    }
    const std::vector<QString> got = recipientPdfNames(pages);
    // The names come back in the order of the pages, so a caller can match them by index.
    QCOMPARE(QStringList(got.begin(), got.end()), names);
  }
};

NR4_TEST(NR4SlipTest)
#include "NR4SlipTest.moc"
