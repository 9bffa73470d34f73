// print summary: the NR4 Summary run without a window. The payers the command line names are
// tagged for the summary as the selection would tag them, the copies named replace the print
// setup's, and the pages are the window's, made by the same run.
#include "cli/PrintKit.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/printing/FormNR4SumWMF.h"
#include "core/printing/PrintSettings.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"

#include <QDate>
#include <algorithm>

namespace nr4::cli {
namespace {

// Prints one summary page per chosen payer, repeated for the number of copies named. copiesNamed
// reduces the list of copies to that number, so which ones were named has no effect on the pages.
// printSummaryCommand settles the usage before it starts the program, then tags the payers under
// the operator's number, opens a spool, has FormNR4SumWMF fill it for the same user and hands it
// to output. The page run is given the user but no payer list, so the tagging must be done first.
constexpr const char* kCopyNames[] = {"government", "payer", "office", "extra"};

// The number of copies `value` names, each copy once; 0 when it names one that is not a copy
// of the summary, or one twice.
int copiesNamed(const QString& value) {
  // Names are trimmed and lowercased first, so "Payer, office" counts 2, while "payer,PAYER" gives
  // 0 for the repeat. An empty value or a stray comma yields an empty name and so 0 as well; the
  // result lies between 0 and 4.
  QStringList named;
  for (const QString& copy : value.split(u',')) {
    const QString name = copy.trimmed().toLower();
    if (named.contains(name) ||
        std::none_of(std::begin(kCopyNames), std::end(kCopyNames),
                     [&name](const char* c) { return name == QLatin1String(c); }))
      return 0;
    named << name;
  }
  return int(named.size());
}

} // namespace

int printSummaryCommand(const QStringList& arguments, const StartOptions& before,
                        Console& console) {
  CommandParser parser(
      "print summary",
      "--operator NAME [--payers all|ID,...] --copies government,payer,office,extra "
      "(--pdf FILE | --printer NAME)",
      "\nPrints the NR4 Summary of each payer named, in the order of the payers' slip\n"
      "names, each payer's page as many times as copies are named before the next\n"
      "payer's. The payers are tagged for the summary of the operator as the window's\n"
      "selection would tag them. The summary has no recipient copy. With --pdf the\n"
      "file's full name is written on standard output.");
  const QCommandLineOption operatorName =
      operatorOption(QStringLiteral("whose summaries they are."));
  const QCommandLineOption payers = payersOption(QStringLiteral("to print"));
  const QCommandLineOption copies(
      QStringLiteral("copies"),
      QStringLiteral("The copies to print, separated by commas: government, payer, office, "
                     "extra."),
      QStringLiteral("LIST"));
  const Destination to;
  for (const QCommandLineOption* o : {&operatorName, &payers, &copies})
    parser.addOption(*o);
  to.addTo(parser);
  int status = kSuccess;
  if (!parser.parse(arguments, console, &status)) return status;
  if (!parser.isSet(operatorName))
    return parser.wrongUsage(console, QStringLiteral("The option --operator is missing."));
  if (!parser.isSet(copies))
    return parser.wrongUsage(console, QStringLiteral("The option --copies is missing."));
  const int copyCount = copiesNamed(parser.value(copies));
  if (copyCount == 0)
    return parser.wrongUsage(
        console, QStringLiteral("The option --copies names each of government, payer, office "
                                "and extra at most once, and nothing else."));
  if ((status = to.usage(parser, console)) != kSuccess) return status;
  const QString pdfFile = to.pdfFile(parser);

  ProgramStart program;
  if (!startProgram(program, parser.startOptions(before), console)) return kRefused;
  const std::int32_t user = findOperator(program, parser.value(operatorName), console);
  if (user == 0) return kRefused;
  G.User = user;

  std::function<bool(const Payer&)> chosenOnly;
  // Declared outside the branch because chosenOnly holds a reference to it and is not called until
  // selectPayers runs further down.
  std::vector<std::int32_t> chosen;
  // Only the exact word all leaves chosenOnly empty, so that selectPayers gets no filter; any
  // other value must resolve to payers.
  if (parser.value(payers) != QLatin1String("all")) {
    if (!resolvePayers(program.workspace(), {SelectionList::Kind::Payers, tagjob::Summary, user},
                       parser.value(payers), &chosen, console))
      return kRefused;
    // The search needs chosen sorted ascending by AUTOINC, as resolvePayers must leave it.
    chosenOnly = [&chosen](const Payer& p) {
      return std::binary_search(chosen.begin(), chosen.end(), p.AUTOINC);
    };
  }
  const std::int32_t tagged = selectPayers(program.workspace(), tagjob::Summary, user, chosenOnly);
  if (tagged < 0) return kRefused; // reported
  if (tagged == 0) {
    console.err(say("There is no payer to print.", "Il n'y a aucun payeur à imprimer."));
    return kRefused;
  }

  printing::PageSpool spool;
  QString error;
  // FormNR4SumWMF receives the spool already open, so an error in opening it is told before any
  // page is made.
  if (!spool.open(&error)) {
    console.err(say("The pages cannot be made: %1.", "Les pages ne peuvent pas être faites : %1.")
                    .arg(error));
    return kRefused;
  }
  // The callback ignores the progress numbers and returns false once an interrupt has come, which
  // is how the run comes to end as Cancelled; for any other unfinished outcome the reason is taken
  // from r.message.
  const printing::SummaryRunResult r =
      printing::FormNR4SumWMF(currentDirectories(), user, copyCount, QDate::currentDate(),
                              QLocale(), spool, [](qint64, qint64) { return !interrupted(); });
  if (!r.done()) {
    console.err(r.outcome == printing::SummaryRunResult::Outcome::Cancelled ? interruptedText()
                                                                            : r.message);
    return kRefused;
  }
  render::PrintJob job;
  // The empty default printer passed to readSlipSettings below does not reach the job: only
  // paperTray is taken from the result, and the printer is the command line's.
  job.printer = parser.value(to.printer);
  // The paper source is the summary setup's, as the window's run prints from it.
  job.paperSource =
      printing::readSlipSettings(program.settings(), printing::SlipJob::Summary, QString())
          .paperTray;
  job.title = QStringLiteral("FormNR4SumWMF");
  return output(spool, pdfFile, job, console);
}

} // namespace nr4::cli
