// The table layer against the sqlite3 command-line shell on the same recipient file: 100,000
// recipients of 100 payers inserted in one transaction, and one payer's 1,000 recipients read
// in name order, each in rounds that time both moments apart. The aim is the table manager
// within 1.5 times the shell's time for both.
//
// The shell inserts the same records with its .import into a file of the table manager's
// layout, keys and all; it does not time its dot-commands, so the whole shell process is timed
// around it (its start is a few milliseconds of a run of a second). The shell reads inside its
// own timer (.timer on), on a file it already holds open, as the table manager reads from a
// file it holds open.
#include "FailingMessages.h"
#include "Rounds.h"
#include "core/base/ErrorManager.h"
#include "core/base/Globals.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace nr4;

namespace {
constexpr int kPayers = 100;
constexpr int kPerPayer = 1000;
constexpr int kRows = kPayers * kPerPayer;
constexpr int kReadPayer = 50;

const QString kShell = QStringLiteral("/usr/bin/sqlite3");
const QString kReadSql =
    QStringLiteral("SELECT * FROM Recipient WHERE PAYERAUTOINC=%1 ORDER BY NAME_01, AUTOINC")
        .arg(kReadPayer);

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "TableBench: %s\n", qUtf8Printable(why));
  std::abort();
}

// Fixed seed and a generator of our own, so every build and library makes the same data.
class Rng {
public:
  int below(int n) { return static_cast<int>(nextBits() % static_cast<std::uint64_t>(n)); }
  template <std::size_t N> QString pick(const char* const (&list)[N]) {
    return QString::fromUtf8(list[below(static_cast<int>(N))]);
  }
  QString digits(const char* pattern) { // '#' becomes a digit
    QString s = QString::fromLatin1(pattern);
    for (QChar& c : s)
      if (c == u'#') c = QChar(u'0' + below(10));
    return s;
  }

private:
  std::uint64_t nextBits() { // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t state_ = 2009;
};

const char* const kSurnames[] = {
    "Smith",        "Johnson",      "O'Brien",   "Müller",  "García",   "Nguyen",
    "Schmidt",      "Rossi",        "Dubois",    "Lefèvre", "D'Angelo", "Jensen",
    "Kowalski",     "van der Berg", "Murphy",    "Brown",   "Fischer",  "Martínez",
    "Tanaka",       "Williams",     "Öztürk",    "Björk",   "Peña",     "Chen",
    "Papadopoulos", "Fitzgerald",   "Gonçalves", "Walsh",   "Novák",    "Andersson"};
const char* const kGivenNames[] = {
    "James", "Mary",   "José",  "Zoë",      "Siobhán", "Hans",    "Ingrid", "François",
    "Luca",  "Mei",    "Ahmet", "Søren",    "Olga",    "Patrick", "Anna",   "Émilie",
    "Kenji", "Sophia", "Tomás", "Margaret", "Jürgen",  "Chiara",  "Nikos",  "Elizabeth"};
const char* const kStreets[] = {
    "Maple Street",  "Oak Avenue",  "High Street", "Rue de la Paix", "Hauptstraße",
    "Via Roma",      "Calle Mayor", "Elm Road",    "Church Lane",    "Sunset Boulevard",
    "Bahnhofstraße", "Avenue Foch", "Park Place",  "Kings Road",     "Lakeshore Drive"};
const char* const kUnits[] = {"Apt %1", "Suite %1", "Unit %1", "Floor %1", "P.O. Box %1"};

struct Place {
  const char* city;
  const char* prov;
  const char* country;
  const char* postalCode;
  std::int32_t countryLookup;
};
const Place kPlaces[] = {
    {"Seattle", "WA", "USA", "98###", 1},       {"Boston", "MA", "USA", "02###", 1},
    {"New York", "NY", "USA", "10###-####", 1}, {"Miami", "FL", "USA", "33###", 1},
    {"London", "", "GBR", "SW1A #AA", 2},       {"München", "", "DEU", "80###", 3},
    {"Paris", "", "FRA", "75###", 5},           {"Zürich", "", "CHE", "80##", 6},
    {"Dublin", "", "IRL", "D0# X###", 7},       {"Hong Kong", "", "HKG", "", 8},
    {"São Paulo", "", "BRA", "0####-###", 9},   {"Tokyo", "", "JPN", "1##-####", 10}};

std::vector<Recipient> makeRecipients() {
  Rng rng;
  std::vector<Recipient> rows;
  rows.reserve(kRows);
  for (int payer = 1; payer <= kPayers; ++payer) {
    for (int i = 1; i <= kPerPayer; ++i) {
      Recipient r;
      tables::Recipient.prime(&r, currentDirectories());
      const Place& place = kPlaces[rng.below(static_cast<int>(std::size(kPlaces)))];
      const QString surname = rng.pick(kSurnames), given = rng.pick(kGivenNames);
      r.PAYERAUTOINC = payer;
      r.AUTOINC = static_cast<std::int32_t>(rows.size()) + 1;
      r.USER_ID = QString::number(i).rightJustified(6, u'0');
      r.NAME_01 = (surname + QStringLiteral(", ") + given).left(30);
      r.ADDR_01 = (QString::number(1 + rng.below(9999)) + u' ' + rng.pick(kStreets)).left(30);
      if (rng.below(5) == 0) r.ADDR_02 = rng.pick(kUnits).arg(1 + rng.below(400));
      r.CITY = QString::fromUtf8(place.city);
      r.PROV = QString::fromLatin1(place.prov);
      r.PCODE = rng.digits(place.postalCode);
      r.COUNTRY_CODE = r.TAXCOUNTRYCODE = QString::fromLatin1(place.country);
      r.FOREIGNSIN = rng.digits(r.COUNTRY_CODE == u"USA" ? "###-##-####" : "##########");
      r.SURNAME_1 = surname.left(20);
      r.GIVEN_1 = given.left(12);
      r.INITIAL_1 = QChar(u'A' + rng.below(26));
      r.REPORTCODE = QStringLiteral("O");
      r.LANGUAGEISFRENCH = r.COUNTRY_CODE == u"FRA" ? 1 : 0;
      // Gross between 100.00 and 250,099.99, withheld at 25 % (or exempt, code 1).
      const std::int64_t gross = 10'000 + rng.below(25'000'000);
      r.BOX16_GROSS = Decimal::money(gross);
      if (rng.below(20) == 0)
        r.BOX18_EXEMPTCODE = QStringLiteral("1");
      else
        r.BOX17_WITHHELD = Decimal::money((gross * 25 + 50) / 100);
      if (rng.below(10) == 0) {
        const std::int64_t second = 5'000 + rng.below(2'000'000);
        r.BOX26_GROSS = Decimal::money(second);
        r.BOX27_WITHHELD = Decimal::money((second * 15 + 50) / 100);
      }
      r.PDL_PROV = 0;
      r.PDL_COUNTRY = r.PDL_TAXCOUNTRY = place.countryLookup;
      rows.push_back(r);
    }
  }
  return rows;
}

bool sameRecord(const Recipient& a, const Recipient& b) {
  for (const FieldDef& f : Recipient::layout().fields)
    if (f.get(&a) != f.get(&b)) return false;
  return true;
}

// The file holds every recipient, and the read payer's exactly as generated.
void verifyFile(Table<Recipient>& t, const std::vector<Recipient>& rows, const QString& who) {
  if (const qint64 n = t.count(); n != kRows)
    fail(QStringLiteral("%1 left %2 recipients, not %3").arg(who).arg(n).arg(kRows));
  t.clear();
  t.rec.PAYERAUTOINC = kReadPayer;
  t.setOrder(Recipient::KeyPayer, 1);
  const std::size_t first = static_cast<std::size_t>(kReadPayer - 1) * kPerPayer;
  std::size_t n = 0;
  while (t.next() == Status::Ok) {
    if (n == kPerPayer || !sameRecord(t.rec, rows[first + n]))
      fail(QStringLiteral("%1 stored recipient %2 of payer %3 wrongly")
               .arg(who)
               .arg(n)
               .arg(kReadPayer));
    ++n;
  }
  if (n != kPerPayer)
    fail(QStringLiteral("%1 stored %2 recipients of payer %3").arg(who).arg(n).arg(kReadPayer));
}

// Inserts as the recipient form does: primed buffer, number taken by the table manager.
void insertAll(Table<Recipient>& rcp, const std::vector<Recipient>& rows) {
  const bool ok = rcp.transaction([&] {
    for (const Recipient& row : rows) {
      rcp.prime();
      rcp.rec = row;
      rcp.rec.AUTOINC = 0;
      if (rcp.insert() != Status::Ok || rcp.rec.AUTOINC != row.AUTOINC) return false;
    }
    return true;
  });
  if (!ok) fail(QStringLiteral("the table manager did not insert the recipients in order"));
}

QString csvField(const Value& v) {
  if (const auto* n = std::get_if<std::int64_t>(&v)) return QString::number(*n);
  QString text = std::get<QString>(v);
  return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The same rows, with their numbers, as the CSV the shell's .import reads.
void writeRows(const QString& path, const std::vector<Recipient>& rows) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail(QStringLiteral("cannot write %1").arg(path));
  QByteArray csv;
  for (const Recipient& r : rows) {
    QStringList values;
    for (const FieldDef& f : Recipient::layout().fields)
      values << csvField(f.get(&r));
    csv += (values.join(u',') + u'\n').toUtf8();
  }
  if (file.write(csv) != csv.size() || !file.flush())
    fail(QStringLiteral("cannot write %1").arg(path));
}

double seconds(const QElapsedTimer& t) {
  return static_cast<double>(t.nsecsElapsed()) * 1e-9;
}

// Runs the shell on `arguments`, fed from `input` when given, its output kept in `output`
// when given and thrown away otherwise. Returns the wall-clock time of the whole run.
double runShell(const QStringList& arguments, const QString& input, QByteArray* output) {
  QProcess shell;
  shell.setProgram(kShell);
  // No ~/.sqliterc, and a failing statement ends the run.
  shell.setArguments(
      QStringList{QStringLiteral("-init"), QProcess::nullDevice(), QStringLiteral("-bail")} +
      arguments);
  if (!input.isEmpty()) shell.setStandardInputFile(input);
  if (!output) shell.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer t;
  t.start();
  shell.start();
  shell.waitForFinished(-1);
  const double elapsed = seconds(t);
  const QByteArray errors = shell.readAllStandardError();
  if (shell.error() == QProcess::FailedToStart || shell.exitStatus() != QProcess::NormalExit ||
      shell.exitCode() != 0 || !errors.isEmpty())
    fail(QStringLiteral("%1 %2 failed (exit code %3): %4")
             .arg(kShell, arguments.join(u' '))
             .arg(shell.exitCode())
             .arg(QString::fromUtf8(errors)));
  if (output) *output = shell.readAllStandardOutput();
  return elapsed;
}

// The data shared by the benchmarks, made once: the recipients, the shell's script, an empty
// recipient file with the table manager's schema, and a data directory it filled.
class Fixture {
public:
  Fixture() : rows(makeRecipients()) {
    if (!root_.isValid()) fail(QStringLiteral("no temporary directory"));
    G = Globals{};
    G.StartPath = freshDir();
    ErrorManager::instance().setLanguage(0);
    csv = root_.filePath(QStringLiteral("rows.csv"));
    writeRows(csv, rows);

    const QString emptyDir = freshDir();
    {
      G.setDataPath(emptyDir);
      Workspace ws{currentDirectories()};
      Table<Recipient> rcp(ws, tables::Recipient);
      if (!rcp.open()) fail(QStringLiteral("cannot open the recipient file"));
    }
    emptyFile = root_.filePath(QStringLiteral("empty-recipients.TPS"));
    if (!QFile::copy(G.FileChild, emptyFile))
      fail(QStringLiteral("cannot copy %1").arg(G.FileChild));

    filledDir = freshDir();
    G.setDataPath(filledDir);
    filledFile = G.FileChild;
    Workspace ws{currentDirectories()};
    Table<Recipient> rcp(ws, tables::Recipient);
    if (!rcp.open()) fail(QStringLiteral("cannot open the recipient file"));
    insertAll(rcp, rows);
    verifyFile(rcp, rows, QStringLiteral("the table manager"));
  }

  QString freshDir() {
    const QString name = QStringLiteral("d%1").arg(++dirs_);
    if (!QDir(root_.path()).mkdir(name))
      fail(QStringLiteral("cannot make a directory in %1").arg(root_.path()));
    return root_.filePath(name) + u'/';
  }
  QString copyOf(const QString& path) {
    const QString copy = root_.filePath(QStringLiteral("copy%1.TPS").arg(++dirs_));
    if (!QFile::copy(path, copy)) fail(QStringLiteral("cannot copy %1").arg(path));
    return copy;
  }

  const std::vector<Recipient> rows;
  QString csv;
  QString emptyFile;
  QString filledDir;
  QString filledFile;

private:
  QTemporaryDir root_;
  int dirs_ = 0;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// The table manager inserting every row into an empty file of its own; its seconds.
double oursInsert(Fixture& f) {
  const QString dir = f.freshDir();
  G.setDataPath(dir);
  double s = 0;
  {
    Workspace ws{currentDirectories()};
    Table<Recipient> rcp(ws, tables::Recipient);
    if (!rcp.open()) fail(QStringLiteral("cannot open the recipient file"));
    QElapsedTimer t;
    t.start();
    insertAll(rcp, f.rows);
    s = seconds(t);
    verifyFile(rcp, f.rows, QStringLiteral("the table manager"));
  }
  QDir(dir).removeRecursively();
  return s;
}

// The shell's .import of the same rows into an empty file of the same layout; its seconds.
double shellInsert(Fixture& f) {
  const QString file = f.copyOf(f.emptyFile);
  const double s =
      runShell({file, QStringLiteral(".import --csv %1 Recipient").arg(f.csv)}, {}, nullptr);
  {
    Workspace ws{currentDirectories()};
    Table<Recipient> check(ws, tables::PriorRecipient, file);
    if (!check.open()) fail(QStringLiteral("cannot open the file the shell filled"));
    verifyFile(check, f.rows, QStringLiteral("the shell"));
  }
  QFile::remove(file);
  return s;
}

// One payer's recipients read in name order by a table manager of its own, so the read starts
// with small batches, as the first read of a window that shows the payer's recipients; its
// seconds.
double oursRead(Workspace& ws) {
  Table<Recipient> rcp(ws, tables::Recipient);
  if (!rcp.open()) fail(QStringLiteral("cannot open the recipient file"));
  QElapsedTimer t;
  t.start();
  rcp.clear();
  rcp.rec.PAYERAUTOINC = kReadPayer;
  rcp.setOrder(Recipient::KeyName, 1);
  int n = 0;
  while (rcp.next() == Status::Ok)
    ++n;
  const double s = seconds(t);
  if (n != kPerPayer)
    fail(QStringLiteral("the table manager read %1 recipients, not %2").arg(n).arg(kPerPayer));
  return s;
}

// The same read timed by the shell itself: the script reads once to open the file and fill
// the shell's cache, as the table manager's file is held open, then once inside its timer.
struct ShellRead {
  QString file, script, output;
  explicit ShellRead(Fixture& f)
      : file(f.copyOf(f.filledFile)), script(f.freshDir() + QStringLiteral("read.sql")),
        output(script + QStringLiteral(".out")) {
    QFile s(script);
    const QByteArray text =
        QStringLiteral(".output %1\n%2;\n.timer on\n%2;\n").arg(output, kReadSql).toUtf8();
    if (!s.open(QIODevice::WriteOnly) || s.write(text) != text.size())
      fail(QStringLiteral("cannot write %1").arg(script));
  }
  double seconds() const {
    // The rows go to the output file, the timer's line to standard output:
    // "Run Time: real 0.002 user 0.001 sys 0.000".
    QByteArray timer;
    runShell({file}, script, &timer);
    QFile out(output);
    if (!out.open(QIODevice::ReadOnly)) fail(QStringLiteral("the shell wrote no %1").arg(output));
    const qsizetype rows = out.readAll().count('\n');
    const qsizetype at = timer.indexOf("Run Time: real ");
    const double s = at < 0 ? -1 : timer.mid(at).split(' ').value(3).toDouble();
    if (s < 0 || rows != 2 * kPerPayer)
      fail(QStringLiteral("the shell read %1 rows, not %2, or gave no time")
               .arg(rows)
               .arg(2 * kPerPayer));
    return s;
  }
};

nr4bench::Rounds inserts, reads;

// Each round the table manager's run and the shell's, moments apart; the shell's mean time
// beside ours.
void rounds(benchmark::State& state, nr4bench::Rounds& ratios, int rowsPerOperation,
            const std::function<double()>& ours, const std::function<double()>& shell) {
  bool shellFirst = false;
  for (auto _ : state) {
    const auto [mine, theirs] = nr4bench::inTurn(shellFirst, ours, shell);
    state.SetIterationTime(mine);
    ratios.add(mine, theirs);
  }
  state.counters["shell ms"] = ratios.yardstickMilliseconds();
  state.counters["rows/s"] =
      benchmark::Counter(rowsPerOperation, benchmark::Counter::kIsIterationInvariantRate);
}

void InsertBesideShell(benchmark::State& state) {
  Fixture& f = fixture();
  rounds(
      state, inserts, kRows, [&] { return oursInsert(f); }, [&] { return shellInsert(f); });
}

void ReadBesideShell(benchmark::State& state) {
  Fixture& f = fixture();
  G.setDataPath(f.filledDir);
  Workspace ws{currentDirectories()};
  // Keeps the file open between the reads, as the program does while a window is open.
  Table<Recipient> held(ws, tables::Recipient);
  if (!held.open()) fail(QStringLiteral("cannot open the recipient file"));
  const ShellRead shell(f);
  rounds(
      state, reads, kPerPayer, [&] { return oursRead(ws); }, [&] { return shell.seconds(); });
}
} // namespace

BENCHMARK(InsertBesideShell)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBesideShell)->Iterations(31)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QCoreApplication app(argc, argv);
  nr4bench::FailingMessages messages("TableBench");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  inserts.print("insert / shell .import", 1.5);
  reads.print("read / shell read", 1.5);
  return 0;
}
