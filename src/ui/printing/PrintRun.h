#pragma once
// The end of every window print run (slips, summary, labels, reports): the finished spool goes
// to the report preview or straight to the run's printer, or to a PDF file where there is none.
#include "ui/reports/ITPreviewer.h"

#include <memory>
#include <vector>

namespace nr4 {

// Sends a finished spool where the run goes: with `preview` the report preview (its outcome to
// `done`); without, the run's printer from options.job (printTarget: a printer that is gone
// is said and a PDF file offered through the message service; no printer: a PDF file), and
// `done` hears print=true with every page, or stop=true when the user declined the file or the
// pages could not be sent (which was shown). A spool without pages prints nothing: `done`
// hears "do not print" at once.
void deliverPages(QWidget* opener, std::shared_ptr<const printing::PageSpool> spool,
                  const PreviewOptions& options, bool preview, ITPreviewer::Done done);

enum class SendOutcome { Sent, Declined, Failed };

// Sends `pages` of `spool` to the printer of `job` as printTarget says, or to a PDF file the
// user chooses, asking first when the printer has gone; a failure is shown under `caption`. The
// copies are the job's: a page list that repeats its pages sets them to 1.
SendOutcome sendPages(const QString& caption, int language, const printing::PageSpool& spool,
                      const std::vector<int>& pages, const render::PrintJob& job);

} // namespace nr4
