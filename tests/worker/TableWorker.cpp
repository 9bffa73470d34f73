// A second program on the same data directory, for the tests of sharing:
//   nr4_table_worker insert-payers DATADIR COUNT TAG   inserts COUNT payers named TAG-n
//   nr4_table_worker rename-payer DATADIR AUTOINC NAME  changes one payer's name
#include "core/base/Globals.h"
#include "core/data/Records.h"
#include "core/data/Table.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace nr4;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 5) return 2;
  G.StartPath = args[2];
  G.setDataPath(args[2]);
  Workspace ws;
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
