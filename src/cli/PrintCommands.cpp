// print: the print runs without a window, each a sub-command that writes a PDF file (--pdf) or
// sends its pages to a CUPS printer (--printer), through the same painter as the window.
#include "cli/PrintKit.h"

#include "core/base/Say.h"
#include "core/printing/TestPage.h"
#include "render/FontMap.h"

namespace nr4::cli {
namespace {

// One row of the table of prints: the word typed after `print`, its line in the help, and the
// function that gets the arguments after that word.
struct PrintDef {
  const char* name;
  const char* summary;
  int (*run)(const QStringList& arguments, const StartOptions& before, Console& console);
};

// Declared ahead because the table names it before its body.
int testPageCommand(const QStringList& arguments, const StartOptions& before, Console& console);

// Both the help and the choice of the command read this table, so a new print needs a row here and
// its function, and the two cannot drift apart.
constexpr PrintDef kPrints[] = {
    {"test-page",
     "Prints the engine's test page: rulers in mils and every font, to check a printer's "
     "alignment.",
     testPageCommand},
    {"labels", "Prints the mailing labels of payers or of recipients.", printLabelsCommand},
    {"slips",
     "Prints the NR4 slips of the payers or recipients given, in the copies given, on plain "
     "paper.",
     printSlipsCommand},
    {"summary",
     "Prints the NR4 Summary of the payers named, in slip-name order, each in the copies named.",
     printSummaryCommand},
};

constexpr const char* kPrintUsage = "Usage: nr4 print WHAT (--pdf FILE | --printer NAME) [OPTIONS]";

QString printHelp() {
  QString text = QString::fromLatin1(kPrintUsage) +
                 QStringLiteral("\n\nPrints without a window, through the same painter as the "
                                "window's preview, to a PDF\nfile (written under a temporary "
                                "name and renamed when complete) or to a CUPS\nprinter:\n");
  // The -12 pads a name on the right to twelve columns: "test-page" gets three blanks and "slips"
  // seven, so the summaries line up. A name of twelve letters or more would touch its summary.
  for (const PrintDef& p : kPrints)
    text +=
        QStringLiteral("  %1%2\n").arg(QLatin1String(p.name), -12).arg(QLatin1String(p.summary));
  return text + QStringLiteral("\n\"nr4 print WHAT --help\" describes one.\n");
}

int printWrongUsage(Console& console, const QString& why) {
  console.err(why);
  console.err(QString::fromLatin1(kPrintUsage) +
              QStringLiteral("; \"nr4 print --help\" tells more."));
  return kWrongUsage;
}

// Checks the command line, starts the program, makes the page in a spool and hands that to
// output(), which picks the file or the printer.
int testPageCommand(const QStringList& arguments, const StartOptions& before, Console& console) {
  CommandParser parser(
      "print test-page", "(--pdf FILE | --printer NAME)",
      "\nPrints one page of the engine's own: rulers in mils along the top and the left\n"
      "edge, a frame 1000 mils inside the edges, and every font of the font map in\n"
      "its sizes, plain and bold. Measure the rulers on the paper to see how far the\n"
      "printer moves a page. With --pdf the file's full name is written on standard\n"
      "output.");
  // This object has to live as long as the parser is asked: its options are added here and the
  // same ones are used to read the values back.
  const Destination to;
  to.addTo(parser);
  int status = kSuccess;
  if (!parser.parse(arguments, console, &status)) return status;
  // Checked before the start, so a wrong destination ends the command without starting the
  // program.
  if ((status = to.usage(parser, console)) != kSuccess) return status;
  const QString pdfFile = to.pdfFile(parser);

  ProgramStart program;
  if (!startProgram(program, parser.startOptions(before), console)) return kRefused;
  if (!layoutFontsPresent(console)) return kRefused;
  printing::PageSpool spool;
  QString error;
  // The page is appended only once the spool is open, and whichever of the two fails leaves its
  // reason in `error`.
  if (!spool.open(&error) || !spool.append(printing::testPage(printedFamily), &error)) {
    console.err(say("The test page cannot be made: %1.", "La page d'essai ne peut pas être "
                                                         "faite : %1.")
                    .arg(error));
    return kRefused;
  }
  render::PrintJob job;
  // With --pdf this name goes unused, as output() looks at pdfFile first.
  job.printer = parser.value(to.printer);
  job.title = say("NR4 - 2009 test page", "NR4 - 2009 page d'essai");
  return output(spool, pdfFile, job, console);
}

} // namespace

int printCommand(const QStringList& arguments, const StartOptions& before, Console& console) {
  // value(0) gives an empty string for an empty list, so `nr4 print` alone is answered with
  // "Nothing to print given."
  const QString what = arguments.value(0);
  if (what == QLatin1String("--help") || what == QLatin1String("-h")) {
    console.out(printHelp());
    return kSuccess;
  }
  // What to print comes first, before any option.
  if (what.isEmpty() || what.startsWith(u'-'))
    return printWrongUsage(console, QStringLiteral("Nothing to print given."));
  // The name is taken off before the call: `print slips --pdf a.pdf` hands on only "--pdf a.pdf".
  for (const PrintDef& p : kPrints)
    if (what == QLatin1String(p.name)) return p.run(arguments.mid(1), before, console);
  return printWrongUsage(console, QStringLiteral("Unknown print: %1.").arg(what));
}

} // namespace nr4::cli
