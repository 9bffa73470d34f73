/*
 * Turns a run's result into lines for the user: how it ended, unless it is Done, then the counts,
 * then one line for each failed payer.
 */
#include "core/transfer/TransferResult.h"

#include "core/base/Say.h"

#include <QStringList>

namespace nr4 {

QStringList transferSummary(const TransferResult& r) {
  QStringList lines;
  switch (r.outcome) {
  case TransferResult::Outcome::Done:
    break;
  case TransferResult::Outcome::Cancelled:
    lines << say("Cancelled: the payers before it are written whole, the others not at all.",
                 "Annulé : les payeurs d'avant sont écrits en entier, les autres pas du tout.");
    break;
  case TransferResult::Outcome::Failed:
    // The message may hold line breaks of its own, so one entry can show as several lines.
    lines << (r.message.isEmpty() ? say("The run failed.", "L'opération a échoué.") : r.message);
    break;
  }
  // Said for a failed run too, as payers committed before the failure stay written.
  lines << say("Written: %1 payer(s) with %2 recipient(s).",
               "Écrits : %1 payeur(s) avec %2 bénéficiaire(s).")
               .arg(r.payersWritten)
               .arg(r.recipientsWritten);
  if (r.recipientsSkipped > 0)
    lines << say("Skipped: %1 recipient(s) without data.",
                 "Omis : %1 bénéficiaire(s) sans données.")
                 .arg(r.recipientsSkipped);
  if (r.payersSkipped > 0)
    lines << say("Skipped: %1 payer(s) deleted meanwhile.",
                 "Omis : %1 payeur(s) supprimé(s) entre-temps.")
                 .arg(r.payersSkipped);
  if (!r.failures.empty())
    lines << say("Failed, and not written: %1 payer(s).", "Échec, rien d'écrit : %1 payeur(s).")
                 .arg(r.failures.size());
  for (const TransferFailure& f : r.failures) {
    // Both values go in with one arg() call, so a name containing "%2" stays as typed.
    QString line = say("Payer \"%1\" (%2)", "Payeur « %1 » (%2)").arg(f.payerName, f.payerId);
    // Either one is enough to name the recipient; with both empty the payer itself failed.
    if (!f.recipientName.isEmpty() || !f.recipientId.isEmpty())
      line += say(", recipient \"%1\" (%2)", ", bénéficiaire « %1 » (%2)")
                  .arg(f.recipientName, f.recipientId);
    lines << line + QStringLiteral(": ") + f.reason;
  }
  return lines;
}

} // namespace nr4
