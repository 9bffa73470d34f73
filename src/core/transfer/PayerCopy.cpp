/*
 * Copies one operator's tagged payers, with their recipients, from one data directory into another
 * or into the same one. The tags are read into a vector first; then a PayerWriter pulls payers one
 * at a time through a callback, which fetches each by its number, positions its recipients and
 * hands both over. The writer and the callback fill the same TransferResult. An early return sets
 * only its message; the outcome is set once the writer has returned.
 */
#include "core/transfer/PayerCopy.h"

#include "core/base/Say.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/selection/Selection.h"
#include "core/transfer/PayerWriter.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace nr4 {

bool sameDataDirectory(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  // canonicalFilePath() is empty for a path that does not exist, so without the first test two
  // missing directories would compare equal.
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

TransferResult TransferWinData(const Directories& source, const QString& targetDataPath,
                               std::int32_t user, const Progress& progress) {
  TransferResult result;
  if (!QFileInfo(targetDataPath).isDir()) {
    result.message =
        say("The to directory %1 does not exist.", "Le répertoire « à » %1 n'existe pas.")
            .arg(QDir::toNativeSeparators(targetDataPath));
    return result;
  }
  Workspace ws(source, Workspace::kLongRunCacheKilobytes);
  Table<TagFile> tags(ws, tables::TagFile_);
  Table<Payer> payer(ws, tables::Payer);
  Table<Recipient> recipient(ws, tables::Recipient);
  const QString cannotOpen = say("The files of the copy could not be opened; nothing was copied.",
                                 "Les fichiers de la copie n'ont pu être ouverts; rien n'a été "
                                 "copié.");
  if (!(tags.open() && payer.open() && recipient.open())) {
    result.message = cannotOpen;
    return result;
  }
  // The list is complete before the first insert, so copies landing in the same payer file cannot
  // join the run.
  std::vector<std::int32_t> tagged;
  if (!readTaggedPayers(tags, tagjob::TransferData, user, &tagged)) {
    result.message = say("The tagged payers could not be read; nothing was copied.",
                         "Les payeurs choisis n'ont pu être lus; rien n'a été copié.");
    return result;
  }
  // Into the same files, reading and writing go through one connection, so that no read holds
  // a lock the writing waits for; into other files, the target's own tables of the copy.
  const bool same = sameDataDirectory(source.dataPath, targetDataPath);
  Directories targetDirs = source;
  targetDirs.dataPath = targetDataPath;
  std::optional<Workspace> targetWs;
  if (!same) targetWs.emplace(targetDirs, Workspace::kLongRunCacheKilobytes);
  Workspace& writing = same ? ws : *targetWs;
  // Even on one workspace these are separate table objects: the writer overwrites their records
  // while payer and recipient still hold the source's record and reading position.
  Table<Payer> payers(writing, same ? tables::Payer : tables::Payer2);
  Table<Recipient> recipients(writing, same ? tables::Recipient : tables::Recipient2);
  if (!(payers.open() && recipients.open())) {
    result.message = cannotOpen;
    return result;
  }
  PayerWriter writer(payers, recipients, result);
  size_t done = 0;
  bool cancelled = false;
  const bool written = writer.writeAll([&] {
    if (done == tagged.size()) return false;
    const std::int32_t number = tagged[done++];
    payer.clear();
    payer.rec.AUTOINC = number;
    const Status found = payer.fetch(Payer::KeyAutoInc);
    // A tag may name a payer that is no longer in the file; that is counted as skipped, not
    // reported as a failure.
    if (found == Status::NotFound) {
      ++result.payersSkipped;
    } else if (found != Status::Ok) {
      result.failures.push_back({QString::number(number),
                                 {},
                                 {},
                                 {},
                                 say("the payer could not be read (see the message before)",
                                     "le payeur n'a pu être lu (voir le message précédent)")});
    } else {
      recipient.clear();
      recipient.rec.PAYERAUTOINC = number;
      recipient.setOrder(Recipient::KeyPayer, 1);
      // The empty filter leaves out no recipient, and without a recount NUMBERONFILE and
      // NUMBERSLIPSNR carry over as they stand.
      writer.write(payer.rec, recipient, {},
                   say("its recipients could not be read", "ses bénéficiaires n'ont pu être lus"),
                   false);
    }
    // Cancelling stops the pulling, not the commit of payers already handed over. With 3 tagged
    // payers, a false at (2, 3) leaves the third uncopied; a false at (3, 3) still makes the run
    // count as cancelled.
    cancelled = progress && !progress(static_cast<qint64>(done), qint64(tagged.size()));
    return !cancelled;
  });
  // False means that a batch could not begin; batches committed before it stay in the target and
  // in the counts of the result.
  if (!written) {
    result.message =
        say("The to directory could not be written.", "Le répertoire « à » n'a pu être écrit.");
    return result;
  }
  if (cancelled) {
    result.outcome = TransferResult::Outcome::Cancelled;
    return result;
  }
  result.outcome = TransferResult::Outcome::Done;
  return result;
}

} // namespace nr4
