// `nr4 print test-page` run as a user runs it, without a display: the page written to a PDF
// file in the program's language and nothing else left, a printer that is not there refused
// with PDF offered, and the wrong usages.
#include "CliFixture.h"
#include "Fixtures.h"
#include "PdfReading.h"
#include "TestMain.h"

#include <QRegularExpression>
#include <QTest>

// Runs the built program as its own process and judges it by exit status, by what it writes to
// each output stream and, for the test page, by the PDF it leaves. Every test makes a fresh
// CommandDesk, so no run sees the files of another. Two of the tests are driven by tables: Qt Test
// calls the _data slot first, then the slot of the same name once for each row, where QFETCH reads
// the columns by name.
class PrintCommandTest : public QObject {
  Q_OBJECT

private slots:
  void testPageToPdf_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << 0 << QStringLiteral("NR4 - 2009: test page");
    QTest::newRow("French") << 1 << QStringLiteral("NR4 - 2009 : page d'essai");
  }
  void testPageToPdf() {
    NR4_REQUIRE_FIXTURE(nr4test::kPdfToText);
    NR4_REQUIRE_FIXTURE(nr4test::kPdfInfo);
    QFETCH(int, language);
    QFETCH(QString, title);
    nr4test::CommandDesk desk;
    // The program is a separate process, so the language reaches it through this file, which has
    // to be written before the run: row 1 writes Language=1 and expects the French title.
    desk.writeSettings(QStringLiteral("[Global]\nLanguage=%1\n").arg(language).toUtf8());
    const QString out = desk.dirs().root() + QStringLiteral("out/");
    QVERIFY(QDir().mkpath(out));
    // Named from where the command is given, although the run moves to the start-up directory.
    const nr4test::Ran ran =
        desk.runProgram(desk.withStart({"print", "test-page", "--pdf", "out/test page.pdf"}));
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    // The path was given relative, but the program must answer with the full path alone on one
    // line.
    QCOMPARE(ran.out, QDir::toNativeSeparators(out + "test page.pdf") + u'\n');
    // Hidden files are listed too, so a temporary file whose name begins with a dot would also
    // fail this.
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("test page.pdf")});
    // One page of 8.5 by 11 inches, at 72 points to the inch.
    QCOMPARE(nr4test::pdfPageSizes(out + "test page.pdf"),
             QStringList{QStringLiteral("612 x 792 pts (letter)")});
    // value(0) gives an empty string when nothing was read, so the title check fails instead of an
    // index running out of range.
    const QString text = nr4test::pdfText(out + "test page.pdf").value(0);
    QVERIFY2(text.startsWith(title) || text.contains(title), qPrintable(text));
    for (const char* font : {"Liberation Mono", "Liberation Sans"})
      QVERIFY2(text.contains(QLatin1String(font)), font);
  }

  void refusalsAndUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("a printer that is not there")
        << QStringList{"print", "test-page", "--printer", "NoSuchQueue"} << 1 << ""
        << "There is no printer \"NoSuchQueue\" on this computer.\nUse --pdf FILE";
    QTest::newRow("no destination") << QStringList{"print", "test-page"} << 2 << ""
                                    << "Give one of --pdf and --printer.";
    QTest::newRow("both destinations")
        << QStringList{"print", "test-page", "--pdf", "a.pdf", "--printer", "P"} << 2 << ""
        << "Give one of --pdf and --printer.";
    QTest::newRow("nothing to print") << QStringList{"print"} << 2 << ""
                                      << "Nothing to print given.";
    QTest::newRow("unknown print") << QStringList{"print", "bogus"} << 2 << ""
                                   << "Unknown print: bogus.";
    // Help asks for no destination: it ends with status 0 on standard output, where the same
    // command without --help ends with 2.
    QTest::newRow("print help") << QStringList{"print", "--help"} << 0
                                << "Usage: nr4 print WHAT (--pdf FILE | --printer NAME)"
                                << "";
    QTest::newRow("test-page help") << QStringList{"print", "test-page", "--help"} << 0
                                    << "Usage: nr4 print test-page (--pdf FILE | --printer NAME)"
                                    << "";
  }
  void refusalsAndUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    nr4test::CommandDesk desk;
    const nr4test::Ran ran = desk.runProgram(desk.withStart(arguments));
    QCOMPARE(ran.status, status);
    // The expected text is only a beginning. Every string starts with an empty one, so an empty
    // expectation has to be tested apart, or unexpected output would pass.
    QVERIFY2(out.isEmpty() ? ran.out.isEmpty() : ran.out.startsWith(out), qPrintable(ran.out));
    QVERIFY2(err.isEmpty() ? ran.err.isEmpty() : ran.err.startsWith(err), qPrintable(ran.err));
  }

  // Every command on a line of its own, its summary apart from its name, however long the name.
  void programHelpListsEveryCommand() {
    nr4test::CommandDesk desk;
    const nr4test::Ran ran = desk.runProgram({"--help"});
    QCOMPARE(ran.status, 0);
    // At least two spaces must follow the name, then a capital letter, so a mention of the name
    // inside a summary does not count.
    for (const char* name : {"import-csv", "check-return", "make-return", "import-prior-year",
                             "copy-payers", "print", "report"})
      QVERIFY2(ran.out.contains(QRegularExpression(QStringLiteral("\n  %1  +[A-Z]").arg(name))),
               qPrintable(ran.out));
  }
};
NR4_TEST(PrintCommandTest)

#include "PrintCommandTest.moc"
