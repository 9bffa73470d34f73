/*
 * Turns the payers and recipients named on a command line into record numbers, and delivers a
 * spool's pages to a PDF file or a printer. Each name is searched by key in a table whose
 * condition keeps only the records that the matching selection list shows. A search gives a record
 * number, 0 when the name was refused, or -1 when the table failed; the resolvers go on after a 0,
 * so one run tells several wrong names, and stop at a -1. Their lists are to be used only when
 * they return true.
 */
#include "cli/PrintKit.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/data/Table.h"
#include "core/printing/PageSpool.h"
#include "core/printing/TestPage.h"
#include "render/FontMap.h"
#include "render/PdfOutput.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace nr4::cli {
namespace {

// "#12": the record number 12; 0 for an identifier.
std::int32_t recordNumber(const QString& token) {
  // Nine digits at most, so the largest number, 999999999, fits the 32-bit result. "#0" and "#012"
  // do not match and are searched as identifiers.
  static const QRegularExpression number(QStringLiteral("^#([1-9][0-9]{0,8})$"));
  const QRegularExpressionMatch m = number.match(token);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Records 3 and 12 become "#3, #12", the form in which the user can type them back.
QString recordList(const std::vector<std::int32_t>& records) {
  QStringList numbers;
  for (std::int32_t r : records)
    numbers << QStringLiteral("#%1").arg(r);
  return numbers.join(QStringLiteral(", "));
}

// The records of `table` from its current range and condition, which the caller set up with the
// key fields of the search in the buffer; false after a reported failure.
template <class R> bool readMatches(Table<R>& table, std::vector<std::int32_t>* found) {
  // NotFound is the normal end of the range; another status is a failure. Matches are added to
  // `found`, which the caller has to hand over empty.
  Status st = Status::Ok;
  while ((st = table.next()) == Status::Ok)
    found->push_back(table.rec.AUTOINC);
  return st == Status::NotFound;
}

// Which payers a list of `job` holds, as its refusals name them: the copy lists the payers of
// every year in the from directory, the other jobs those of the tax year's data directory.
QString payersOfList(int job) {
  // The words fit into the refusals after "No payer" and "More than one payer", in both languages.
  if (job == tagjob::TransferData) return say("in the from directory", "du répertoire « de »");
  return say("of the %1 tax year", "de l'année d'imposition %1").arg(G.CurrentTaxYear);
}

// The one payer `token` names in `payers` (open, with the condition of a list of `job`); 0 once
// the refusal was written, -1 after a reported failure.
std::int32_t onePayer(Table<Payer>& payers, int job, const QString& token, Console& console) {
  const std::int32_t number = recordNumber(token);
  // The table is shared by all the tokens of a list, so the buffer is cleared before the key field
  // of this search goes in.
  payers.clear();
  if (number > 0) {
    payers.rec.AUTOINC = number;
    // The 1 narrows the range to records equal to the buffer in the first field of the key. A
    // number is searched by number and other text by identifier, each with the order that starts
    // with its field.
    payers.setOrder(Payer::KeyAutoInc, 1);
  } else {
    payers.rec.USER_ID = token;
    payers.setOrder(Payer::KeyUser, 1);
  }
  std::vector<std::int32_t> found;
  if (!readMatches(payers, &found)) return -1;
  // An identifier is not unique, so only a single match is taken; none or several are told below.
  if (found.size() == 1) return found.front();
  const QString whose = payersOfList(job);
  if (found.empty())
    console.err(
        number > 0
            ? say("No payer %1 is record %2.", "Aucun payeur %1 n'est l'enregistrement %2.")
                  .arg(whose, token)
            : say("No payer %1 has the identifier \"%2\".", "Aucun payeur %1 n'a le code « %2 ».")
                  .arg(whose, token));
  else
    console.err(
        say("More than one payer %1 has the identifier \"%2\" (%3): "
            "give the one meant by its record number, as %4, or tag them in the "
            "program's window.",
            "Plus d'un payeur %1 a le code « %2 » (%3) : "
            "donnez celui voulu par son numéro d'enregistrement, comme %4, ou "
            "choisissez-les dans la fenêtre du programme.")
            .arg(whose, token, recordList(found), QStringLiteral("#%1").arg(found.front())));
  // The refusal is written by now; 0 lets the caller go on to the next name.
  return 0;
}

// The one recipient `token` names among the payer's in `recipients` (open); as onePayer.
std::int32_t oneRecipient(Table<Recipient>& recipients, const SelectionList& list,
                          const QString& payerToken, const QString& token, Console& console) {
  const std::int32_t number = recordNumber(token);
  // Set at each call, because the list holds the payer and that changes from pair to pair.
  recipients.setCondition(listCondition(list, false));
  recipients.clear();
  // The payer is the first field of both orders below. With 2 fields compared, a recipient with
  // the same identifier under another payer does not match.
  recipients.rec.PAYERAUTOINC = list.payer;
  if (number > 0) {
    recipients.rec.AUTOINC = number;
    recipients.setOrder(Recipient::KeyPayer, 2);
  } else {
    recipients.rec.USER_ID = token;
    recipients.setOrder(Recipient::KeyUser, 2);
  }
  std::vector<std::int32_t> found;
  if (!readMatches(recipients, &found)) return -1;
  if (found.size() == 1) return found.front();
  if (found.empty())
    console.err(say("The payer \"%1\" has no recipient \"%2\" to print.",
                    "Le payeur « %1 » n'a pas de bénéficiaire « %2 » à imprimer.")
                    .arg(payerToken, token));
  else
    console.err(
        say("More than one recipient of the payer \"%1\" has the identifier \"%2\" (%3): "
            "give the one meant by its record number, as %4.",
            "Plus d'un bénéficiaire du payeur « %1 » a le code « %2 » (%3) : donnez "
            "celui voulu par son numéro d'enregistrement, comme %4.")
            .arg(payerToken, token, recordList(found), QStringLiteral("#%1").arg(found.front())));
  return 0;
}

// Refuses a list such as "A,,B", whose split leaves an empty middle. Searching for that would
// match the records without an identifier.
bool emptyTokenRefused(const QStringList& tokens, Console& console) {
  if (!tokens.contains(QString())) return false;
  console.err(say("The list holds an empty identifier; give one without an identifier by its "
                  "record number, as #12.",
                  "La liste contient un code vide ; donnez celui qui n'a pas de code par son "
                  "numéro d'enregistrement, comme #12."));
  return true;
}

} // namespace

void Destination::addTo(CommandParser& parser) const {
  parser.addOption(pdf);
  parser.addOption(printer);
}

int Destination::usage(const CommandParser& parser, Console& console) const {
  // Equal answers mean that both options were given or neither, and both cases are wrong usage.
  if (parser.isSet(pdf) == parser.isSet(printer))
    return parser.wrongUsage(console, QStringLiteral("Give one of --pdf and --printer."));
  if (parser.isSet(pdf) && parser.value(pdf).isEmpty())
    return parser.wrongUsage(console, QStringLiteral("The option --pdf names no file."));
  return kSuccess;
}

QString Destination::pdfFile(const CommandParser& parser) const {
  return parser.isSet(pdf) ? QDir::current().absoluteFilePath(parser.value(pdf)) : QString();
}

bool layoutFontsPresent(Console& console) {
  // Stops at the first family that is missing, so one message is written even when several are.
  for (const QString& family : printing::layoutFamilies())
    if (const QString missing = fontMissing(family); !missing.isEmpty()) {
      console.err(missing);
      return false;
    }
  return true;
}

int output(const printing::PageSpool& spool, const QString& pdfFile, const render::PrintJob& job,
           Console& console) {
  // Pages count from 0: a spool of three gives 0, 1 and 2, that is, the whole spool in its order.
  std::vector<int> pages(std::size_t(spool.count()));
  for (std::size_t i = 0; i < pages.size(); ++i)
    pages[i] = int(i);
  QString error;
  if (!pdfFile.isEmpty()) {
    if (!render::writePdf(spool, pages, pdfFile, &error)) {
      console.err(error);
      return kRefused;
    }
    // The full name goes to standard output, where a script can pick it up; a print to a printer
    // writes nothing there.
    console.out(QDir::toNativeSeparators(pdfFile));
    return kSuccess;
  }
  if (!render::printPages(spool, pages, job, &error)) {
    console.err(error);
    console.err(say("Use --pdf FILE to write the pages to a PDF file instead.",
                    "Utilisez --pdf FICHIER pour écrire les pages dans un fichier PDF."));
    return kRefused;
  }
  return kSuccess;
}

bool resolvePayers(Workspace& ws, const SelectionList& list, const QString& value,
                   std::vector<std::int32_t>* payers, Console& console) {
  Table<Payer> table(ws, tables::Payer);
  if (!table.open()) return false;
  table.setCondition(listCondition(list, false));
  payers->clear();
  // Only the whole value "all" has this meaning; as one name in a longer list it is searched as an
  // identifier.
  if (value == QLatin1String("all")) {
    table.clear();
    table.setOrder(Payer::KeyAutoInc);
    // A list without payers is no failure: the result is true with `payers` empty, and the caller
    // has to check for that.
    return readMatches(table, payers);
  }
  const QStringList tokens = value.split(u',');
  // An empty name refuses the whole list before any search is made.
  if (emptyTokenRefused(tokens, console)) return false;
  bool named = true;
  for (const QString& token : tokens) {
    const std::int32_t payer = onePayer(table, list.job, token, console);
    // A table failure would meet the next names too, so it ends the run, while a refused name only
    // clears `named`.
    if (payer < 0) return false;
    if (payer == 0)
      named = false;
    else
      payers->push_back(payer);
  }
  // std::unique drops only neighbours, so the sort has to come first: records 12, 3, 12 become 3,
  // 12. This also joins a payer named once by identifier and once by number.
  std::sort(payers->begin(), payers->end());
  payers->erase(std::unique(payers->begin(), payers->end()), payers->end());
  return named;
}

bool resolveRecipients(Workspace& ws, int job, std::int32_t user, const QString& value,
                       std::vector<std::pair<std::int32_t, std::int32_t>>* recipients,
                       Console& console) {
  Table<Payer> payerTable(ws, tables::Payer);
  Table<Recipient> recipientTable(ws, tables::Recipient);
  if (!payerTable.open() || !recipientTable.open()) return false;
  // The payer side of each pair is searched among the payers that a payer list of the same job
  // shows.
  payerTable.setCondition(listCondition({SelectionList::Kind::Payers, job, user}, false));
  recipients->clear();
  const QStringList pairs = value.split(u',');
  bool named = true;
  for (const QString& pair : pairs) {
    // The first colon divides the pair: "A1:B:2" is payer "A1" and recipient "B:2". A payer whose
    // identifier holds a colon has to be given by its number.
    const qsizetype colon = pair.indexOf(u':');
    if (colon < 0) {
      console.err(say("\"%1\" does not name a recipient as PAYER:RECIPIENT.",
                      "« %1 » ne nomme pas un bénéficiaire sous la forme PAYEUR:BÉNÉFICIAIRE.")
                      .arg(pair));
      named = false;
      continue;
    }
    const QString payerToken = pair.left(colon);
    const QString recipientToken = pair.mid(colon + 1);
    // "A1:" and ":B2" end here, as one of their sides is empty; the pairs after them are still
    // looked at.
    if (emptyTokenRefused({payerToken, recipientToken}, console)) {
      named = false;
      continue;
    }
    const std::int32_t payer = onePayer(payerTable, job, payerToken, console);
    if (payer < 0) return false;
    if (payer == 0) {
      named = false;
      continue;
    }
    // The record number just found goes into the list, which ties the recipient search to this
    // payer.
    const std::int32_t recipient =
        oneRecipient(recipientTable, {SelectionList::Kind::Recipients, job, user, payer},
                     payerToken, recipientToken, console);
    if (recipient < 0) return false;
    if (recipient == 0)
      named = false;
    else
      recipients->emplace_back(payer, recipient);
  }
  // Sorting by recipient number alone brings equal pairs together, as a recipient's record number
  // stands for one recipient: (4, 9), (2, 5), (4, 9) becomes (2, 5), (4, 9).
  std::sort(recipients->begin(), recipients->end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  recipients->erase(std::unique(recipients->begin(), recipients->end()), recipients->end());
  return named;
}

} // namespace nr4::cli
