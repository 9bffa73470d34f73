/*
 * Turns a command line into a command run and its exit status. Parsing has two stages: the
 * program's parser takes the start options before the command word and leaves the rest unread,
 * then the command's own parser reads that rest, start options included. One table of commands
 * serves the lookup, the dispatch and the help. The caller parses first and runs afterwards, so
 * that it can choose the kind of Qt application in between. Refusals go to the console's error
 * side, and the helpers at the end start the program and find the operator for the commands.
 */
#include "cli/Commands.h"

#include "cli/CommandKit.h"
#include "core/base/Cp1252.h"
#include "core/base/Say.h"

#include <algorithm>

namespace nr4::cli {
namespace {

struct CommandDef {
  const char* name;
  const char* summary;
  int (*run)(const QStringList& arguments, const StartOptions& before, Console& console);
};

// A row here is enough for a command to be recognised, run and listed in the help, which keeps
// this order.
constexpr CommandDef kCommands[] = {
    {"import-csv", "Imports operators, the transmitter, payers and recipients from CSV files.",
     importCsvCommand},
    {"check-return", "Checks the electronic return of an operator's tagged payers.",
     checkReturnCommand},
    {"make-return", "Makes the electronic return (XML file) of an operator's payers.",
     makeReturnCommand},
    {"import-prior-year", "Takes last year's payers and recipients over into the data directory.",
     importPriorYearCommand},
    {"copy-payers", "Copies payers with their recipients from one data directory into another.",
     copyPayersCommand},
    {"print", "Prints to a PDF file or a printer (\"nr4 print --help\" lists what).", printCommand},
    {"report", "Runs a report to a PDF file or a printer (\"nr4 report --help\" lists which).",
     reportCommand},
};

// The match is exact, letter case included. Null means an unknown command, which parseInvocation
// turns into wrong usage before run can follow the pointer.
const CommandDef* findCommand(const QString& name) {
  for (const CommandDef& c : kCommands)
    if (name == QLatin1String(c.name)) return &c;
  return nullptr;
}

QCommandLineOption helpOption() {
  return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Displays this help."));
}

// The program's own parser: the start options, then the command and its arguments untouched.
struct ProgramParser {
  QCommandLineParser parser;
  QCommandLineOption help = helpOption();
  QCommandLineOption start = startOption();
  QCommandLineOption settings = settingsOption();
  QCommandLineOption data = dataOption();

  ProgramParser() {
    // Parsing of options stops at the first plain word: in "nr4 --data A print --data B" this
    // parser sees only A, and "--data B" reaches the print command as its arguments.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // A single dash before a word counts as two, so "-help" is the help option and not the letters
    // h, e, l and p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({help, start, settings, data});
    // Declared for the help text only; the "Arguments:" heading it produces is where programHelp
    // cuts the option list off.
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command."));
  }
};

QString programHelp() {
  ProgramParser p;
  QString text = QStringLiteral(
      "Usage: nr4 [--start DIR] [--settings FILE] [--data DIR] [COMMAND [OPTIONS]]\n\n"
      "Without a command, starts the program's window. A command runs without a window:\n");
  // Each summary two blanks after the longest name.
  int width = 0;
  for (const CommandDef& c : kCommands)
    width = std::max(width, static_cast<int>(qstrlen(c.name)) + 2);
  // A negative field width pads on the right. The longest name, "import-prior-year", has 17
  // letters, so the width is 19 and each summary starts in the same column.
  for (const CommandDef& c : kCommands)
    text +=
        QStringLiteral("  %1%2\n").arg(QLatin1String(c.name), -width).arg(QLatin1String(c.summary));
  // The option list of the parser's own help, without its usage line and its arguments.
  QString options = p.parser.helpText().section(u'\n', 1);
  // Should the heading not be found, indexOf gives -1 and left keeps the whole text.
  options = options.left(options.indexOf(QStringLiteral("\nArguments:")));
  text += QStringLiteral("\nThe start options hold for the window and for every command.\n") +
          options.trimmed() +
          QStringLiteral("\n\n\"nr4 COMMAND --help\" describes a command. Its exit status is 0 on "
                         "success,\n1 when it refused its input (the reasons on standard "
                         "error), 2 on wrong usage;\nmake-return gives 3 when the return was "
                         "written but its reports were not printed.\n");
  return text;
}

int programWrongUsage(Console& console, const QString& why) {
  console.err(why);
  console.err(QStringLiteral("Usage: nr4 [--start DIR] [--settings FILE] [--data DIR] "
                             "[COMMAND [OPTIONS]]; \"nr4 --help\" tells more."));
  return kWrongUsage;
}

} // namespace

QCommandLineOption startOption() {
  return QCommandLineOption(
      QStringLiteral("start"),
      QStringLiteral("Start-up directory of the shared tables (default: the working directory)."),
      QStringLiteral("DIR"));
}

QCommandLineOption settingsOption() {
  return QCommandLineOption(
      QStringLiteral("settings"),
      QStringLiteral("Settings file (default: Corvane.ini in the configuration directory)."),
      QStringLiteral("FILE"));
}

QCommandLineOption dataOption() {
  return QCommandLineOption(QStringLiteral("data"),
                            QStringLiteral("Data directory for this run only; the stored one "
                                           "stays as it is (default: the stored one)."),
                            QStringLiteral("DIR"));
}

QCommandLineOption operatorOption(const QString& role) {
  return QCommandLineOption(QStringLiteral("operator"),
                            QStringLiteral("The operator (USERNAME) ") + role,
                            QStringLiteral("NAME"));
}

// With the default value, value() gives "all" when the option is absent, while isSet() still tells
// that it was not given.
QCommandLineOption payersOption(const QString& purpose) {
  return QCommandLineOption(
      QStringLiteral("payers"),
      QStringLiteral("The payers %1: \"all\" (the default), or their identifiers (USER_ID) or "
                     "record numbers (#N) separated by commas.")
          .arg(purpose),
      QStringLiteral("all|ID,..."), QStringLiteral("all"));
}

Invocation parseInvocation(const QStringList& arguments) {
  ProgramParser p;
  Invocation call;
  const bool parsed = p.parser.parse(arguments);
  // Read even when the parse failed, since the test for the toolkit's options below needs the
  // command word.
  const QStringList words = p.parser.positionalArguments();
  if (!words.isEmpty()) {
    call.command = words.front();
    call.arguments = words.mid(1);
  }
  if (!parsed) {
    call.kind = Invocation::Kind::WrongUsage;
    call.error = p.parser.errorText();
    // In "nr4 -platform offscreen print" the option is unknown here and "offscreen" passes for the
    // command. As that is no command of ours, the option may be Qt's: main then builds the
    // application, which removes its own options, and parses again. With a known command in that
    // place the error stands at once.
    call.toolkitMayKnow = !p.parser.unknownOptionNames().isEmpty() && !findCommand(call.command);
    return call;
  }
  call.options = {p.parser.value(p.start), p.parser.value(p.settings), p.parser.value(p.data)};
  // Help before the command word wins over the command, even an unknown one; "nr4 print --help"
  // does not come here, as its option belongs to the command. Without help or a command the kind
  // keeps its default.
  if (p.parser.isSet(p.help)) {
    call.kind = Invocation::Kind::Help;
  } else if (!call.command.isEmpty()) {
    call.kind = Invocation::Kind::Command;
    if (!findCommand(call.command)) {
      call.kind = Invocation::Kind::WrongUsage;
      call.error = QStringLiteral("Unknown command: %1.").arg(call.command);
    }
  }
  return call;
}

int run(const Invocation& invocation, Console& console) {
  switch (invocation.kind) {
  case Invocation::Kind::Help:
    console.out(programHelp());
    return kSuccess;
  case Invocation::Kind::WrongUsage:
    return programWrongUsage(console, invocation.error);
  case Invocation::Kind::Window:
    // main opens the window itself, so this is met by callers that have only a console, such as
    // runCommandLine.
    return programWrongUsage(console, QStringLiteral("No command given."));
  case Invocation::Kind::Command:
    break;
  }
  // A named local, so that it lasts until the command has returned. The lookup after it is not
  // tested for null: an invocation of kind Command must name a command of the table, as
  // parseInvocation ensures.
  const InterruptGuard interrupts;
  return findCommand(invocation.command)->run(invocation.arguments, invocation.options, console);
}

int runCommandLine(const QStringList& arguments, Console& console) {
  return run(parseInvocation(arguments), console);
}

// The shared options are added here and a command adds its own before calling parse. They are kept
// as members because isSet and value look them up again afterwards.
CommandParser::CommandParser(const char* name, const char* synopsis, const char* description)
    : name_(QLatin1String(name)), synopsis_(QLatin1String(synopsis)), help_(helpOption()),
      start_(startOption()), settings_(settingsOption()), data_(dataOption()) {
  parser_.setApplicationDescription(QString::fromUtf8(description));
  parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser_.addOptions({help_, start_, settings_, data_});
}

// The order decides what the user sees: a faulty option is wrong usage even beside --help, while
// --help wins over a stray word. No command takes plain words, so the first one is refused. The
// status is left untouched when the result is true.
bool CommandParser::parse(const QStringList& arguments, Console& console, int* status) {
  // The parser takes its first argument for the program's name.
  if (!parser_.parse(QStringList{QStringLiteral("nr4 ") + name_} + arguments)) {
    *status = wrongUsage(console, parser_.errorText());
    return false;
  }
  if (parser_.isSet(help_)) {
    console.out(helpText());
    *status = kSuccess;
    return false;
  }
  if (!parser_.positionalArguments().isEmpty()) {
    *status = wrongUsage(
        console,
        QStringLiteral("Unexpected argument: %1.").arg(parser_.positionalArguments().front()));
    return false;
  }
  return true;
}

StartOptions CommandParser::startOptions(const StartOptions& before) const {
  const auto given = [this](const QCommandLineOption& o, const QString& earlier) {
    // Asks whether the option was given, not whether its value is empty, so an empty value after
    // the command still replaces the earlier one. In "nr4 --data A print --data B" the result is
    // B; without the second option it is A.
    return parser_.isSet(o) ? parser_.value(o) : earlier;
  };
  return {given(start_, before.start), given(settings_, before.settings),
          given(data_, before.data)};
}

QString CommandParser::usageLine() const {
  return QStringLiteral("Usage: nr4 %1 %2 [--start DIR] [--settings FILE] [--data DIR]")
      .arg(name_, synopsis_);
}

int CommandParser::wrongUsage(Console& console, const QString& why) const {
  console.err(why);
  console.err(usageLine());
  console.err(QStringLiteral("\"nr4 %1 --help\" describes the options.").arg(name_));
  return kWrongUsage;
}

QString CommandParser::helpText() const {
  // The parser's first line is its own usage line, which knows nothing of the synopsis; ours takes
  // its place.
  return usageLine() + u'\n' + parser_.helpText().section(u'\n', 1);
}

// A start that succeeds but misses its data directory is still refused: the window can ask for
// another directory, a command cannot. An empty error means the table layer has already reported
// the failure.
bool startProgram(ProgramStart& program, const StartOptions& options, Console& console) {
  QString error;
  if (program.begin(options, &error)) {
    if (program.missingDataPath().isEmpty()) return true;
    error = missingDataDirectoryText(program.missingDataPath());
  }
  if (!error.isEmpty()) console.err(error);
  return false;
}

// An exact match is taken first, so "anna" is found even when "ANNA" is also on file, whereas
// "Anna" would then be refused with both names listed. The search uses the program's own operators
// table and changes its current record and order.
std::int32_t findOperator(ProgramStart& program, const QString& name, Console& console) {
  Table<Users>& users = program.users();
  users.clear();
  users.rec.USERNAME = name;
  const Status found = users.fetch(Users::KeyUserName);
  if (found == Status::Ok) return users.rec.AUTOINC;
  if (found != Status::NotFound) return 0; // reported by the table layer
  // Typed in another letter case: taken when it names one operator only.
  std::int32_t match = 0;
  QStringList matches;
  users.setOrder(Users::KeyUserName);
  users.setStart();
  Status read;
  while ((read = users.next()) == Status::Ok)
    if (cp1252::compareNoCase(users.rec.USERNAME, name) == 0) {
      // Kept apart because the record changes with each read. A later match overwrites it, which
      // does no harm: it is returned only when there was exactly one.
      match = users.rec.AUTOINC;
      matches << u'"' + users.rec.USERNAME + u'"';
    }
  // NotFound is the normal end of the table. After another status the scan is incomplete, and a
  // single match so far would not prove that the name is unique.
  if (read != Status::NotFound) return 0; // reported by the table layer
  if (matches.size() == 1) return match;
  if (matches.isEmpty())
    console.err(
        say("No operator is named \"%1\".", "Aucun opérateur ne s'appelle « %1 ».").arg(name));
  else
    console.err(say("Several operators are named \"%1\" without regard to letter case: %2. Give "
                    "the name exactly as it is written.",
                    "Plusieurs opérateurs s'appellent « %1 » sans égard à la casse : %2. Donnez "
                    "le nom exactement comme il est écrit.")
                    .arg(name, matches.join(QStringLiteral(", "))));
  return 0;
}

QString interruptedText() {
  return say("Interrupted: nothing was written.", "Interrompu : rien n'a été écrit.");
}

} // namespace nr4::cli
