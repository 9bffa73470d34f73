#pragma once
// The mailing-label runs: payer labels (job 110), several for each tagged payer, and recipient
// labels (job 605), one for each recipient of the print sequence. Each label shows the record's
// address lines on the chosen stock at the alignment offsets, after the positions of the sheet
// already used; a test print shows the X pattern on the labels of the first record instead. The
// pages go to a spool; the run says how many positions of its last sheet it used, which the
// caller keeps ("SkipQty") once the labels went to paper.
#include "core/base/Progress.h"
#include "core/data/Directories.h"
#include "core/data/Records.h"
#include "core/printing/Alignment.h"
#include "core/printing/LabelSheet.h"
#include "core/printing/PrintSettings.h"

#include <QString>
#include <cstdint>

namespace nr4::printing {

class PageSpool;

// The labels of one record. Payer: the slips ("PayerNR4"), or the recipients on file when
// more ("PayerAll"), plus the extras. Recipient: one with "RcptAll", or with "RcptNR4" when a
// slip is due.
std::int32_t payerLabelCount(const Payer& p, const LabelPrintSettings& chosen);
std::int32_t recipientLabelCount(const Recipient& r, const LabelPrintSettings& chosen);

// The six address lines, before placing. `country` is the description of the record's country
// code, blank when the lookup file has none; it shows only outside Canada and the USA
// (province "ZZ").
AddressLines payerAddressLines(const Payer& p, const QString& country);
AddressLines recipientAddressLines(const Recipient& r, const QString& country);

struct LabelRun {
  LabelJob job = LabelJob::Payer;
  std::int32_t user = 0;     // whose tags or print sequence
  LabelPrintSettings chosen; // which labels, the stock, and the positions used ("SkipQty")
  LabelOffsets offsets;      // the alignment's
  bool test = false;         // the X pattern, on the first record's labels only
};

struct LabelRunResult {
  enum class Outcome { Made, Cancelled, Failed };
  Outcome outcome = Outcome::Failed;
  QString message;          // why it failed, in the program's words
  std::int64_t labels = 0;  // labels made (blank positions not counted)
  std::int32_t skipQty = 0; // positions used on the last sheet once these labels are printed

  bool made() const { return outcome == Outcome::Made; }
};

// Lays the labels of `run` into `spool` (open, without pages). A record gone from its file since
// it was tagged is passed over. `progress` hears the records read of all there are. A test
// print takes the first record that has labels, so that it always shows where they print.
LabelRunResult PrintPayerLabels(const Directories& dirs, const LabelRun& run, PageSpool& spool,
                                const Progress& progress = {});
LabelRunResult PrintRecipientLabels(const Directories& dirs, const LabelRun& run, PageSpool& spool,
                                    const Progress& progress = {});
// The run of `run.job`.
LabelRunResult printLabels(const Directories& dirs, const LabelRun& run, PageSpool& spool,
                           const Progress& progress = {});

} // namespace nr4::printing
