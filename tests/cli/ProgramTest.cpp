// The built program run as a user runs it, without a display: exit statuses and what goes to
// which stream, the start options before or after the command, and the whole path from
// spreadsheet files to an XML return that the tax authority's schema accepts.
#include "CliFixture.h"
#include "Fixtures.h"
#include "TableDamage.h"
#include "TestMain.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"

#include <QRegularExpression>
#include <QTest>

using namespace nr4;

namespace {

void writeFile(const QString& name, const char* text) {
  QFile f(name);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text);
}

// An operator, the transmitter, two payers and three recipients, as an accountant's
// spreadsheets would give them.
void writeSpreadsheets(const QString& dir) {
  writeFile(dir + "operators.csv",
            "USERNAME,CERTIFYTITLE,CONTACTGIVENNAME,CONTACTSURNAME,CONTACTPHONE\n"
            "Ann,Controller,Ann,Lee,6045550199\n");
  writeFile(dir + "transmitter.csv",
            "NAME01;ADDR01;CITY;PROV;POSTCODE;TECHSEX;TECHNAME;TECHPHONE;FEDMMNUMBER;"
            "FEDTRANSMITTERTYPE\n"
            "Northern Filing;100 Queen St;Ottawa;ON;K1A 0B1;F;Claire Martin;6135550100;12345;1\n");
  writeFile(dir + "payers.csv",
            "user_id,SlipName_01,SLIPADDR_01,SLIPCITY,SLIPPROV,SLIPPCODE,PERIODENDDATE,"
            "INCCODE01,CURRENCYCODE01,NR_ACCTNUMBER,CONTACTNAME,CONTACTPHONE\n"
            "P1,Acme Ltd,1 Main St,Vancouver,BC,V6C 1T2,2009-12-31,11,CAD,NRA123456,Pat,"
            "6045550000\n"
            "P2,Beta Inc,2 Main St,Vancouver,BC,V6C 1T2,20091231,02,CAD,NRB123456,Pat,"
            "6045550001\n");
  writeFile(dir + "recipients.csv",
            "PAYER,USER_ID,RCPTTYPE,SURNAME_1,GIVEN_1,ADDR_01,CITY,PROV,PCODE,COUNTRY_CODE,"
            "TAXCOUNTRYCODE,BOX16_GROSS,BOX17_WITHHELD\n"
            "P1,R1,1,Smith,John,1 Elm St,Boston,MA,02108,USA,USA,1000.00,250.00\n"
            "P1,R2,1,Brown,Ruth,3 Elm St,Boston,MA,02108,USA,USA,12.5,3.13\n"
            "P2,R1,1,Jones,Mary,2 Elm St,Boston,MA,02108,USA,USA,500,125\n");
}

qint64 payersOnFile() {
  Workspace ws{currentDirectories()};
  Table<Payer> payers(ws, tables::Payer);
  return payers.open() ? payers.count() : -1;
}

} // namespace

class ProgramTest : public QObject {
  Q_OBJECT

private slots:
  void exitStatusAndStreams_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("intoTheDesk"); // the desk's start options follow
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{"--help"} << false << 0 << "Usage: nr4 "
                          << "";
    QTest::newRow("a command's help")
        << QStringList{"make-return", "--help"} << false << 0 << "Usage: nr4 make-return"
        << "";
    QTest::newRow("unknown command") << QStringList{"bogus"} << false << 2 << ""
                                     << "Unknown command: bogus.";
    QTest::newRow("wrong usage") << QStringList{"make-return", "--operator", "Ann"} << true << 2
                                 << ""
                                 << "The option --random is missing.";
    QTest::newRow("unknown operator")
        << QStringList{"check-return", "--operator", "Nobody"} << true << 1 << ""
        << "No operator is named \"Nobody\".";
    QTest::newRow("missing start-up directory")
        << QStringList{"--start", "/nonexistent/nr4", "check-return", "--operator", "Ann"} << false
        << 1 << ""
        << "The start-up directory /nonexistent/nr4 does not exist.";
    // The last one given counts: the desk's --data comes first here.
    QTest::newRow("missing data directory")
        << QStringList{"check-return", "--operator", "Ann", "--data", "/nonexistent/data"} << false
        << 1 << ""
        << "The data directory /nonexistent/data does not exist.";
  }
  void exitStatusAndStreams() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, intoTheDesk);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    nr4test::CommandDesk desk;
    if (!intoTheDesk && arguments.contains("--data")) arguments = desk.withStart({}) + arguments;
    const nr4test::Ran ran = desk.runProgram(intoTheDesk ? desk.withStart(arguments) : arguments);
    QCOMPARE(ran.status, status);
    QVERIFY2(out.isEmpty() ? ran.out.isEmpty() : ran.out.startsWith(out), qPrintable(ran.out));
    QVERIFY2(err.isEmpty() ? ran.err.isEmpty() : ran.err.startsWith(err), qPrintable(ran.err));
  }

  // A directory the start needs and cannot find refuses the command at once, in the
  // language of the settings file, before anything fails on it midway.
  void missingDirectoriesRefuseTheStart_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("start"); // empty: the desk's
    QTest::addColumn<QString>("err");
    QTest::newRow("stored data directory")
        << QByteArray("[Initialization]\nDataPathNR409=/nonexistent/stored/\n") << QString()
        << "The data directory /nonexistent/stored/ does not exist.";
    QTest::newRow("stored data directory, French")
        << QByteArray("[Initialization]\nDataPathNR409=/nonexistent/stored/\n[Global]\n"
                      "Language=1\n")
        << QString() << "Le répertoire de données /nonexistent/stored/ n'existe pas.";
    QTest::newRow("start-up directory, French")
        << QByteArray("[Global]\nLanguage=1\n") << "/nonexistent/nr4"
        << "Le répertoire de démarrage /nonexistent/nr4 n'existe pas.";
  }
  void missingDirectoriesRefuseTheStart() {
    QFETCH(QByteArray, settings);
    QFETCH(QString, start);
    QFETCH(QString, err);
    nr4test::CommandDesk desk;
    desk.writeSettings(settings);
    const nr4test::Ran ran =
        desk.runProgram({"check-return", "--operator", "Ann", "--settings", desk.settingsFile(),
                         "--start", start.isEmpty() ? desk.dirs().startPath() : start});
    QCOMPARE(ran.status, 1);
    QCOMPARE(ran.err, err + u'\n');
  }

  // A file another program keeps locked past the wait fails the command with a plain "busy"
  // and exit 1, never the end-of-program message of a window; so does a file whose keys must
  // be rebuilt while another program holds its write, which is busy, not beyond repair.
  void aBusyFileFailsTheCommand_data() {
    QTest::addColumn<bool>("damaged"); // the keys need rebuilding; the holder lets others read
    QTest::newRow("locked") << false;
    QTest::newRow("keys to rebuild") << true;
  }
  void aBusyFileFailsTheCommand() {
    QFETCH(bool, damaged);
    nr4test::CommandDesk desk;
    const QStringList check = desk.withStart({"check-return", "--operator", "Ann"});
    QCOMPARE(desk.runProgram(check).status, 1); // no such operator: USERS.TPS is laid down
    const QString users = desk.dirs().startPath() + "USERS.TPS";
    if (damaged) {
      {
        Workspace ws{currentDirectories()};
        Table<Users> operators(ws, tables::Users);
        QVERIFY(operators.open());
        QVERIFY(operators.transaction([&operators] {
          for (int i = 0; i < 400; ++i) {
            operators.prime();
            operators.rec.USERNAME = QStringLiteral("Operator %1").arg(i);
            if (operators.insert() != Status::Ok) return false;
          }
          return true;
        }));
      }
      nr4test::damageFirstKey(users, QStringLiteral("Users"));
      if (QTest::currentTestFailed()) return;
    }
    QProcess holder;
    holder.start(QStringLiteral(NR4_TABLE_WORKER),
                 {damaged ? QStringLiteral("hold-reserved") : QStringLiteral("hold-write"), users});
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("holding"));
    const nr4test::Ran ran = desk.runProgram(check);
    holder.write("done\n");
    QVERIFY(holder.waitForFinished(30000));
    QCOMPARE(ran.status, 1);
    const QString busy =
        QStringLiteral("File Busy: The file %1USERS.TPS is busy").arg(desk.dirs().startPath());
    // The damage is told first when there is some.
    QVERIFY2(damaged ? ran.err.contains(u'\n' + busy) : ran.err.startsWith(busy),
             qPrintable(ran.err));
    QVERIFY2(!ran.err.contains(QStringLiteral("Key was not built")), qPrintable(ran.err));
    QVERIFY2(!ran.err.contains(QStringLiteral("end this application")), qPrintable(ran.err));
  }

  // Files named relative to where the command is given, the start options before the command,
  // and a data directory that is used for the run without being stored.
  void importsChecksAndMakesTheReturn() {
    nr4test::CommandDesk desk;
    const QString root = desk.dirs().root();
    const QString stored = root + QStringLiteral("stored/");
    QVERIFY(QDir().mkpath(stored));
    desk.writeSettings("[Initialization]\nDataPathNR409=" + stored.toUtf8() + "\n");
    writeSpreadsheets(root);
    const QStringList start{"--start", "start", "--settings", "nr4.ini", "--data", "data"};
    const QStringList files{"--operators", "operators.csv", "--transmitter", "transmitter.csv",
                            "--payers",    "payers.csv",    "--recipients",  "recipients.csv"};

    nr4test::Ran ran = desk.runProgram(start + QStringList{"import-csv", "--check"} + files);
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    QVERIFY2(ran.out.contains("1 operator, 1 transmitter, 2 payers, 3 recipients"),
             qPrintable(ran.out));
    QCOMPARE(payersOnFile(), 0);

    ran = desk.runProgram(start + QStringList{"import-csv"} + files);
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    QCOMPARE(ran.out, QStringLiteral("Imported: 1 operator, 1 transmitter, 2 payers, 3 "
                                     "recipients.\n"));
    QVERIFY(ran.err.isEmpty());
    QCOMPARE(payersOnFile(), 2);

    ran = desk.runProgram(start + QStringList{"check-return", "--operator", "Ann"});
    QVERIFY2(ran.status == 0, qPrintable(ran.err));

    // The reports go to the test's own directory, never to a printer of the computer.
    ran = desk.runProgram(start + QStringList{"make-return", "--operator", "Ann", "--random",
                                              "48213377", "--reports-pdf", desk.dirs().root()});
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    const QString xml = desk.dirs().dataPath() + QStringLiteral("NR4-2009-48213377-001.xml");
    QCOMPARE(ran.out, QDir::toNativeSeparators(xml) + u'\n');
    // No progress into a pipe: only the payers filed and the line that names the reports.
    const QString reports = desk.dirs().root() + QStringLiteral("NR4-2009-48213377-001");
    QCOMPARE(ran.err,
             QStringLiteral("Payers filed (2): Acme Ltd; Beta Inc.\n"
                            "Internal report: written in %1. T619 transmittal: written in %2.\n")
                 .arg(QDir::toNativeSeparators(reports + "-internal.pdf"),
                      QDir::toNativeSeparators(reports + "-transmittal.pdf")));
    QCOMPARE(ProfileFile(desk.settingsFile())
                 .readString(QStringLiteral("Initialization"), QStringLiteral("DataPathNR409")),
             stored);

    const QByteArray written = [&] {
      QFile f(xml);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QCOMPARE(written.count("<NR4Slip>"), 3);
    QCOMPARE(written.count("<Return>"), 2);
    NR4_VERIFY_SCHEMA(xml);
  }

  // Every problem of every file is told, and then nothing at all is imported.
  void aRefusedImportTellsEachProblemAndWritesNothing() {
    nr4test::CommandDesk desk;
    const QString root = desk.dirs().root();
    writeSpreadsheets(root);
    writeFile(root + "payers.csv", "USER_ID,SLIPNAME_01,SLIPPROV,TAXREMITTANCES\n"
                                   "P1,Acme Ltd,BC,12.345\n"
                                   "P2,Beta Inc,XX,10.00\n");
    const nr4test::Ran ran = desk.runProgram(desk.withStart(
        {"import-csv", "--operators", "operators.csv", "--payers", root + "payers.csv"}));
    QCOMPARE(ran.status, 1);
    QVERIFY(ran.out.isEmpty());
    const QStringList lines = ran.err.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 3, qPrintable(ran.err)); // the two problems, then the summary
    const QRegularExpression told(QLatin1String("^") +
                                  QRegularExpression::escape(root + "payers.csv") +
                                  QLatin1String(":(\\d+): ([A-Za-z0-9_]+): .+$"));
    QStringList where;
    for (const QString& line : lines.mid(0, lines.size() - 1)) {
      const QRegularExpressionMatch m = told.match(line);
      QVERIFY2(m.hasMatch(), qPrintable(line));
      where << m.captured(1) + u' ' + m.captured(2);
    }
    QVERIFY2(where.contains("2 TAXREMITTANCES") && where.contains("3 SLIPPROV"),
             qPrintable(where.join(u',')));
    QVERIFY2(lines.last().startsWith("Nothing was imported"), qPrintable(lines.last()));
    QCOMPARE(payersOnFile(), 0);
    Workspace ws{currentDirectories()};
    Table<Users> users(ws, tables::Users);
    QVERIFY(users.open());
    QCOMPARE(users.count(), 0); // the good operators' file is not kept either
  }

  // A payer whose period ends in another year is imported, and the command says so.
  void anImportTellsOfAPeriodOutsideTheYear() {
    nr4test::CommandDesk desk;
    const QString root = desk.dirs().root();
    writeFile(root + "payers.csv", "USER_ID,SLIPNAME_01,SLIPPROV,PERIODENDDATE\n"
                                   "P1,Acme Ltd,BC,20101231\n");
    const nr4test::Ran ran =
        desk.runProgram(desk.withStart({"import-csv", "--payers", root + "payers.csv"}));
    QVERIFY2(ran.status == 0, qPrintable(ran.err));
    QCOMPARE(ran.out, QStringLiteral("Notice: %1payers.csv:2: PERIODENDDATE: The period ends on "
                                     "20101231, outside the tax year 2009: the payer is stored, "
                                     "but the return of 2009 leaves it out.\n"
                                     "Imported: 0 operators, 0 transmitters, 1 payer, 0 "
                                     "recipients.\n")
                          .arg(QDir::toNativeSeparators(root)));
    QCOMPARE(payersOnFile(), 1);
  }

  // A command has no OK to press: a fatal message ends it without asking for one.
  void aFatalMessageEndsTheCommandWithoutAnOk() {
    nr4test::CommandDesk desk;
    writeFile(
        desk.dirs().startPath() + "USERS.TPS",
        QByteArray("This is not a table file at all, just some text.\n").repeated(100).constData());
    const nr4test::Ran ran = desk.runProgram(desk.withStart({"check-return", "--operator", "Ann"}));
    QCOMPARE(ran.status, 1);
    QVERIFY(ran.out.isEmpty());
    QVERIFY2(ran.err.contains(QStringLiteral("Key was not built: ")), qPrintable(ran.err));
    QVERIFY2(!ran.err.contains(QStringLiteral("Press OK")), qPrintable(ran.err));
  }

  // The problems past the first 10,000 are not listed one by one, and still counted.
  void manyProblemsAreCountedTrue() {
    nr4test::CommandDesk desk;
    const QString root = desk.dirs().root();
    writeSpreadsheets(root);
    QByteArray rows = "USER_ID,SLIPNAME_01,SLIPPROV\n";
    for (int n = 1; n <= 10005; ++n)
      rows += "P" + QByteArray::number(n) + ",Acme Ltd,XX\n";
    writeFile(root + "payers.csv", rows.constData());
    const nr4test::Ran ran =
        desk.runProgram(desk.withStart({"import-csv", "--payers", root + "payers.csv"}));
    QCOMPARE(ran.status, 1);
    const QStringList lines = ran.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 10002); // 10,000 problems, the line for the rest, the summary
    QVERIFY2(lines.at(10000).endsWith(QStringLiteral("… and 5 more problems.")),
             qPrintable(lines.at(10000)));
    QCOMPARE(lines.last(), QStringLiteral("Nothing was imported: 10005 problems."));
    QCOMPARE(payersOnFile(), 0);
  }
};

NR4_TEST(ProgramTest)
#include "ProgramTest.moc"
