// A second program on the same files, for the tests of sharing:
//   nr4_table_worker insert-payers DATADIR COUNT TAG   inserts COUNT payers named TAG-n
//   nr4_table_worker rename-payer DATADIR AUTOINC NAME  changes one payer's name
//   nr4_table_worker write-settings FILE PREFIX COUNT  writes keys PREFIXn=n of [Global], one
//                                                      write each
//   nr4_table_worker hold-write FILE                   holds the table file locked for writing,
//                                                      as a long run does once its changes no
//                                                      longer fit in memory; says "holding"
//                                                      and lets go at a line on standard input
//   nr4_table_worker hold-reserved FILE                as hold-write, with the lock of a run
//                                                      whose changes still fit in memory: others
//                                                      may read the file, not write to it
//   nr4_table_worker write-return XMLFILE WORKFILE...  writes the XML return of the work files;
//                                                      halfway it says "halfway" on standard
//                                                      output and waits to be killed
//   nr4_table_worker hold-filing-lock STARTDIR NAME    takes the filing lock of STARTDIR for
//                                                      operator NAME, says "held" on standard
//                                                      output and waits to be killed
#include "core/base/Globals.h"
#include "core/data/Database.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/efile/FilingLock.h"
#include "core/efile/RevCanMakeXML.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace nr4;

namespace {

int tableCommand(const QStringList& args) {
  if (args.size() != 5) return 2;
  G.StartPath = args[2];
  G.setDataPath(args[2]);
  Workspace ws{currentDirectories()};
  Table<Payer> payers(ws, tables::Payer);
  if (!payers.open()) return 3;
  if (args[1] == QLatin1String("insert-payers")) {
    const int count = args[3].toInt();
    for (int i = 0; i < count; ++i) {
      payers.prime();
      payers.rec.SLIPNAME_01 = QStringLiteral("%1-%2").arg(args[4]).arg(i);
      if (payers.insert() != Status::Ok) return 4;
    }
    return 0;
  }
  if (args[1] == QLatin1String("rename-payer")) {
    payers.rec.AUTOINC = args[3].toInt();
    if (payers.fetch(Payer::KeyAutoInc) != Status::Ok) return 5;
    payers.rec.SLIPNAME_01 = args[4];
    return payers.update() == Status::Ok ? 0 : 6;
  }
  return 2;
}

int writeSettings(const QStringList& args) {
  if (args.size() != 5) return 2;
  ProfileFile settings(args[2]);
  const int count = args[4].toInt();
  for (int i = 0; i < count; ++i)
    if (!settings.writeInt(QStringLiteral("Global"), args[3] + QString::number(i), i)) return 4;
  return 0;
}

// EXCLUSIVE is the lock of a run whose changes are being written to the file: no one may even
// read. IMMEDIATE leaves reading to others.
int holdWrite(const QStringList& args, const char* begin) {
  if (args.size() != 3) return 2;
  QString error;
  int code = 0;
  const std::unique_ptr<Connection> c = Connection::open(args[2], false, false, &error, &code);
  if (!c || c->exec(QLatin1String(begin)) != SQLITE_OK) return 3;
  std::fputs("holding\n", stdout);
  std::fflush(stdout);
  char line[16];
  if (!std::fgets(line, sizeof line, stdin)) return 4;
  return c->exec(QStringLiteral("ROLLBACK")) == SQLITE_OK ? 0 : 5;
}

int writeReturn(const QStringList& args) {
  if (args.size() < 4) return 2;
  const auto halfway = [](qint64 done, qint64 total) {
    if (done * 2 >= total) {
      std::fputs("halfway\n", stdout);
      std::fflush(stdout);
      for (;;)
        QThread::sleep(60);
    }
    return true;
  };
  return RevCanMakeXML(args.mid(3), args[2], halfway).written() ? 0 : 4;
}

int holdFilingLock(const QStringList& args) {
  if (args.size() != 4) return 2;
  FilingLock lock(args[2]);
  if (lock.tryTake(args[3]) != FilingLock::Taken::Held) return 4;
  std::fputs("held\n", stdout);
  std::fflush(stdout);
  for (;;)
    QThread::sleep(60);
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) return 2;
  if (args[1] == QLatin1String("write-settings")) return writeSettings(args);
  if (args[1] == QLatin1String("write-return")) return writeReturn(args);
  if (args[1] == QLatin1String("hold-filing-lock")) return holdFilingLock(args);
  if (args[1] == QLatin1String("hold-write")) return holdWrite(args, "BEGIN EXCLUSIVE");
  if (args[1] == QLatin1String("hold-reserved")) return holdWrite(args, "BEGIN IMMEDIATE");
  return tableCommand(args);
}
