#pragma once
// What a selection lists, and what its confirmation leaves for the run that asked for it: the
// payer tags completed with each payer's slip name and number (the order in which the payer
// runs visit them), or, for the jobs that print one item per recipient, the print sequence
// (table PrintOne) with one row per recipient to print.
#include "core/data/Records.h"
#include "core/data/Table.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace nr4 {

// The job numbers (TF_:TBL, ONE:TAGNUMBER) of the runs that select first.
namespace tagjob {
inline constexpr int TransferData = 101;
inline constexpr int RecipientList = 103;
inline constexpr int Reconciliation = 104;
inline constexpr int Summary = 106;
inline constexpr int RevCanFile = 107;
inline constexpr int PayerLabels = 110;
inline constexpr int Slips = 601;
inline constexpr int RecipientLabels = 605;
} // namespace tagjob

// Jobs above 500 print one item per recipient; their runs read the print sequence.
constexpr bool isRecipientJob(int job) {
  return job > 500;
}
// The job's name in `language` (0 English, 1 French); blank for a number that names no job.
QString tagJobName(int job, int language);

// What a selection lists for an operator and a job: the payers, or the recipients of one payer.
struct SelectionList {
  enum class Kind { Payers, Recipients };
  Kind kind = Kind::Payers;
  int job = 0;
  std::int32_t user = 0;
  std::int32_t payer = 0; // Recipients: the payer whose recipients are listed
};

// The condition a listed record meets, for the list's table (Payer or Recipient): the electronic
// return (107) lists the payers of the tax year only, the slips (601) the recipients with a slip
// due (EMP:PRINT_NR) only; with `taggedOnly`, only the records the user tagged for the job.
TableBase::Condition listCondition(const SelectionList& list, bool taggedOnly);

// The same rules for one record: the payer the list of the job shows, the recipient the list
// shows and the payer selection prints (the slips one with a slip due, the labels any).
bool payerQualifies(int job, const Payer& p);
bool recipientQualifies(int job, const Recipient& r);

// The confirmation of a payer selection: every tag of (`user`, `job`) takes its payer's slip name
// and number; for a recipient job with tags, the print sequence of (`user`, `job`) is built anew
// from the qualifying recipients of the tagged payers. A tag whose payer is gone is reported and
// dropped. Returns the tagged payers, or for a recipient job the rows written; -1 when a failure
// was reported, and then nothing has changed.
std::int32_t completePayerSelection(Workspace& ws, int job, std::int32_t user);

// The payers (PYR:AUTOINC) `user` tagged for payer job `job`, in the order the payer runs visit
// them (TF_:PayerKey: the payer's slip name, then its number); false when the tags could not
// be read (reported).
bool readTaggedPayers(Table<TagFile>& tags, int job, std::int32_t user,
                      std::vector<std::int32_t>* payers);

// The confirmation of a recipient selection: the print sequence of (`user`, `job`) built anew
// with a row for each tagged recipient that qualifies. A tag whose recipient is gone is reported
// and dropped. Returns the rows written, or -1 when a failure was reported (nothing changed).
std::int32_t completeRecipientSelection(Workspace& ws, int job, std::int32_t user);

// What the payer selection's tagging and Continue do, without a window (the headless runs): the
// user's tags of the job cleared, the payers the list would show that `chosen` accepts tagged
// (every one of them without `chosen`, as Tag All does), then confirmed. A payer the list does
// not show is never tagged, whatever `chosen` says. Returns as completePayerSelection.
std::int32_t selectPayers(Workspace& ws, int job, std::int32_t user,
                          const std::function<bool(const Payer&)>& chosen = {});
// The same for a recipient job: the user's tags of the job cleared, each of `recipients` (record
// numbers) tagged, then confirmed as completeRecipientSelection, whose result it returns.
std::int32_t selectRecipients(Workspace& ws, int job, std::int32_t user,
                              const std::vector<std::int32_t>& recipients);
inline std::int32_t selectAllPayers(Workspace& ws, int job, std::int32_t user) {
  return selectPayers(ws, job, user);
}

} // namespace nr4
