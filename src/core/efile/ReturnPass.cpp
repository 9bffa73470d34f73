// The one pass over a return: each record read once, held to the rules of the check and, when
// the run writes, made into its work record in the same step. What is written is therefore
// exactly what was checked. The payers are read one at a time, each in a read transaction of
// its own: the tables are never held across the whole run, so other stations can save between
// payers, and never while the pass's output waits for the user.
#include "core/base/Say.h"
#include "core/data/LookupCodes.h"
#include "core/efile/ReturnCheck.h"
#include "core/efile/ReturnRules.h"
#include "core/efile/WorkRecordWriter.h"

#include <algorithm>
#include <array>

namespace nr4 {
namespace {

using Outcome = ReturnCheckResult::Outcome;

// Cancel is looked at after every payer, and after this many slips of one payer.
constexpr qint64 kSlipsBetweenProgress = 500;

class ReturnPass final : public PendingWorkRecords {
public:
  // `payers` null: the operator's tagged payers. `workDirectory` empty: the pass only checks.
  ReturnPass(const Directories& dirs, std::int32_t user, const std::vector<std::int32_t>* payers,
             const QString& workDirectory, const Progress& progress)
      : user_(user), given_(payers), progress_(progress), ws_(dirs) {
    if (!workDirectory.isEmpty()) writer_.emplace(workDirectory);
  }

  ReturnCheckResult run() {
    if (!tra_.open() || !usr_.open() || !loo_.open() || !tags_.open() || !pyr_.open() ||
        !rcp_.open())
      return failed(say("The tables of the return cannot be opened.",
                        "Les tables de la déclaration ne peuvent pas être ouvertes."));
    noteVersions(versions_);
    if (const auto s = transmitter(); !s) return failed(s.error());
    usr_.clear();
    usr_.rec.AUTOINC = user_;
    contact_ = defaultContact(usr_.fetch(Users::KeyAutoInc) == Status::Ok ? &usr_.rec : nullptr);

    if (given_) {
      result_.payers = *given_;
    } else {
      auto payers = readReturnPayers(tags_, user_);
      if (!payers) return failed(payers.error());
      result_.payers = std::move(payers.value());
    }
    // The run that files what a check found needs no notices.
    std::vector<ReturnPayer> otherYears;
    if (!given_ && !pyr_.readingTogether([&] { return payersOfOtherYears(otherYears); }))
      return failed(say("The payers of the return cannot be read.",
                        "Les payeurs de la déclaration ne peuvent pas être lus."));
    ReturnSelection selection(result_.payers, pyr_, rcp_);
    tagged_ = selection.tagged();
    if (!goOn()) return cancelled();
    bool anySlip = false;
    for (bool more = true; more;) {
      WorkStatus read;
      const bool ended = pyr_.readingTogether([&] {
        read = nextPayer(selection, &more, &anySlip);
        return true;
      });
      if (!ended)
        return failed(say("The payers of the return cannot be read.",
                          "Les payeurs de la déclaration ne peuvent pas être lus."));
      if (!read) return failed(read.error());
      if (cancelled_) return cancelled();
    }
    if (!anySlip) result_.problems.push_back(noSlipProblem(tagged_ > 0));
    result_.leftOut.insert(result_.leftOut.end(), std::make_move_iterator(otherYears.begin()),
                           std::make_move_iterator(otherYears.end()));
    if (writer_) writer_->finish();
    result_.outcome = Outcome::Checked;
    return result_;
  }

  bool unchanged() override {
    std::array<std::int64_t, kTables> now{};
    noteVersions(now);
    return now == versions_ && std::find(now.begin(), now.end(), -1) == now.end();
  }

  RevCanMakeFileResult file(const Progress& progress) override { return writer_->file(progress); }

private:
  static constexpr size_t kTables = 6;

  void noteVersions(std::array<std::int64_t, kTables>& versions) {
    versions = {tra_.dataVersion(),  usr_.dataVersion(), loo_.dataVersion(),
                tags_.dataVersion(), pyr_.dataVersion(), rcp_.dataVersion()};
  }

  WorkStatus transmitter() {
    tra_.clear();
    tra_.rec.AUTOINC = 1;
    const Status found = tra_.fetch(Transmitter::KeyAutoInc);
    if (found != Status::Ok && found != Status::NotFound)
      return WorkStatus::failure(say("The transmitter record cannot be read.",
                                     "L'enregistrement du transmetteur ne peut pas être lu."));
    if (found == Status::NotFound) {
      result_.problems.push_back(noTransmitterProblem());
      if (writer_)
        writer_->fail(WorkStatus::failure(
            say("There is no transmitter record. Fill in the transmitter (Internet, "
                "Transmitter) before making the return.",
                "Il n'y a aucun enregistrement de transmetteur. Remplissez le transmetteur "
                "(Internet, Transmetteur) puis recommencez.")));
      return {};
    }
    const QString country =
        fetchLookup(loo_, tra_.rec.PDL_COUNTRY) ? loo_.rec.ABBREVIATION : QString();
    checkTransmitter(tra_.rec, country, result_.problems);
    if (!writer_) return {};
    const auto record = transmitterRecord(tra_.rec, country);
    if (!record) {
      writer_->fail(
          WorkStatus::failure(say("The transmitter record cannot be filed: ",
                                  "L'enregistrement du transmetteur ne peut pas être produit : ") +
                              record.error()));
      return {};
    }
    writer_->start(record.value(), tra_.rec.FEDMMNUMBER == kTestTransmitterNumber &&
                                       tra_.rec.FEDDATATYPE == QLatin1String("2"));
    return {};
  }

  // The next payer of the selection with all its slips, inside the caller's read transaction;
  // `more` false once none is left.
  WorkStatus nextPayer(ReturnSelection& selection, bool* more, bool* anySlip) {
    const auto read = selection.nextPayer();
    if (!read) return read.status();
    if (read.value() == ReturnSelection::Read::End) {
      *more = false;
      return {};
    }
    if (read.value() == ReturnSelection::Read::Payer) {
      const auto slips = payer(selection);
      if (!slips) return slips.status();
      if (cancelled_) return {};
      *anySlip = *anySlip || slips.value();
    }
    ++payersDone_;
    if (!goOn()) *more = false;
    return {};
  }

  // The payer in pyr_.rec and its recipients with a slip; true when it has any. The payer's
  // problems depend on all of its slips but come before those of its recipients.
  WorkResult<bool> payer(ReturnSelection& selection) {
    const Payer& pyr = pyr_.rec;
    PayerSlips slips;
    ReturnProblems recipients;
    for (;;) {
      const auto read = selection.nextSlipRecipient();
      if (!read) return read.status();
      if (!read.value()) break;
      const Recipient& emp = rcp_.rec;
      const WorkResult<RCSlipNR4> made = slipRecord(emp, pyr);
      checkRecipient(emp, pyr, made, recipients);
      slips.add(emp);
      if (writer_) writer_->slip(pyr, contact_, emp, made);
      if (slips.count % kSlipsBetweenProgress == 0 && !goOn()) return false;
    }
    if (writer_) writer_->endPayer(pyr);
    const QString name = returnRecordName(pyr.SLIPNAME_01, pyr.USER_ID, pyr.AUTOINC);
    if (slips.count == 0) {
      checkPayerWithoutSlips(pyr, result_.problems);
      result_.leftOut.push_back({pyr.AUTOINC, name, noSlipReason()});
      return false;
    }
    result_.filed.push_back({pyr.AUTOINC, name, {}});
    checkPayer(pyr, contact_, slips, result_.problems);
    result_.problems.insert(result_.problems.end(), std::make_move_iterator(recipients.begin()),
                            std::make_move_iterator(recipients.end()));
    return true;
  }

  // The payers on file of another tax year than the return's, in name order, which no
  // selection of this return lists; those tagged all the same are checked and filed.
  bool payersOfOtherYears(std::vector<ReturnPayer>& out) {
    const QString& year = ws_.directories().taxYear;
    std::vector<std::int32_t> tagged = result_.payers;
    std::sort(tagged.begin(), tagged.end());
    pyr_.clear();
    pyr_.setOrder(Payer::KeySumName);
    pyr_.setStart();
    Status read;
    while ((read = pyr_.next()) == Status::Ok) {
      const Payer& p = pyr_.rec;
      if (p.YEAR != year && !std::binary_search(tagged.begin(), tagged.end(), p.AUTOINC))
        out.push_back({p.AUTOINC, returnRecordName(p.SLIPNAME_01, p.USER_ID, p.AUTOINC),
                       otherYearReason(p, year)});
    }
    return read == Status::NotFound;
  }

  bool goOn() {
    if (progress_ && !progress_(payersDone_, tagged_)) cancelled_ = true;
    return !cancelled_;
  }

  static ReturnCheckResult failed(const QString& message) {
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
  const std::vector<std::int32_t>* given_;
  const Progress& progress_;
  ReturnCheckResult result_;
  ReturnContact contact_;
  bool cancelled_ = false;
  qint64 tagged_ = 0;
  qint64 payersDone_ = 0;
  std::array<std::int64_t, kTables> versions_{};

  Workspace ws_;
  Table<Transmitter> tra_{ws_, tables::Transmitter};
  Table<Users> usr_{ws_, tables::Users};
  Table<Lookup> loo_{ws_, tables::Lookup};
  Table<TagFile> tags_{ws_, tables::TagFile_};
  Table<Payer> pyr_{ws_, tables::Payer};
  Table<Recipient> rcp_{ws_, tables::Recipient};
  std::optional<WorkRecordWriter> writer_;
};

// The pass, kept with its result when it wrote work records that wait to be filed.
ReturnCheckResult runPass(const Directories& dirs, std::int32_t user,
                          const std::vector<std::int32_t>* payers, const QString& workDirectory,
                          const Progress& progress) {
  auto pass = std::make_shared<ReturnPass>(dirs, user, payers, workDirectory, progress);
  ReturnCheckResult r = pass->run();
  if (r.outcome == Outcome::Checked && !workDirectory.isEmpty()) r.pending = std::move(pass);
  return r;
}

} // namespace

ReturnCheckResult checkReturn(const Directories& dirs, std::int32_t user,
                              const Progress& progress) {
  return runPass(dirs, user, nullptr, {}, progress);
}

ReturnCheckResult checkAndWriteReturn(const Directories& dirs, std::int32_t user,
                                      const QString& workDirectory, const Progress& progress) {
  return runPass(dirs, user, nullptr, workDirectory, progress);
}

RevCanMakeFileResult RevCanMakeFile(const Directories& dirs, std::int32_t user,
                                    const std::vector<std::int32_t>& payers,
                                    const QString& workDirectory, const Progress& progress) {
  const ReturnCheckResult r = runPass(dirs, user, &payers, workDirectory, progress);
  if (r.pending) return r.pending->file({});
  RevCanMakeFileResult ended;
  ended.outcome = r.outcome == Outcome::Cancelled ? RevCanMakeFileResult::Outcome::Cancelled
                                                  : RevCanMakeFileResult::Outcome::Failed;
  ended.message = r.message;
  return ended;
}

} // namespace nr4
