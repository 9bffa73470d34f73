#include "core/efile/WorkRecordWriter.h"

#include "core/base/Platform.h"
#include "core/base/Say.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <algorithm>

namespace nr4 {
namespace {

constexpr QLatin1StringView kWorkFilePrefix("NR4RCTTAX.");
// The temporary directory of a run's work records: NR4RCTTAX- and six characters.
constexpr QLatin1StringView kPendingPrefix("NR4RCTTAX-");

bool isDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

// The temporary directories of the writers alive in this program: a check made again while the
// problems of the last one are listed must leave that one's records alone.
QMutex liveMutex;
QSet<QString> liveDirectories;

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

WorkStatus cannotFile(const Payer& payer, const QString& why) {
  return WorkStatus::failure(say("The summary of %1 cannot be filed: %2",
                                 "Le sommaire de %1 ne peut pas être produit : %2")
                                 .arg(payerText(payer), why));
}

} // namespace

WorkRecordWriter::WorkRecordWriter(QString workDirectory) : dir_(std::move(workDirectory)) {}

WorkRecordWriter::~WorkRecordWriter() {
  discard();
}

void WorkRecordWriter::discard() {
  current_.reset();
  first_.reset();
  sums_.reset();
  if (temporary_) {
    const QMutexLocker lock(&liveMutex);
    liveDirectories.remove(QDir::cleanPath(temporary_->path()));
  }
  temporary_.reset(); // removes the directory with what is left in it
}

void WorkRecordWriter::fail(const WorkStatus& why) {
  if (!failure_.ok()) return;
  failure_ = why;
  discard();
}

// A run killed before it filed its records left their directory behind: it goes with the next
// run's start, which holds the filing lock. A link at such a name is removed, never followed.
void WorkRecordWriter::removeLeftovers() const {
  const QMutexLocker lock(&liveMutex);
  const QDir dir(dir_);
  for (const QFileInfo& entry : dir.entryInfoList(
           {kPendingPrefix + u'*'}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
    if (entry.fileName().size() == kPendingPrefix.size() + 6 &&
        !liveDirectories.contains(QDir::cleanPath(entry.absoluteFilePath()))) {
      if (entry.isDir() && !entry.isSymLink())
        QDir(entry.filePath()).removeRecursively();
      else
        QFile::remove(entry.filePath());
    }
}

void WorkRecordWriter::start(const RctDataNR4& transmitter, bool testReturn) {
  if (!failure_.ok()) return;
  removeLeftovers();
  started_ = true;
  temporary_.emplace(dir_ + kPendingPrefix + QStringLiteral("XXXXXX"));
  if (!temporary_->isValid())
    return fail(WorkStatus::failure(
        say("The work file %1 cannot be created: %2.",
            "Le fichier de travail %1 ne peut pas être créé : %2.")
            .arg(shown(dir_ + returnWorkFileName(1)), temporary_->errorString())));
  {
    const QMutexLocker lock(&liveMutex);
    liveDirectories.insert(QDir::cleanPath(temporary_->path()));
  }
  made_ = temporary_->path() + u'/';
  transmitter_ = transmitter;
  perFile_ = testReturn ? kRecordsPerTestWorkFile : kRecordsPerWorkFile;
  const auto bytes = encodeRecord(transmitter);
  if (!bytes)
    return fail(
        WorkStatus::failure(say("The transmitter record cannot be filed: ",
                                "L'enregistrement du transmetteur ne peut pas être produit : ") +
                            bytes.error()));
  sums_ = std::make_unique<FixedFile<RCSumsNR4>>(made_ + QLatin1String(kReturnSumsFile));
  WorkStatus s = sums_->create();
  if (s) s = startWorkFile(1);
  if (s) s = addToWorkFile(bytes.value());
  if (!s) fail(s);
}

void WorkRecordWriter::slip(const Payer& payer, const ReturnContact& contact, const Recipient& rcp,
                            const WorkResult<RCSlipNR4>& made) {
  if (!writing()) return;
  // Made at the payer's first slip: a payer with nothing to file is passed over whatever its
  // summary fields hold.
  if (!summary_) {
    auto sums = summaryRecord(payer, contact);
    if (!sums) return fail(cannotFile(payer, sums.error()));
    summary_ = std::move(sums.value());
  }
  const auto bytes = made ? encodeRecord(made.value()) : WorkResult<QByteArray>(made.status());
  if (!bytes)
    return fail(WorkStatus::failure(say("The slip of %1 of %2 cannot be filed: %3",
                                        "Le feuillet de %1 de %2 ne peut pas être produit : %3")
                                        .arg(recipientText(rcp), payerText(payer), bytes.error())));
  addToSummary(*summary_, made.value());
  WorkStatus s = makeRoom();
  if (s) s = addToWorkFile(bytes.value());
  if (!s) return fail(s);
  ++result_.slips;
}

void WorkRecordWriter::endPayer(const Payer& payer) {
  std::optional<RCSumsNR4> sums = std::exchange(summary_, std::nullopt);
  if (!writing() || !sums) return;
  WorkStatus s = makeRoom();
  if (!s) return fail(s);
  sums->CORVANERCTDISKNUMBER = fileNumber_;
  const auto bytes = encodeRecord(*sums);
  if (!bytes) return fail(cannotFile(payer, bytes.error()));
  s = sums_->appendBytes(bytes.value());
  if (s) s = addToWorkFile(QByteArrayView(bytes.value()).first(workFile().recordLength()));
  if (!s) return fail(s);
  ++result_.summaries;
}

// The summary count goes into the transmitter record once every summary is written.
void WorkRecordWriter::finish() {
  if (!writing()) return;
  WorkStatus s = current_ ? current_->close() : WorkStatus();
  if (s) s = sums_->close();
  if (!s) return fail(s);
  transmitter_.SUMMARYCOUNT = result_.summaries;
  s = first_->rewrite(0, transmitter_);
  const WorkStatus closed = first_->close();
  if (!s)
    return fail(WorkStatus::failure(say("The summary count cannot be filed: ",
                                        "Le nombre de sommaires ne peut pas être produit : ") +
                                    s.error()));
  if (!closed) return fail(closed);
  if (result_.summaries == 0)
    fail(WorkStatus::failure(
        say("None of the payers selected has a recipient with an NR4 slip, so there is no "
            "return to make.",
            "Aucun des payeurs choisis n'a de bénéficiaire avec un feuillet NR4; il n'y a "
            "donc aucune déclaration à produire.")));
}

RevCanMakeFileResult WorkRecordWriter::failed(const QString& why) {
  discard();
  // A return that was not completed leaves nothing that could be taken for one.
  (void)removeLastRun();
  RevCanMakeFileResult ended;
  ended.outcome = RevCanMakeFileResult::Outcome::Failed;
  ended.message = why;
  return ended;
}

RevCanMakeFileResult WorkRecordWriter::file(const Progress& progress) {
  if (filed_) return failed({});
  filed_ = true;
  if (!failure_.ok()) return failed(failure_.error());
  if (!started_) return failed({});
  QStringList from = result_.workFiles;
  from << sums_->fileName();
  const qint64 total = from.size();
  // Once files are being moved, the run goes to its end: it is quick, and stopping halfway
  // would leave neither the last run nor this one.
  if (progress && !progress(0, total)) {
    discard();
    RevCanMakeFileResult ended;
    ended.outcome = RevCanMakeFileResult::Outcome::Cancelled;
    return ended;
  }
  if (WorkStatus s = removeLastRun(); !s) return failed(s.error());
  QStringList moved;
  for (const QString& name : std::as_const(from)) {
    const QString to = dir_ + QFileInfo(name).fileName();
    if (!QFile::rename(name, to)) {
      for (const QString& done : std::as_const(moved))
        QFile::remove(done);
      return failed(say("The work file %1 cannot be put in place: %2.",
                        "Le fichier de travail %1 ne peut pas être mis en place : %2.")
                        .arg(shown(to), QFile(name).errorString()));
    }
    moved << to;
    if (progress) (void)progress(moved.size(), total);
  }
  if (QString why; !platform::syncDirectory(dir_, &why)) {
    for (const QString& done : std::as_const(moved))
      QFile::remove(done);
    return failed(say("The work files cannot be put in place in %1: %2.",
                      "Les fichiers de travail ne peuvent pas être mis en place dans %1 : %2.")
                      .arg(shown(dir_), why));
  }
  RevCanMakeFileResult r = result_;
  r.sumsFile = moved.takeLast();
  r.workFiles = moved;
  r.outcome = RevCanMakeFileResult::Outcome::Done;
  discard();
  return r;
}

// The work files of the last run go first, whatever their number, so that no file of it is
// ever read as part of this one. A link at a work file's name goes too (the listing's System
// gives the links that lead nowhere); removing it never touches what it points to.
WorkStatus WorkRecordWriter::removeLastRun() {
  const QDir dir(dir_);
  QStringList stale;
  for (const QString& name : dir.entryList({kWorkFilePrefix + u'*'}, QDir::Files | QDir::System)) {
    const QStringView number = QStringView(name).sliced(kWorkFilePrefix.size());
    if (number.size() == 3 && std::all_of(number.begin(), number.end(), isDigit))
      stale << dir_ + name;
  }
  stale << dir_ + QStringLiteral("RCSlipNR4") << dir_ + QLatin1String(kReturnSumsFile);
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

WorkStatus WorkRecordWriter::startWorkFile(int number) {
  fileNumber_ = number;
  auto file = std::make_unique<FixedFile<RctDataNR4>>(made_ + returnWorkFileName(number));
  result_.workFiles << file->fileName();
  const WorkStatus s = file->create();
  if (!first_) {
    first_ = std::move(file);
    return s;
  }
  if (current_)
    if (WorkStatus closed = current_->close(); !closed) return closed;
  current_ = std::move(file);
  return s;
}

// A full work file is followed by the next one only once there is a record for it, so that
// no work file is left empty.
WorkStatus WorkRecordWriter::makeRoom() {
  if (result_.records % perFile_ != 0) return {};
  if (fileNumber_ == kMaxWorkFiles)
    return WorkStatus::failure(
        say("The return needs more than %1 work files of %2 records.",
            "La déclaration demande plus de %1 fichiers de travail de %2 enregistrements.")
            .arg(kMaxWorkFiles)
            .arg(perFile_));
  return startWorkFile(fileNumber_ + 1);
}

WorkStatus WorkRecordWriter::addToWorkFile(QByteArrayView bytes) {
  if (WorkStatus s = workFile().appendBytes(bytes); !s) return s;
  ++result_.records;
  return {};
}

} // namespace nr4
