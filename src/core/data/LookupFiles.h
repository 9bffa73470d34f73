#pragma once
// The lookup codes delivered with the program and the two lookup table files built from
// them, "English.TPS" and "French.TPS": the same entries under the same record numbers,
// each file with the descriptions of its language.
#include <QList>
#include <QString>
#include <cstdint>

namespace nr4 {

struct LookupEntry {
  std::int32_t number; // LOO:AUTOINC, the value other tables keep
  std::int32_t topic;
  QString code;
  QString english;
  QString french;
};

// The delivered entries in record-number order; empty when the data compiled into the
// program cannot be read.
QList<LookupEntry> deliveredLookupEntries();
// The version of the delivered data, one higher each time its entries change; 0 when it
// cannot be read. Each lookup file keeps the version it was made from.
int deliveredLookupVersion();

// Builds each of the two lookup files that `startDir` lacks, and brings up to date each one
// made from delivered data of a lower version: its entries keep their record numbers (the
// other tables store them), take the delivered descriptions, and the entries it lacks are
// added under the delivered number or, when that one is taken, after the highest. A file of
// a higher version (a newer program's) is left alone. A file appears whole or not at all,
// written under a temporary name and renamed, so that a second program starting at the same
// moment never opens half a file, and what a program killed while building one left is
// removed. False and the reason in `error` on failure.
bool installLookupFiles(const QString& startDir, QString* error);

} // namespace nr4
