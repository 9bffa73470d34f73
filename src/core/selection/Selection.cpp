/*
 * Turns the records a user tagged for a job into a checked, stored selection. selectPayers() and
 * selectRecipients() replace the tags and then call the matching complete function, which can also
 * be called by itself on tags already there. The complete functions check the tags against the
 * tables, drop those whose record is gone and, for jobs that work on recipients, write the print
 * sequence. Tags and print rows are kept apart by user and job, and a result of -1 means failure
 * while 0 means that nothing was selected.
 */
#include "core/selection/Selection.h"

#include "core/base/ErrorManager.h"
#include "core/base/Globals.h"
#include "core/selection/TagStore.h"
#include "core/selection/TagWalk.h"

#include <vector>

namespace nr4 {
namespace {
struct JobName {
  int job;
  const char* english;
  const char* french;
};

// Two jobs share the name for mailing labels, so a job can be told by its number but not by its
// name.
constexpr JobName kJobs[] = {
    {tagjob::TransferData, "Transfer Data", "Transfert des Données"},
    {tagjob::RecipientList, "Recipient List", "Liste des Bénéficiaires"},
    {tagjob::Reconciliation, "Reconciliation Report", "Rapport Réconciliation"},
    {tagjob::Summary, "NR4 Summary", "Sommaire NR4"},
    {tagjob::RevCanFile, "Make RevCan Diskette", "Faire Disquette RevCan"},
    {tagjob::PayerLabels, "Mailing Labels", "Étiquettes d'adresse"},
    {tagjob::Slips, "NR4 Slips", "Feuillets NR4"},
    {tagjob::RecipientLabels, "Mailing Labels", "Étiquettes d'adresse"},
};

// The tables of one confirmation, open for its length: all of them, or none.
class OpenTables {
public:
  explicit OpenTables(std::initializer_list<TableBase*> tables) {
    for (TableBase* t : tables) {
      // The table that failed to open is not in opened_, so only those opened before it are closed
      // again.
      if (!t->open()) {
        closeAll();
        return;
      }
      opened_.push_back(t);
    }
    ok_ = true;
  }
  ~OpenTables() { closeAll(); }
  // A copy would close the same tables a second time.
  OpenTables(const OpenTables&) = delete;
  OpenTables& operator=(const OpenTables&) = delete;
  bool ok() const { return ok_; }

private:
  void closeAll() {
    for (TableBase* t : opened_)
      t->close();
    opened_.clear();
  }
  std::vector<TableBase*> opened_;
  bool ok_ = false;
};

// Reads the tags of (user, job) in TF_:PtrKey order.
void orderTags(Table<TagFile>& tags, std::int32_t user, int job) {
  tags.clear();
  tags.rec.USR = user;
  tags.rec.TBL = job;
  // The 2 fixes the first two parts of the key, user and job, so the walk ends where their tags
  // end. The record has to hold both values before this call.
  tags.setOrder(TagFile::PtrKey, 2);
}

// Every row of (user, job) goes; false when a failure was reported.
bool clearPrintSequence(Table<PrintOne>& one, std::int32_t user, int job) {
  one.clear();
  one.rec.USER = user;
  one.rec.TAGNUMBER = job;
  one.setOrder(PrintOne::KeyPrintSeq, 2);
  // Removing no rows is a success, as on a first run; only a negative result is a failure.
  return one.removeRange() >= 0;
}

// Any status but Ok gives false, on which the callers give up their whole transaction, so a print
// sequence is not stored with a row missing.
bool addPrintRow(Table<PrintOne>& one, std::int32_t user, int job, const Recipient& r) {
  one.prime();
  one.rec.USER = user;
  one.rec.TAGNUMBER = job;
  one.rec.PAYERAUTOINC = r.PAYERAUTOINC;
  one.rec.NAME = r.NAME_01;
  one.rec.RCPTAUTOINC = r.AUTOINC;
  return one.insert() == Status::Ok;
}

// Told once the work is stored, so no message box waits while the files are locked.
void reportGone(const char* file, int gone) {
  if (gone == 0) return;
  const QString text =
      G.Language == 1 ? QStringLiteral("%1 enregistrement(s) choisi(s) n'existe(nt) plus").arg(gone)
                      : QStringLiteral("%1 tagged record(s) no longer on file").arg(gone);
  ErrorManager::instance().throwMessage(Msg::CannotReadRecord,
                                        {.file = QString::fromLatin1(file), .errorText = text});
}
} // namespace

QString tagJobName(int job, int language) {
  // The names are UTF-8 for the sake of the French accents. Language 1 is French, any other value
  // English, and a job without an entry gives an empty string.
  for (const JobName& j : kJobs)
    if (j.job == job) return QString::fromUtf8(language == 1 ? j.french : j.english);
  return {};
}

TableBase::Condition listCondition(const SelectionList& list, bool taggedOnly) {
  // The conditions add up: the payer list of RevCanFile with taggedOnly set is held to the current
  // tax year and to the tags of this user and job. Other jobs get no limit of their own.
  TableBase::Condition c;
  const bool payers = list.kind == SelectionList::Kind::Payers;
  const Layout& layout = payers ? Payer::layout() : Recipient::layout();
  if (payers && list.job == tagjob::RevCanFile)
    c.equal.push_back({layout.fieldIndex("YEAR"), G.CurrentTaxYear});
  if (!payers && list.job == tagjob::Slips)
    c.equal.push_back({layout.fieldIndex("PRINT_NR"), std::int64_t{1}});
  if (taggedOnly) {
    const Layout& tags = TagFile::layout();
    // Ties a tag's PTR to the record's AUTOINC, among the tag rows of this user and job only, so
    // another user's tags do not count.
    c.match.push_back({&tables::TagFile_,
                       {{tags.fieldIndex("USR"), std::int64_t{list.user}},
                        {tags.fieldIndex("TBL"), std::int64_t{list.job}}},
                       tags.fieldIndex("PTR"),
                       layout.fieldIndex("AUTOINC"),
                       true});
  }
  return c;
}

// The year test that listCondition() puts on the payer list, asked of a single record. Jobs other
// than RevCanFile take any payer.
bool payerQualifies(int job, const Payer& p) {
  return job != tagjob::RevCanFile || p.YEAR == G.CurrentTaxYear;
}

bool recipientQualifies(int job, const Recipient& r) {
  return job != tagjob::Slips || r.PRINT_NR != 0;
}

// Gives the number of payers for a payer job and the number of print rows for a recipient job.
std::int32_t completePayerSelection(Workspace& ws, int job, std::int32_t user) {
  Table<TagFile> tags(ws, tables::TagFile_);
  Table<Payer> payers(ws, tables::Payer);
  Table<Recipient> recipients(ws, tables::Recipient);
  Table<PrintOne> one(ws, tables::PrintOne);
  // Declared after the tables, so it is destroyed before them and closes them while they still
  // exist.
  const OpenTables opened{&tags, &payers, &recipients, &one};
  if (!opened.ok()) return -1;
  std::int32_t count = 0;
  int gone = 0;
  // Tag changes and print rows are stored together or not at all; each early return of false gives
  // up the whole of it.
  const bool stored = tags.transaction([&] {
    std::vector<std::int32_t> tagged; // in TF_:PtrKey order
    orderTags(tags, user, job);
    Status st = Status::Ok;
    while ((st = tags.next()) == Status::Ok) {
      payers.clear();
      payers.rec.AUTOINC = tags.rec.PTR;
      const Status found = payers.fetch(Payer::KeyAutoInc);
      if (found == Status::NotFound) {
        // Another station deleted the payer: no run may visit a payer that is not there.
        ++gone;
        if (tags.remove() != Status::Ok) return false;
        continue;
      }
      if (found != Status::Ok) return false;
      // The payer's present name and number are written to the tag. User and job stay as they are,
      // so the tag remains within the range being walked.
      tags.rec.SUMNAME = payers.rec.SLIPNAME_01;
      tags.rec.PAYERAUTOINC = payers.rec.AUTOINC;
      if (tags.update() != Status::Ok) return false;
      tagged.push_back(payers.rec.AUTOINC);
      ++count;
    }
    // The loop ends on any status but Ok, and only NotFound is the normal end. Anything else is a
    // read failure, and a partial selection must not be stored.
    if (st != Status::NotFound) return false;
    if (!isRecipientJob(job) || count == 0) return true;
    // From here the count is of recipients: three tagged payers with 4, 0 and 2 qualifying
    // recipients give 6, not 3.
    count = 0;
    if (!clearPrintSequence(one, user, job)) return false;
    for (std::int32_t payer : tagged) {
      recipients.clear();
      recipients.rec.PAYERAUTOINC = payer;
      // Only the payer part of the key is fixed, so the walk takes one payer's recipients and the
      // rows are added payer by payer, in the order of the tags.
      recipients.setOrder(Recipient::KeyPayer, 1);
      while ((st = recipients.next()) == Status::Ok) {
        if (!recipientQualifies(job, recipients.rec)) continue;
        if (!addPrintRow(one, user, job, recipients.rec)) return false;
        ++count;
      }
      if (st != Status::NotFound) return false;
    }
    return true;
  });
  if (!stored) return -1;
  reportGone(tables::Payer.name, gone);
  return count;
}

// Adds to the vector without emptying it, and expects the tag table to be open. It reads by
// PayerKey, not by the PtrKey of orderTags(), so the order can differ from that of
// completePayerSelection(). On false the vector may hold part of the list.
bool readTaggedPayers(Table<TagFile>& tags, int job, std::int32_t user,
                      std::vector<std::int32_t>* payers) {
  tags.clear();
  tags.rec.USR = user;
  tags.rec.TBL = job;
  tags.setOrder(TagFile::PayerKey, 2);
  Status st;
  while ((st = tags.next()) == Status::Ok)
    payers->push_back(tags.rec.PTR);
  return st == Status::NotFound;
}

std::int32_t completeRecipientSelection(Workspace& ws, int job, std::int32_t user) {
  Table<TagFile> tags(ws, tables::TagFile_);
  Table<Recipient> recipients(ws, tables::Recipient);
  Table<PrintOne> one(ws, tables::PrintOne);
  const OpenTables opened{&tags, &recipients, &one};
  if (!opened.ok()) return -1;
  std::int32_t count = 0;
  int gone = 0;
  const bool stored = tags.transaction([&] {
    // Cleared before the tags are read, so a selection without tags also leaves no rows of an
    // earlier one.
    if (!clearPrintSequence(one, user, job)) return false;
    orderTags(tags, user, job);
    Status st = Status::Ok;
    while ((st = tags.next()) == Status::Ok) {
      recipients.clear();
      recipients.rec.AUTOINC = tags.rec.PTR;
      const Status found = recipients.fetch(Recipient::KeyAutoInc);
      if (found == Status::NotFound) {
        ++gone;
        if (tags.remove() != Status::Ok) return false;
        continue;
      }
      if (found != Status::Ok) return false;
      // A recipient that does not qualify for the job gets no print row but keeps its tag; only
      // the tag of a deleted recipient is removed.
      if (!recipientQualifies(job, recipients.rec)) continue;
      if (!addPrintRow(one, user, job, recipients.rec)) return false;
      ++count;
    }
    return st == Status::NotFound;
  });
  if (!stored) return -1;
  reportGone(tables::Recipient.name, gone);
  return count;
}

std::int32_t selectPayers(Workspace& ws, int job, std::int32_t user,
                          const std::function<bool(const Payer&)>& chosen) {
  // The user is set before the tag store is made and used, so that the old tags removed and the
  // new ones written are this user's.
  SetTagUser(user);
  TagStore store(ws);
  Table<Payer> walked(ws, tables::Payer);
  const OpenTables opened{&walked};
  if (!opened.ok()) return -1;
  store.UntagAll(job);
  if (store.failed()) return -1;
  // No limit to tagged payers, since the tags have just been removed. The job's own condition
  // applies first, and the caller's choice narrows it further.
  walked.setCondition(listCondition({SelectionList::Kind::Payers, job, user}, false));
  walked.setFilter(chosen);
  walked.clear();
  walked.setOrder(Payer::KeyAutoInc);
  TagWalk walk(
      store, walked, job, TagWalk::Action::Tag, [&] { return walked.rec.AUTOINC; },
      [&] { return QString::number(walked.rec.AUTOINC); });
  walk.step();
  if (walk.failed()) return -1;
  return completePayerSelection(ws, job, user);
}

std::int32_t selectRecipients(Workspace& ws, int job, std::int32_t user,
                              const std::vector<std::int32_t>& recipients) {
  SetTagUser(user);
  TagStore store(ws);
  // Old tags go and new ones come in one transaction, so a failure halfway does not leave a mixed
  // selection.
  const bool tagged = store.transaction([&] {
    store.UntagAll(job);
    // After the first failure the remaining recipients are passed over, and the check after the
    // loop then fails the transaction.
    for (std::int32_t r : recipients)
      if (!store.failed()) store.TagOne(job, r, QString());
    return !store.failed();
  });
  if (!tagged) return -1;
  return completeRecipientSelection(ws, job, user);
}

} // namespace nr4
