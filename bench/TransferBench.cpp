// Last year's 100 payers of 1,000 recipients each carried over into an empty data directory,
// every rule applied, beside the sqlite3 shell writing the same rows between the same files
// with ATTACH and INSERT … SELECT in one transaction, the rules written as SQL. Both start from
// an empty data directory whose files hold the program's tables and keys; the shell knows no
// collation of ours, so its files give the no-case keys the engine's built-in NOCASE, which like
// ours folds these plain names letter by letter, at about the same cost. Before timing, the
// benchmark makes sure that both wrote the same rows. Each round times them moments apart.
//
// A `SELECT *` of a table into an empty one of the same layout is not a copy of rows at all:
// the engine moves the stored pages of the table and its indexes as they are, reading and
// building no row. That figure is printed too, as the floor no copy that changes a row reaches;
// the ratio to the shell writing the same rows is printed last.
#include "FailingMessages.h"
#include "Rounds.h"
#include "core/base/Globals.h"
#include "core/base/TaxYear.h"
#include "core/data/Database.h"
#include "core/data/LookupFiles.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/TableSql.h"
#include "core/shell/DataDirectory.h"
#include "core/transfer/PriorYearImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace nr4;

namespace {
constexpr int kPayers = 100;
constexpr int kRecipientsEach = 1000;
constexpr qint64 kRecipients = qint64{kPayers} * kRecipientsEach;

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "TransferBench: %s\n", qUtf8Printable(why));
  std::abort();
}

double seconds(const QElapsedTimer& t) {
  return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// The shell's output, or the run ends: a benchmark never times a failure.
QString runShell(const QStringList& args) {
  QProcess shell;
  shell.start(QStringLiteral("/usr/bin/sqlite3"),
              QStringList{"-init", "/dev/null", "-bail"} + args);
  if (!shell.waitForFinished(600000) || shell.exitCode() != 0)
    fail("the sqlite3 shell failed: " + QString::fromLocal8Bit(shell.readAllStandardError()));
  return QString::fromUtf8(shell.readAllStandardOutput());
}

// Last year's files, and the start-up directory with the lookup files.
struct Files {
  QTemporaryDir dir;
  QString prior;
  QString payerSchema, recipientSchema; // of the program's tables, for the shell
  int runs = 0;

  Files() {
    G.StartPath = dir.path() + u'/';
    if (QString error; !installLookupFiles(G.StartPath, &error)) fail(error);
    prior = G.StartPath + "2008/";
    QDir().mkpath(prior);
    G.setDataPath(prior);
    {
      Workspace ws{currentDirectories()};
      Table<Payer> payers(ws, tables::Payer);
      Table<Recipient> recipients(ws, tables::Recipient);
      if (!payers.open() || !recipients.open()) fail("cannot open last year's tables");
      const bool stored = payers.transaction([&] {
        for (int p = 1; p <= kPayers; ++p) {
          payers.prime();
          payers.rec.USER_ID = QStringLiteral("P%1").arg(p, 3, 10, QChar(u'0'));
          payers.rec.SLIPNAME_01 = QStringLiteral("Payer %1 Limited").arg(p);
          payers.rec.SLIPADDR_01 = QStringLiteral("%1 King St W").arg(p);
          payers.rec.SLIPCITY = QStringLiteral("Toronto");
          payers.rec.YEAR = QStringLiteral("2008");
          payers.rec.PERIODENDDATE = 20081231;
          payers.rec.TAXREMITTANCES = Decimal(123456, 2);
          if (payers.insert() != Status::Ok) return false;
          for (int e = 0; e < kRecipientsEach; ++e) {
            recipients.prime();
            recipients.rec.PAYERAUTOINC = payers.rec.AUTOINC;
            recipients.rec.USER_ID = QStringLiteral("R%1").arg(e);
            recipients.rec.SURNAME_1 = QStringLiteral("Surname%1").arg(e);
            recipients.rec.GIVEN_1 = QStringLiteral("Given%1").arg(e % 997);
            recipients.rec.NAME_01 = QStringLiteral("Surname%1 Given%2").arg(e).arg(e % 997);
            recipients.rec.ADDR_01 = QStringLiteral("%1 Main Street, Apt 4").arg(e);
            recipients.rec.CITY = QStringLiteral("Springfield");
            recipients.rec.PROV = QStringLiteral("NY");
            recipients.rec.FOREIGNSIN = QString::number(100000000 + e);
            recipients.rec.PRINT_NR = 1;
            recipients.rec.BOX16_GROSS = Decimal(100000 + e, 2);
            recipients.rec.BOX17_WITHHELD = Decimal(25000, 2);
            if (recipients.insert(true) != Status::Ok) return false;
          }
        }
        return true;
      });
      if (!stored) fail("cannot store last year's records");
    }
    payerSchema = runShell({prior + TaxYear::kPayerFile, ".schema Payer"});
    recipientSchema = runShell({prior + TaxYear::kRecipientFile, ".schema Recipient"});
    // The shell has no collation of ours: its own no-case one keeps these names in the same
    // order.
    for (QString* schema : {&payerSchema, &recipientSchema})
      schema->replace(QLatin1String(kNoCaseCollation), QLatin1String("NOCASE"));
    for (const auto& [from, to] :
         {std::pair{TaxYear::kPayerFile, TaxYear::kPriorPayerFile},
          std::pair{TaxYear::kRecipientFile, TaxYear::kPriorRecipientFile}})
      if (!QFile::rename(prior + from, prior + to)) fail("cannot lay down last year's files");
  }

  // An empty data directory for each run, its files made as the program makes them.
  QString freshDataDirectory() {
    const QString data = G.StartPath + QStringLiteral("data%1/").arg(++runs);
    if (!QDir().mkpath(data)) fail("cannot make " + data);
    return data;
  }
};

Files& files() {
  static Files f;
  return f;
}

// The fields of `layout`, as the shell selects them from last year's table: each one the
// carry-over changes (the rules of a run with every choice on, for this data) as its SQL.
QString selected(const Layout& layout, const std::map<QString, QString>& changed) {
  QStringList names, values;
  for (const FieldDef& field : layout.fields) {
    const QString name = TableSql::quoted(field.name);
    names << name;
    const auto c = changed.find(QLatin1String(field.name));
    values << (c == changed.end() ? name : c->second);
  }
  return QStringLiteral("(%1) SELECT %2").arg(names.join(u','), values.join(u','));
}

// The shell's script that writes this year's files in `data` from last year's in one
// transaction: a verbatim copy of each table's stored pages when `verbatim`, else the rows the
// carry-over writes.
QString shellScript(const Files& f, const QString& data, bool verbatim) {
  const QString year = G.CurrentTaxYear;
  const QString payers =
      verbatim ? QStringLiteral("SELECT * FROM pp.Payer")
               : selected(tables::Payer.layout,
                          {{"AUTOINC", "NULL"},
                           {"SUMMARYTYPE", "'0'"},
                           {"NUMBERONFILE", "(SELECT count(*) FROM pc.Recipient r WHERE "
                                            "r.PAYERAUTOINC=p.AUTOINC AND r.PRINT_NR<>0)"},
                           {"NUMBERSLIPSNR", "0"},
                           {"TAXREMITTANCES", "0"},
                           {"GROSSNR601_602", "0"},
                           {"TAXNR601_602", "0"},
                           {"FILINGMETHOD", "CASE WHEN CAST(FILINGMETHOD AS INTEGER)>2 THEN '3' "
                                            "ELSE '1' END"},
                           {"PERIODENDDATE", QStringLiteral("CASE WHEN PERIODENDDATE=0 THEN 0 "
                                                            "ELSE %1*10000+PERIODENDDATE%10000 END")
                                                 .arg(year)},
                           {"YEAR", QStringLiteral("'%1'").arg(year)}}) +
                     QStringLiteral(" FROM pp.Payer p ORDER BY AUTOINC");
  // The target is empty: each payer is given the number it had, and its recipients keep it.
  const QString recipients =
      verbatim ? QStringLiteral("SELECT * FROM pc.Recipient")
               : selected(tables::Recipient.layout, {{"AUTOINC", "NULL"},
                                                     {"BOX16_GROSS", "0"},
                                                     {"BOX17_WITHHELD", "0"},
                                                     {"BOX26_GROSS", "0"},
                                                     {"BOX27_WITHHELD", "0"},
                                                     {"PRINT_NR", "0"}}) +
                     QStringLiteral(" FROM pc.Recipient WHERE PRINT_NR<>0 ORDER BY ") +
                     TableSql::orderTerms(tables::Recipient.layout, Recipient::KeyPayer).join(u',');
  return QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                        "ATTACH '%1' AS c; ATTACH '%2' AS pp; ATTACH '%3' AS pc; BEGIN;"
                        "INSERT INTO main.Payer %4; INSERT INTO c.Recipient %5; COMMIT;")
      .arg(data + TaxYear::kRecipientFile, f.prior + TaxYear::kPriorPayerFile,
           f.prior + TaxYear::kPriorRecipientFile, payers, recipients);
}

// An empty data directory whose files the shell made with the program's tables and keys.
QString shellDataDirectory(Files& f) {
  const QString data = f.freshDataDirectory();
  runShell({data + TaxYear::kPayerFile, f.payerSchema});
  runShell({data + TaxYear::kRecipientFile, f.recipientSchema});
  return data;
}

// The carry-over into a fresh data directory, its files made by the program; its seconds.
double carryOver(Files& f) {
  G.setDataPath(f.freshDataDirectory());
  {
    // The target's files exist and are empty, as for the shell.
    Workspace ws{currentDirectories()};
    Table<Recipient> recipients(ws, tables::Recipient);
    if (!recipients.open()) fail("cannot make the data directory's files");
  }
  QElapsedTimer t;
  t.start();
  const TransferResult r = TransferOldWinData(currentDirectories(), f.prior, {});
  const double s = seconds(t);
  if (r.outcome != TransferResult::Outcome::Done || r.recipientsWritten != kRecipients ||
      !r.failures.empty())
    fail("the import did not carry every recipient over");
  return s;
}

// The shell's script writes the rows the carry-over writes, or the benchmark measures nothing.
void checkSameRows(Files& f) {
  carryOver(f);
  const QString ours = G.DataPath;
  const QString shell = shellDataDirectory(f);
  runShell({shell + TaxYear::kPayerFile, shellScript(f, shell, false)});
  // Each value quoted, so that the comparison needs no collation of ours and tells 0 from '0'.
  const auto quotedValues = [](const Layout& layout) {
    QStringList values;
    for (const FieldDef& field : layout.fields)
      values << QStringLiteral("quote(%1)").arg(TableSql::quoted(field.name));
    return values.join(u',');
  };
  QString differing;
  for (const auto& [file, def] : {std::pair{TaxYear::kPayerFile, &tables::Payer},
                                  std::pair{TaxYear::kRecipientFile, &tables::Recipient}})
    differing +=
        runShell({":memory:", QStringLiteral("ATTACH '%1' AS a; ATTACH '%2' AS b; SELECT (SELECT "
                                             "count(*) FROM a.%3) - (SELECT count(*) FROM b.%3) + "
                                             "(SELECT count(*) FROM (SELECT %4 FROM a.%3 EXCEPT "
                                             "SELECT %4 FROM b.%3));")
                                  .arg(ours + file, shell + file, QLatin1String(def->name),
                                       quotedValues(def->layout))})
            .trimmed();
  if (differing != QLatin1String("00"))
    fail("the shell's script does not write the rows the carry-over writes");
  QDir(ours).removeRecursively();
  QDir(shell).removeRecursively();
}

// The shell's script in a fresh data directory of its own making; its seconds.
double shellSeconds(Files& f, bool verbatim) {
  const QString data = shellDataDirectory(f);
  const QString script = shellScript(f, data, verbatim);
  QElapsedTimer t;
  t.start();
  runShell({data + TaxYear::kPayerFile, script});
  const double s = seconds(t);
  QDir(data).removeRecursively();
  return s;
}

nr4bench::Rounds sameRows, verbatimCopy;

// Each round the carry-over, the shell writing the rows the carry-over writes, and the shell
// copying last year's stored pages as they are, moments apart.
void CarryOverBesideShell(benchmark::State& state) {
  Files& f = files();
  bool shellFirst = false;
  for (auto _ : state) {
    const auto [s, same] = nr4bench::inTurn(
        shellFirst,
        [&] {
          const double carried = carryOver(f);
          QDir(G.DataPath).removeRecursively();
          return carried;
        },
        [&] { return shellSeconds(f, false); });
    const double pages = shellSeconds(f, true);
    state.SetIterationTime(s);
    sameRows.add(s, same);
    verbatimCopy.add(s, pages);
  }
  state.counters["shell ms"] = sameRows.yardstickMilliseconds();
  state.counters["verbatim ms"] = verbatimCopy.yardstickMilliseconds();
  state.counters["rows/s"] =
      benchmark::Counter(kRecipients, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(CarryOverBesideShell)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QCoreApplication app(argc, argv);
  nr4bench::FailingMessages quiet("TransferBench");
  checkSameRows(files());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The floor no copy that changes a row reaches; then the aim.
  verbatimCopy.print("carry-over / shell copying the stored pages verbatim");
  sameRows.print("carry-over / shell ATTACH + INSERT ... SELECT of the same rows", 2.0);
  return 0;
}
