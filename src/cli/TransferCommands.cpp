// import-prior-year and copy-payers: last year's import and the copy of payers between data
// directories, with the dialogs' answers given on the command line, through the same runs.
#include "cli/CommandKit.h"

#include "core/base/Say.h"
#include "core/transfer/PriorYearImport.h"

#include <QDir>

namespace nr4::cli {
namespace {

// A directory named on the command line, from the working directory the command was given
// in (before the start changes it), ending with "/".
QString directoryOption(const CommandParser& parser, const QCommandLineOption& option) {
  QString dir = QDir::cleanPath(QDir::current().absoluteFilePath(parser.value(option)));
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir;
}

// Writes what the run did; the exit status: success only when every payer was written.
int reportTransfer(const TransferResult& result, Console& console) {
  const QStringList lines = transferSummary(result);
  const bool whole = result.outcome == TransferResult::Outcome::Done && result.failures.empty();
  for (const QString& line : lines)
    whole ? console.out(line) : console.err(line);
  return whole ? kSuccess : kRefused;
}

} // namespace

int importPriorYearCommand(const QStringList& arguments, const StartOptions& before,
                           Console& console) {
  CommandParser parser(
      "import-prior-year",
      "--from DIR [--keep-year] [--keep-money] [--keep-recipients-without-data]",
      "\nTakes last year's payers and recipients (NR4P080.TPS and NR4C080.TPS in DIR) over\n"
      "into the data directory, as File - Import 2008 Data does: each payer with its\n"
      "recipients, under new numbers. By default a payer of an earlier year becomes a payer\n"
      "of the tax year, last year's amounts are set to zero and recipients without slip data\n"
      "are left behind; each option keeps one of these as it was. Without the new year, a\n"
      "payer older than last year still becomes one of last year. Last year's files are only\n"
      "read. Running it twice adds every payer a second time.");
  const QCommandLineOption from(QStringLiteral("from"),
                                QStringLiteral("The directory of last year's files."),
                                QStringLiteral("DIR"));
  const QCommandLineOption keepYear(
      QStringLiteral("keep-year"),
      QStringLiteral("Keeps last year's tax year and period end (older ones become last year)."));
  const QCommandLineOption keepMoney(QStringLiteral("keep-money"),
                                     QStringLiteral("Keeps last year's amounts."));
  const QCommandLineOption keepRecipients(
      QStringLiteral("keep-recipients-without-data"),
      QStringLiteral("Takes over also the recipients that had no slip data last year."));
  for (const QCommandLineOption* o : {&from, &keepYear, &keepMoney, &keepRecipients})
    parser.addOption(*o);
  int status = kSuccess;
  if (!parser.parse(arguments, console, &status)) return status;
  if (!parser.isSet(from))
    return parser.wrongUsage(console, QStringLiteral("The option --from is missing."));
  const QString priorDirectory = directoryOption(parser, from);
  PriorYearChoices choices;
  choices.setYear = !parser.isSet(keepYear);
  choices.zeroMoney = !parser.isSet(keepMoney);
  choices.dropWithoutData = !parser.isSet(keepRecipients);

  ProgramStart program;
  if (!startProgram(program, parser.startOptions(before), console)) return kRefused;
  TransferResult result;
  {
    ProgressMeter meter(console, say("Import", "Importation"));
    result = TransferOldWinData(program.workspace().directories(), priorDirectory, choices,
                                std::ref(meter));
  }
  return reportTransfer(result, console);
}

} // namespace nr4::cli
