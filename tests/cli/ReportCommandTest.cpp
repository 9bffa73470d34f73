// `nr4 report …` run as a user runs it, without a display: each report written to a PDF file
// in landscape with the window's pages, the payers and order of the command line, the program's
// language, and the wrong usages refused.
#include "CliFixture.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "TestMain.h"
#include "core/efile/ReturnFixture.h"

#include <QTest>

namespace {

// Two payers, "B1 Beta Ltd" and "A1 Acme Ltd", with two recipients each.
bool twoPayers() {
  nr4test::ReturnData data;
  if (!data.ok()) return false;
  nr4::Payer beta = nr4test::samplePayer(1);
  beta.USER_ID = QStringLiteral("B1");
  beta.SLIPNAME_01 = QStringLiteral("Beta Ltd");
  nr4::Payer acme = nr4test::samplePayer(2);
  acme.USER_ID = QStringLiteral("A1");
  acme.SLIPNAME_01 = QStringLiteral("Acme Ltd");
  if (!data.addPayer(beta) || !data.addPayer(acme)) return false;
  nr4::Recipient zed = nr4test::sampleRecipient(1);
  zed.NAME_01 = QStringLiteral("Zed, Zoe");
  zed.USER_ID = QStringLiteral("000001");
  nr4::Recipient amy = nr4test::sampleRecipient(2);
  amy.NAME_01 = QStringLiteral("Amy, Ann");
  amy.USER_ID = QStringLiteral("000002");
  for (std::int32_t payer : {beta.AUTOINC, acme.AUTOINC})
    if (!data.addRecipient(payer, zed) || !data.addRecipient(payer, amy)) return false;
  return true;
}

} // namespace

class ReportCommandTest : public QObject {
  Q_OBJECT

private slots:
  void reportsToPdf_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("inOrder");
    QTest::newRow("payer status by name")
        << QStringList{"payer-status"} << 1
        << QStringList{"Payer Status Report - NR4", "Acme Ltd", "Beta Ltd", "2 Payers"};
    QTest::newRow("payer status by identifier")
        << QStringList{"payer-status", "--order", "identifier"} << 1
        << QStringList{"A1", "B1", "2 Payers"};
    QTest::newRow("reconciliation of one payer")
        << QStringList{"reconciliation", "--payers", "B1"} << 1
        << QStringList{"NR4 Reconciliation Report", "B1 - Beta Ltd", "Amy, Ann", "Zed, Zoe"};
    QTest::newRow("recipient list by identifier, payers by name")
        << QStringList{"recipient-list", "--order", "identifier"} << 2
        << QStringList{"A1 - Acme Ltd", "Zed, Zoe", "Amy, Ann", "B1 - Beta Ltd", "Zed, Zoe"};
  }
  void reportsToPdf() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    NR4_REQUIRE_FIXTURE(nr4test::kPdfInfo);
    QFETCH(QStringList, arguments);
    QFETCH(int, pages);
    QFETCH(QStringList, inOrder);
    nr4test::CommandDesk desk;
    QVERIFY(twoPayers());
    const QString pdf = desk.dirs().root() + QStringLiteral("report.pdf");
    const nr4test::Ran ran = desk.runProgram(
        desk.withStart(QStringList{"report"} + arguments + QStringList{"--pdf", pdf}));
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    QCOMPARE(ran.out, QDir::toNativeSeparators(pdf) + u'\n');
    const QStringList sizes = nr4test::pdfPageSizes(pdf);
    QCOMPARE(sizes.size(), pages);
    for (const QString& size : sizes)
      QCOMPARE(size, QStringLiteral("792 x 612 pts (letter)"));
    const QString text = nr4test::pdfText(pdf).join(u' ');
    qsizetype at = 0;
    for (const QString& word : inOrder) {
      at = text.indexOf(word, at);
      QVERIFY2(at >= 0, qPrintable(word + QStringLiteral(" in ") + text));
    }
  }

  void inTheProgramsLanguage() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::CommandDesk desk;
    desk.writeSettings("[Global]\nLanguage=1\nGreenBar=0\n");
    QVERIFY(twoPayers());
    const QString pdf = desk.dirs().root() + QStringLiteral("liste.pdf");
    const nr4test::Ran ran =
        desk.runProgram(desk.withStart({"report", "recipient-list", "--pdf", pdf}));
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    QVERIFY(nr4test::pdfText(pdf).value(0).contains(QStringLiteral("Liste des Bénéficiaires")));
  }

  void refusalsAndUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::newRow("no report") << QStringList{"report"} << 2 << "No report given.";
    QTest::newRow("unknown report")
        << QStringList{"report", "bogus", "--pdf", "a.pdf"} << 2 << "Unknown report: bogus.";
    QTest::newRow("no destination")
        << QStringList{"report", "payer-status"} << 2 << "Give one of --pdf and --printer.";
    QTest::newRow("wrong order") << QStringList{"report", "payer-status", "--order",
                                                "size",   "--pdf",        "a.pdf"}
                                 << 2 << "The option --order takes name or identifier";
    QTest::newRow("payers for every payer's report")
        << QStringList{"report", "payer-status", "--payers", "A1", "--pdf", "a.pdf"} << 2
        << "payers";
    QTest::newRow("an unknown payer")
        << QStringList{"report", "reconciliation", "--payers", "Q9", "--pdf", "a.pdf"} << 1
        << "\"Q9\"";
    QTest::newRow("a record number that names no payer")
        << QStringList{"report", "reconciliation", "--payers", "#9", "--pdf", "a.pdf"} << 1 << "#9";
  }
  void refusalsAndUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    nr4test::CommandDesk desk;
    QVERIFY(twoPayers());
    const nr4test::Ran ran = desk.runProgram(desk.withStart(arguments));
    QCOMPARE(ran.status, status);
    QVERIFY2(ran.err.contains(err), qPrintable(ran.err));
    QVERIFY(!QFile::exists(desk.dirs().root() + QStringLiteral("a.pdf")));
  }

  void aReportWithoutPagesWritesNoFile() {
    nr4test::CommandDesk desk;
    nr4test::ReturnData data;
    QVERIFY(data.ok());
    nr4::Payer lone = nr4test::samplePayer(1);
    QVERIFY(data.addPayer(lone));
    const QString pdf = desk.dirs().root() + QStringLiteral("none.pdf");
    const nr4test::Ran ran =
        desk.runProgram(desk.withStart({"report", "reconciliation", "--pdf", pdf}));
    QCOMPARE(ran.status, 1);
    QCOMPARE(ran.err.trimmed(), QStringLiteral("Nothing to Print."));
    QVERIFY(!QFile::exists(pdf));
  }
};

NR4_TEST(ReportCommandTest)
#include "ReportCommandTest.moc"
