// The end of make-return: the internal report and the T619 transmittal of the return just
// written, where the command line says or, as the window's filing command does, on the Print
// Setup printer, beside the return as PDF files when the computer has no printer.
#include "cli/PrintKit.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/printing/PageSpool.h"
#include "core/printing/PrintSettings.h"
#include "core/reports/ReturnReports.h"
#include "core/shell/DataDirectory.h"
#include "render/PdfOutput.h"
#include "render/Printers.h"

#include <QDateTime>
#include <QFileInfo>

namespace nr4::cli {

int printReturnReports(ProgramStart& program, const QString& sumsFile, QString pdfDirectory,
                       QString printer, Console& console) {
  if (pdfDirectory.isEmpty() && printer.isEmpty()) {
    printer = printing::currentDefaultPrinter(program.settings(), render::defaultPrinter());
    if (printer.isEmpty()) pdfDirectory = QFileInfo(G.XMLFILENAME).absolutePath();
  }
  const reports::ReportContext context =
      reports::ReportContext::at(QDateTime::currentDateTime(), G.Language, G.GreenBarOnRpt != 0);
  // No branch below assigns Kind::Failed: a report that cannot be made, written or printed keeps
  // the kind its outcome was built with, and the check at the end of the loop relies on that being
  // Failed.
  std::array<reports::ReturnReportOutcome, 2> outcomes;
  bool delivered = true;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    using Kind = reports::ReturnReportOutcome::Kind;
    const reports::ReturnReport report = reports::kReturnReports[i];
    reports::ReportRun run(
        reports::returnReport(report, currentDirectories(), sumsFile, G.XMLFILENAME, context));
    QString error;
    std::vector<int> pages;
    if (reports::runToEnd(run, &error)) {
      for (int p = 0; p < run.pages(); ++p)
        pages.push_back(p);
      // A run that ends well without a page counts as Nothing, which is not a failure and leaves
      // delivered as it was.
      if (pages.empty()) outcomes[i].kind = Kind::Nothing;
    } else if (!error.isEmpty()) {
      console.err(
          say("The report cannot be made: %1", "Le rapport ne peut pas être fait : %1").arg(error));
    }
    if (!pages.empty() && !pdfDirectory.isEmpty()) {
      const QString file = reports::returnReportPdf(report, pdfDirectory, G.XMLFILENAME);
      if (render::writePdf(*run.spool(), pages, file, &error))
        outcomes[i] = {Kind::Written, file};
      else
        console.err(error);
    } else if (!pages.empty()) {
      render::PrintJob job;
      job.printer = printer;
      job.paperSource = printing::readPrintSetup(program.settings()).paperTray;
      job.title = run.source().jobName();
      if (render::printPages(*run.spool(), pages, job, &error))
        outcomes[i] = {Kind::Printed, printer};
      else
        console.err(error);
    }
    delivered = delivered && outcomes[i].kind != Kind::Failed;
  }
  console.err(reports::returnReportsText(outcomes));
  return delivered ? kSuccess : kReturnWithoutReports;
}

} // namespace nr4::cli
