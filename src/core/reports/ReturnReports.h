#pragma once
// The two reports the filing command prints once the XML return is complete, the window's and
// the command's alike: the internal report, then the T619 transmittal, both from the run's file
// of summaries. On a computer without a printer they are written as PDF files beside the
// return, named after it, and what became of each is said in one line.
#include "core/data/Directories.h"
#include "core/reports/ReportRun.h"

#include <array>
#include <memory>

namespace nr4::reports {

enum class ReturnReport { Internal, Transmittal };
inline constexpr std::array<ReturnReport, 2> kReturnReports = {ReturnReport::Internal,
                                                               ReturnReport::Transmittal};

// The report's run over `sumsFile` for the return `xmlFile` (its full name).
std::unique_ptr<ReportSource> returnReport(ReturnReport report, const Directories& dirs,
                                           const QString& sumsFile, const QString& xmlFile,
                                           const ReportContext& context);

// The PDF file of the report in `directory`: the return's base name with "-internal.pdf" or
// "-transmittal.pdf", so the files of several returns stand apart.
QString returnReportPdf(ReturnReport report, const QString& directory, const QString& xmlFile);

// What became of one report.
struct ReturnReportOutcome {
  enum class Kind { Written, Printed, Nothing, Cancelled, Failed };
  Kind kind = Kind::Failed;
  QString where; // Written: the PDF file; Printed: the printer
  bool delivered() const { return kind == Kind::Written || kind == Kind::Printed; }
};

// "Internal report: written in …. Transmittal: printed on …." in the program's language.
QString returnReportsText(const std::array<ReturnReportOutcome, 2>& outcomes);

} // namespace nr4::reports
