#pragma once
// The check of a return before it is written: everything the return of an operator's payers
// tagged for filing would hold (the transmitter, each tagged payer, each of its recipients
// with a slip) held against what the tax authority's schema requires of the elements the
// return writer produces. A return the check passes is one the authority's schema accepts.
// Each problem names its record, its field and the reason, in the program's words and
// language.
#include "core/efile/RevCanMakeFile.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace nr4 {

struct ReturnProblem {
  enum class Record {
    Transmitter, // the transmitter record (or its absence)
    Payer,       // a tagged payer
    Recipient,   // a recipient with a slip of a tagged payer
    Selection,   // the selection as a whole (no payer of it has a slip)
  };
  Record record = Record::Selection;
  std::int32_t payer = 0;     // PYR:AUTOINC for Payer and Recipient
  std::int32_t recipient = 0; // EMP:AUTOINC for Recipient
  QString name; // the record as the list shows it: the payer's or recipient's name line
  // The field's name without prefix ("NR_ACCTNUMBER"); empty for Selection, for a missing
  // transmitter and for a payer's slip totals. A payer that files the operator's contact has
  // the operator's contact problems on CONTACTDEFAULT.
  QString field;
  QString label;  // the field as the forms call it, in the current language
  QString reason; // in the program's words and language
  // A character the XML return cannot hold at all: no return is made past this problem.
  bool unwritable = false;
};

// How the check names a record: its name line or, when that is blank (itself a problem), its
// identifier and record number ("P000001 #11"; "#11" without an identifier; the identifier
// alone for number 0).
QString returnRecordName(const QString& name, const QString& identifier, std::int32_t number);

// A payer the return names without a problem of its own: one it files, or one it leaves out.
struct ReturnPayer {
  std::int32_t payer = 0; // PYR:AUTOINC
  QString name;           // as returnRecordName names it
  QString reason;         // why it is left out, a sentence; empty for a payer filed
};

struct ReturnCheckResult {
  enum class Outcome { Checked, Cancelled, Failed };
  Outcome outcome = Outcome::Failed;
  QString message; // why it failed; empty otherwise
  // In the order of the return: the transmitter, then payer by payer (tagged-name order)
  // the payer's problems followed by those of its recipients.
  std::vector<ReturnProblem> problems;
  // The payers checked, in the order of the return: the return is written from these, never
  // from the tags read again.
  std::vector<std::int32_t> payers;
  // The payers whose slips and summary the return holds, in its order.
  std::vector<ReturnPayer> filed;
  // What the return leaves out and why, told without failing the check: the payers of the
  // selection without a slip, then the payers on file of another tax year, which no selection
  // of this year's return lists.
  std::vector<ReturnPayer> leftOut;
  // checkAndWriteReturn: the work records the check wrote as it read, waiting to be filed.
  std::shared_ptr<PendingWorkRecords> pending;

  bool passed() const { return outcome == Outcome::Checked && problems.empty(); }
  // Some problem is one no return can be made with, whatever the user says.
  bool unwritable() const {
    return std::any_of(problems.begin(), problems.end(),
                       [](const ReturnProblem& p) { return p.unwritable; });
  }
};

// Checks the return of operator `user`'s payers tagged for kReturnTagNumber, read from the
// tables of `dirs`. Runs on the calling thread with its own table handles; `progress` as for
// RevCanMakeFile. The caller holds the filing lock.
ReturnCheckResult checkReturn(const Directories& dirs, std::int32_t user,
                              const Progress& progress = {});

// As checkReturn, and in the same pass, each record read once, writes the work records of what
// it checked into `workDirectory` (the start-up directory, ending with "/"), under temporary
// names: `pending` files them, or they go with it. The last run's work files stay until then.
ReturnCheckResult checkAndWriteReturn(const Directories& dirs, std::int32_t user,
                                      const QString& workDirectory, const Progress& progress = {});

} // namespace nr4
