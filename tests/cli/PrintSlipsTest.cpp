// `nr4 print slips` run as a user runs it, without a display: the copies chosen, in their order,
// in one PDF file; each recipient's copy in a file of its own holding that recipient alone; the
// slips of recipients named by identifier or record number; and the wrong usages.
#include "CliFixture.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "TestMain.h"
#include "core/efile/ReturnFixture.h"

#include <QRegularExpression>
#include <QTest>

using namespace nr4;

namespace {

// Operator 1 and payers P000004 (four recipients, R00001 …) and P000002 (two).
bool buildSlipData(QString* error) {
  nr4test::ReturnData data;
  bool ok = data.ok() && data.putOperator(nr4test::sampleOperator(1));
  // Counts on across both payers, so the recipient numbers do not start again: P000004 has R00001
  // to R00004, P000002 has R00005 and R00006.
  int n = 0;
  // The same number picks the sample payer and says how many recipients it gets.
  for (int recipients : {4, 2}) {
    Payer p = nr4test::samplePayer(recipients);
    ok = ok && data.addPayer(p);
    for (int i = 0; i < recipients && ok; ++i) {
      Recipient r = nr4test::sampleRecipient(++n);
      // A name with a single digit, which the tests find again in the names of the PDF files and,
      // by pattern, in the text of the pages.
      r.NAME_01 = QStringLiteral("Name %1").arg(n);
      ok = data.addRecipient(p.AUTOINC, r);
    }
  }
  // Falls back to a fixed text when the data has no message, so that a failed set-up never shows a
  // blank reason.
  if (!ok) *error = data.error().isEmpty() ? QStringLiteral("not stored") : data.error();
  return ok;
}

// Puts the command and a valid operator in front. The rows that need no operator or an unknown one
// write out their whole list instead.
QStringList slips(QStringList more) {
  return QStringList{"print", "slips", "--operator", "Operator 1"} + more;
}

} // namespace

// The tests read the finished PDF files back as text, one string a page, and tell copies by their
// printed titles and recipients by identifier or name. Paths are joined straight to root(), which
// therefore has to end in a separator.
class PrintSlipsTest : public QObject {
  Q_OBJECT

private slots:
  void printsTheCopiesInTheirOrder() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    NR4_REQUIRE_FIXTURE(nr4test::kPdfInfo);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildSlipData(&error), qPrintable(error));
    const QString pdf = desk.dirs().root() + QStringLiteral("slips.pdf");
    // Given out of order, printed in the run's: the payer copy after the government's.
    const nr4test::Ran ran = desk.runProgram(desk.withStart(
        slips({"--payers", "all", "--copies", "payer,government", "--pdf", "slips.pdf"})));
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    // Standard output is exactly the full path of the file, although the option gave a relative
    // name.
    QCOMPARE(ran.out, QDir::toNativeSeparators(pdf) + u'\n');
    const QStringList pages = nr4test::pdfText(pdf);
    // Three pages a copy, two for P000004 and one for P000002, times two copies. The check comes
    // first because the pages are then read by index.
    QCOMPARE(pages.size(), 6);
    for (int p = 0; p < 6; ++p)
      QVERIFY2(pages[p].contains(p < 3 ? QStringLiteral("Government copy")
                                       : QStringLiteral("Payer's copy")),
               qPrintable(pages[p]));
    // R00004 is the last recipient of P000004 and R00005 the first of P000002: their slips must
    // not share a page, so each payer starts a new one.
    QVERIFY(pages[1].contains(QStringLiteral("R00004")) && !pages[1].contains("R00005"));
    QVERIFY(pages[2].contains(QStringLiteral("R00006")));
  }

  // Each recipient file holds that recipient's page alone; the copies given still print.
  void writesEachRecipientsCopyToAFileOfItsOwn() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    NR4_REQUIRE_FIXTURE(nr4test::kPdfInfo);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildSlipData(&error), qPrintable(error));
    const QString root = desk.dirs().root();
    // Recipient #5 by its record number; a payer by its identifier.
    const nr4test::Ran ran = desk.runProgram(
        desk.withStart(slips({"--recipients", "P000004:R00002,P000002:#5", "--copies", "government",
                              "--pdf", "gov.pdf", "--recipient-pdfs", "to send"})));
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    const QStringList files = QDir(root + "to send").entryList(QDir::Files, QDir::Name);
    // Sorted by name, so P000002 comes first although it was given second. A file name is made of
    // the payer's identifier, the recipient's identifier and the recipient's name.
    QCOMPARE(files, (QStringList{"P000002 R00005 Name 5.pdf", "P000004 R00002 Name 2.pdf"}));
    // One line for each file written: gov.pdf and the two recipient files.
    QCOMPARE(ran.out.split(u'\n', Qt::SkipEmptyParts).size(), 3);
    for (const QString& f : files) {
      const QString path = root + "to send/" + f;
      QCOMPARE(nr4test::pdfPageSizes(path).size(), 1);
      const QString text = nr4test::pdfText(path).join(u' ');
      // Drops the two identifiers and the ".pdf": "P000002 R00005 Name 5.pdf" gives "Name 5".
      const QString own = f.section(u' ', 2).chopped(4);
      QCOMPARE(text.count(own), 2);
      // The recipient's own name is found twice, and so is any name of this form. Together the two
      // counts prove that no other recipient is on the page.
      QCOMPARE(text.count(QRegularExpression(QStringLiteral("Name \\d"))), 2);
    }
    const QStringList government = nr4test::pdfText(root + "gov.pdf");
    QCOMPARE(government.size(), 2); // one page a payer
    // The recipient copies go to their own files only and must not slip into the file of the
    // copies named.
    QVERIFY(!government.join(u' ').contains(QStringLiteral("Recipient's copy")));
  }

  void refusalsAndUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::newRow("no operator") << QStringList{"print",    "slips", "--payers", "all",
                                                "--copies", "payer", "--pdf",    "a.pdf"}
                                 << 2 << "The option --operator is missing.";
    // Both options together and neither of them, the next row, get the same message: exactly one
    // has to be given.
    QTest::newRow("payers and recipients")
        << slips({"--payers", "all", "--recipients", "P000004:R00001", "--copies", "payer", "--pdf",
                  "a.pdf"})
        << 2 << "Give one of --payers and --recipients.";
    QTest::newRow("neither") << slips({"--copies", "payer", "--pdf", "a.pdf"}) << 2
                             << "Give one of --payers and --recipients.";
    QTest::newRow("an unknown copy")
        << slips({"--payers", "all", "--copies", "payer,agency", "--pdf", "a.pdf"}) << 2
        << "Give --copies as recipient, government, payer, office or extra";
    QTest::newRow("no copies") << slips({"--payers", "all", "--pdf", "a.pdf"}) << 2
                               << "Give --copies as recipient";
    QTest::newRow("no destination") << slips({"--payers", "all", "--copies", "payer"}) << 2
                                    << "Give one of --pdf and --printer.";
    // One unknown identifier refuses the whole run, even though P000004 is on file: no PDF is left
    // for the payer that was found.
    QTest::newRow("an unknown payer")
        << slips({"--payers", "P000004,NOPE", "--copies", "payer", "--pdf", "a.pdf"}) << 1
        << "No payer of the 2009 tax year has the identifier \"NOPE\".";
    // R00001 exists, but under P000004. A recipient is looked up within the payer named before the
    // colon.
    QTest::newRow("a recipient of another payer")
        << slips({"--recipients", "P000002:R00001", "--copies", "payer", "--pdf", "a.pdf"}) << 1
        << "The payer \"P000002\" has no recipient \"R00001\" to print.";
    QTest::newRow("an unknown operator")
        << QStringList{"print", "slips",    "--operator", "Nobody", "--payers",
                       "all",   "--copies", "payer",      "--pdf",  "a.pdf"}
        << 1 << "No operator is named \"Nobody\".";
  }
  void refusalsAndUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildSlipData(&error), qPrintable(error));
    const nr4test::Ran ran = desk.runProgram(desk.withStart(arguments));
    QCOMPARE(ran.status, status);
    QVERIFY2(ran.err.startsWith(err), qPrintable(ran.err));
    // Output lists the files written, so a refused run has to leave it empty.
    QVERIFY(ran.out.isEmpty());
    QVERIFY(!QFile::exists(desk.dirs().root() + QStringLiteral("a.pdf")));
  }
};

NR4_TEST(PrintSlipsTest)
#include "PrintSlipsTest.moc"
