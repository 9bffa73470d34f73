#include "core/efile/RevCanMakeFile.h"

#include "core/base/Say.h"
#include "core/data/LookupCodes.h"
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/WorkFiles.h"
#include "core/efile/ReturnRecords.h"
#include "core/selection/Selection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>

namespace nr4 {
namespace {

// Cancel is looked at after every payer, and after this many slips of one payer.
constexpr qint64 kSlipsBetweenProgress = 500;
constexpr QLatin1StringView kWorkFilePrefix("NR4RCTTAX.");

bool isDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

QString shown(const QString& path) {
  return QDir::toNativeSeparators(path);
}

QString payerText(const Payer& p) {
  return say("payer \"%1\" (identifier \"%2\")", "le payeur « %1 » (identifiant « %2 »)")
      .arg(p.SLIPNAME_01, p.USER_ID);
}

QString recipientText(const Recipient& e) {
  return say("recipient \"%1\" (identifier \"%2\")", "le bénéficiaire « %1 » (identifiant « %2 »)")
      .arg(e.NAME_01, e.USER_ID);
}

class ReturnRun {
public:
  ReturnRun(const Directories& dirs, std::int32_t user, const std::vector<std::int32_t>& payers,
            const QString& dir, const Progress& progress)
      : user_(user), payers_(payers), dir_(dir), progress_(progress), ws_(dirs),
        sums_(dir + QLatin1String(kReturnSumsFile)) {}

  RevCanMakeFileResult run() {
    WorkStatus s = removeLastRun();
    if (s) s = make();
    if (s && !cancelled_) s = finish();
    if (s && !cancelled_ && result_.summaries == 0)
      s = WorkStatus::failure(
          say("None of the payers selected has a recipient with an NR4 slip, so there is no "
              "return to make.",
              "Aucun des payeurs choisis n'a de bénéficiaire avec un feuillet NR4; il n'y a "
              "donc aucune déclaration à produire."));
    if (s && !cancelled_) {
      result_.outcome = RevCanMakeFileResult::Outcome::Done;
      return result_;
    }
    // A return that was not completed leaves nothing that could be taken for one.
    if (work_) (void)work_->close();
    (void)sums_.close();
    for (const QString& name : std::as_const(result_.workFiles))
      QFile::remove(name);
    QFile::remove(sums_.fileName());
    RevCanMakeFileResult ended;
    ended.outcome = cancelled_ ? RevCanMakeFileResult::Outcome::Cancelled
                               : RevCanMakeFileResult::Outcome::Failed;
    ended.message = s.error();
    return ended;
  }

private:
  // The work files of the last run go first, whatever their number, so that no file of it is
  // ever read as part of this one. A link at a work file's name goes too (the listing's System
  // gives the links that lead nowhere); removing it never touches what it points to.
  WorkStatus removeLastRun() {
    const QDir dir(dir_);
    QStringList stale;
    for (const QString& name :
         dir.entryList({kWorkFilePrefix + u'*'}, QDir::Files | QDir::System)) {
      const QStringView number = QStringView(name).sliced(kWorkFilePrefix.size());
      if (number.size() == 3 && std::all_of(number.begin(), number.end(), isDigit))
        stale << dir_ + name;
    }
    stale << dir_ + QStringLiteral("RCSlipNR4") << sums_.fileName();
    for (const QString& path : std::as_const(stale)) {
      QFile file(path);
      const QFileInfo entry(path);
      if ((entry.exists() || entry.isSymLink()) && !file.remove())
        return WorkStatus::failure(say("The work file %1 of the last return cannot be deleted: %2.",
                                       "Le fichier de travail %1 de la dernière déclaration ne "
                                       "peut pas être supprimé : %2.")
                                       .arg(shown(path), file.errorString()));
    }
    return {};
  }

  WorkStatus make() {
    if (!tra_.open() || !usr_.open() || !loo_.open() || !pyr_.open() || !rcp_.open())
      return WorkStatus::failure(say("The tables of the return cannot be opened.",
                                     "Les tables de la déclaration ne peuvent pas être ouvertes."));

    tra_.clear();
    tra_.rec.AUTOINC = 1;
    const Status found = tra_.fetch(Transmitter::KeyAutoInc);
    if (found == Status::NotFound)
      return WorkStatus::failure(
          say("There is no transmitter record. Fill in the transmitter (Internet, Transmitter) "
              "before making the return.",
              "Il n'y a aucun enregistrement de transmetteur. Remplissez le transmetteur "
              "(Internet, Transmetteur) puis recommencez."));
    if (found != Status::Ok)
      return WorkStatus::failure(say("The transmitter record cannot be read.",
                                     "L'enregistrement du transmetteur ne peut pas être lu."));
    const QString country =
        fetchLookup(loo_, tra_.rec.PDL_COUNTRY) ? loo_.rec.ABBREVIATION : QString();
    auto transmitter = transmitterRecord(tra_.rec, country);
    const auto bytes = transmitter ? encodeRecord(transmitter.value())
                                   : WorkResult<QByteArray>(transmitter.status());
    if (!bytes)
      return WorkStatus::failure(
          say("The transmitter record cannot be filed: ",
              "L'enregistrement du transmetteur ne peut pas être produit : ") +
          bytes.error());
    transmitter_ = transmitter.value();
    const bool testReturn = tra_.rec.FEDMMNUMBER == kTestTransmitterNumber &&
                            tra_.rec.FEDDATATYPE == QLatin1String("2");
    perFile_ = testReturn ? kRecordsPerTestWorkFile : kRecordsPerWorkFile;

    usr_.clear();
    usr_.rec.AUTOINC = user_;
    contact_ = defaultContact(usr_.fetch(Users::KeyAutoInc) == Status::Ok ? &usr_.rec : nullptr);

    if (WorkStatus s = sums_.create(); !s) return s;
    if (WorkStatus s = startWorkFile(1); !s) return s;
    if (WorkStatus s = addToWorkFile(bytes.value()); !s) return s;
    return eachTaggedPayer();
  }

  WorkStatus eachTaggedPayer() {
    ReturnSelection selection(payers_, pyr_, rcp_);
    tagged_ = selection.tagged();
    if (!goOn()) return {};
    for (;;) {
      const auto read = selection.nextPayer();
      if (!read) return read.status();
      if (read.value() == ReturnSelection::Read::End) return {};
      if (read.value() == ReturnSelection::Read::Payer)
        if (WorkStatus s = filePayer(selection, pyr_.rec); !s || cancelled_) return s;
      ++payersDone_;
      if (!goOn()) return {};
    }
  }

  WorkStatus filePayer(ReturnSelection& selection, const Payer& payer) {
    // Made at the payer's first slip: a payer with nothing to file is passed over whatever its
    // summary fields hold.
    std::optional<RCSumsNR4> sums;
    for (;;) {
      const auto read = selection.nextSlipRecipient();
      if (!read) return read.status();
      if (!read.value()) break;
      if (!sums) {
        auto made = summaryRecord(payer, contact_);
        if (!made) return cannotFile(payer, made.error());
        sums = std::move(made.value());
      }
      const auto slip = slipRecord(rcp_.rec, payer);
      const auto bytes = slip ? encodeRecord(slip.value()) : WorkResult<QByteArray>(slip.status());
      if (!bytes)
        return WorkStatus::failure(
            say("The slip of %1 of %2 cannot be filed: %3",
                "Le feuillet de %1 de %2 ne peut pas être produit : %3")
                .arg(recipientText(rcp_.rec), payerText(payer), bytes.error()));
      addToSummary(*sums, slip.value());
      if (WorkStatus s = makeRoom(); !s) return s;
      if (WorkStatus s = addToWorkFile(bytes.value()); !s) return s;
      ++result_.slips;
      if (sums->NUMBERSLIPS % kSlipsBetweenProgress == 0 && !goOn()) return {};
    }
    if (!sums) return {};

    if (WorkStatus s = makeRoom(); !s) return s;
    sums->CORVANERCTDISKNUMBER = fileNumber_;
    const auto bytes = encodeRecord(*sums);
    if (!bytes) return cannotFile(payer, bytes.error());
    if (WorkStatus s = sums_.appendBytes(bytes.value()); !s) return s;
    if (WorkStatus s = addToWorkFile(QByteArrayView(bytes.value()).first(work_->recordLength()));
        !s)
      return s;
    ++result_.summaries;
    return {};
  }

  WorkStatus cannotFile(const Payer& payer, const QString& why) const {
    return WorkStatus::failure(say("The summary of %1 cannot be filed: %2",
                                   "Le sommaire de %1 ne peut pas être produit : %2")
                                   .arg(payerText(payer), why));
  }

  WorkStatus startWorkFile(int number) {
    if (work_)
      if (WorkStatus s = work_->close(); !s) return s;
    fileNumber_ = number;
    work_ = std::make_unique<FixedFile<RctDataNR4>>(dir_ + returnWorkFileName(number));
    result_.workFiles << work_->fileName();
    return work_->create();
  }

  // A full work file is followed by the next one only once there is a record for it, so that
  // no work file is left empty.
  WorkStatus makeRoom() {
    if (result_.records % perFile_ != 0) return {};
    if (fileNumber_ == kMaxWorkFiles)
      return WorkStatus::failure(
          say("The return needs more than %1 work files of %2 records.",
              "La déclaration demande plus de %1 fichiers de travail de %2 enregistrements.")
              .arg(kMaxWorkFiles)
              .arg(perFile_));
    return startWorkFile(fileNumber_ + 1);
  }

  WorkStatus addToWorkFile(QByteArrayView bytes) {
    if (WorkStatus s = work_->appendBytes(bytes); !s) return s;
    ++result_.records;
    return {};
  }

  // The summary count goes into the transmitter record once every summary is written.
  WorkStatus finish() {
    if (WorkStatus s = work_->close(); !s) return s;
    if (WorkStatus s = sums_.close(); !s) return s;
    transmitter_.SUMMARYCOUNT = result_.summaries;
    FixedFile<RctDataNR4> first(result_.workFiles.first());
    WorkStatus s = first.open();
    if (s) s = first.rewrite(0, transmitter_);
    const WorkStatus closed = first.close();
    if (!s)
      return WorkStatus::failure(say("The summary count cannot be filed: ",
                                     "Le nombre de sommaires ne peut pas être produit : ") +
                                 s.error());
    result_.sumsFile = sums_.fileName();
    return closed;
  }

  bool goOn() {
    if (progress_ && !progress_(payersDone_, tagged_)) cancelled_ = true;
    return !cancelled_;
  }

  const std::int32_t user_;
  const std::vector<std::int32_t>& payers_;
  const QString dir_;
  const Progress& progress_;
  RevCanMakeFileResult result_;
  bool cancelled_ = false;
  qint64 tagged_ = 0;
  qint64 payersDone_ = 0;

  Workspace ws_;
  Table<Transmitter> tra_{ws_, tables::Transmitter};
  Table<Users> usr_{ws_, tables::Users};
  Table<Lookup> loo_{ws_, tables::Lookup};
  Table<Payer> pyr_{ws_, tables::Payer};
  Table<Recipient> rcp_{ws_, tables::Recipient};

  RctDataNR4 transmitter_;
  ReturnContact contact_;
  int perFile_ = kRecordsPerWorkFile;
  int fileNumber_ = 0;
  std::unique_ptr<FixedFile<RctDataNR4>> work_;
  FixedFile<RCSumsNR4> sums_;
};

} // namespace

WorkResult<std::vector<std::int32_t>> readReturnPayers(Table<TagFile>& tags, std::int32_t user) {
  std::vector<std::int32_t> payers;
  if (!readTaggedPayers(tags, kReturnTagNumber, user, &payers))
    return WorkStatus::failure(say("The tagged payers cannot be read.",
                                   "Les payeurs sélectionnés ne peuvent pas être lus."));
  return payers;
}

ReturnSelection::ReturnSelection(const std::vector<std::int32_t>& payers, Table<Payer>& pyr,
                                 Table<Recipient>& rcp)
    : payers_(payers), pyr_(pyr), rcp_(rcp) {}

WorkResult<ReturnSelection::Read> ReturnSelection::nextPayer() {
  if (next_ == payers_.size()) return Read::End;
  pyr_.clear();
  pyr_.rec.AUTOINC = payers_[next_++];
  const Status found = pyr_.fetch(Payer::KeyAutoInc);
  if (found == Status::NotFound) return Read::Deleted;
  if (found != Status::Ok)
    return WorkStatus::failure(say("The payer of a tag cannot be read.",
                                   "Le payeur d'une sélection ne peut pas être lu."));
  rcp_.clear();
  rcp_.rec.PAYERAUTOINC = pyr_.rec.AUTOINC;
  rcp_.setOrder(Recipient::KeyPayer, 1);
  return Read::Payer;
}

WorkResult<bool> ReturnSelection::nextSlipRecipient() {
  Status st;
  while ((st = rcp_.next()) == Status::Ok)
    if (rcp_.rec.PRINT_NR != 0) return true;
  if (st == Status::NotFound) return false;
  return WorkStatus::failure(say("The recipients of %1 cannot be read.",
                                 "Les bénéficiaires de %1 ne peuvent pas être lus.")
                                 .arg(payerText(pyr_.rec)));
}

QString returnWorkFileName(int number) {
  return kWorkFilePrefix + QStringLiteral("%1").arg(number, 3, 10, QChar(u'0'));
}

RevCanMakeFileResult RevCanMakeFile(const Directories& dirs, std::int32_t user,
                                    const std::vector<std::int32_t>& payers,
                                    const QString& workDirectory, const Progress& progress) {
  return ReturnRun(dirs, user, payers, workDirectory, progress).run();
}

} // namespace nr4
