// print labels: the mailing labels of payers or of recipients without a window,
// with the label setup's and the alignment's choices from the settings file
// unless the command line gives them, through the same page making as the
// window's run.
#include "cli/CommandKit.h"
#include "cli/PrintKit.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/printing/MailingLabels.h"
#include "core/printing/PageSpool.h"
#include "core/selection/Selection.h"
#include "core/selection/TagStore.h"
#include "core/shell/ProfileFile.h"
#include "render/FontMap.h"
#include "render/Printers.h"

#include <QDir>
#include <QRegularExpression>
#include <set>

namespace nr4::cli {
namespace {

using printing::LabelJob;

// "X,Y" in mils within the alignment's limits; nothing when it is not.
std::optional<printing::LabelOffsets> offsetsOf(const QString& value) {
  // Four digits at most, so toInt() cannot overflow. "-20,15" gives X -20 and Y 15; "10, 20" does
  // not match because of the blank. The form is checked here and the limits by offsetsInRange
  // below.
  static const QRegularExpression pair(QStringLiteral("^(-?[0-9]{1,4}),(-?[0-9]{1,4})$"));
  const QRegularExpressionMatch m = pair.match(value);
  if (!m.hasMatch()) return std::nullopt;
  const printing::LabelOffsets o{m.captured(1).toInt(), m.captured(2).toInt()};
  return printing::offsetsInRange(o) ? std::optional(o) : std::nullopt;
}

} // namespace

// Goes through four stages: the command line is checked in full, the program is started and the
// operator and settings are looked up, the records are selected under that operator, and the
// labels are made in a spool and sent on. Wrong usage returns 2 before the program starts; what
// goes wrong later returns 1. The settings give the run's choices and the options are laid over
// them.
int printLabelsCommand(const QStringList& arguments, const StartOptions& before, Console& console) {
  CommandParser parser("print labels",
                       "payers|recipients --operator NAME [--payers all|ID,...] [--recipients "
                       "PAYER:RECIPIENT,...] "
                       "[--stock 1|2] [--skip N] [--offset X,Y] [--test] (--pdf FILE | "
                       "--printer NAME)",
                       "\nPrints mailing labels as the window's label run does: payer labels "
                       "for the payers\n"
                       "given (every payer without --payers), or recipient labels for the "
                       "recipients of the\n"
                       "payers given or for the recipients given. Which labels print (\"On "
                       "file\", \"NR4\n"
                       "slips\", extras) is the label setup's choice in the settings file; the "
                       "label stock,\n"
                       "the positions of the sheet already used and the alignment offsets are "
                       "too, unless\n"
                       "given. An identifier that names several records may be given as #N, the "
                       "record's\n"
                       "number. Once the labels are printed, the settings file keeps the "
                       "positions used on\n"
                       "the last sheet, so the next run continues on it, and, unless --test, "
                       "the offsets\n"
                       "used. --test prints the X pattern on the first record's labels only.");
  const QCommandLineOption operatorName = operatorOption(QStringLiteral("whose labels they are."));
  const QCommandLineOption payers = payersOption(QStringLiteral("whose labels print"));
  const QCommandLineOption recipients(
      QStringLiteral("recipients"),
      QStringLiteral("Recipient labels for these recipients only, each its "
                     "payer and its own "
                     "identifier or record number: PAYER:RECIPIENT,..."),
      QStringLiteral("PAYER:RECIPIENT,..."));
  const QCommandLineOption stock(QStringLiteral("stock"),
                                 QStringLiteral("The label stock: 1 (4\" x 1\", two across) or "
                                                "2 (2 5/8\" x 1\", three across)."),
                                 QStringLiteral("1|2"));
  const QCommandLineOption skip(QStringLiteral("skip"),
                                QStringLiteral("The label positions of the sheet already used, "
                                               "left blank (0 to 9999)."),
                                QStringLiteral("N"));
  const QCommandLineOption offset(
      QStringLiteral("offset"),
      QStringLiteral("Moves the print right (X) and down (Y) in thousandths of "
                     "an inch: X from "
                     "-250 to 1000, Y from -198 to 1000."),
      QStringLiteral("X,Y"));
  const QCommandLineOption test(QStringLiteral("test"),
                                QStringLiteral("Prints the X pattern on the first record's "
                                               "labels, to check the alignment."));
  const Destination to;
  for (const QCommandLineOption* o :
       {&operatorName, &payers, &recipients, &stock, &skip, &offset, &test})
    parser.addOption(*o);
  to.addTo(parser);
  // Whose labels come first, before any option; --help alone needs none.
  const QString whose = arguments.value(0);
  // Only a known word is taken off the front. Otherwise the whole list is parsed, so that --help
  // alone is still answered, and the missing word is told after that.
  const bool named = whose == QLatin1String("payers") || whose == QLatin1String("recipients");
  int status = kSuccess;
  if (!parser.parse(named ? arguments.mid(1) : arguments, console, &status)) return status;
  if (!named) return parser.wrongUsage(console, QStringLiteral("Give payers or recipients."));
  // Decides both which labels are made and, further down, under which job number the records are
  // selected.
  const LabelJob job = whose == QLatin1String("payers") ? LabelJob::Payer : LabelJob::Recipient;
  if ((status = to.usage(parser, console)) != kSuccess) return status;
  if (!parser.isSet(operatorName))
    return parser.wrongUsage(console, QStringLiteral("The option --operator is missing."));
  // --payers narrows both kinds of labels, while --recipients makes sense for recipient labels
  // only.
  if (parser.isSet(recipients) && job == LabelJob::Payer)
    return parser.wrongUsage(console, QStringLiteral("--recipients is for recipient labels."));
  // Each option is a full choice of the records, and the selection below takes one way or the
  // other, so the two together are refused.
  if (parser.isSet(recipients) && parser.isSet(payers))
    return parser.wrongUsage(console, QStringLiteral("Give one of --payers and --recipients."));
  // The whole value has to match, so "12" and "01" are refused and toInt() below can only give 1
  // or 2.
  static const QRegularExpression stockValue(QStringLiteral("^[12]$"));
  if (parser.isSet(stock) && !stockValue.match(parser.value(stock)).hasMatch())
    return parser.wrongUsage(console, QStringLiteral("The option --stock is 1 or 2."));
  // One to four digits keep the later toInt() within 0 to 9999; "0012" passes and counts as 12.
  static const QRegularExpression skipValue(QStringLiteral("^[0-9]{1,4}$"));
  if (parser.isSet(skip) && !skipValue.match(parser.value(skip)).hasMatch())
    return parser.wrongUsage(console, QStringLiteral("The option --skip is 0 to 9999."));
  // Parsed here only to refuse a wrong value before the start; the offsets themselves are taken
  // below, by parsing it again.
  if (parser.isSet(offset) && !offsetsOf(parser.value(offset)))
    return parser.wrongUsage(console, QStringLiteral("The option --offset is X,Y in thousandths "
                                                     "of an inch, X from -250 to 1000 and Y "
                                                     "from -198 to 1000."));
  const QString pdfFile = to.pdfFile(parser);

  ProgramStart program;
  if (!startProgram(program, parser.startOptions(before), console)) return kRefused;
  // Only Arial is asked for here, not every layout family as for the test page.
  if (const QString missing = fontMissing(QStringLiteral("Arial")); !missing.isEmpty()) {
    console.err(missing);
    return kRefused;
  }
  const std::int32_t user = findOperator(program, parser.value(operatorName), console);
  if (user == 0) return kRefused;
  // Set before any record is selected, since the selections and the lists they come from belong to
  // one operator.
  G.User = user;
  SetTagUser(user);
  Workspace& ws = program.workspace();
  ProfileFile& settings = program.settings();

  printing::LabelRun run;
  run.job = job;
  run.user = user;
  run.chosen = printing::readLabelSettings(settings, job, render::defaultPrinter());
  // Stands before the selection, so a run that could print nothing leaves the operator's selection
  // as it was.
  if (!run.chosen.anyLabel()) {
    console.err(say("The label setup chooses no label to print: choose \"On file\", \"NR4 "
                    "slips\" or extras in the window's label setup first.",
                    "La configuration des étiquettes n'en choisit aucune : choisissez « "
                    "Tous? », "
                    "« Feuillets NR4 » ou des étiquettes de plus dans la fenêtre de "
                    "configuration d'abord."));
    return kRefused;
  }
  // Holds for this run only: the stock given is not written back to the settings here, unlike the
  // positions used, which are kept at the end.
  if (parser.isSet(stock)) run.chosen.formType = parser.value(stock).toInt();
  if (parser.isSet(skip)) run.chosen.skip = parser.value(skip).toInt();
  // Stored offsets come through the alignment's limits, as Print Data without a
  // change takes them.
  printing::AlignmentCycle cycle(printing::readLabelOffsets(settings));
  cycle.answer(printing::alignmentResult(printing::AlignmentChoice::PrintData));
  // The optional can be read without a test, because a value that does not parse was refused as
  // wrong usage above.
  run.offsets = parser.isSet(offset) ? *offsetsOf(parser.value(offset)) : cycle.offsets();
  run.test = parser.isSet(test);

  // The enum's number is the job under which records are tagged, and the resolvers get the same
  // one. Changing the values of LabelJob would therefore change which selection a run uses.
  const int tagJob = static_cast<int>(job);
  std::int32_t selected = 0;
  if (parser.isSet(recipients)) {
    std::vector<std::pair<std::int32_t, std::int32_t>> chosen;
    // The names are resolved in full before anything is selected, so one wrong pair leaves the
    // selection untouched.
    if (!resolveRecipients(ws, tagJob, user, parser.value(recipients), &chosen, console))
      return kRefused;
    std::vector<std::int32_t> numbers;
    for (const auto& pair : chosen)
      numbers.push_back(pair.second);
    // A recipient's record number is enough from here on; the payer was needed only to find it. A
    // negative result is a failure.
    if (selectRecipients(ws, tagJob, user, numbers) < 0) return kRefused;
    // The pairs are free of repeats by now, so their number is the number of recipients.
    selected = std::int32_t(chosen.size());
  } else {
    // Left empty, this function means no filter, and that is how "all" is handed to selectPayers.
    std::function<bool(const Payer&)> chosenOnly;
    std::vector<std::int32_t> chosen;
    std::set<std::int32_t> listed;
    // The value has to read "all" for the unfiltered run, also when --payers was not given.
    if (parser.value(payers) != QLatin1String("all")) {
      if (!resolvePayers(ws, {SelectionList::Kind::Payers, tagJob, user}, parser.value(payers),
                         &chosen, console))
        return kRefused;
      // A set, because the filter asks about one payer after another. The filter holds a reference
      // to it, so the set has to live until selectPayers returns.
      listed.insert(chosen.begin(), chosen.end());
      chosenOnly = [&listed](const Payer& p) { return listed.count(p.AUTOINC) > 0; };
    }
    // Gives the number selected, or a negative number on a failure; 0 is no failure and is told
    // below.
    selected = selectPayers(ws, tagJob, user, chosenOnly);
    if (selected < 0) return kRefused; // reported by the table layer
  }
  // Happens, for example, when all payers are asked for and the list shows none.
  if (selected == 0) {
    console.err(say("Nothing to print: no payer or recipient is selected.",
                    "Rien à imprimer : aucun payeur ni bénéficiaire n'est choisi."));
    return kRefused;
  }
  // A test run may try out offsets without replacing the stored ones.
  if (!run.test && !printing::writeLabelOffsets(settings, run.offsets)) {
    console.err(say("The settings file %1 cannot be written.",
                    "Le fichier de configuration %1 ne peut pas être écrit.")
                    .arg(QDir::toNativeSeparators(settings.path())));
    return kRefused;
  }

  printing::PageSpool spool;
  QString error;
  // The spool takes the finished pages; nothing goes to the file or the printer until all labels
  // are made.
  if (!spool.open(&error)) {
    console.err(say("The labels cannot be made: %1.", "Les étiquettes ne peuvent pas être "
                                                      "faites : %1.")
                    .arg(error));
    return kRefused;
  }
  // The callback shows no progress. It only answers whether to go on, and turns false once Ctrl+C
  // was seen.
  const printing::LabelRunResult made = printing::printLabels(
      ws.directories(), run, spool, [](qint64, qint64) { return !interrupted(); });
  // Looked at before made(), so that an interrupt gets its own text and not the message of a
  // failure.
  if (made.outcome == printing::LabelRunResult::Outcome::Cancelled) {
    console.err(interruptedText());
    return kRefused;
  }
  if (!made.made()) {
    console.err(made.message);
    return kRefused;
  }
  // Differs from an empty selection: records were chosen, but the label setup gives none of them a
  // label. Going on would send a print without labels.
  if (made.labels == 0) {
    console.err(say("None of the records chosen has a label to print.",
                    "Aucun des enregistrements choisis n'a d'étiquette à imprimer."));
    return kRefused;
  }
  render::PrintJob printJob;
  printJob.printer = parser.value(to.printer);
  // The tray comes from the label settings and matters only for a printer; the PDF branch of
  // output() does not read the job.
  printJob.paperSource = run.chosen.paperTray;
  printJob.title = job == LabelJob::Payer
                       ? say("Mailing Labels - Payer", "Étiquettes d'Adresse - Payeur")
                       : say("Mailing Labels - Recipient", "Étiquettes d'Adresse - Bénéficiaire");
  // A print that was not delivered returns here, before the positions are stored, so the next run
  // starts at the same place on the sheet.
  if ((status = output(spool, pdfFile, printJob, console)) != kSuccess) return status;
  // Stored after a test run as well, since its labels take up positions too. A failure is told but
  // the status stays 0: the labels are out, and a script that took this for a failed print would
  // print them twice.
  if (!printing::writeLabelSkip(settings, made.skipQty))
    console.err(say("The labels printed, but the settings file %1 cannot keep "
                    "the position on "
                    "the sheet (%2 used).",
                    "Les étiquettes sont imprimées, mais le fichier de "
                    "configuration %1 ne peut "
                    "pas garder la position sur la feuille (%2 utilisées).")
                    .arg(QDir::toNativeSeparators(settings.path()))
                    .arg(made.skipQty));
  return kSuccess;
}

} // namespace nr4::cli
