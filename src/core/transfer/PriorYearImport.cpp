/*
 * Copies last year's payers and their recipients into the target directory's tables, adjusting
 * each record on the way. A run goes on only when checkPriorYearFiles finds both old files
 * readable; otherwise its finding becomes the result's message. TransferOldWinData then walks the
 * old payers in one pass: it adjusts a copy of each, sets a range on that payer's old recipients
 * and hands both to the PayerWriter, which calls back to adjust or refuse each recipient. One
 * result gathers the counts and failures.
 */
#include "core/transfer/PriorYearImport.h"

#include "core/base/Say.h"
#include "core/base/TaxYear.h"
#include "core/data/Database.h"
#include "core/data/Table.h"
#include "core/data/TableSql.h"
#include "core/shell/DirCount.h"
#include "core/transfer/PayerWriter.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace nr4 {
namespace {
// A century year counts only when 400 divides it: 2000 is a leap year, 1900 is not.
bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Why the file is not one of this edition's table files of `layout`; empty when it is one, or
// when only opening it can tell (a busy or damaged file is the table manager's to report).
QString unreadableBecause(const QString& path, const Layout& layout) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return say("it cannot be read: %1", "il ne peut être lu : %1").arg(f.errorString());
  static const QByteArray kHeader("SQLite format 3", 16); // with its final zero
  // A file of fewer than 16 bytes reads short, so it fails this comparison too.
  if (f.read(kHeader.size()) != kHeader)
    return say("it is in the format of an older edition of the program",
               "il est dans le format d'une ancienne édition du programme");
  f.close();
  QString error;
  int code = SQLITE_OK;
  const auto c = Connection::open(path, true, false, &error, &code);
  if (!c) return {};
  // Only a schema mismatch refuses the file here; after another error it passes as readable, and
  // opening the tables has to tell.
  if (TableSql::ensureSchema(*c, QStringLiteral("main"), layout, true, &error) == SQLITE_MISMATCH)
    return error;
  return {};
}
} // namespace

// All three on gives 7; dropping and setting the year without zeroing gives 4 + 0 + 1 = 5.
int PriorYearChoices::packed() const {
  return 4 * int(dropWithoutData) + 2 * int(zeroMoney) + int(setYear);
}

// The reverse of packed(). For 5: 5 / 4 = 1 is odd, so drop is on; 5 / 2 = 2 is even, so zero is
// off; 5 % 2 = 1, so set-year is on.
PriorYearChoices PriorYearChoices::unpacked(int menuOption) {
  PriorYearChoices c;
  c.dropWithoutData = (menuOption / 4) % 2 == 1;
  c.zeroMoney = (menuOption / 2) % 2 == 1;
  c.setYear = menuOption % 2 == 1;
  return c;
}

// File names are appended as they are, so `directory` must end with a separator. The first problem
// found is the answer, the payer file's before the recipient file's.
PriorYearFiles checkPriorYearFiles(const QString& directory) {
  const QString payers = directory + QLatin1String(TaxYear::kPriorPayerFile);
  const QString recipients = directory + QLatin1String(TaxYear::kPriorRecipientFile);
  using State = PriorYearFiles::State;
  if (FnDirCount(payers, DirAttr::Files, true) == 0) return {State::NoData, payers, {}};
  if (QString why = unreadableBecause(payers, Payer::layout()); !why.isEmpty())
    return {State::Unreadable, payers, why};
  if (FnDirCount(recipients, DirAttr::Files, false) == 0)
    return {State::NoRecipients, recipients, {}};
  if (QString why = unreadableBecause(recipients, Recipient::layout()); !why.isEmpty())
    return {State::Unreadable, recipients, why};
  return {State::Ready, {}, {}};
}

QString priorYearFilesText(const PriorYearFiles& files) {
  const QString shown = QDir::toNativeSeparators(files.file);
  switch (files.state) {
  case PriorYearFiles::State::Ready:
    break;
  case PriorYearFiles::State::NoData:
    return say("The from directory selected by you\ncontains no data available for transfer.",
               "Le répertoire « de » que  vous avez choisi\nne contient aucune donnée à "
               "transférer.");
  case PriorYearFiles::State::Unreadable:
    // One arg() call fills both places in a single pass, so a path that itself holds "%2" is not
    // filled in again.
    return say("%1 cannot be imported: %2.\nSave last year's payers and recipients as CSV "
               "files and take them in with File - Import from CSV (see Help).",
               "%1 ne peut être importé : %2.\nEnregistrez les payeurs et les bénéficiaires de "
               "l'an dernier en fichiers CSV et prenez-les avec Fichier - Importer d'un fichier "
               "CSV (voir l'aide).")
        .arg(shown, files.reason);
  case PriorYearFiles::State::NoRecipients:
    return say("The from directory holds last year's payers but not their recipients:\n%1 is "
               "missing.",
               "Le répertoire « de » contient les payeurs de l'an dernier mais pas leurs "
               "bénéficiaires :\n%1 est absent.")
        .arg(shown);
  }
  return {};
}

void carryPayerOver(Payer& payer, const PriorYearChoices& choices, const QString& currentYear) {
  const QString priorFilingMethod = payer.FILINGMETHOD;
  payer.SUMMARYTYPE = QStringLiteral("0");
  payer.NUMBERONFILE = payer.NUMBERSLIPSNR = 0;
  // The date is one number, year, month and day: 20081231 gives month 12 and day 31.
  const int month = payer.PERIODENDDATE / 100 % 100;
  const int day = payer.PERIODENDDATE % 100;
  if (choices.zeroMoney) payer.TAXREMITTANCES = payer.GROSSNR601_602 = payer.TAXNR601_602 = kMoney;
  // An empty period end stays empty; the year moves all the same.
  const auto moveTo = [&](int year) {
    if (payer.PERIODENDDATE != 0) {
      // The end of February stays the end of February: 20080229 moved to 2009 becomes 20090228, a
      // date that exists, and 20070228 moved to 2008 becomes 20080229. Other days are kept.
      const int newDay =
          month == 2 && (day == 28 || day == 29) ? (isLeapYear(year) ? 29 : 28) : day;
      payer.PERIODENDDATE = year * 10000 + month * 100 + newDay;
    }
    payer.YEAR = QString::number(year);
  };
  // An empty year sorts before any other text, so such a payer counts as an earlier one. A payer
  // already of this year or a later one keeps its year and filing method.
  if (choices.setYear && payer.YEAR < currentYear) {
    // A method above 2 becomes "3", the rest "1"; text that is no number reads as 0 and so gives
    // "1".
    payer.FILINGMETHOD = priorFilingMethod.toInt() > 2 ? QStringLiteral("3") : QStringLiteral("1");
    moveTo(currentYear.toInt());
  }
  // Takes effect when setYear is off, since the step above leaves YEAR equal to the current one.
  // For 2009, a payer of 2006 is brought up to 2008.
  if (payer.YEAR < currentYear) moveTo(currentYear.toInt() - 1);
}

bool carryRecipientOver(Recipient& recipient, const QString& priorPayerYear,
                        const PriorYearChoices& choices, const QString& currentYear) {
  // Taken before the zeroing below, which clears PRINT_NR and would make every recipient look like
  // one without a slip.
  const bool noData = recipient.PRINT_NR == 0;
  if (choices.zeroMoney && priorPayerYear < currentYear) {
    recipient.BOX16_GROSS = recipient.BOX17_WITHHELD = kMoney;
    recipient.BOX26_GROSS = recipient.BOX27_WITHHELD = kMoney;
    recipient.PRINT_NR = 0;
  }
  return !(choices.dropWithoutData && noData);
}

TransferResult TransferOldWinData(const Directories& target, const QString& priorDirectory,
                                  const PriorYearChoices& choices, const Progress& progress) {
  // The outcome starts as Failed, so the early returns need only set the message.
  TransferResult result;
  if (const PriorYearFiles files = checkPriorYearFiles(priorDirectory);
      files.state != PriorYearFiles::State::Ready) {
    result.message = priorYearFilesText(files);
    return result;
  }
  Workspace ws(target, Workspace::kLongRunCacheKilobytes);
  const QString priorRecipientFile = priorDirectory + QLatin1String(TaxYear::kPriorRecipientFile);
  // Last year's recipients are read by the statements that write this year's, one for each
  // payer's.
  ws.shareConnection({&tables::Recipient, &tables::PriorRecipient},
                     {{&tables::PriorRecipient, priorRecipientFile}});
  Table<Payer> prior(ws, tables::PriorPayer,
                     priorDirectory + QLatin1String(TaxYear::kPriorPayerFile));
  Table<Recipient> priorRecipients(ws, tables::PriorRecipient, priorRecipientFile);
  Table<Payer> payers(ws, tables::Payer);
  Table<Recipient> recipients(ws, tables::Recipient);
  if (!(prior.open() && priorRecipients.open() && payers.open() && recipients.open())) {
    result.message = say("The files of the import could not be opened; nothing was imported.",
                         "Les fichiers de l'importation n'ont pu être ouverts; rien n'a été "
                         "importé.");
    return result;
  }
  const QString year = target.taxYear;
  PayerWriter writer(payers, recipients, result);
  const qint64 total = prior.count();
  qint64 done = 0;
  bool cancelled = false;
  bool written = false;
  // Last year's payers are only read, by this run alone: under one lock. Its recipients are
  // read inside each write, which must commit as it goes.
  const bool read = prior.readingTogether([&] {
    prior.clear();
    prior.setOrder(Payer::KeyAutoInc);
    Status st = Status::Ok;
    written = writer.writeAll([&] {
      // `st` outlives this call so that the end of the file can be told from a failed read
      // afterwards.
      if ((st = prior.next()) != Status::Ok) return false;
      // The untouched copy is needed below: the old recipients are found by the old AUTOINC, and
      // their money is zeroed by the old YEAR. carryPayerOver may already have moved payer.YEAR to
      // this year, which would leave the amounts standing.
      const Payer last = prior.rec;
      Payer payer = last;
      carryPayerOver(payer, choices, year);
      priorRecipients.clear();
      priorRecipients.rec.PAYERAUTOINC = last.AUTOINC;
      priorRecipients.setOrder(Recipient::KeyPayer, 1);
      // The return value is not needed: a payer that fails is recorded in the result, and the run
      // goes on with the next.
      writer.write(
          payer, priorRecipients,
          [&](Recipient& r) { return carryRecipientOver(r, last.YEAR, choices, year); },
          say("last year's recipients could not be read",
              "les bénéficiaires de l'an dernier n'ont pu être lus"),
          true);
      // Asked after the write, so the payer just handled is kept on a cancel. A payer that failed
      // counts as done too.
      cancelled = progress && !progress(++done, total);
      return !cancelled;
    });
    // Reading is at fault only when neither a write failure nor the user stopped the loop and the
    // last status is something other than the end of the file.
    return !written || cancelled || st == Status::NotFound;
  });
  if (!read || !written) {
    result.message = !written ? say("The data directory could not be written.",
                                    "Le répertoire de données n'a pu être écrit.")
                              : say("Last year's payers could not be read to the end.",
                                    "Les payeurs de l'an dernier n'ont pu être lus jusqu'au "
                                    "bout.");
    return result;
  }
  // Done means that the loop reached the end; single payers may still be among the failures.
  result.outcome = cancelled ? TransferResult::Outcome::Cancelled : TransferResult::Outcome::Done;
  return result;
}

} // namespace nr4
