/*
 * Reads an operator's tagged payers, with the transmitter and the recipients that have slips, and
 * gathers every breach of the return's rules into one result without writing anything. The run
 * checks the transmitter, loads the operator's contact, then walks the selection payer by payer,
 * the current rows standing in the shared table buffers. A table that cannot be read ends the run
 * as failed, while a rule not met is only added to the list. Cancelling raises a flag that is
 * looked at after each payer.
 */
#include "core/efile/ReturnCheck.h"

#include "core/base/Say.h"
#include "core/data/LookupCodes.h"
#include "core/efile/ReturnRules.h"

namespace nr4 {
namespace {

using Outcome = ReturnCheckResult::Outcome;

// Cancel is looked at after every payer, and after this many slips of one payer.
constexpr qint64 kSlipsBetweenProgress = 500;

// Reads the return as the return run does and holds each record to the rules; only the
// problems found are kept, so its memory does not grow with the number of slips.
class ReturnCheck {
public:
  ReturnCheck(const Directories& dirs, std::int32_t user, const Progress& progress)
      : user_(user), progress_(progress), ws_(dirs) {}

  ReturnCheckResult run() {
    if (!tra_.open() || !usr_.open() || !loo_.open() || !tags_.open() || !pyr_.open() ||
        !rcp_.open())
      return failed(say("The tables of the return cannot be opened.",
                        "Les tables de la déclaration ne peuvent pas être ouvertes."));
    tra_.clear();
    tra_.rec.AUTOINC = 1;
    const Status found = tra_.fetch(Transmitter::KeyAutoInc);
    // A missing transmitter is a problem to report, and the payers are still checked; any other
    // read error ends the run.
    if (found == Status::NotFound)
      result_.problems.push_back(noTransmitterProblem());
    else if (found != Status::Ok)
      return failed(say("The transmitter record cannot be read.",
                        "L'enregistrement du transmetteur ne peut pas être lu."));
    else
      checkTransmitter(tra_.rec,
                       fetchLookup(loo_, tra_.rec.PDL_COUNTRY) ? loo_.rec.ABBREVIATION : QString(),
                       result_.problems);

    usr_.clear();
    usr_.rec.AUTOINC = user_;
    contact_ = defaultContact(usr_.fetch(Users::KeyAutoInc) == Status::Ok ? &usr_.rec : nullptr);

    auto payers = readReturnPayers(tags_, user_);
    if (!payers) return failed(payers.error());
    result_.payers = std::move(payers.value());
    ReturnSelection selection(result_.payers, pyr_, rcp_);
    tagged_ = selection.tagged();
    if (!goOn()) return cancelled();
    bool anySlip = false;
    for (;;) {
      const auto read = selection.nextPayer();
      if (!read) return failed(read.error());
      if (read.value() == ReturnSelection::Read::End) break;
      if (read.value() == ReturnSelection::Read::Payer) {
        const auto slips = checkPayer(selection);
        if (!slips) return failed(slips.error());
        // On a cancel checkPayer returns false, the same value as for a payer without slips, so
        // the flag must be looked at before the value is used.
        if (cancelled_) return cancelled();
        anySlip = anySlip || slips.value();
      }
      // A payer the selection passes over without returning it as Payer counts too, so that
      // progress keeps step with the tagged total.
      ++payersDone_;
      if (!goOn()) return cancelled();
    }
    if (!anySlip) result_.problems.push_back(noSlipProblem(tagged_ > 0));
    result_.outcome = Outcome::Checked;
    return result_;
  }

private:
  // The payer in pyr_.rec and its recipients with a slip; true when it has any. The payer's
  // problems depend on all of its slips but come before those of its recipients.
  WorkResult<bool> checkPayer(ReturnSelection& selection) {
    PayerSlips slips;
    ReturnProblems recipients;
    for (;;) {
      const auto read = selection.nextSlipRecipient();
      if (!read) return read.status();
      if (!read.value()) break;
      checkRecipient(rcp_.rec, pyr_.rec, recipients);
      slips.add(rcp_.rec);
      // A payer with 1200 slips asks after slips 500 and 1000, then once more when run() has
      // counted the payer.
      if (slips.count % kSlipsBetweenProgress == 0 && !goOn()) return false;
    }
    if (slips.count == 0) return false;
    // The qualifier is needed: the member of the same name hides the namespace's rule function
    // here.
    nr4::checkPayer(pyr_.rec, contact_, slips, result_.problems);
    result_.problems.insert(result_.problems.end(), std::make_move_iterator(recipients.begin()),
                            std::make_move_iterator(recipients.end()));
    return true;
  }

  // Once set, the flag stays set; an empty progress function never cancels.
  bool goOn() {
    if (progress_ && !progress_(payersDone_, tagged_)) cancelled_ = true;
    return !cancelled_;
  }

  // The result starts afresh, so problems found before the failure are not passed off as a full
  // check.
  ReturnCheckResult failed(const QString& message) const {
    ReturnCheckResult r;
    r.outcome = Outcome::Failed;
    r.message = message;
    return r;
  }
  static ReturnCheckResult cancelled() {
    ReturnCheckResult r;
    r.outcome = Outcome::Cancelled;
    return r;
  }

  const std::int32_t user_;
  // Held by reference, which is enough because the object lives only within the call in
  // checkReturn.
  const Progress& progress_;
  ReturnCheckResult result_;
  ReturnContact contact_;
  bool cancelled_ = false;
  qint64 tagged_ = 0;
  qint64 payersDone_ = 0;

  // Declared before the tables, which are built on it and must be destroyed first.
  Workspace ws_;
  Table<Transmitter> tra_{ws_, tables::Transmitter};
  Table<Users> usr_{ws_, tables::Users};
  Table<Lookup> loo_{ws_, tables::Lookup};
  Table<TagFile> tags_{ws_, tables::TagFile_};
  Table<Payer> pyr_{ws_, tables::Payer};
  Table<Recipient> rcp_{ws_, tables::Recipient};
};

} // namespace

ReturnCheckResult checkReturn(const Directories& dirs, std::int32_t user,
                              const Progress& progress) {
  return ReturnCheck(dirs, user, progress).run();
}

} // namespace nr4
