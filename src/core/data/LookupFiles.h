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

// Builds each of the two lookup files that `startDir` lacks; files already there are left
// alone. A file appears whole or not at all, so that a second program starting at the same
// moment never opens half a file, and what a program killed while building one left is
// removed. False and the reason in `error` on failure.
bool installLookupFiles(const QString& startDir, QString* error);

} // namespace nr4
