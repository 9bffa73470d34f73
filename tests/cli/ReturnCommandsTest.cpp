// check-return and make-return in the test's process: the payers they tag, the values they
// refuse, the check that stops a return unless forced, the language of their words and their
// progress.
#include "CliFixture.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "ScriptedPrinters.h"
#include "TestMain.h"
#include "core/efile/ReturnFixture.h"
#include "core/selection/Selection.h"
#include "core/shell/DataDirectory.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace nr4;

namespace {

const QString kOperator = QStringLiteral("Operator 1");

// The slip names of operator 1's payers tagged for the return, in tag order.
QStringList taggedForTheReturn() {
  Workspace ws{currentDirectories()};
  Table<TagFile> tags(ws, tables::TagFile_);
  QStringList names;
  if (!tags.open()) return {QStringLiteral("the tags cannot be read")};
  tags.clear();
  tags.rec.USR = 1;
  tags.rec.TBL = tagjob::RevCanFile;
  tags.setOrder(TagFile::PtrKey, 2);
  while (tags.next() == Status::Ok)
    names << tags.rec.SUMNAME;
  return names;
}

// The standard data (payers P000001 … P000003, each with two slips, all tagged) and payers the
// identifiers cannot pick: one of an earlier year and two of one identifier.
bool buildChoiceData(QString* error) {
  if (!nr4test::buildReturnData(3, 2, 1, error)) return false;
  nr4test::ReturnData data;
  Payer old = nr4test::samplePayer(4);
  old.USER_ID = QStringLiteral("OLD");
  old.YEAR = QStringLiteral("2008");
  old.PERIODENDDATE = 20081231;
  Payer twin = nr4test::samplePayer(5);
  twin.USER_ID = QStringLiteral("TWIN");
  Payer twin2 = twin;
  twin2.SLIPNAME_01 = QStringLiteral("Payer 000006");
  const bool ok = data.addPayer(old) && data.addPayer(twin) && data.addPayer(twin2);
  if (!ok) *error = data.error();
  return ok;
}

// The last line of a return whose reports were written as PDF files in `directory`.
QString reportsWrittenIn(const QString& directory, const QString& xmlName) {
  const QString base = directory + QFileInfo(xmlName).completeBaseName();
  return QStringLiteral("Internal report: written in %1. T619 transmittal: written in %2.")
      .arg(QDir::toNativeSeparators(base + "-internal.pdf"),
           QDir::toNativeSeparators(base + "-transmittal.pdf"));
}

QStringList makeReturn(const QStringList& more = {}) {
  return QStringList{"make-return", "--operator", kOperator, "--random", "48213377"} + more;
}

} // namespace

class ReturnCommandsTest : public QObject {
  Q_OBJECT

private:
  // No test prints on a printer of the computer it runs on.
  nr4test::ScriptedPrinters noPrinter_{{}, {}};

private slots:
  void makesTheReturnNamedByItsNumbers() {
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(3, 2, 1, &error), qPrintable(error));
    const nr4test::Ran ran = desk.run(makeReturn({"--submission", "7"}));
    QVERIFY2(ran.status == cli::kSuccess, qPrintable(ran.err));
    const QString xml = desk.dirs().dataPath() + QStringLiteral("NR4-2009-48213377-007.xml");
    QCOMPARE(ran.out, QDir::toNativeSeparators(xml));
    // Without a printer the reports go beside the return, and only the last line says so.
    QCOMPARE(ran.err,
             QStringLiteral("Payers filed (3): Payer 000001; Payer 000002; Payer 000003.\n") +
                 reportsWrittenIn(desk.dirs().dataPath(), xml));
    QVERIFY(QFile::exists(xml));
    QCOMPARE(G.XMLFILENAME, xml);
    QCOMPARE(G.User, 1);
    QCOMPARE(taggedForTheReturn(), (QStringList{"Payer 000001", "Payer 000002", "Payer 000003"}));
  }

  // A return made again under the same name replaces the earlier one, and says so in the
  // language of the settings.
  void tellsThatItReplacedAnEarlierReturn_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("told");
    QTest::newRow("English") << 0 << "The return replaced the earlier return of the same name, %1.";
    QTest::newRow("French")
        << 1 << "La déclaration a remplacé la déclaration précédente du même nom, %1.";
  }
  void tellsThatItReplacedAnEarlierReturn() {
    QFETCH(int, language);
    QFETCH(QString, told);
    nr4test::CommandDesk desk;
    desk.writeSettings(QStringLiteral("[Global]\nLanguage=%1\n").arg(language).toUtf8());
    QString error;
    QVERIFY2(nr4test::buildReturnData(1, 1, 1, &error), qPrintable(error));
    const QString xml = desk.dirs().dataPath() + QStringLiteral("NR4-2009-48213377-001.xml");
    QFile earlier(xml);
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier return") > 0);
    earlier.close();
    const nr4test::Ran ran = desk.run(makeReturn());
    QVERIFY2(ran.status == cli::kSuccess, qPrintable(ran.err));
    QCOMPARE(ran.err.section(u'\n', 0, 0), told.arg(QDir::toNativeSeparators(xml)));
    QCOMPARE(ran.out, QDir::toNativeSeparators(xml));
    QVERIFY(QFileInfo(xml).size() > 100);
  }

  // Refused identifiers leave the tags of the last selection as they were.
  void tagsThePayersNamedByTheirIdentifiers_data() {
    QTest::addColumn<QString>("payers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("tagged");
    QTest::addColumn<QString>("refusal");
    const QStringList all{"Payer 000001", "Payer 000002", "Payer 000003"};
    QTest::newRow("all") << "all" << 0 << (all + QStringList{"Payer 000005", "Payer 000006"}) << "";
    QTest::newRow("two of them") << "P000003,P000001" << 0
                                 << QStringList{"Payer 000001", "Payer 000003"} << "";
    QTest::newRow("one named twice") << "P000002,P000002" << 0 << QStringList{"Payer 000002"} << "";
    QTest::newRow("unknown") << "P000001,NOPE" << 1 << all
                             << "No payer of the 2009 tax year has the identifier \"NOPE\".";
    QTest::newRow("of another year, which the list does not show")
        << "OLD" << 1 << all << "No payer of the 2009 tax year has the identifier \"OLD\".";
    QTest::newRow("two payers of one identifier")
        << "TWIN" << 1 << all << "More than one payer of the 2009 tax year has the identifier";
    QTest::newRow("one of them by its record number")
        << "P000001,#6" << 0 << QStringList{"Payer 000001", "Payer 000006"} << "";
  }
  void tagsThePayersNamedByTheirIdentifiers() {
    QFETCH(QString, payers);
    QFETCH(int, status);
    QFETCH(QStringList, tagged);
    QFETCH(QString, refusal);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(buildChoiceData(&error), qPrintable(error));
    const nr4test::Ran ran =
        desk.run({"check-return", "--operator", kOperator, "--payers", payers});
    QCOMPARE(ran.status, status);
    if (status == cli::kSuccess)
      QCOMPARE(ran.out, QStringLiteral("The return passes the check."));
    else
      QVERIFY2(ran.err.startsWith(refusal), qPrintable(ran.err));
    QCOMPARE(taggedForTheReturn(), tagged);
  }

  // A value no run could use is wrong usage (2), refused before the start-up directory is laid
  // down; an operator that is not on file is a refusal (1).
  void refusesValuesItCannotUse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("seven digits") << makeReturn({"--random", "4821337"}) << 2
                                  << "The random number must have eight digits";
    QTest::newRow("leading zero") << makeReturn({"--random", "04821337"}) << 2
                                  << "The random number must have eight digits";
    QTest::newRow("not a number") << makeReturn({"--random", "4821337x"}) << 2
                                  << "The random number must have eight digits";
    QTest::newRow("never drawn") << makeReturn({"--random", "12345678"}) << 2
                                 << "12345678 is the number shown before one is drawn";
    QTest::newRow("submission 0") << makeReturn({"--submission", "0"}) << 2
                                  << "The submission number must be from 1 to 255";
    QTest::newRow("submission 256") << makeReturn({"--submission", "256"}) << 2
                                    << "The submission number must be from 1 to 255";
    QTest::newRow("unknown operator")
        << QStringList{"make-return", "--operator", "Nobody", "--random", "48213377"} << 1
        << "No operator is named \"Nobody\".";
    QTest::newRow("both report destinations")
        << makeReturn({"--reports-pdf", ".", "--reports-printer", "office"}) << 2
        << "Give --reports-pdf or --reports-printer, not both.";
    QTest::newRow("no reports directory") << makeReturn({"--reports-pdf", "/nonexistent/reports"})
                                          << 2 << "The directory of --reports-pdf does not exist";
    QTest::newRow("no such reports printer")
        << makeReturn({"--reports-printer", "no-such-printer"}) << 1
        << "There is no printer \"no-such-printer\" on this computer. Nothing was done.";
    QTest::newRow("an operator named twice without regard to case")
        << QStringList{"check-return", "--operator", "operator 1"} << 1
        << "Several operators are named \"operator 1\" without regard to letter case: "
           "\"OPERATOR 1\", \"Operator 1\".";
  }
  void refusesValuesItCannotUse() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, refusal);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(1, 1, 1, &error), qPrintable(error));
    {
      nr4test::ReturnData data;
      Users twin = nr4test::sampleOperator(2);
      twin.USERNAME = QStringLiteral("OPERATOR 1");
      QVERIFY(data.putOperator(twin));
    }
    const nr4test::Ran ran = desk.run(arguments);
    QCOMPARE(ran.status, status);
    QVERIFY2(ran.err.startsWith(refusal), qPrintable(ran.err));
    QVERIFY(ran.out.isEmpty());
    QCOMPARE(QDir(desk.dirs().dataPath()).entryList({"*.xml"}), QStringList());
    if (status != cli::kWrongUsage) return;
    // Given a start-up directory not made yet, the run lays nothing down.
    const QString fresh = desk.dirs().root() + QStringLiteral("fresh/");
    nr4test::RecordingConsole console;
    QCOMPARE(
        cli::runCommandLine(QStringList{"nr4"} + arguments +
                                QStringList{"--start", fresh, "--settings", desk.settingsFile(),
                                            "--data", desk.dirs().dataPath()},
                            console),
        cli::kWrongUsage);
    QVERIFY(!QFileInfo::exists(fresh));
  }

  // An operator is found by the exact name first, else by the one name that matches without
  // regard to letter case.
  void operatorNamesMatchExactlyThenWithoutCase_data() {
    QTest::addColumn<QString>("given");
    QTest::newRow("exact") << "Operator 1";
    QTest::newRow("in another case") << "OPERATOR 1";
    QTest::newRow("in small letters") << "operator 1";
  }
  void operatorNamesMatchExactlyThenWithoutCase() {
    QFETCH(QString, given);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(1, 1, 1, &error), qPrintable(error));
    const nr4test::Ran ran = desk.run({"check-return", "--operator", given});
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
  }

  // A problem is told as its record, the record's name, the field and the reason. The writer
  // would write this initial as it is; the tax authority would refuse it.
  void theCheckStopsTheReturnUnlessForced() {
    nr4test::CommandDesk desk;
    {
      nr4test::ReturnData data;
      Payer p = nr4test::samplePayer(1);
      Recipient r = nr4test::sampleRecipient(1);
      r.INITIAL_1 = QStringLiteral("1");
      QVERIFY2(data.putTransmitter(nr4test::sampleTransmitter()) &&
                   data.putOperator(nr4test::sampleOperator(1)) && data.addPayer(p) &&
                   data.addRecipient(p.AUTOINC, r),
               qPrintable(data.error()));
    }
    nr4test::Ran ran = desk.run({"check-return", "--operator", kOperator});
    QCOMPARE(ran.status, cli::kRefused);
    const QString problem = ran.err;
    QVERIFY2(problem.startsWith(QStringLiteral("Recipient \"Smith1, John\": ")) &&
                 problem.count(QStringLiteral(": ")) >= 2 && !problem.contains(u'\n'),
             qPrintable(problem));
    QVERIFY(ran.out.isEmpty());

    ran = desk.run(makeReturn());
    QCOMPARE(ran.status, cli::kRefused);
    QVERIFY2(ran.err.startsWith(problem + u'\n') && ran.err.contains("--force"),
             qPrintable(ran.err));
    QVERIFY(ran.out.isEmpty());
    QCOMPARE(QDir(desk.dirs().dataPath()).entryList({"*.xml"}), QStringList());

    ran = desk.run(makeReturn({"--force"}));
    QVERIFY2(ran.status == cli::kSuccess, qPrintable(ran.err));
    QCOMPARE(ran.err, problem + QStringLiteral("\nPayers filed (1): Payer 000001.\n") +
                          reportsWrittenIn(desk.dirs().dataPath(), ran.out));
    QVERIFY(QFile::exists(ran.out));
  }

  // A control character stored in a table: the check names it, and no --force writes a return
  // that no XML parser would read. The work files of the last return are left as they were.
  void aCharacterTheXmlCannotHoldStopsEvenAForcedReturn() {
    nr4test::CommandDesk desk;
    {
      nr4test::ReturnData data;
      Payer p = nr4test::samplePayer(1);
      QVERIFY2(data.putTransmitter(nr4test::sampleTransmitter()) &&
                   data.putOperator(nr4test::sampleOperator(1)) && data.addPayer(p) &&
                   data.addRecipient(p.AUTOINC, nr4test::sampleRecipient(1)),
               qPrintable(data.error()));
    }
    const QString raw =
        nr4test::putRaw(nr4::tables::Recipient, 1, "SURNAME_1", QStringLiteral("Smith\u0001"));
    QVERIFY2(raw.isEmpty(), qPrintable(raw));
    const QString lastReturn = desk.dirs().startPath() + QStringLiteral("NR4RCTTAX.001");
    {
      QFile f(lastReturn);
      QVERIFY(f.open(QIODevice::WriteOnly) && f.write("the last return") == 15);
    }
    const nr4test::Ran ran = desk.run(makeReturn({"--force"}));
    QVERIFY2(ran.status == cli::kRefused, qPrintable(ran.err + ran.out));
    QVERIFY2(ran.err.contains(QStringLiteral("control character (U+0001)")) &&
                 ran.err.contains(QStringLiteral("even with --force")),
             qPrintable(ran.err));
    QVERIFY(ran.out.isEmpty());
    QCOMPARE(QDir(desk.dirs().dataPath()).entryList({"*.xml*"}), QStringList());
    QFile f(lastReturn);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("the last return"));
  }

  // The two reports as PDF files in the directory given, read back: the internal report's
  // title, lines and totals, the transmittal's file name and count of summaries.
  void writesTheReportsInTheDirectoryGiven() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(2, 3, 1, &error), qPrintable(error));
    const QString out = desk.dirs().root() + QStringLiteral("reports/");
    QVERIFY(QDir().mkpath(out));
    const nr4test::Ran ran = desk.run(makeReturn({"--reports-pdf", out}));
    QVERIFY2(ran.status == cli::kSuccess, qPrintable(ran.err));
    const QString xml = desk.dirs().dataPath() + QStringLiteral("NR4-2009-48213377-001.xml");
    QCOMPARE(ran.out, QDir::toNativeSeparators(xml));
    QCOMPARE(ran.err, QStringLiteral("Payers filed (2): Payer 000001; Payer 000002.\n") +
                          reportsWrittenIn(out, xml));
    const QString internal =
        nr4test::pdfText(out + "NR4-2009-48213377-001-internal.pdf").join(u' ');
    QVERIFY2(internal.contains("Internet File Report - NR4") &&
                 internal.contains("NR4-2009-48213377-001.xml"),
             qPrintable(internal));
    QVERIFY2(internal.contains("Payer 000001") && internal.contains("Payer 000002"),
             qPrintable(internal));
    QVERIFY2(internal.contains(QRegularExpression("\\b2 Summaries 6\\b")), qPrintable(internal));
    const std::vector<nr4test::PdfWord> t619 =
        nr4test::pdfWords(out + "NR4-2009-48213377-001-transmittal.pdf");
    QCOMPARE(nr4test::lineAt(t619, 0, 1856, 6863, 4400).text, QFileInfo(xml).fileName());
    QCOMPARE(nr4test::lineAt(t619, 0, 6500, 5705, 7200).text, QStringLiteral("2"));
    QCOMPARE(QDir(desk.dirs().dataPath()).entryList({"*.pdf"}), QStringList());
  }

  // A report that cannot be written leaves the return written, says so, and ends with 3.
  void aReportNotWrittenLeavesTheReturn() {
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(1, 1, 1, &error), qPrintable(error));
    const QString out = desk.dirs().root() + QStringLiteral("reports/");
    QVERIFY(QDir().mkpath(out));
    // A directory where the internal report's file should go: it cannot be written.
    QVERIFY(QDir().mkpath(out + "NR4-2009-48213377-001-internal.pdf"));
    const nr4test::Ran ran = desk.run(makeReturn({"--reports-pdf", out}));
    QCOMPARE(ran.status, cli::kReturnWithoutReports);
    const QString xml = desk.dirs().dataPath() + QStringLiteral("NR4-2009-48213377-001.xml");
    QCOMPARE(ran.out, QDir::toNativeSeparators(xml));
    QVERIFY(QFileInfo(xml).size() > 100);
    QVERIFY2(ran.err.endsWith(
                 QStringLiteral("Internal report: not printed. T619 transmittal: written in %1.")
                     .arg(QDir::toNativeSeparators(out + "NR4-2009-48213377-001-transmittal.pdf"))),
             qPrintable(ran.err));
  }

  // Payer 1 files a slip; payer 2 has a recipient without one; payer 3, of 2008, no selection
  // of this year takes. The commands tell both left out, without failing; what would vanish
  // with them, and a record without a name, are problems named by identifier and number.
  void tellsWhatTheReturnLeavesOut_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("make");
    QTest::addColumn<QString>("mended"); // "remitted", "unnamed" or nothing
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("told"); // standard error, line by line
    const QString noSlip = QStringLiteral(
        "Notice: payer \"Payer 000002\" is left out of the return. It has no recipient with an "
        "NR4 slip, so the return has nothing of it to file.");
    const QString oldYear = QStringLiteral(
        "Notice: payer \"Payer 000003\" is left out of the return. Its tax year is 2008, and "
        "the return of 2009 takes the payers of 2009 alone.");
    QTest::newRow("checked") << 0 << false << "" << int(cli::kSuccess)
                             << QStringList{noSlip, oldYear};
    QTest::newRow("made in French")
        << 1 << true << "" << int(cli::kSuccess)
        << QStringList{"Avis : le payeur « Payer 000002 » est laissé hors de la déclaration. Il "
                       "n'a aucun bénéficiaire avec un feuillet NR4 : la déclaration n'a donc "
                       "rien à produire pour lui.",
                       "Avis : le payeur « Payer 000003 » est laissé hors de la déclaration. Son "
                       "année d'imposition est 2008, et la déclaration de 2009 ne prend que les "
                       "payeurs de 2009.",
                       "Payeurs déclarés (1) : Payer 000001.", "Rapport interne : écrit dans "};
    QTest::newRow("remittances without slips")
        << 0 << false << "remitted" << int(cli::kRefused)
        << QStringList{"Payer \"Payer 000002\": 82 - Tax remittances for year: The payer has no "
                       "recipient with an NR4 slip, so its summary is not filed and this amount, "
                       "1500.50, would not reach the tax authority. Add its slips, or set the "
                       "amount to zero.",
                       noSlip, oldYear};
    QTest::newRow("a payer without a name")
        << 0 << false << "unnamed" << int(cli::kRefused)
        << QStringList{"Payer \"P000001 #1\": Payer: It is blank, and the return cannot be filed "
                       "without it.",
                       noSlip, oldYear};
  }
  void tellsWhatTheReturnLeavesOut() {
    QFETCH(int, language);
    QFETCH(bool, make);
    QFETCH(QString, mended);
    QFETCH(int, status);
    QFETCH(QStringList, told);
    nr4test::CommandDesk desk;
    desk.writeSettings(QStringLiteral("[Global]\nLanguage=%1\n").arg(language).toUtf8());
    {
      nr4test::ReturnData data;
      Payer filed = nr4test::samplePayer(1);
      if (mended == "unnamed") filed.SLIPNAME_01.clear();
      Payer without = nr4test::samplePayer(2);
      if (mended == "remitted") without.TAXREMITTANCES = Decimal::money(150050);
      Payer old = nr4test::samplePayer(3);
      old.YEAR = QStringLiteral("2008");
      old.PERIODENDDATE = 20081231;
      Recipient noSlip = nr4test::sampleRecipient(2);
      noSlip.PRINT_NR = 0;
      QVERIFY2(data.putTransmitter(nr4test::sampleTransmitter()) &&
                   data.putOperator(nr4test::sampleOperator(1)) && data.addPayer(filed) &&
                   data.addRecipient(filed.AUTOINC, nr4test::sampleRecipient(1)) &&
                   data.addPayer(without) && data.addRecipient(without.AUTOINC, noSlip) &&
                   data.addPayer(old),
               qPrintable(data.error()));
    }
    const nr4test::Ran ran =
        desk.run(make ? makeReturn() : QStringList{"check-return", "--operator", kOperator});
    QCOMPARE(ran.status, status);
    QStringList lines = ran.err.split(u'\n');
    if (make) { // the last line names the reports, which other tests follow
      QVERIFY(QFile::exists(ran.out));
      QVERIFY2(lines.last().startsWith(told.takeLast()), qPrintable(lines.last()));
      lines.removeLast();
    }
    QCOMPARE(lines, told);
    if (status == cli::kSuccess && !make)
      QCOMPARE(ran.out, QStringLiteral("The return passes the check."));
  }

  void speaksTheLanguageOfTheSettings() {
    nr4test::CommandDesk desk;
    desk.writeSettings("[Global]\nLanguage=1\n");
    QString error;
    QVERIFY2(nr4test::buildReturnData(1, 1, 1, &error), qPrintable(error));
    nr4test::Ran ran = desk.run({"check-return", "--operator", "Personne"});
    QCOMPARE(ran.status, cli::kRefused);
    QCOMPARE(ran.err, QStringLiteral("Aucun opérateur ne s'appelle « Personne »."));
    ran = desk.run({"check-return", "--operator", kOperator});
    QCOMPARE(ran.status, cli::kSuccess);
    QCOMPARE(ran.out, QStringLiteral("La déclaration passe la vérification."));
  }

  void showsProgressOnlyToAConsoleThatShowsIt_data() {
    QTest::addColumn<bool>("shown");
    QTest::newRow("terminal") << true;
    QTest::newRow("pipe or file") << false;
  }
  void showsProgressOnlyToAConsoleThatShowsIt() {
    QFETCH(bool, shown);
    nr4test::CommandDesk desk;
    QString error;
    QVERIFY2(nr4test::buildReturnData(2, 3, 1, &error), qPrintable(error));
    nr4test::RecordingConsole console(shown);
    QCOMPARE(desk.run(makeReturn(), &console).status, cli::kSuccess);
    const QStringList lines = console.progressLines();
    if (!shown) {
      QVERIFY(lines.isEmpty());
      return;
    }
    for (const char* step : {"Check: 100%", "Work records: 100%", "XML return: 100%"})
      QVERIFY2(lines.contains(QLatin1String(step)), qPrintable(lines.join(u'|')));
    QVERIFY(lines.last().isEmpty());             // the line is cleared when the step ends
    for (qsizetype i = 1; i < lines.size(); ++i) // a figure is shown once, when it changes
      QVERIFY2(lines[i] != lines[i - 1], qPrintable(lines[i]));
  }
};

NR4_TEST(ReturnCommandsTest)
#include "ReturnCommandsTest.moc"
