#pragma once
// Printing is a PDF of the pages sent to a CUPS queue with the job's options stated: Qt's own
// printing drops the paper source, so the program hands CUPS the file itself.
#include "core/printing/PageSpool.h"
#include "core/printing/PaperSources.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace nr4::render {

struct PrintJob {
  QString printer;
  int copies = 1;
  int paperSource = printing::kAutoSelect;
  QString title;
};

struct JobOption {
  QByteArray name;
  QByteArray value;
  bool operator==(const JobOption&) const = default;
};

// The options the job is submitted with, in the order given to CUPS.
std::vector<JobOption> jobOptions(const PrintJob& job);

// Renders the pages to a PDF of its own and submits it to the CUPS queue with explicit options
// (copies, media-source from PaperSources, sides=one-sided); false with the reason.
bool printPages(const printing::PageSpool& spool, const std::vector<int>& pages,
                const PrintJob& job, QString* error);

} // namespace nr4::render
