#pragma once
// What the `nr4 print …` and `nr4 report …` commands share: where the pages go, and the payers
// and recipients the command line names.
#include "cli/CommandKit.h"
#include "core/selection/Selection.h"
#include "render/CupsJob.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace nr4::printing {
class PageSpool;
}

namespace nr4::cli {

// Where the pages of a print go: exactly one of --pdf and --printer.
struct Destination {
  QCommandLineOption pdf{QStringLiteral("pdf"),
                         QStringLiteral("Writes the pages to the PDF file FILE."),
                         QStringLiteral("FILE")};
  QCommandLineOption printer{QStringLiteral("printer"),
                             QStringLiteral("Sends the pages to the CUPS printer NAME."),
                             QStringLiteral("NAME")};
  void addTo(CommandParser& parser) const;
  // kSuccess when the command line names one destination.
  int usage(const CommandParser& parser, Console& console) const;
  // The PDF file made absolute from where the command was given (the run's start moves the
  // working directory); blank for a printer. Ask before the program starts.
  QString pdfFile(const CommandParser& parser) const;
};

// Whether every font family of the printed layouts is on the system: a missing one would
// print another in its place, out of its marks. False once the missing one was written.
bool layoutFontsPresent(Console& console);

// Sends the spool's pages where the command line says; kSuccess, or kRefused once the reason
// was written. `pdfFile` is absolute (Destination::pdfFile); blank: the printer of `job`.
int output(const printing::PageSpool& spool, const QString& pdfFile, const render::PrintJob& job,
           Console& console);

// The payers `value` names among those `list` (of payers) shows: "all" for every one, else
// identifiers (USER_ID) or record numbers ("#12") separated by commas, since identifiers may be
// blank or shared. An identifier that names several payers is refused with their record
// numbers. `payers` gets each payer once, in record number order (the order a run visits its
// tags); false once every refusal was written, or a table failure reported.
bool resolvePayers(Workspace& ws, const SelectionList& list, const QString& value,
                   std::vector<std::int32_t>* payers, Console& console);

// The recipients `value` names as PAYER:RECIPIENT pairs separated by commas, each side an
// identifier or "#N" as for resolvePayers, the recipient one of the payer's that a recipient
// list of `job` shows. `recipients` gets (payer, recipient) record numbers, each pair once, in
// recipient record number order; false once every refusal was written.
bool resolveRecipients(Workspace& ws, int job, std::int32_t user, const QString& value,
                       std::vector<std::pair<std::int32_t, std::int32_t>>* recipients,
                       Console& console);

// Prints the internal report and the T619 transmittal of the return G.XMLFILENAME from its file
// of summaries: as PDF files in `pdfDirectory` (absolute), or on `printer`; with neither, on the
// Print Setup printer, or beside the return when the computer has none. The last line written
// says what became of each; kSuccess, or kReturnWithoutReports when one was not delivered.
int printReturnReports(ProgramStart& program, const QString& sumsFile, QString pdfDirectory,
                       QString printer, Console& console);

// The print sub-commands, each in a file of its own.
int printLabelsCommand(const QStringList& arguments, const StartOptions& before, Console& console);
int printSlipsCommand(const QStringList& arguments, const StartOptions& before, Console& console);
int printSummaryCommand(const QStringList& arguments, const StartOptions& before, Console& console);

} // namespace nr4::cli
