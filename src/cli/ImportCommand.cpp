// import-csv: the import window's run with the files named on the command line.
#include "cli/CommandKit.h"

#include "core/base/CountTexts.h"
#include "core/base/Say.h"
#include "core/importing/CsvImport.h"

#include <QDir>

namespace nr4::cli {
namespace {

// "FILE:LINE: COLUMN: reason", without the line of a problem of the whole file and without
// the column of a problem of the whole row.
QString problemLine(const ImportProblem& p) {
  QString line = QDir::toNativeSeparators(p.file);
  if (p.line > 0) line += u':' + QString::number(p.line);
  if (!p.column.isEmpty()) line += QStringLiteral(": ") + p.column;
  return line + QStringLiteral(": ") + p.reason;
}

// The four counts stand in the order in which the files are imported.
QString countsText(const ImportCounts& c) {
  return QStringList{operatorsText(c.operators), transmittersText(c.transmitters),
                     payersText(c.payers), recipientsText(c.recipients)}
      .join(QStringLiteral(", "));
}

} // namespace

// Works in three stages: the command line is parsed and checked, the program is started, and the
// import's outcome is turned into lines and an exit status. Help and wrong usage return before the
// start.
int importCsvCommand(const QStringList& arguments, const StartOptions& before, Console& console) {
  CommandParser parser(
      "import-csv",
      "[--check] [--operators FILE] [--transmitter FILE] [--payers FILE] [--recipients FILE]",
      "\nImports records from CSV files as the import window does, all or nothing: each\n"
      "problem is written on standard error as FILE:LINE: COLUMN: reason, and then\n"
      "nothing is imported. A notice (a payer whose period ends outside the tax year)\n"
      "is written on standard output as Notice: FILE:LINE: COLUMN: text, and the row\n"
      "is imported. The files are imported in the order operators, transmitter,\n"
      "payers, recipients.");
  const QCommandLineOption check(QStringLiteral("check"),
                                 QStringLiteral("Finds every problem and writes nothing."));
  const QCommandLineOption operators(
      QStringLiteral("operators"), QStringLiteral("The operators' file."), QStringLiteral("FILE"));
  const QCommandLineOption transmitter(QStringLiteral("transmitter"),
                                       QStringLiteral("The transmitter's file (one row)."),
                                       QStringLiteral("FILE"));
  const QCommandLineOption payers(QStringLiteral("payers"), QStringLiteral("The payers' file."),
                                  QStringLiteral("FILE"));
  const QCommandLineOption recipients(QStringLiteral("recipients"),
                                      QStringLiteral("The recipients' file."),
                                      QStringLiteral("FILE"));
  for (const QCommandLineOption* o : {&check, &operators, &transmitter, &payers, &recipients})
    parser.addOption(*o);
  int status = kSuccess;
  // False means the command ends here, with the exit status to give already in `status`.
  if (!parser.parse(arguments, console, &status)) return status;

  // Named from the working directory the command was given in, before the start changes it.
  const auto file = [&parser](const QCommandLineOption& o) {
    // An option that was not given becomes an empty name, which the check below counts as no file.
    // A relative name such as data/payers.csv is joined to the current directory; an absolute one
    // keeps its place.
    return parser.isSet(o) ? QDir::current().absoluteFilePath(parser.value(o)) : QString();
  };
  // Filled by position, so the order here has to follow that of the fields of ImportSources.
  const ImportSources sources{file(operators), file(transmitter), file(payers), file(recipients)};
  // One file of the four is enough; they can be given in any combination.
  if (sources.operators.isEmpty() && sources.transmitter.isEmpty() && sources.payers.isEmpty() &&
      sources.recipients.isEmpty())
    return parser.wrongUsage(console, QStringLiteral("No file to import is named."));

  ProgramStart program;
  if (!startProgram(program, parser.startOptions(before), console)) return kRefused;
  ImportResult result;
  {
    // The block ends the meter's life before anything else is written: its destructor clears the
    // progress line, so the notices below do not land behind a percentage.
    ProgressMeter meter(console, say("Import", "Importation"));
    // The meter cannot be copied, so the callback is a reference to it, and the meter has to
    // outlive the call. With --check the same run only looks for problems.
    result =
        importCsv(program.workspace().directories(), sources, parser.isSet(check), std::ref(meter));
  }
  // Told whatever the outcome: they hold for the files as they are.
  for (const ImportProblem& n : result.notices)
    console.out(say("Notice: %1", "Avis : %1").arg(problemLine(n)));
  switch (result.outcome) {
  case ImportResult::Outcome::Imported:
    console.out(say("Imported: %1.", "Importé : %1.").arg(countsText(result.counts)));
    return kSuccess;
  case ImportResult::Outcome::Checked:
    console.out(say("No problem found; nothing was written. The import would take %1.",
                    "Aucun problème trouvé ; rien n'a été écrit. L'importation prendrait %1.")
                    .arg(countsText(result.counts)));
    return kSuccess;
  case ImportResult::Outcome::Refused:
    // Each problem gets a line of its own; the total in the closing line comes from problemCount,
    // not from the number of lines written here.
    for (const ImportProblem& p : result.problems)
      console.err(problemLine(p));
    console.err(say("Nothing was imported: %1.", "Rien n'a été importé : %1.")
                    .arg(problemsText(result.problemCount)));
    return kRefused;
  case ImportResult::Outcome::Cancelled:
    // The meter's false after an interrupt is what asks the import to stop. The command then ends
    // with 1, as for a refusal.
    console.err(interruptedText());
    return kRefused;
  case ImportResult::Outcome::Failed:
    // A failure leaves the switch for the common ending below, which writes the message if there
    // is one and returns 1 either way.
    break;
  }
  if (!result.message.isEmpty()) console.err(result.message);
  return kRefused;
}

} // namespace nr4::cli
