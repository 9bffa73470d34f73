#pragma once
// The transmittal report of the return just made: one page, the T619 form filled in for the
// transmitter (record 1) and the run's summaries, with the filing instructions. The summaries
// are read from the file the work records kept of them, in the order of the run; a run without
// any prints nothing.
#include "core/data/Directories.h"
#include "core/printing/PageSpool.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace nr4::printing {

struct TransmittalResult {
  enum class Outcome {
    Printed,        // the spool holds the page
    NothingToPrint, // the file holds no summary
    Failed,         // `message` says why
  };
  Outcome outcome = Outcome::Failed;
  QString message;
};

// Appends the page to `spool` (open). `sumsFile` is the run's file of summaries, `fileName` the
// return's short file name; `today` and `locale` give the date in the program's language.
TransmittalResult RevCanRptTransmittal(const Directories& dirs, const QString& sumsFile,
                                       const QString& fileName, const QDate& today,
                                       const QLocale& locale, PageSpool& spool);

} // namespace nr4::printing
