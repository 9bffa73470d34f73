// The import as a user runs it: the built program's import-csv of 100 payers and their
// recipients from files shaped like real ones (every column filled, accented names and
// addresses, recipients in every province and state the import takes, abroad, of every type),
// each run a process of its own into an empty data directory beside a start-up directory
// already in use. Beside it the sqlite3 shell, a process too, imports the same two files with
// its plain .import (tables without indexes), and the records as the import stored them into
// the program's own layout, keys and all. The shell does not know the program's no-case
// collation of the payers' keys; its built-in NOCASE stands in for it, at less cost.
//
// Measured: the whole process at 1,000 recipients (the fixed cost), at 100,000 beside the
// shell, and its peak memory at 100,000 and at 1,000,000, which shows whether the import's
// memory grows with its files. The ratios come last.
#include "FailingMessages.h"
#include "ProcessRun.h"
#include "Rounds.h"
#include "core/base/Globals.h"
#include "core/data/LookupCodes.h"
#include "core/data/LookupFiles.h"
#include "core/data/Workspace.h"
#include "core/shell/DataDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace nr4;
using nr4bench::Measured;
using nr4bench::runProcess;

namespace {
constexpr int kPayers = 100;
const std::string kShell = "/usr/bin/sqlite3";

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "ImportBench: %s\n", qUtf8Printable(why));
  std::abort();
}

void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) fail("cannot write " + path);
}

QString dir() {
  static QTemporaryDir d;
  if (!d.isValid()) fail("no temporary directory");
  return d.path() + u'/';
}

// The start-up directory, with the tables a first run of the program lays down.
const QString& startPath() {
  static const QString start = [] {
    const QString s = dir() + "start/";
    QDir().mkpath(s);
    if (QString error; !installLookupFiles(s, &error)) fail(error);
    return s;
  }();
  return start;
}

// The codes of the lookup's provinces and states the import takes: Canada's, and the rest.
struct Regions {
  QStringList provinces, states;
};
const Regions& regions() {
  static const Regions r = [] {
    Regions found;
    G.StartPath = startPath();
    Workspace ws(currentDirectories());
    Table<Lookup> loo(ws, tables::Lookup);
    if (!loo.open()) fail("cannot open the lookup file");
    std::vector<QString> codes;
    loo.clear();
    loo.rec.TOPIC = PDL_ProvState;
    loo.setOrder(Lookup::Key_Code, 1);
    while (loo.next() == Status::Ok)
      codes.push_back(loo.rec.ABBREVIATION.trimmed());
    for (const QString& code : codes) {
      if (code == QLatin1String(kOutsideCode)) continue;
      const CountryRule rule = provinceCountry(loo, code);
      (rule.country.AUTOINC == kCanada.autoInc ? found.provinces : found.states) << code;
    }
    if (found.provinces.size() < 13 || found.states.size() < 50) fail("the lookup lacks regions");
    return found;
  }();
  return r;
}

QByteArray payersFile() {
  const QStringList& provinces = regions().provinces;
  QByteArray p =
      "USER_ID,SLIPNAME_01,SLIPNAME_02,SLIPADDR_01,SLIPADDR_02,SLIPCITY,SLIPPROV,SLIPPCODE,"
      "SLIPCOUNTRY_CODE,PERIODENDDATE,INCCODE01,INCCODE02,CURRENCYCODE01,CURRENCYCODE02,MEMO,"
      "ISESTATEORTRUST,NR_ACCTNUMBER,TAXREMITTANCES,GROSSNR601_602,TAXNR601_602,"
      "LANGUAGEISFRENCH,FILINGMETHOD,SUMMARYTYPE,REMITTERTYPE,FILERNAME_03,CONTACTDEFAULT,"
      "CONTACTNAME,CONTACTPHONE,CERTIFYDATE,CERTIFYDEFAULT,CERTIFYTITLE\n";
  for (int i = 1; i <= kPayers; ++i)
    p += QStringLiteral("P%1,Société Générale Élan %2,Fiducie de placement Québec,%2 rue "
                        "Sainte-Catherine Ouest,\"Bureau 1200, Tour Côté\",Montréal,%3,H3B 4W8,"
                        "CAN,2009-12-31,11,02,CAD,USD,\"Déclaration préparée, dossier %2\",0,"
                        "NRA%4,%5.00,%6.00,%7.00,%8,1,0,1,Hélène Bélanger,0,Josée Lévesque,"
                        "514555%9,1,0,Contrôleuse\n")
             .arg(i, 3, 10, QChar(u'0'))
             .arg(i)
             .arg(provinces[i % provinces.size()])
             .arg(100000 + i)
             .arg(12345 + i)
             .arg(5000 + i)
             .arg(1250 + i)
             .arg(i % 2)
             .arg(1000 + i)
             .toUtf8();
  return p;
}

// Recipient n of every ten: six individuals and two joint accounts in the USA, one
// corporation in a province, one foundation abroad; the payers' recipients interleaved.
QByteArray recipientsFile(int count) {
  const Regions& r = regions();
  const QString given[] = {QStringLiteral("Zoé"), QStringLiteral("André"), QStringLiteral("Noël"),
                           QStringLiteral("Inès")};
  QByteArray out = "PAYER,USER_ID,RCPTTYPE,SURNAME_1,GIVEN_1,INITIAL_1,SURNAME_2,GIVEN_2,"
                   "INITIAL_2,NAME_01,NAME_02,ADDR_01,ADDR_02,CITY,PROV,PCODE,COUNTRY_CODE,"
                   "FOREIGNSIN,REPORTCODE,LANGUAGEISFRENCH,TAXCOUNTRYCODE,BOX16_GROSS,"
                   "BOX17_WITHHELD,BOX18_EXEMPTCODE,BOX26_GROSS,BOX27_WITHHELD,BOX28_EXEMPTCODE\n";
  out.reserve(qsizetype{count} * 200);
  for (int n = 0; n < count; ++n) {
    const int kind = n % 10;
    QString row = QStringLiteral("P%1,%2,")
                      .arg(n % kPayers + 1, 3, 10, QChar(u'0'))
                      .arg(n % 1000000, 6, 10, QChar(u'0'));
    const QString street = QString::number(n % 9999 + 1);
    if (kind < 8) {
      const bool joint = kind >= 6;
      row += QStringLiteral("%1,Côté-Müller%2,%3,%4,")
                 .arg(QChar(joint ? u'2' : u'1'))
                 .arg(n % 100000)
                 .arg(given[n % 4], QChar(u'A' + n % 26));
      row += joint ? QStringLiteral("Gauthier%1,%2,%3,,,")
                         .arg(n % 1000)
                         .arg(given[(n + 1) % 4], QChar(u'A' + (n + 7) % 26))
                   : QStringLiteral(",,,,,");
      row += QStringLiteral("%1 Rue de l'Église,\"Appartement 4-B, côté jardin\",Springfield,%2,"
                            "02108-1234,USA,%3,0,%4,USA,")
                 .arg(street, r.states[n % r.states.size()])
                 .arg(100000000 + n)
                 .arg(n % 2);
    } else if (kind == 8) {
      row += QStringLiteral("3,,,,,,,Placements Bélanger %1 Ltée,Succession Lefèbvre,%2 Rue de "
                            "l'Église,\"Appartement 4-B, côté jardin\",Trois-Rivières,%3,G9A 5H7,"
                            "CAN,%4,0,%5,FRA,")
                 .arg(n % 100000)
                 .arg(street, r.provinces[n % r.provinces.size()])
                 .arg(100000000 + n)
                 .arg(n % 2);
    } else {
      row += QStringLiteral("4,,,,,,,Stiftung Zürich %1,Succession Lefèbvre,%2 Bahnhofstraße,"
                            "\"Postfach 12, Büro 3\",Zürich,ZZ,8001,CHE,%3,0,%4,CHE,")
                 .arg(n % 100000)
                 .arg(street)
                 .arg(100000000 + n)
                 .arg(n % 2);
    }
    row += QStringLiteral("%1.%2,%3.00,%4,%5.07,125.00,\n")
               .arg(1000 + n % 50000)
               .arg(n % 100, 2, 10, QChar(u'0'))
               .arg(250 + n % 5000)
               .arg(n % 3 == 0 ? QStringLiteral("I") : QString())
               .arg(500 + n % 700);
    out += row.toUtf8();
  }
  return out;
}

// The payers file and a recipients file of `count` recipients.
struct Files {
  QString payers, recipients;
};
const Files& files(int count) {
  static std::map<int, Files> made;
  auto it = made.find(count);
  if (it != made.end()) return it->second;
  Files f{dir() + "payers.csv", dir() + QStringLiteral("recipients-%1.csv").arg(count)};
  if (!QFile::exists(f.payers)) writeFile(f.payers, payersFile());
  writeFile(f.recipients, recipientsFile(count));
  return made.emplace(count, f).first->second;
}

// An empty data directory for each run.
QString freshDataDirectory() {
  static int runs = 0;
  const QString data = dir() + QStringLiteral("data%1/").arg(++runs);
  if (!QDir().mkpath(data)) fail("cannot make " + data);
  return data;
}

std::vector<std::string> importCommand(const QString& data, const Files& f) {
  std::vector<std::string> args{NR4_PROGRAM};
  for (const QString& a :
       {QStringLiteral("--start"), startPath(), QStringLiteral("--settings"), dir() + "nr4.ini",
        QStringLiteral("--data"), data, QStringLiteral("import-csv"), QStringLiteral("--payers"),
        f.payers, QStringLiteral("--recipients"), f.recipients})
    args.push_back(a.toStdString());
  return args;
}

// The shell's output, or the run ends: a benchmark never times a failure.
QByteArray runShell(const QStringList& args) {
  QProcess shell;
  shell.start(QString::fromStdString(kShell), QStringList{"-init", "/dev/null", "-bail"} + args);
  if (!shell.waitForFinished(600000) || shell.exitCode() != 0)
    fail("the sqlite3 shell failed: " + QString::fromLocal8Bit(shell.readAllStandardError()));
  return shell.readAllStandardOutput();
}

// The fastest run and the largest peak of each benchmark, for the ratios.
std::map<std::string, Measured>& best() {
  static std::map<std::string, Measured> measured;
  return measured;
}

void timed(benchmark::State& state, const std::string& name,
           const std::function<std::vector<std::string>()>& prepare) {
  Measured m{1e30, 0};
  for (auto _ : state) {
    const Measured run = runProcess(prepare(), dir() + "out.txt");
    state.SetIterationTime(run.seconds);
    m.seconds = std::min(m.seconds, run.seconds);
    m.peakMegabytes = std::max(m.peakMegabytes, run.peakMegabytes);
  }
  best()[name] = m;
  state.counters["peak MB"] = m.peakMegabytes;
}

void Import(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Files& f = files(count);
  timed(state, "import " + std::to_string(count),
        [&] { return importCommand(freshDataDirectory(), f); });
  state.counters["rows/s"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}

// Each size with runs of its own: a million recipients take a while.
[[maybe_unused]] const bool kImportsRegistered = [] {
  for (const auto& [count, runs] : {std::pair{1000, 10}, {1000000, 1}})
    benchmark::RegisterBenchmark("Import", Import)
        ->Arg(count)
        ->Iterations(runs)
        ->ArgName("recipients")
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}();

// The records as the import stored them, and the program's layout of their two tables.
struct Stored {
  QString payers, recipients, schema;
};
const Stored& stored() {
  static const Stored s = [] {
    const QString data = freshDataDirectory();
    runProcess(importCommand(data, files(100000)), dir() + "out.txt");
    Stored made{dir() + "stored-payers.csv", dir() + "stored-recipients.csv", dir() + "schema.sql"};
    writeFile(made.payers, runShell({"-csv", data + "NR4P090.TPS", "SELECT * FROM Payer"}));
    writeFile(made.recipients, runShell({"-csv", data + "NR4C090.TPS", "SELECT * FROM Recipient"}));
    QByteArray schema = runShell({data + "NR4P090.TPS", ".schema Payer"}) +
                        runShell({data + "NR4C090.TPS", ".schema Recipient"});
    schema.replace(kNoCaseCollation, "NOCASE").replace(kFoldedCollation, "NOCASE");
    writeFile(made.schema, schema);
    return made;
  }();
  return s;
}

std::vector<std::string> shellImport(const QString& db, const QString& payers,
                                     const QString& recipients) {
  return {kShell,
          "-init",
          "/dev/null",
          "-bail",
          db.toStdString(),
          ".import --csv " + payers.toStdString() + " Payer",
          ".import --csv " + recipients.toStdString() + " Recipient"};
}

nr4bench::Rounds plain, keyed;

// Each round, moments apart: the import of 100,000 recipients; the shell's plain .import of the
// same two files, each into a table the shell makes; and the shell's .import of the records as
// the import stored them into the program's layout, keys and all, its tables made beforehand.
void ImportBesideShell(benchmark::State& state) {
  const Files& f = files(100000);
  const Stored& s = stored();
  const QString out = dir() + "out.txt";
  Measured m{1e30, 0};
  bool shellFirst = false;
  for (auto _ : state) {
    const auto [run, shell] = nr4bench::inTurn(
        shellFirst, [&] { return runProcess(importCommand(freshDataDirectory(), f), out); },
        [&] {
          const Measured bare = runProcess(
              shellImport(freshDataDirectory() + "shell.db", f.payers, f.recipients), out);
          const QString db = freshDataDirectory() + "keys.db";
          runShell({db, ".read " + s.schema});
          return std::pair{bare, runProcess(shellImport(db, s.payers, s.recipients), out)};
        });
    const auto& [bare, keys] = shell;
    state.SetIterationTime(run.seconds);
    plain.add(run.seconds, bare.seconds);
    keyed.add(run.seconds, keys.seconds);
    m.seconds = std::min(m.seconds, run.seconds);
    m.peakMegabytes = std::max(m.peakMegabytes, run.peakMegabytes);
  }
  best()["import 100000"] = m;
  state.counters["peak MB"] = m.peakMegabytes;
  state.counters[".import ms"] = plain.yardstickMilliseconds();
  state.counters[".import with keys ms"] = keyed.yardstickMilliseconds();
  state.counters["rows/s"] =
      benchmark::Counter(100000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ImportBesideShell)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  nr4bench::FailingMessages quiet("ImportBench");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto& m = best();
  const auto has = [&](const char* name) { return m.count(name) > 0; };
  if (has("import 1000"))
    std::printf("import of 1,000 recipients, whole process: %.3f s (aim 0.100 s)\n",
                m.at("import 1000").seconds);
  if (has("import 100000") && has("import 1000000"))
    std::printf("peak memory 1,000,000 / 100,000 recipients: %.1f / %.1f MB = %.2fx (aim 1.30x)\n",
                m.at("import 1000000").peakMegabytes, m.at("import 100000").peakMegabytes,
                m.at("import 1000000").peakMegabytes / m.at("import 100000").peakMegabytes);
  keyed.print("import / shell .import with keys", 1.1);
  plain.print("import / shell .import", 2.5);
  return 0;
}
