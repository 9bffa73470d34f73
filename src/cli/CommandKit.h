#pragma once
// What the commands share: the parser of a command's own options beside the start options,
// the start of the program, the operator named on the command line.
#include "cli/Commands.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdint>

namespace nr4::cli {

class CommandParser {
public:
  // `synopsis` follows "nr4 NAME" in the usage line; `description` is written as it is, its
  // lines broken by the caller.
  CommandParser(const char* name, const char* synopsis, const char* description);

  void addOption(const QCommandLineOption& option) { parser_.addOption(option); }

  // True to go on; else `*status` is the exit status after the help (0) or after the wrong
  // usage and the usage text (2) were written.
  bool parse(const QStringList& arguments, Console& console, int* status);

  bool isSet(const QCommandLineOption& option) const { return parser_.isSet(option); }
  QString value(const QCommandLineOption& option) const { return parser_.value(option); }
  // The start options given after the command, over those given before it.
  StartOptions startOptions(const StartOptions& before) const;

  // Writes `why` and the usage line on standard error; returns kWrongUsage.
  int wrongUsage(Console& console, const QString& why) const;
  QString usageLine() const;
  QString helpText() const;

private:
  QString name_;
  QString synopsis_;
  QCommandLineParser parser_;
  QCommandLineOption help_;
  QCommandLineOption start_;
  QCommandLineOption settings_;
  QCommandLineOption data_;
};

// The start options as QCommandLineParser options, for the program's and each command's parser.
QCommandLineOption startOption();
QCommandLineOption settingsOption();
QCommandLineOption dataOption();
// --operator NAME: the operator (USERNAME) a command runs for; `role` ends the description
// ("who prints.").
QCommandLineOption operatorOption(const QString& role);
// --payers all|ID,...: "all" (the default) or the payers' identifiers or record numbers;
// `purpose` says what the command does with them ("to print").
QCommandLineOption payersOption(const QString& purpose);

// Begins the run; false once the reason was written on standard error.
bool startProgram(ProgramStart& program, const StartOptions& options, Console& console);

// The operator whose USERNAME is `name` (AUTOINC); 0 once the refusal was written.
std::int32_t findOperator(ProgramStart& program, const QString& name, Console& console);

// A run ended by Ctrl+C, in the program's language.
QString interruptedText();

int importCsvCommand(const QStringList& arguments, const StartOptions& before, Console& console);
int checkReturnCommand(const QStringList& arguments, const StartOptions& before, Console& console);
int makeReturnCommand(const QStringList& arguments, const StartOptions& before, Console& console);
int printCommand(const QStringList& arguments, const StartOptions& before, Console& console);
int reportCommand(const QStringList& arguments, const StartOptions& before, Console& console);
int importPriorYearCommand(const QStringList& arguments, const StartOptions& before,
                           Console& console);
int copyPayersCommand(const QStringList& arguments, const StartOptions& before, Console& console);

} // namespace nr4::cli
