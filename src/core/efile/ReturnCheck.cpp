#include "efile/ReturnCheck.h"

#include "shell/Say.h"

namespace nr4 {
namespace {

using Record = ReturnProblem::Record;

class ReturnCheck {
public:
  ReturnCheck(std::int32_t user, const ReturnProgress& progress)
      : user_(user), progress_(progress) {}

  ReturnCheckResult run() {
    if (!tra_.open() || !tags_.open() || !pyr_.open() || !rcp_.open()) {
      result_.message = say("The tables of the return cannot be opened.",
                            "Les tables de la déclaration ne peuvent pas être ouvertes.");
      return result_;
    }
    tra_.clear();
    tra_.rec.AUTOINC = 1;
    const Status found = tra_.fetch(Transmitter::KeyAutoInc);
    if (found == Status::NotFound)
      add({Record::Transmitter,
           0,
           0,
           {},
           {},
           {},
           say("There is no transmitter record.",
               "Il n'y a aucun enregistrement de transmetteur.")});
    else if (found != Status::Ok) {
      result_.message = say("The transmitter record cannot be read.",
                            "L'enregistrement du transmetteur ne peut pas être lu.");
      return result_;
    }
    ReturnSelection selection(tags_, pyr_, rcp_, user_);
    qint64 done = 0;
    bool anySlip = false;
    for (;;) {
      if (progress_ && !progress_(done, selection.tagged())) {
        result_.outcome = ReturnCheckResult::Outcome::Cancelled;
        return result_;
      }
      const auto read = selection.nextPayer();
      if (!read) {
        result_.message = read.error();
        return result_;
      }
      if (read.value() == ReturnSelection::Read::End) break;
      ++done;
      if (read.value() == ReturnSelection::Read::Deleted) continue;
      for (;;) {
        const auto slip = selection.nextSlipRecipient();
        if (!slip) {
          result_.message = slip.error();
          return result_;
        }
        if (!slip.value()) break;
        anySlip = true;
      }
    }
    if (!anySlip)
      add({Record::Selection,
           0,
           0,
           {},
           {},
           {},
           say("None of the payers selected has a recipient with an NR4 slip.",
               "Aucun des payeurs choisis n'a de bénéficiaire avec un feuillet NR4.")});
    result_.outcome = ReturnCheckResult::Outcome::Checked;
    return result_;
  }

private:
  void add(ReturnProblem p) { result_.problems.push_back(std::move(p)); }

  const std::int32_t user_;
  const ReturnProgress& progress_;
  ReturnCheckResult result_;
  Workspace ws_;
  Table<Transmitter> tra_{ws_, tables::Transmitter};
  Table<TagFile> tags_{ws_, tables::TagFile_};
  Table<Payer> pyr_{ws_, tables::Payer};
  Table<Recipient> rcp_{ws_, tables::Recipient};
};

} // namespace

ReturnCheckResult checkReturn(std::int32_t user, const ReturnProgress& progress) {
  return ReturnCheck(user, progress).run();
}

} // namespace nr4
