#pragma once
// Every record of the tables an import writes (operators, transmitter, payers, recipients),
// field by field, as one line each: what a test compares before and after an import that was
// refused, failed or killed, to tell "as before" and "fully imported" from anything between.
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/shell/DataDirectory.h"

#include <QStringList>

namespace nr4test {

template <class R> void appendStoredRecords(const nr4::TableDef& def, QStringList& lines) {
  nr4::Workspace ws{nr4::currentDirectories()};
  nr4::Table<R> table(ws, def);
  if (!table.open()) {
    lines << QStringLiteral("%1 cannot be opened").arg(QLatin1String(def.name));
    return;
  }
  table.setOrder(0);
  table.setStart();
  while (table.next() == nr4::Status::Ok) {
    QStringList values{QLatin1String(def.name)};
    for (const nr4::FieldDef& f : R::layout().fields) {
      const nr4::Value v = f.get(&table.rec);
      values << (std::holds_alternative<QString>(v) ? std::get<QString>(v)
                                                    : QString::number(std::get<std::int64_t>(v)));
    }
    lines << values.join(u'|');
  }
}

inline QStringList storedRecords() {
  QStringList lines;
  appendStoredRecords<nr4::Users>(nr4::tables::Users, lines);
  appendStoredRecords<nr4::Transmitter>(nr4::tables::Transmitter, lines);
  appendStoredRecords<nr4::Payer>(nr4::tables::Payer, lines);
  appendStoredRecords<nr4::Recipient>(nr4::tables::Recipient, lines);
  return lines;
}

} // namespace nr4test
