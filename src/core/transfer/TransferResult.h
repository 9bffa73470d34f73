#pragma once
// What a run that carries payers from one set of files into another (last year's import, the
// copy between data directories) did: the payers and recipients written, those skipped, and
// each payer that failed with the recipient that failed and why. A payer is written whole or
// not at all, so a failure names one payer and nothing of it is in the target.
#include <QString>
#include <QtGlobal>
#include <vector>

namespace nr4 {

struct TransferFailure {
  QString payerName; // PYR:SLIPNAME_01 and PYR:USER_ID of the source payer
  QString payerId;
  QString recipientName; // the recipient that failed; empty when the payer itself did
  QString recipientId;
  QString reason; // in the program's words and language
};

struct TransferResult {
  enum class Outcome {
    Done,      // every payer was tried
    Cancelled, // stopped between two payers; those before stay written
    Failed,    // the files could not be opened or read (reported; `message` says why)
  };
  Outcome outcome = Outcome::Failed;
  qint64 payersWritten = 0;
  qint64 recipientsWritten = 0;
  qint64 recipientsSkipped = 0; // without data last year, dropped as asked
  qint64 payersSkipped = 0;     // tagged, but deleted by another station meanwhile
  std::vector<TransferFailure> failures;
  QString message;
};

// The lines that say what a run did, as the window's closing message and the commands show
// them: what was written, what was skipped, and each payer that failed.
QStringList transferSummary(const TransferResult& result);

} // namespace nr4
