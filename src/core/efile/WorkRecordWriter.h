#pragma once
// The writing half of the pass over a return: its work records, made as the check reads each
// record, go to the work files under temporary names, in a directory of their own beside the
// work files of the last run (NR4RCTTAX-XXXXXX in the start-up directory), and are put under
// their own names only when the run is filed. The first record that cannot be made or written
// ends the writing: its reason is kept for the run's outcome, and what was written goes.
#include "core/data/WorkFiles.h"
#include "core/efile/ReturnRecords.h"
#include "core/efile/RevCanMakeFile.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace nr4 {

class WorkRecordWriter {
public:
  // `workDirectory` ends with "/". The caller holds the filing lock.
  explicit WorkRecordWriter(QString workDirectory);
  ~WorkRecordWriter(); // what was not filed goes
  WorkRecordWriter(const WorkRecordWriter&) = delete;
  WorkRecordWriter& operator=(const WorkRecordWriter&) = delete;

  // Still writing: nothing has failed, and the run was started.
  bool writing() const { return started_ && failure_.ok(); }
  // Keeps the first reason, and writes no more.
  void fail(const WorkStatus& why);

  // Creates the files, the first holding `transmitter` (its summary count filled in at the
  // end); a test transmitter's return takes small work files.
  void start(const RctDataNR4& transmitter, bool testReturn);
  // A slip of `payer`: the first one also makes its summary from `contact`.
  void slip(const Payer& payer, const ReturnContact& contact, const Recipient& rcp,
            const WorkResult<RCSlipNR4>& made);
  // The payer's summary, after its last slip; nothing for a payer without slips.
  void endPayer(const Payer& payer);
  // Closes the files, all of them on the disk, with the summary count in the transmitter.
  void finish();

  qint64 slipsWritten() const { return result_.slips; }

  // As PendingWorkRecords::file.
  RevCanMakeFileResult file(const Progress& progress);

private:
  WorkStatus removeLastRun();
  void removeLeftovers() const;
  WorkStatus startWorkFile(int number);
  WorkStatus makeRoom();
  WorkStatus addToWorkFile(QByteArrayView bytes);
  FixedFile<RctDataNR4>& workFile() { return current_ ? *current_ : *first_; }
  RevCanMakeFileResult failed(const QString& why);
  void discard();

  const QString dir_;
  std::optional<QTemporaryDir> temporary_;
  QString made_; // the temporary directory, ending with "/"
  bool started_ = false;
  bool filed_ = false;
  WorkStatus failure_;
  RevCanMakeFileResult result_;
  RctDataNR4 transmitter_;
  int perFile_ = kRecordsPerWorkFile;
  int fileNumber_ = 0;
  // The first file stays open to the end, for the summary count.
  std::unique_ptr<FixedFile<RctDataNR4>> first_;
  std::unique_ptr<FixedFile<RctDataNR4>> current_;
  std::unique_ptr<FixedFile<RCSumsNR4>> sums_;
  std::optional<RCSumsNR4> summary_; // of the payer being written, from its first slip
};

} // namespace nr4
