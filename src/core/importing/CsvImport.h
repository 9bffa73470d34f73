#pragma once
// The import of operators, the transmitter, payers and recipients from spreadsheet files
// (see CsvReader for the files themselves). Every row becomes the record its form would save:
// the defaults of a new record, the codes resolved to their lookup entries, the same rules of
// the save (names built from the persons, the slip flag, the province → country rule, the
// year of the period's end) and the tables' checks. Nothing is cut, rounded or changed
// silently: a value the record cannot hold as written is a problem.
//
// All or nothing: the rows are inserted in file order (operators, transmitter, payers,
// recipients) inside one transaction across every table file written, and when any row of any
// file has a problem, or the tables fail before the commit is done, nothing at all is kept;
// every problem is listed with its file, line and column.
#include "core/base/Progress.h"
#include "core/data/Directories.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace nr4 {

// The files of one import; an empty name means that file is not imported.
struct ImportSources {
  QString operators;
  QString transmitter;
  QString payers;
  QString recipients;
};

struct ImportProblem {
  QString file;   // the file's full name
  int line = 0;   // 1 is the header line; 0 when the problem is the file as a whole
  QString column; // the column's name as the header writes it; empty for the row or file
  QString reason; // in the program's words and language
};

// The rows of each file that are (or, after a check, would be) imported.
struct ImportCounts {
  qint64 operators = 0;
  qint64 transmitters = 0;
  qint64 payers = 0;
  qint64 recipients = 0;
};

struct ImportResult {
  enum class Outcome {
    Imported,  // every row is stored
    Checked,   // the check found no problem; nothing was written, as asked
    Refused,   // `problems` lists why; nothing was written
    Cancelled, // ended from the progress; nothing was written
    Failed,    // the tables failed (reported, and `message` says so); nothing was written
  };
  Outcome outcome = Outcome::Failed;
  std::vector<ImportProblem> problems;
  // The problems found: `problems` keeps the first 10,000 of them and a line for the rest.
  qint64 problemCount = 0;
  // What the rows store that the user should know and may well mean, such as a payer whose
  // period ends outside the tax year: told, never a reason to refuse the files. Kept and
  // counted as the problems are.
  std::vector<ImportProblem> notices;
  qint64 noticeCount = 0;
  ImportCounts counts;
  QString message;
};

// Imports `sources` into the tables of `dirs` (its start-up and data directories); with
// `checkOnly` it finds every problem the import would find and writes nothing. Runs on the
// calling thread with its own table handles, so a window may run it on a thread of its own;
// `progress` is told on that thread, now and then, how far the import is in bytes of the files.
ImportResult importCsv(const Directories& dirs, const ImportSources& sources, bool checkOnly,
                       const Progress& progress = {});

} // namespace nr4
