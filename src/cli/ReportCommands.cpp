// report: the Reports menu's reports without a window, each a sub-command that writes a PDF
// file (--pdf) or sends its pages to a CUPS printer (--printer): the same records, order,
// texts and pages as the window's run, the payers given on the command line in place of the
// payer selection.
#include "cli/CommandKit.h"
#include "cli/PrintKit.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/printing/PageSpool.h"
#include "core/reports/RptPayerStatus.h"
#include "core/reports/RptRcptList.h"
#include "core/reports/RptRecon.h"
#include "core/selection/Selection.h"
#include "core/shell/DataDirectory.h"

#include <set>

namespace nr4::cli {
namespace {

using reports::Order;

// Picks a report by the first argument and runs it to a PDF file or a printer. reportCommand
// answers help and unknown names itself and passes the remaining arguments to runReport, which
// builds a parser to suit the report, checks the values, starts the program and makes the report's
// source. Where the report has a payer selection, the payers are resolved and put in order by
// inNameOrder before the source is made. The source then moves into a ReportRun, whose spool goes
// to output once it holds at least one page.
struct ReportDef {
  const char* name;
  const char* summary;
  int job; // the payer selection's job; 0 for a report of every payer
};

// runReport branches on job alone: 0 leads to RptPayerStatus, tagjob::Reconciliation to RptRecon
// and any other value to RptRcptList. A new row therefore needs a branch of its own there, or it
// would run one of these reports under another name.
constexpr ReportDef kReports[] = {
    {"payer-status",
     "Every payer with its contact, how it files, whether it is done and its counts.", 0},
    {"reconciliation", "The chosen payers' recipients with amounts, their totals and codes.",
     tagjob::Reconciliation},
    {"recipient-list", "The chosen payers' recipients with their names and addresses.",
     tagjob::RecipientList},
};

constexpr const char* kReportUsage =
    "Usage: nr4 report WHAT [--order name|identifier] [--payers all|ID,...] "
    "(--pdf FILE | --printer NAME)";

QString reportHelp() {
  QString text = QString::fromLatin1(kReportUsage) +
                 QStringLiteral("\n\nRuns a report without a window, with the same pages as the "
                                "window's run, to a PDF\nfile or to a CUPS printer:\n");
  // The width -16 pads names on the right: reconciliation, with 14 characters, is followed by two
  // spaces and payer-status, with 12, by four, so the summaries line up as long as names stay
  // under 16.
  for (const ReportDef& r : kReports)
    text +=
        QStringLiteral("  %1%2\n").arg(QLatin1String(r.name), -16).arg(QLatin1String(r.summary));
  return text + QStringLiteral("\n\"nr4 report WHAT --help\" describes one.\n");
}

// Serves the errors found before a report is known, when there is no parser yet to word them.
int reportWrongUsage(Console& console, const QString& why) {
  console.err(why);
  console.err(QString::fromLatin1(kReportUsage) +
              QStringLiteral("; \"nr4 report --help\" tells more."));
  return kWrongUsage;
}

// The payers of `chosen` in summary-name order, the order of the payer selection's tags.
std::optional<std::vector<std::int32_t>> inNameOrder(Workspace& ws,
                                                     const std::vector<std::int32_t>& chosen) {
  // The loop below walks the whole payer table, not the chosen list, hence a set for the lookup.
  // With 3, 7 and 9 chosen and the table in name order 9, 3, 5, 7, the result is 9, 3, 7; a chosen
  // number with no record drops out.
  const std::set<std::int32_t> wanted(chosen.begin(), chosen.end());
  Table<Payer> payers(ws, tables::Payer);
  if (!payers.open()) return std::nullopt;
  payers.clear();
  payers.setOrder(Payer::KeySumName);
  std::vector<std::int32_t> ordered;
  Status st;
  while ((st = payers.next()) == Status::Ok)
    if (wanted.count(payers.rec.AUTOINC)) ordered.push_back(payers.rec.AUTOINC);
  // NotFound is the normal end of the walk. Any other status means that reading broke off, and a
  // list cut short must not pass for the full choice.
  if (st != Status::NotFound) return std::nullopt;
  return ordered;
}

int runReport(const ReportDef& report, const QStringList& arguments, const StartOptions& before,
              Console& console) {
  // Kept in a variable so that the pointer handed to the parser stays valid for the whole
  // function.
  const QByteArray name = QByteArray("report ") + report.name;
  const bool selects = report.job != 0;
  CommandParser parser(
      name.constData(),
      selects ? "[--order name|identifier] [--payers all|ID,...] (--pdf FILE | --printer NAME)"
              : "[--order name|identifier] (--pdf FILE | --printer NAME)",
      selects ? "\nRuns the report for the payers given (all of them without --payers), in\n"
                "summary-name order, each payer's recipients in the order given. With --pdf\n"
                "the file's full name is written on standard output."
              : "\nRuns the report over every payer, in the order given. With --pdf the file's\n"
                "full name is written on standard output.");
  const QCommandLineOption order(QStringLiteral("order"),
                                 QStringLiteral("Orders by name (the default) or identifier."),
                                 QStringLiteral("ORDER"), QStringLiteral("name"));
  const QCommandLineOption payersGiven = payersOption(QStringLiteral("to report"));
  const Destination to;
  parser.addOption(order);
  // A report of every payer takes no --payers, so the option is registered, and its value read
  // below, only for reports that select.
  if (selects) parser.addOption(payersGiven);
  to.addTo(parser);
  int status = kSuccess;
  if (!parser.parse(arguments, console, &status)) return status;
  if ((status = to.usage(parser, console)) != kSuccess) return status;
  const QString orderValue = parser.value(order);
  if (orderValue != QLatin1String("name") && orderValue != QLatin1String("identifier"))
    return parser.wrongUsage(console, QStringLiteral("The option --order takes name or "
                                                     "identifier, not \"%1\".")
                                          .arg(orderValue));
  const Order chosenOrder =
      orderValue == QLatin1String("name") ? Order::ByName : Order::ByIdentifier;
  const QString pdfFile = to.pdfFile(parser);

  ProgramStart program;
  if (!startProgram(program, parser.startOptions(before), console)) return kRefused;
  G.MenuOption = int(chosenOrder);
  const reports::ReportContext context =
      reports::ReportContext::at(QDateTime::currentDateTime(), G.Language, G.GreenBarOnRpt != 0);
  const Directories dirs = currentDirectories();
  std::unique_ptr<reports::ReportSource> source;
  if (!selects) {
    source = reports::RptPayerStatus(dirs, context, chosenOrder);
  } else {
    std::vector<std::int32_t> chosen;
    // This command has no --operator, so the payers are resolved for the user G.User holds once
    // the program has started.
    if (!resolvePayers(program.workspace(), {SelectionList::Kind::Payers, report.job, G.User},
                       parser.value(payersGiven), &chosen, console))
      return kRefused;
    const auto payers = inNameOrder(program.workspace(), chosen);
    if (!payers) return kRefused; // the table layer said why
    source = report.job == tagjob::Reconciliation
                 ? reports::RptRecon(dirs, context, chosenOrder, *payers)
                 : reports::RptRcptList(dirs, context, chosenOrder, *payers);
  }
  render::PrintJob job;
  job.printer = parser.value(to.printer);
  // The job name must be read before the move below, which leaves source null.
  job.title = source->jobName();
  reports::ReportRun run(std::move(source));
  QString error;
  // When the run stops with an empty error, the command is refused without a message from here.
  if (!reports::runToEnd(run, &error)) {
    if (!error.isEmpty())
      console.err(
          say("The report cannot be made: %1", "Le rapport ne peut pas être fait : %1").arg(error));
    return kRefused;
  }
  if (run.pages() == 0) {
    // The note the window shows; no file is written.
    console.err(QStringLiteral("Nothing to Print."));
    return kRefused;
  }
  return output(*run.spool(), pdfFile, job, console);
}

} // namespace

int reportCommand(const QStringList& arguments, const StartOptions& before, Console& console) {
  // value(0) yields an empty string when there is no argument, so a bare call gets the same answer
  // as one that starts with an option, such as "report --order name".
  const QString what = arguments.value(0);
  if (what == QLatin1String("--help") || what == QLatin1String("-h")) {
    console.out(reportHelp());
    return kSuccess;
  }
  if (what.isEmpty() || what.startsWith(u'-'))
    return reportWrongUsage(console, QStringLiteral("No report given."));
  for (const ReportDef& r : kReports)
    if (what == QLatin1String(r.name)) return runReport(r, arguments.mid(1), before, console);
  return reportWrongUsage(console, QStringLiteral("Unknown report: %1.").arg(what));
}

} // namespace nr4::cli
