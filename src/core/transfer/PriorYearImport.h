#pragma once
// TransferOldWinData: last year's payers and recipients taken over into this year's data
// directory at the start of a season. Last year's files ("NR4P080.TPS", "NR4C080.TPS", of this
// year's layout) are only read. Every payer is added as a new payer with its recipients, and
// on the way its year and period end move forward, last year's money is zeroed and recipients
// without a slip are dropped, as the user chooses.
#include "core/base/Progress.h"
#include "core/data/Directories.h"
#include "core/data/Records.h"
#include "core/transfer/TransferResult.h"

#include <QString>

namespace nr4 {

// The three choices of the import, all on unless the user turns them off.
struct PriorYearChoices {
  bool setYear = true;         // a payer of an earlier year becomes one of this tax year
  bool zeroMoney = true;       // last year's amounts are set to zero
  bool dropWithoutData = true; // recipients without a slip last year are left behind

  // G:MenuOption as the dialog leaves it for the run: 4 × drop + 2 × zero + 1 × set-year.
  int packed() const;
  static PriorYearChoices unpacked(int menuOption);
  bool operator==(const PriorYearChoices&) const = default;
};

// Whether a directory holds last year's files in a form the import reads.
struct PriorYearFiles {
  enum class State {
    Ready,
    NoData,      // no payer file, or an empty one
    Unreadable,  // a file of that name this edition cannot read (an older edition's format)
    NoRecipients // the recipient file is missing
  };
  State state = State::NoData;
  QString file;   // the file the state is about
  QString reason; // Unreadable: what is wrong with it
};
PriorYearFiles checkPriorYearFiles(const QString& directory);
// What the dialog and the command say of files that are not Ready ("|" as line breaks: "\n").
QString priorYearFilesText(const PriorYearFiles& files);

// Last year's payer made this year's (its counts to be recounted), by the choices, for the
// tax year `currentYear`. The years are compared as text, as they are stored.
void carryPayerOver(Payer& payer, const PriorYearChoices& choices, const QString& currentYear);
// Last year's recipient of a payer of `priorPayerYear` made this year's; false when it is to
// be left behind. Only the recipient's numbers are read and changed: the import hands over
// those alone, its texts going across untouched.
bool carryRecipientOver(Recipient& recipient, const QString& priorPayerYear,
                        const PriorYearChoices& choices, const QString& currentYear);

// Imports every payer of `priorDirectory` (ending with "/") into the data directory of
// `target`, in the order of last year's record numbers, each with its recipients as one
// transaction. `progress` is told after each payer how many of last year's payers are done;
// false stops the run before the next one.
TransferResult TransferOldWinData(const Directories& target, const QString& priorDirectory,
                                  const PriorYearChoices& choices, const Progress& progress = {});

} // namespace nr4
