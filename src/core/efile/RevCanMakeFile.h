#pragma once
// The return's work records: the payers an operator tagged for filing, with their recipients,
// turned into the fixed-length work files from which the XML return and the return reports are
// made. One transmitter record, then payer by payer (in tagged-name order) one slip record for
// each recipient with an NR4 slip and the payer's summary record; a payer without such a
// recipient is left out. The records are spread over the numbered work files NR4RCTTAX.001,
// .002, … of 3000 records each (20 for the tax authority's test transmitter), and every summary
// is also kept, with the program's bookkeeping, in RCSumsNR4.
//
// The run streams: recipients are read in key order and each record is written as it is made,
// so its memory does not grow with the number of slips.
#include "core/base/Progress.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/WorkRecord.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace nr4 {

// The tag job under which the filing command selects its payers.
inline constexpr std::int32_t kReturnTagNumber = 107;
// The records of one work file; the transmitter record counts in the first.
inline constexpr int kRecordsPerWorkFile = 3000;
// The tax authority's test transmitter, whose test returns (data type "2") it takes in work
// files of 20 records.
inline constexpr std::int32_t kTestTransmitterNumber = 5839;
inline constexpr int kRecordsPerTestWorkFile = 20;
// The work files are numbered from 001 to 999.
inline constexpr int kMaxWorkFiles = 999;

// "NR4RCTTAX.001" for number 1: the name of a work file in the start-up directory.
QString returnWorkFileName(int number);
// The file that keeps the summary records with the program's bookkeeping, for the reports.
inline constexpr const char* kReturnSumsFile = "RCSumsNR4";

// The payers operator `user` tagged for kReturnTagNumber (PYR:AUTOINC), in tagged-name order,
// read once by the check of the return: the work records are made from this list, never from
// the tags read again, so what is filed is what was checked. `tags` is the caller's, open.
WorkResult<std::vector<std::int32_t>> readReturnPayers(Table<TagFile>& tags, std::int32_t user);

// The return's selection, as the work records and the return check read it: the payers of
// `payers` (from readReturnPayers) in that order, and of each the recipients that get an NR4
// slip, in key order. The tables are the caller's, open; it reads into their record buffers.
class ReturnSelection {
public:
  ReturnSelection(const std::vector<std::int32_t>& payers, Table<Payer>& pyr,
                  Table<Recipient>& rcp);

  // The payers of the selection, those deleted since they were tagged included.
  qint64 tagged() const { return static_cast<qint64>(payers_.size()); }

  enum class Read {
    Payer,   // the tag's payer is in pyr.rec
    Deleted, // the payer was deleted since it was tagged: it has nothing left to file
    End,     // no tag is left
  };
  WorkResult<Read> nextPayer();
  // The next recipient with a slip of the payer nextPayer() read last, in rcp.rec; false when
  // the payer has no more of them.
  WorkResult<bool> nextSlipRecipient();

private:
  const std::vector<std::int32_t>& payers_;
  Table<Payer>& pyr_;
  Table<Recipient>& rcp_;
  size_t next_ = 0;
};

struct RevCanMakeFileResult {
  enum class Outcome {
    Done,      // the work files are complete; the XML return can be written
    Cancelled, // ended from the progress window; no work file is left
    Failed,    // `message` says why; no work file is left
  };
  Outcome outcome = Outcome::Failed;
  QString message;
  // Full names of the work files written, in order (NR4RCTTAX.001 first). The XML return is
  // made from all of them, in this order.
  QStringList workFiles;
  QString sumsFile;   // full name of RCSumsNR4
  qint64 records = 0; // work records written, the transmitter record included
  qint64 slips = 0;
  qint64 summaries = 0;

  bool done() const { return outcome == Outcome::Done; }
};

// The work records a pass over the return wrote, under temporary names beside the work files
// of the last run, until they are filed. Whatever is not filed goes with the last copy.
class PendingWorkRecords {
public:
  virtual ~PendingWorkRecords() = default;
  // No table the pass read has been changed by anyone since the pass began, so that filing its
  // records files exactly what the tables hold. Reads the files without holding them.
  virtual bool unchanged() = 0;
  // Deletes the work files of the last run and puts these under their own names. Failed when
  // the pass could not make a record (its reason), or the files could not be put in place:
  // then no work file is left, not even the last run's. `progress` counts the files put in
  // place; Cancel is heeded before the first. Once only; the caller holds the filing lock.
  virtual RevCanMakeFileResult file(const Progress& progress) = 0;
};

// Makes the work files of `payers`, the payers of operator `user`'s return as its check read
// them (ReturnCheckResult::payers), in `workDirectory` (the start-up directory, ending with
// "/"), replacing those of the last run. The caller holds the filing lock. The tables are
// those of `dirs`. Runs on the calling thread with its own table handles, so a window may run
// it on a thread of its own; `progress` is told on that thread after each payer, and now and
// then within a payer's recipients, how many of the payers are done.
RevCanMakeFileResult RevCanMakeFile(const Directories& dirs, std::int32_t user,
                                    const std::vector<std::int32_t>& payers,
                                    const QString& workDirectory, const Progress& progress = {});

} // namespace nr4
