// The command line itself: what a start of the program is asked for, the help, and the wrong
// usages that end with status 2 before anything is touched.
#include "CliFixture.h"
#include "TestMain.h"

#include <QTest>

using namespace nr4;
using Kind = cli::Invocation::Kind;

// Checks how the program reads its arguments, first by parsing alone, then by running commands in
// the test's own process. Each test slot runs once per row of its _data twin, so a new case is a
// new row whose values follow the column order. The parsing test compares the fields of the
// returned Invocation. The help and wrong usage tests look at the exit status and at which of the
// two output streams the words went to, and there the expected texts are matched as substrings.
class CommandLineTest : public QObject {
  Q_OBJECT

private slots:
  void tellsTheWindowFromACommand_data() {
    QTest::addColumn<QStringList>("arguments");
    // The expected Kind travels as an int, so the enum needs no metatype of its own, and a
    // mismatch prints as two numbers.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("commandArguments");
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("toolkitMayKnow");
    const QStringList none;
    QTest::newRow("window") << none << int(Kind::Window) << "" << none << "" << false;
    QTest::newRow("window in a start-up directory")
        << QStringList{"--start", "/s", "--data", "/d"} << int(Kind::Window) << "" << none << "/s"
        << false;
    QTest::newRow("help") << QStringList{"--help"} << int(Kind::Help) << "" << none << "" << false;
    // Everything after the command's name is the command's, its own --help included.
    QTest::newRow("command") << QStringList{"--start=/s", "make-return", "--operator", "Ann",
                                            "--help"}
                             << int(Kind::Command) << "make-return"
                             << QStringList{"--operator", "Ann", "--help"} << "/s" << false;
    // The unknown name is still expected in the command field, although the kind is WrongUsage.
    QTest::newRow("unknown command")
        << QStringList{"bogus"} << int(Kind::WrongUsage) << "bogus" << none << "" << false;
    // The option is the last argument, so no value follows it and the expected start stays empty.
    QTest::newRow("missing value")
        << QStringList{"--start"} << int(Kind::WrongUsage) << "" << none << "" << false;
    // The toolkit of the window takes options of its own, some with a value.
    QTest::newRow("toolkit option") << QStringList{"-style", "fusion"} << int(Kind::WrongUsage)
                                    << "fusion" << none << "" << true;
    // Unlike the row above, a known command follows the unknown option: toolkitMayKnow is expected
    // false and the command is still reported.
    QTest::newRow("unknown option before a command")
        << QStringList{"--bogus", "check-return"} << int(Kind::WrongUsage) << "check-return" << none
        << "" << false;
  }
  void tellsTheWindowFromACommand() {
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QString, command);
    QFETCH(QStringList, commandArguments);
    QFETCH(QString, start);
    QFETCH(bool, toolkitMayKnow);
    // The first element stands where argv has the program's name; the row's arguments begin after
    // it.
    const cli::Invocation call = cli::parseInvocation(QStringList{"nr4"} + arguments);
    QCOMPARE(int(call.kind), kind);
    QCOMPARE(call.command, command);
    QCOMPARE(call.arguments, commandArguments);
    QCOMPARE(call.options.start, start);
    QCOMPARE(call.toolkitMayKnow, toolkitMayKnow);
    if (kind == int(Kind::WrongUsage)) QVERIFY(!call.error.isEmpty());
  }

  void helpDescribesTheProgramAndEachCommand_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("program") << QStringList{"--help"}
                             << QStringList{"Usage: nr4 ", "import-csv", "check-return",
                                            "make-return", "--start",    "--settings",
                                            "--data"};
    QTest::newRow("make-return") << QStringList{"make-return", "--help"}
                                 << QStringList{
                                        "Usage: nr4 make-return --operator NAME --random NUMBER",
                                        "--submission", "--payers", "--force", "--data"};
    QTest::newRow("check-return") << QStringList{"check-return", "-h"}
                                  << QStringList{"Usage: nr4 check-return", "--operator"};
    QTest::newRow("import-csv") << QStringList{"import-csv", "--help"}
                                << QStringList{"Usage: nr4 import-csv", "--check",  "--operators",
                                               "--transmitter",         "--payers", "--recipients"};
  }
  void helpDescribesTheProgramAndEachCommand() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, mentions);
    // No CommandDesk here: its run() would append --start, --settings and --data to the arguments
    // under test.
    nr4test::RecordingConsole console;
    QCOMPARE(cli::runCommandLine(QStringList{"nr4"} + arguments, console), cli::kSuccess);
    QVERIFY(console.err().isEmpty());
    for (const QString& m : mentions)
      QVERIFY2(console.out().contains(m), qPrintable(m));
  }

  // Nothing is started for a wrong usage: not even the settings file is written.
  void wrongUsageEndsWithItsReasonAndTheUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    // The row is empty, but CommandDesk::run adds the start options, so the program receives "nr4
    // --start ... --settings ... --data ..." and must still ask for a command.
    QTest::newRow("no command, only the window's start") << QStringList{} << "No command given";
    QTest::newRow("unknown option of a command")
        << QStringList{"check-return", "--operator", "A", "--bogus"} << "bogus";
    QTest::newRow("stray argument")
        << QStringList{"check-return", "--operator", "A", "extra"} << "extra";
    QTest::newRow("no operator") << QStringList{"check-return"} << "--operator";
    QTest::newRow("no random number")
        << QStringList{"make-return", "--operator", "A"} << "--random";
    // "P1,,P2" has nothing between its two commas. Operator and random number are given, so that
    // the empty identifier is what gets refused.
    QTest::newRow("empty payer identifier")
        << QStringList{"make-return", "--operator", "A",     "--random",
                       "48213377",    "--payers",   "P1,,P2"}
        << "empty identifier";
    QTest::newRow("no file to import") << QStringList{"import-csv", "--check"} << "No file";
  }
  void wrongUsageEndsWithItsReasonAndTheUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    // A fresh desk for each row: a settings file left by an earlier row could not make the last
    // check fail.
    nr4test::CommandDesk desk;
    const nr4test::Ran ran = desk.run(arguments);
    QCOMPARE(ran.status, cli::kWrongUsage);
    QVERIFY2(ran.err.contains(reason), qPrintable(ran.err));
    QVERIFY2(ran.err.contains(QStringLiteral("Usage: nr4")), qPrintable(ran.err));
    QVERIFY(ran.out.isEmpty());
    // The desk passed this very path with --settings, so a start that got as far as writing its
    // settings would leave the file here.
    QVERIFY(!QFile::exists(desk.settingsFile()));
  }
};

// The registrar adds its factory during static initialisation, before main() walks the registry.
// The moc file is included after the class because a Q_OBJECT class defined in a .cpp file is not
// visible elsewhere.
NR4_TEST(CommandLineTest)
#include "CommandLineTest.moc"
