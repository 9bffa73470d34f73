// print slips: the slip run of the window without one, the selection, copies and destination
// given as options; the same selection, settings and pages as the window's run.
#include "cli/PrintKit.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/printing/PrintSettings.h"
#include "core/printing/SlipRun.h"
#include "render/PdfOutput.h"
#include "render/Printers.h"

#include <QDir>

namespace nr4::cli {
namespace {

using printing::SlipCopy;

// Turns the command line into a slip selection, makes the pages of each copy asked for and sends
// them out as one document. printSlipsCommand checks the usage, starts the program, finds the
// operator, has selectSlips select under that operator's number, then makes one SlipRun per copy
// for the same user, so the selection must come before the runs. The runs share one PageSpool,
// except that the recipient copy gets a spool of its own when files per recipient are wanted;
// writeRecipientPdfs reads that one. kCopyNames ties each option word to its copy and display
// names.
struct CopyName {
  SlipCopy copy;
  const char* option;
  const char* english;
  const char* french;
};
// The order of the rows is the order in which the copies are made, whatever order the option
// gives. Recipient has to stay first: printSlipsCommand tells whether it was chosen by looking at
// the front of the list alone.
constexpr CopyName kCopyNames[] = {
    {SlipCopy::Recipient, "recipient", "Recipient copy", "Copie du bénéficiaire"},
    {SlipCopy::Government, "government", "Government copy", "Copie du gouvernement"},
    {SlipCopy::Payer, "payer", "Payer copy", "Copie du payeur"},
    {SlipCopy::Office, "office", "Office copy", "Copie du bureau"},
    {SlipCopy::Extra, "extra", "Extra copy", "Copie supplémentaire"},
};

// The copies `value` names, in the run's order; empty when it names one unknown.
std::vector<SlipCopy> chosenCopies(const QString& value) {
  // Words are compared as typed, with no trimming or change of case, so "payer, office" is refused
  // for the space before office. An empty value splits into one empty word, which matches no row,
  // so a missing --copies gives an empty list too.
  const QStringList words = value.split(u',');
  for (const QString& w : words)
    if (std::none_of(std::begin(kCopyNames), std::end(kCopyNames),
                     [&w](const CopyName& c) { return w == QLatin1String(c.option); }))
      return {};
  // Walking the table instead of the words sorts the copies and drops repeats:
  // "office,recipient,office" gives Recipient, Office.
  std::vector<SlipCopy> copies;
  for (const CopyName& c : kCopyNames)
    if (words.contains(QLatin1String(c.option))) copies.push_back(c.copy);
  return copies;
}

// The search result is dereferenced unchecked, so a copy passed in must have a row in kCopyNames;
// those from chosenCopies come from the table itself.
const CopyName& nameOf(SlipCopy copy) {
  return *std::find_if(std::begin(kCopyNames), std::end(kCopyNames),
                       [copy](const CopyName& c) { return c.copy == copy; });
}

// Selects the slips as the selection window would; kSuccess when there is at least one.
int selectSlips(ProgramStart& program, std::int32_t user, const CommandParser& parser,
                const QCommandLineOption& payers, const QCommandLineOption& recipients,
                Console& console) {
  Workspace& ws = program.workspace();
  std::int32_t rows = 0;
  if (parser.isSet(recipients)) {
    std::vector<std::pair<std::int32_t, std::int32_t>> named;
    if (!resolveRecipients(ws, tagjob::Slips, user, parser.value(recipients), &named, console))
      return kRefused;
    std::vector<std::int32_t> ids;
    for (const auto& [payer, recipient] : named)
      ids.push_back(recipient);
    rows = selectRecipients(ws, tagjob::Slips, user, ids);
  } else {
    std::vector<std::int32_t> chosen;
    if (!resolvePayers(ws, {SelectionList::Kind::Payers, tagjob::Slips, user}, parser.value(payers),
                       &chosen, console))
      return kRefused;
    // binary_search needs chosen in ascending order of AUTOINC, which resolvePayers has to
    // deliver, as nothing sorts the list here.
    rows = selectPayers(ws, tagjob::Slips, user, [&chosen](const Payer& p) {
      return std::binary_search(chosen.begin(), chosen.end(), p.AUTOINC);
    });
  }
  // A negative count is refused with no message from here; only a count of zero is explained.
  if (rows > 0) return kSuccess;
  if (rows == 0)
    console.err(say("No slip to print: the recipients chosen have no slip due.",
                    "Aucun feuillet à imprimer : les bénéficiaires choisis n'ont pas de "
                    "feuillet dû."));
  return kRefused;
}

// Writes each page of the recipient copy to a PDF file of its own in `dir`; kSuccess or
// kRefused once the reason was written.
int writeRecipientPdfs(const printing::SlipRun& run, const QString& dir, Console& console) {
  if (!QDir().mkpath(dir)) {
    console.err(say("The directory %1 cannot be made.", "Le répertoire %1 ne peut pas être créé.")
                    .arg(QDir::toNativeSeparators(dir)));
    return kRefused;
  }
  // Name i belongs to page i of the run's spool, so that spool must hold nothing but recipient
  // pages; pages of another copy in front would put each slip under the wrong recipient's name.
  const std::vector<QString> names = printing::recipientPdfNames(run.recipientPages());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const QString file = QDir(dir).filePath(names[i]);
    QString error;
    // A failure stops the loop but leaves the files already written in place. As a name is written
    // out only after its file succeeded, standard output lists just the finished ones.
    if (!render::writePdf(*run.spool(), {int(i)}, file, &error)) {
      console.err(error);
      return kRefused;
    }
    console.out(QDir::toNativeSeparators(file));
  }
  return kSuccess;
}

} // namespace

int printSlipsCommand(const QStringList& arguments, const StartOptions& before, Console& console) {
  CommandParser parser(
      "print slips",
      "--operator NAME (--payers all|ID,... | --recipients PAYER:RECIPIENT,...) --copies "
      "COPY,... (--pdf FILE | --printer NAME) [--recipient-pdfs DIR]",
      "\nPrints the NR4 slips on plain paper as the slip run of the window does: selects\n"
      "the slips of the payers or of the recipients given (a payer or a recipient by its\n"
      "identifier or, where identifiers are blank or shared, by its record number as\n"
      "#N), then prints the copies given in their order: recipient (twice on a page\n"
      "with the notes), government, payer, office, extra (three to a page). The pages\n"
      "of every copy go to one PDF file or one printer job, which takes its paper from\n"
      "the source of the slip setup in the settings file. With --recipient-pdfs each\n"
      "recipient's copy is also written to a PDF file of its own in DIR, for recipients\n"
      "who take their slips electronically; each file's full name is written on\n"
      "standard output.");
  const QCommandLineOption operatorName = operatorOption(QStringLiteral("who prints."));
  const QCommandLineOption payers(
      QStringLiteral("payers"),
      QStringLiteral("The payers whose slips print: \"all\", or identifiers or record numbers "
                     "(#N) separated by commas."),
      QStringLiteral("all|ID,..."));
  const QCommandLineOption recipients(
      QStringLiteral("recipients"),
      QStringLiteral("The recipients whose slips print, each as PAYER:RECIPIENT (identifiers or "
                     "record numbers #N), separated by commas."),
      QStringLiteral("PAYER:RECIPIENT,..."));
  const QCommandLineOption copies(
      QStringLiteral("copies"),
      QStringLiteral("The copies to print: recipient, government, payer, office, extra, "
                     "separated by commas."),
      QStringLiteral("COPY,..."));
  const QCommandLineOption recipientPdfs(
      QStringLiteral("recipient-pdfs"),
      QStringLiteral("Also writes each recipient's copy to a PDF file of its own in DIR."),
      QStringLiteral("DIR"));
  const Destination to;
  for (const QCommandLineOption* o : {&operatorName, &payers, &recipients, &copies, &recipientPdfs})
    parser.addOption(*o);
  to.addTo(parser);
  int status = kSuccess;
  if (!parser.parse(arguments, console, &status)) return status;
  if (!parser.isSet(operatorName))
    return parser.wrongUsage(console, QStringLiteral("The option --operator is missing."));
  // Equal answers mean that both options or neither were given; selectSlips counts on exactly one,
  // as it looks only at whether --recipients is set.
  if (parser.isSet(payers) == parser.isSet(recipients))
    return parser.wrongUsage(console, QStringLiteral("Give one of --payers and --recipients."));
  const std::vector<SlipCopy> chosen = chosenCopies(parser.value(copies));
  if (chosen.empty())
    return parser.wrongUsage(
        console, QStringLiteral("Give --copies as recipient, government, payer, office or extra, "
                                "separated by commas."));
  if ((status = to.usage(parser, console)) != kSuccess) return status;
  if (parser.isSet(recipientPdfs) && parser.value(recipientPdfs).isEmpty())
    return parser.wrongUsage(console,
                             QStringLiteral("The option --recipient-pdfs names no directory."));
  const QString pdfFile = to.pdfFile(parser);
  // From here on an empty pdfDir means that no files per recipient are wanted, which is why an
  // empty option value is refused above.
  const QString pdfDir = parser.isSet(recipientPdfs)
                             ? QDir::current().absoluteFilePath(parser.value(recipientPdfs))
                             : QString();

  ProgramStart program;
  if (!startProgram(program, parser.startOptions(before), console)) return kRefused;
  if (!layoutFontsPresent(console)) return kRefused;
  const std::int32_t user = findOperator(program, parser.value(operatorName), console);
  if (user == 0) return kRefused;
  G.User = user;
  if ((status = selectSlips(program, user, parser, payers, recipients, console)) != kSuccess)
    return status;

  // Every copy's pages, in the run's order, go out as one file or one printer job.
  auto pages = std::make_shared<printing::PageSpool>();
  std::vector<SlipCopy> runs = chosen;
  const bool recipientChosen = chosen.front() == SlipCopy::Recipient;
  // The files need the recipient copy even when it was not asked for. With --copies payer and
  // --recipient-pdfs DIR, runs becomes Recipient, Payer: the first run fills DIR only, and the
  // output holds the payer pages alone.
  if (!pdfDir.isEmpty() && !recipientChosen) runs.insert(runs.begin(), SlipCopy::Recipient);
  for (SlipCopy copy : runs) {
    // The recipient files need the recipient copy's pages on their own.
    const bool own = copy == SlipCopy::Recipient && !pdfDir.isEmpty();
    // With a null spool the run's pages are reached through run.spool() and copied over later;
    // otherwise the run gets the shared spool.
    printing::SlipRun run(program.workspace().directories(), user, copy, QLocale(),
                          own ? nullptr : pages);
    bool made = false;
    {
      // The block ends the meter's life before any error text is written below.
      ProgressMeter meter(console, say(nameOf(copy).english, nameOf(copy).french));
      made = runToEnd(run, std::ref(meter));
    }
    if (!made) {
      console.err(run.failed() ? run.message() : interruptedText());
      return kRefused;
    }
    if (!own) continue;
    if ((status = writeRecipientPdfs(run, pdfDir, console)) != kSuccess) return status;
    if (!recipientChosen) continue;
    QString error;
    // The recipient run comes first and was not given the shared spool, so it may still be closed
    // here. Its pages must be appended before the next copy's run starts, or the copies would go
    // out in the wrong order.
    if (!pages->isOpen() && !pages->open(&error)) {
      console.err(error);
      return kRefused;
    }
    for (int i = 0; i < run.spool()->count(); ++i) {
      printing::Page page;
      if (!run.spool()->read(i, &page, &error) || !pages->append(page, &error)) {
        console.err(error);
        return kRefused;
      }
    }
  }
  render::PrintJob job;
  job.printer = parser.value(to.printer);
  // The paper source is the slip setup's, as in the window's run.
  job.paperSource = printing::readSlipSettings(program.settings(), printing::SlipJob::Slips,
                                               render::defaultPrinter())
                        .paperTray;
  job.title = say("NR4 - 2009 slips", "NR4 - 2009 feuillets");
  return output(*pages, pdfFile, job, console);
}

} // namespace nr4::cli
