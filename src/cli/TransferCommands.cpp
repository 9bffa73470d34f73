// import-prior-year and copy-payers: last year's import and the copy of payers between data
// directories, with the dialogs' answers given on the command line, through the same runs.
#include "cli/CommandKit.h"
#include "cli/PrintKit.h"

#include "core/base/Say.h"
#include "core/base/TaxYear.h"
#include "core/shell/DirCount.h"
#include "core/transfer/PayerCopy.h"
#include "core/transfer/PriorYearImport.h"

#include <QDir>
#include <algorithm>

namespace nr4::cli {
namespace {

// A directory named on the command line, from the working directory the command was given
// in (before the start changes it), ending with "/".
QString directoryOption(const CommandParser& parser, const QCommandLineOption& option) {
  // Must be called before startProgram, which moves the working directory. Given in /home/a,
  // "../data/" becomes /home/a/../data/, is cleaned to /home/data and ends as /home/data/. The
  // slash is added only when absent because cleanPath keeps it for the root directory. Callers
  // append file names directly and rely on it.
  QString dir = QDir::cleanPath(QDir::current().absoluteFilePath(parser.value(option)));
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir;
}

// Writes what the run did; the exit status: success only when every payer was written.
int reportTransfer(const TransferResult& result, Console& console) {
  const QStringList lines = transferSummary(result);
  // A run that reached Done but has failures does not count as whole. If nine payers were written
  // and one failed, every line of the summary goes to standard error and the status is kRefused,
  // so a script does not take a partial run for a complete one.
  const bool whole = result.outcome == TransferResult::Outcome::Done && result.failures.empty();
  for (const QString& line : lines)
    whole ? console.out(line) : console.err(line);
  return whole ? kSuccess : kRefused;
}

} // namespace

// Unlike copyPayersCommand, this takes no operator and tags no payers: the prior directory and the
// three choices are all that the command line gives to the run.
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
  // Resolved here, ahead of startProgram, so a relative DIR means what it meant where the command
  // was typed.
  const QString priorDirectory = directoryOption(parser, from);
  // The options say what to keep and the choices say what to change, hence the negations. With no
  // option all three are true; --keep-money turns zeroMoney alone to false.
  PriorYearChoices choices;
  choices.setYear = !parser.isSet(keepYear);
  choices.zeroMoney = !parser.isSet(keepMoney);
  choices.dropWithoutData = !parser.isSet(keepRecipients);

  ProgramStart program;
  if (!startProgram(program, parser.startOptions(before), console)) return kRefused;
  // Outside the block so that it outlives the meter, which ends before reportTransfer writes its
  // lines.
  TransferResult result;
  {
    ProgressMeter meter(console, say("Import", "Importation"));
    result = TransferOldWinData(program.workspace().directories(), priorDirectory, choices,
                                std::ref(meter));
  }
  return reportTransfer(result, console);
}

// Refusals come in order of what they need: the options alone, then the two directories, then the
// operator, then the payers of the source. The copy itself starts only after at least one payer is
// tagged.
int copyPayersCommand(const QStringList& arguments, const StartOptions& before, Console& console) {
  CommandParser parser(
      "copy-payers", "--operator NAME --from DIR --to DIR [--payers all|ID,...] [--yes]",
      "\nCopies payers, each with all its recipients, from the data directory DIR of --from\n"
      "into that of --to, as File - Copy Payer Data does: the payers are tagged for the\n"
      "operator's copy, and each copy takes new numbers and keeps every field, its counts\n"
      "included. The to directory's files are made when missing; the from directory is not\n"
      "changed. Copying into the same directory (the same files, however the paths are\n"
      "written) needs --yes.");
  const QCommandLineOption operatorName = operatorOption(QStringLiteral("who copies."));
  const QCommandLineOption from(QStringLiteral("from"),
                                QStringLiteral("The data directory to copy from."),
                                QStringLiteral("DIR"));
  const QCommandLineOption to(QStringLiteral("to"),
                              QStringLiteral("The data directory to copy into."),
                              QStringLiteral("DIR"));
  const QCommandLineOption payers = payersOption(QStringLiteral("to copy"));
  const QCommandLineOption yes(
      QStringLiteral("yes"),
      QStringLiteral("Answers Yes to copying into the same directory, which doubles its payers."));
  for (const QCommandLineOption* o : {&operatorName, &from, &to, &payers, &yes})
    parser.addOption(*o);
  int status = kSuccess;
  if (!parser.parse(arguments, console, &status)) return status;
  // Only the first missing option is named, in the order of this list. The name comes from the
  // option itself, so the message follows if an option is renamed.
  for (const QCommandLineOption* o : {&operatorName, &from, &to})
    if (!parser.isSet(*o))
      return parser.wrongUsage(
          console, QStringLiteral("The option --%1 is missing.").arg(o->names().constFirst()));
  const QString source = directoryOption(parser, from);
  const QString target = directoryOption(parser, to);

  ProgramStart program;
  if (!startProgram(program, parser.startOptions(before), console)) return kRefused;
  // Counts the payer file in the source directory; 0 means there is nothing to copy from. Stopping
  // here also comes before the Workspace on that directory is opened below.
  if (FnDirCount(source + QLatin1String(TaxYear::kPayerFile), DirAttr::Files, true) == 0) {
    console.err(say("The from directory %1 contains no data available for transfer.",
                    "Le répertoire « de » %1 ne contient aucune donnée à transférer.")
                    .arg(QDir::toNativeSeparators(source)));
    return kRefused;
  }
  // --yes matters only when both paths lead to the same data directory; between different
  // directories it changes nothing.
  if (sameDataDirectory(source, target) && !parser.isSet(yes)) {
    console.err(say("The directories are identical: this would duplicate the payers in the "
                    "same directory. Give --yes if this is what you want.",
                    "Les répertoires sont identiques : ceci ferait un double des payeurs dans "
                    "le même répertoire. Donnez --yes si vous le souhaitez."));
    return kRefused;
  }
  const std::int32_t user = findOperator(program, parser.value(operatorName), console);
  if (user == 0) return kRefused;
  // A copy of the program's directories with the data path alone replaced, so the program's own
  // workspace keeps its data directory while the other paths stay shared.
  Directories sourceDirs = program.workspace().directories();
  sourceDirs.dataPath = source;
  {
    // Tagged among the payers of the from directory, as its selection window lists them.
    Workspace ws(sourceDirs);
    // Filled for "all" too: unlike tagReturnPayers, this command has resolvePayers settle every
    // value, so the filter below is always set. As there, the identifiers must be in ascending
    // order for binary_search.
    std::vector<std::int32_t> chosen;
    if (!resolvePayers(ws, {SelectionList::Kind::Payers, tagjob::TransferData, user},
                       parser.value(payers), &chosen, console))
      return kRefused;
    const std::int32_t tagged =
        selectPayers(ws, tagjob::TransferData, user, [&chosen](const Payer& p) {
          return std::binary_search(chosen.begin(), chosen.end(), p.AUTOINC);
        });
    // Tested apart from 0 so that a failure already reported is not followed by the message that
    // there is no payer to copy.
    if (tagged < 0) return kRefused; // reported by the table layer
    if (tagged == 0) {
      console.err(say("No payer to copy.", "Aucun payeur à copier."));
      return kRefused;
    }
  }
  TransferResult result;
  {
    ProgressMeter meter(console, say("Copy", "Copie"));
    // Gets sourceDirs and user but not the list of identifiers: the tags set above for this
    // operator's TransferData job are what tells the run which payers to copy. The workspace that
    // set them has gone out of scope by now.
    result = TransferWinData(sourceDirs, target, user, std::ref(meter));
  }
  return reportTransfer(result, console);
}

} // namespace nr4::cli
