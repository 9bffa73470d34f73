#pragma once
// TransferWinData: the payers an operator tagged in one data directory copied, each with all
// its recipients, into another (for a separate directory for some clients, or to hand a payer
// over). The copies take new numbers and keep every field, their counts included; the source
// is only read. Into the same files, the copies are not copied again in the same run.
#include "core/base/Progress.h"
#include "core/data/Directories.h"
#include "core/transfer/TransferResult.h"

#include <QString>
#include <cstdint>

namespace nr4 {

// Whether two data directories are the same files, however their paths are written (links,
// "..", a final "/"): a directory that does not exist is the same as none.
bool sameDataDirectory(const QString& a, const QString& b);

// Copies the payers `user` tagged for the copy (job 101) in the data directory of `source`,
// in the order of their tags (payer name, then number), into `targetDataPath` (ending with
// "/"; its payer and recipient files are made when missing). `progress` is told after each
// payer how many are done; false stops the run before the next one.
TransferResult TransferWinData(const Directories& source, const QString& targetDataPath,
                               std::int32_t user, const Progress& progress = {});

} // namespace nr4
