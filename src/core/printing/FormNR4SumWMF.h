#pragma once
// The summary run's pages: for each payer the operator tagged for the summary (job 106), in the
// order of the tags' slip names and then payer numbers, the payer's NR4 Summary, as many times
// over as copies were chosen before the next payer's. The window's run and `nr4 print summary`
// both make their pages here, on the run's own thread with a workspace of its own.
#include "core/base/Progress.h"
#include "core/data/Directories.h"
#include "core/printing/PageSpool.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <cstdint>

namespace nr4::printing {

struct SummaryRunResult {
  enum class Outcome {
    Done,      // the spool holds every page
    Cancelled, // stopped through the progress; the spool holds no page
    Failed,    // `message` says why; the spool holds no page
  };
  Outcome outcome = Outcome::Failed;
  QString message;
  int payers = 0; // the payers printed (a tag whose payer is gone prints nothing)
  bool done() const { return outcome == Outcome::Done; }
};

// Appends the summaries of operator `user`'s tagged payers to `spool` (open), each `copies`
// times. `today` and `locale` give the certification date in the interface's language and the
// amounts' separators; `report` hears the payers done of those tagged.
SummaryRunResult FormNR4SumWMF(const Directories& dirs, std::int32_t user, int copies,
                               const QDate& today, const QLocale& locale, PageSpool& spool,
                               const Progress& report);

} // namespace nr4::printing
