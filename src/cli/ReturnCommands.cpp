// check-return and make-return: the filing command's steps with the answers given on the
// command line instead of asked in its windows, through the same core functions.
#include "cli/PrintKit.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/efile/FilingLock.h"
#include "core/efile/ReturnCheck.h"
#include "core/efile/ReturnFileName.h"
#include "core/efile/RevCanMakeXML.h"
#include "core/selection/Selection.h"
#include "render/Printers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace nr4::cli {
namespace {

// Tags the payers of `payersValue` for the filing job of `user` as the payer selection would;
// kSuccess when at least one is tagged, else kRefused once the reason was written.
int tagReturnPayers(ProgramStart& program, std::int32_t user, const QString& payersValue,
                    Console& console) {
  // chosenOnly stays empty for the value "all", so selectPayers gets no filter then. Any other
  // value fills chosen and sets a predicate that holds it by reference, so both must live until
  // selectPayers has returned.
  std::function<bool(const Payer&)> chosenOnly;
  std::vector<std::int32_t> chosen;
  if (payersValue != QLatin1String("all")) {
    // Resolved before any tagging, so a list that cannot be resolved ends the run with this
    // selection not yet made.
    if (!resolvePayers(program.workspace(), {SelectionList::Kind::Payers, tagjob::RevCanFile, user},
                       payersValue, &chosen, console))
      return kRefused;
    chosenOnly = [&chosen](const Payer& p) {
      // binary_search needs chosen in ascending order, which resolvePayers has to deliver. With 3,
      // 7 and 12 in it, the payer whose AUTOINC is 7 is taken and the one with 8 is not.
      return std::binary_search(chosen.begin(), chosen.end(), p.AUTOINC);
    };
  }
  // The result has three meanings: above 0 the number of payers tagged, 0 none to tag, below 0 a
  // failure. The lines below must keep them apart, since a message is still owed for 0 and not for
  // a negative value.
  const std::int32_t tagged =
      selectPayers(program.workspace(), tagjob::RevCanFile, user, chosenOnly);
  if (tagged > 0) return kSuccess;
  if (tagged == 0)
    console.err(say("No payer to file: there is no payer of the %1 tax year.",
                    "Aucun payeur à déclarer : il n'y a pas de payeur de l'année "
                    "d'imposition %1.")
                    .arg(G.CurrentTaxYear));
  return kRefused; // a failure was reported by the table layer
}

// Built in one place so that check-return and make-return offer the same name and help text. It
// takes no value: the commands test it with isSet.
QCommandLineOption waitOption() {
  return QCommandLineOption(
      QStringLiteral("wait"),
      QStringLiteral("Waits for another run making a return from the same start-up directory to "
                     "end, instead of ending at once with exit status 1."));
}

// Takes the filing lock of the start-up directory for the whole run; false once the refusal
// (who holds it and since when) was written.
bool takeFilingLock(FilingLock& lock, const QString& operatorName, bool wait, Console& console) {
  // The first try comes before any waiting, so that with --wait the holder can be named on
  // standard error before the command falls silent. A result that is neither Held nor Busy skips
  // the wait and ends at the bottom with the lock's own message.
  FilingLock::Taken taken = lock.tryTake(operatorName);
  if (taken == FilingLock::Taken::Busy && wait) {
    console.err(lock.message());
    console.err(say("Waiting for it to end...", "En attente de sa fin..."));
    // The lambda tells the lock whether to go on waiting: true until Ctrl+C. A result still Busy
    // therefore means that the wait was interrupted, and the text written is the one for an
    // interruption instead of the holder's name.
    taken = lock.take(operatorName, [] { return !interrupted(); });
    if (taken == FilingLock::Taken::Busy) {
      console.err(interruptedText());
      return false;
    }
  }
  // Serves both the first try and the end of a wait: Held from either lets the run go on.
  if (taken == FilingLock::Taken::Held) return true;
  console.err(lock.message());
  // The hint is given for Busy alone, as waiting does not help with another failure. A run that
  // already had --wait does not get here with Busy, because the block above returned.
  if (taken == FilingLock::Taken::Busy)
    console.err(say("Nothing was done. Give --wait to wait for it to end.",
                    "Rien n'a été fait. Donnez --wait pour attendre sa fin."));
  return false;
}

// The wrong usages of the options both commands share: kSuccess when there is none.
int returnUsage(const CommandParser& parser, const QCommandLineOption& operatorName,
                const QCommandLineOption& payers, Console& console) {
  // What wrongUsage returns is handed on as the exit status, so callers need only compare the
  // result with kSuccess and return it.
  if (!parser.isSet(operatorName))
    return parser.wrongUsage(console, QStringLiteral("The option --operator is missing."));
  // split keeps empty parts, so "12,,15" gives "12", "" and "15" and is refused; so are "12," and
  // a wholly empty value. Whether an identifier exists is left to resolvePayers, which needs the
  // started program.
  if (parser.value(payers).split(u',').contains(QString()))
    return parser.wrongUsage(console,
                             QStringLiteral("The list of --payers holds an empty identifier."));
  return kSuccess;
}

// The operator of the command line, the filing lock taken in `lock` and the operator's payers
// tagged: the operator, or 0 once the refusal was written.
std::int32_t operatorWithPayers(ProgramStart& program, const CommandParser& parser,
                                const QCommandLineOption& operatorName,
                                const QCommandLineOption& payers, bool wait, FilingLock& lock,
                                Console& console) {
  // The order matters. An unknown operator is refused before the lock is touched, and the lock is
  // held before G.User is set and payers are tagged, so two runs from one start-up directory do
  // not change the tags at the same time. The lock belongs to the caller because it must outlast
  // this function and cover the check and the writing too.
  const std::int32_t user = findOperator(program, parser.value(operatorName), console);
  if (user == 0) return 0;
  if (!takeFilingLock(lock, parser.value(operatorName), wait, console)) return 0;
  G.User = user;
  // 0 stands for a refusal, so it cannot serve as an operator's number. G.User stays set when the
  // tagging fails; both commands end at once in that case.
  return tagReturnPayers(program, user, parser.value(payers), console) == kSuccess ? user : 0;
}

// Selection leaves the switch and gets its word from the last return, which also gives the
// function a value after the switch. With no default label, a compiler that warns about unhandled
// enumerators can point here when a record kind is added.
QString recordWord(ReturnProblem::Record record) {
  switch (record) {
  case ReturnProblem::Record::Transmitter:
    return say("Transmitter", "Émetteur");
  case ReturnProblem::Record::Payer:
    return say("Payer", "Payeur");
  case ReturnProblem::Record::Recipient:
    return say("Recipient", "Bénéficiaire");
  case ReturnProblem::Record::Selection:
    break;
  }
  return say("Selection", "Sélection");
}

// One line a problem: the record and its name, the field's label, the reason.
void writeProblems(const ReturnCheckResult& check, Console& console) {
  // The name and the label are left out together with their punctuation when empty. A Payer record
  // with name "Acme", label "City" and reason "is missing" gives: Payer "Acme": City: is missing.
  // Without name and label the same reason gives: Payer: is missing.
  for (const ReturnProblem& p : check.problems) {
    QString line = recordWord(p.record);
    if (!p.name.isEmpty()) line += QStringLiteral(" \"%1\"").arg(p.name);
    if (!p.label.isEmpty()) line += QStringLiteral(": ") + p.label;
    console.err(line + QStringLiteral(": ") + p.reason);
  }
}

// One line a payer the return leaves out, after the problems: told, never a refusal.
void writeNotices(const ReturnCheckResult& check, Console& console) {
  // The name and the reason go in with one call of arg, which fills both places in a single pass.
  // With two chained calls, a name containing "%2" would have that part replaced by the reason.
  for (const ReturnPayer& p : check.leftOut)
    console.err(say("Notice: payer \"%1\" is left out of the return. %2",
                    "Avis : le payeur « %1 » est laissé hors de la déclaration. %2")
                    .arg(p.name, p.reason));
}

// The check's outcome when it stops the run: kSuccess to go on.
int checkOutcome(const ReturnCheckResult& check, Console& console) {
  // Tells only whether the check ran to its end. kSuccess does not mean that the return has no
  // problems, so a caller must still look at check.problems afterwards.
  if (check.outcome == ReturnCheckResult::Outcome::Cancelled) {
    console.err(interruptedText());
    return kRefused;
  }
  // A failed check adds a line only when it brought a message; the exit status is the same either
  // way.
  if (check.outcome == ReturnCheckResult::Outcome::Failed) {
    if (!check.message.isEmpty()) console.err(check.message);
    return kRefused;
  }
  return kSuccess;
}

// A step writing the return that ended without its result: cancelled (Ctrl+C) or failed, in
// the step's own words when it gave some. Always kRefused.
int stepFailed(bool cancelled, const QString& message, Console& console) {
  // Cancellation comes first, so a message left by the interrupted step is not shown in its place.
  // The general sentence covers a failure without words, so a stopped step does not end in
  // silence.
  console.err(cancelled ? interruptedText()
              : message.isEmpty()
                  ? say("The return was not made.", "La déclaration n'a pas été faite.")
                  : message);
  return kRefused;
}

// Why `value` is not the eight digits of a random number as drawn (the one shown before any
// is drawn is not); empty when it is.
QString randomNumberRefusal(const QString& value) {
  // Static, so the pattern is built once and kept for later calls. It admits 10000000 to 99999999:
  // since the first digit is not 0, turning the text into a number loses no digit, and the value
  // fits in 32 bits.
  static const QRegularExpression eightDigits(QStringLiteral("^[1-9][0-9]{7}$"));
  if (!eightDigits.match(value).hasMatch()) {
    return say("The random number must have eight digits, the first not 0: \"%1\".",
               "Le numéro aléatoire doit avoir huit chiffres, le premier autre que 0 : "
               "« %1 ».")
        .arg(value);
  }
  const std::int32_t n = value.toInt();
  // Compared as a number after the pattern has passed, because the form of the digits alone does
  // not tell a drawn number from the one shown before the draw.
  if (n == kUndrawnRandomNumber) {
    return say("%1 is the number shown before one is drawn; give the random number drawn "
               "for this return.",
               "%1 est le numéro affiché avant le tirage ; donnez le numéro aléatoire tiré "
               "pour cette déclaration.")
        .arg(n);
  }
  // A null QString counts as empty, and isEmpty is what the caller tests.
  return {};
}

// Why `value` is not a submission number, 1 to 255; empty when it is.
QString submissionNumberRefusal(const QString& value) {
  // Text that fails the pattern becomes 0, which is out of range, so a single test and a single
  // message cover both bad form and bad size. "-5" and "1000" fail the pattern, "0" and "256" fail
  // the range, and "007" is accepted as 7.
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
  const int n = digits.match(value).hasMatch() ? value.toInt() : 0;
  if (n >= 1 && n <= 255) return {};
  return say("The submission number must be from 1 to 255: \"%1\".",
             "Le numéro de submission doit être de 1 à 255 : « %1 ».")
      .arg(value);
}

} // namespace

// Takes the same path as makeReturnCommand up to the tagged payers, then calls checkReturn and
// only reports on its result. Refusals, a cancelled or failed check and a return with problems all
// end with kRefused; payers left out do not change the status.
int checkReturnCommand(const QStringList& arguments, const StartOptions& before, Console& console) {
  CommandParser parser("check-return", "--operator NAME [--payers all|ID,...] [--wait]",
                       "\nTags the payers for the electronic return as the payer selection would,\n"
                       "then checks everything the return would hold. Each problem is written on\n"
                       "standard error, one a line (record, name, field, reason); the exit\n"
                       "status is 1 when there is any. A payer the return leaves out (one\n"
                       "without a slip, one of another tax year) follows as a notice, which\n"
                       "does not change the exit status. One return at a time is tagged, checked\n"
                       "or made from a start-up directory: while another run is at it, the\n"
                       "command says which and ends with exit status 1, or with --wait waits\n"
                       "for it to end.");
  const QCommandLineOption operatorName = operatorOption(QStringLiteral("whose return it is."));
  const QCommandLineOption payers = payersOption(QStringLiteral("to file"));
  const QCommandLineOption wait = waitOption();
  parser.addOption(operatorName);
  parser.addOption(payers);
  parser.addOption(wait);
  int status = kSuccess;
  // When parse returns false the command is over, and parse has settled the exit status through
  // the pointer.
  if (!parser.parse(arguments, console, &status)) return status;
  // Usage is judged before startProgram, so a wrongly given command ends before the program is
  // started or the lock taken.
  if ((status = returnUsage(parser, operatorName, payers, console)) != kSuccess) return status;

  ProgramStart program;
  if (!startProgram(program, parser.startOptions(before), console)) return kRefused;
  // Built after the start, from the directory in G.StartPath, so runs started from the same
  // directory meet at the same lock. Declared after program, it is also destroyed before it, on
  // the early returns as well.
  FilingLock lock(G.StartPath);
  const std::int32_t user =
      operatorWithPayers(program, parser, operatorName, payers, parser.isSet(wait), lock, console);
  if (user == 0) return kRefused;
  // Passed with std::ref, so the progress calls reach this meter and not a copy of it.
  ProgressMeter meter(console, say("Check", "Vérification"));
  const ReturnCheckResult check =
      checkReturn(program.workspace().directories(), user, std::ref(meter));
  // Must come before the two writers: the lists of a cancelled or failed check are not reported as
  // if they were the whole result.
  if ((status = checkOutcome(check, console)) != kSuccess) return status;
  writeProblems(check, console);
  writeNotices(check, console);
  // Decided after the notices are written, so the payers left out are named whether the return
  // passes or not.
  if (!check.problems.empty()) return kRefused;
  console.out(say("The return passes the check.", "La déclaration passe la vérification."));
  return kSuccess;
}

// Works from cheap refusals to lasting changes: the options, the report directory and the printer
// are tested first, then the program starts, the lock is taken and the payers are tagged. The
// check, the work records, the XML file and the reports follow, each step using the result of the
// one before. A refusal at any step up to the XML file returns before its name is written on
// standard output.
int makeReturnCommand(const QStringList& arguments, const StartOptions& before, Console& console) {
  CommandParser parser(
      "make-return",
      "--operator NAME --random NUMBER [--submission N] [--payers all|ID,...] [--force] "
      "[--wait] [--reports-pdf DIR | --reports-printer NAME]",
      "\nMakes the electronic NR4 return as the filing command of the window does: tags\n"
      "the payers, checks the return (a return with problems is refused unless --force\n"
      "is given), writes the work records in the start-up directory and the XML file in\n"
      "the data directory (the one the settings file names, or --data), and writes the\n"
      "XML file's full name on standard output. An earlier XML file of that\n"
      "name is replaced only once the new one is complete, and standard error says so.\n"
      "Standard error also names the payers filed and, as notices after the problems,\n"
      "the payers left out (without a slip, or of another tax year) and why.\n"
      "A character the XML file cannot hold stops the return even with --force. One\n"
      "return at a time is tagged, checked or made from a start-up directory: while\n"
      "another run is at it, the command says which and ends with exit status 1, or\n"
      "with --wait waits for it to end.\n"
      "\n"
      "Once the XML file is complete, the internal report and the T619 transmittal are\n"
      "printed: as PDF files in DIR with --reports-pdf, on the CUPS printer NAME with\n"
      "--reports-printer, else on the Print Setup printer, or, on a computer without a\n"
      "printer, as PDF files beside the XML file (its name with -internal.pdf and\n"
      "-transmittal.pdf). The last line on standard error says what became of each.\n"
      "When a report could not be printed, the return stays written and the exit\n"
      "status is 3.");
  const QCommandLineOption operatorName = operatorOption(QStringLiteral("whose return it is."));
  const QCommandLineOption payers = payersOption(QStringLiteral("to file"));
  const QCommandLineOption random(QStringLiteral("random"),
                                  QStringLiteral("The random number of eight digits drawn for "
                                                 "the return (its submission reference)."),
                                  QStringLiteral("NUMBER"));
  // Has the default "1", so parser.value gives a number even when the option is absent, and the
  // default passes through the same range test as a given value.
  const QCommandLineOption submission(QStringLiteral("submission"),
                                      QStringLiteral("The submission number, 1 to 255."),
                                      QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption force(
      QStringLiteral("force"),
      QStringLiteral("Makes the return even when the check finds problems (they are written), "
                     "unless one is a character the XML file cannot hold."));
  const QCommandLineOption wait = waitOption();
  const QCommandLineOption reportsPdf(
      QStringLiteral("reports-pdf"),
      QStringLiteral("Writes the return's two reports as PDF files in the directory DIR."),
      QStringLiteral("DIR"));
  const QCommandLineOption reportsPrinter(
      QStringLiteral("reports-printer"),
      QStringLiteral("Sends the return's two reports to the CUPS printer NAME; a printer "
                     "this computer does not have is refused before anything is done."),
      QStringLiteral("NAME"));
  for (const QCommandLineOption* o :
       {&operatorName, &random, &submission, &payers, &force, &wait, &reportsPdf, &reportsPrinter})
    parser.addOption(*o);
  int status = kSuccess;
  if (!parser.parse(arguments, console, &status)) return status;
  if ((status = returnUsage(parser, operatorName, payers, console)) != kSuccess) return status;
  // Tested on its own before the form of the number; otherwise a forgotten option would be
  // reported as a random number without digits.
  if (!parser.isSet(random))
    return parser.wrongUsage(console, QStringLiteral("The option --random is missing."));
  // Both values are examined before the loop starts, but only the first refusal is written: with
  // both wrong, the random number is the one named.
  for (const QString& refusal : {randomNumberRefusal(parser.value(random)),
                                 submissionNumberRefusal(parser.value(submission))})
    if (!refusal.isEmpty()) return parser.wrongUsage(console, refusal);
  // Giving neither is allowed: both values then reach printReturnReports empty.
  if (parser.isSet(reportsPdf) && parser.isSet(reportsPrinter))
    return parser.wrongUsage(console, QStringLiteral("Give --reports-pdf or --reports-printer, "
                                                     "not both."));
  // Made absolute from where the command was given: the run's start moves the working directory.
  const QString reportsDirectory = parser.isSet(reportsPdf)
                                       ? QDir::current().absoluteFilePath(parser.value(reportsPdf))
                                       : QString();
  // An empty reportsDirectory means that the option was not given. isDir is false for a plain file
  // as well as for a missing path, so both are refused here, before the return is made.
  if (!reportsDirectory.isEmpty() && !QFileInfo(reportsDirectory).isDir())
    return parser.wrongUsage(console, QStringLiteral("The directory of --reports-pdf does not "
                                                     "exist: %1")
                                          .arg(QDir::toNativeSeparators(reportsDirectory)));

  // Said before the return is made, not after it, so the command can be given again as it is.
  if (parser.isSet(reportsPrinter) && !render::printerExists(parser.value(reportsPrinter))) {
    // Ends with kRefused and not as a wrong usage, because the command is well formed and it is
    // the computer that lacks the printer.
    console.err(say("There is no printer \"%1\" on this computer. Nothing was done.",
                    "Il n'y a pas d'imprimante « %1 » sur cet ordinateur. Rien n'a été fait.")
                    .arg(parser.value(reportsPrinter)));
    return kRefused;
  }

  ProgramStart program;
  if (!startProgram(program, parser.startOptions(before), console)) return kRefused;
  FilingLock lock(G.StartPath);
  const std::int32_t user =
      operatorWithPayers(program, parser, operatorName, payers, parser.isSet(wait), lock, console);
  if (user == 0) return kRefused;
  // Must follow the taking of the lock: without it, the files of a run still at work could be
  // mistaken for those of an interrupted one.
  removeInterruptedReturns(lock, G.DataPath);
  // toInt needs no error check here, as both texts passed their refusal functions above. The full
  // name below is joined without a separator, so G.DataPath has to end with one.
  G.XMLFILENAMESHORT = returnFileName(G.CurrentTaxYear, parser.value(random).toInt(),
                                      parser.value(submission).toInt());
  G.XMLFILENAME = G.DataPath + G.XMLFILENAMESHORT;

  // Declared outside the block because its problems, payers and pending work are used until the
  // end of the function. The block itself ends the meter before the lines that follow are written
  // to the same console.
  ReturnCheckResult check;
  {
    ProgressMeter meter(console, say("Check", "Vérification"));
    check =
        checkAndWriteReturn(program.workspace().directories(), user, G.StartPath, std::ref(meter));
  }
  if ((status = checkOutcome(check, console)) != kSuccess) return status;
  writeProblems(check, console);
  writeNotices(check, console);
  if (!check.problems.empty()) {
    // Tested before --force, which cannot override it: a character that the XML file cannot hold
    // stops the return in either case.
    if (check.unwritable()) {
      console.err(say("The return was not made: the XML file cannot hold a character of the "
                      "data, even with --force. Mend the records named.",
                      "La déclaration n'a pas été faite : le fichier XML ne peut pas contenir "
                      "un caractère des données, même avec --force. Corrigez les "
                      "enregistrements nommés."));
      return kRefused;
    }
    // With --force the run goes on from here, the problems having been written above.
    if (!parser.isSet(force)) {
      console.err(say("The return was not made; mend the problems, or give --force to make it "
                      "as it is.",
                      "La déclaration n'a pas été faite ; corrigez les problèmes, ou donnez "
                      "--force pour la faire telle quelle."));
      return kRefused;
    }
  }

  // The check wrote the work records of what it checked as it went; refused, they went.
  RevCanMakeFileResult work;
  {
    ProgressMeter meter(console, say("Work records", "Enregistrements de travail"));
    // Reached only after a check that was neither cancelled nor failed and whose problems, if any,
    // were accepted with --force. pending must be set in that case, as it is used without a test.
    work = check.pending->file(std::ref(meter));
  }
  if (!work.done())
    return stepFailed(work.outcome == RevCanMakeFileResult::Outcome::Cancelled, work.message,
                      console);
  XmlReturnResult xml;
  {
    ProgressMeter meter(console, say("XML return", "Déclaration XML"));
    // Reads the work files named by the step before, so it may run only after work.done() was
    // true.
    xml = RevCanMakeXML(work.workFiles, G.XMLFILENAME, std::ref(meter));
  }
  if (!xml.written())
    return stepFailed(xml.outcome == XmlReturnResult::Outcome::Cancelled, xml.message, console);
  if (xml.replacedEarlier)
    console.err(say("The return replaced the earlier return of the same name, %1.",
                    "La déclaration a remplacé la déclaration précédente du même nom, %1.")
                    .arg(QDir::toNativeSeparators(G.XMLFILENAME)));
  // Taken from the check's own list and not from --payers, since a chosen payer may have been left
  // out of the return.
  QStringList filed;
  for (const ReturnPayer& p : check.filed)
    filed << p.name;
  // The count is filled in first and the names last, so a "%2" inside a payer's name is not taken
  // for a place to fill.
  if (!filed.isEmpty())
    console.err(say("Payers filed (%1): %2.", "Payeurs déclarés (%1) : %2.")
                    .arg(filed.size())
                    .arg(filed.join(QStringLiteral("; "))));
  // The one console.out in this function, so a script can read the file's name apart from the
  // messages on standard error. It comes before the printing, so the name is given even when a
  // report then fails.
  console.out(QDir::toNativeSeparators(G.XMLFILENAME));
  // The printing decides the exit status from here on, the XML file being complete already. An
  // empty directory and an empty printer name together mean that neither option was given.
  return printReturnReports(program, work.sumsFile, reportsDirectory, parser.value(reportsPrinter),
                            console);
}

} // namespace nr4::cli
