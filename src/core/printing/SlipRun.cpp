/*
 * Makes the pages of one copy of the slips from the stored print sequence. start opens the tables
 * and the spool and must succeed before step, which calls row until its time is up. row reads one
 * entry with its recipient and payer, fills a slip and either adds it to the three-up form or puts
 * a page of its own for the recipient copy. All pages reach the spool through put, and errors end
 * in fail, which records the message. runToEnd drives the whole sequence, and recipientPdfNames
 * makes file names from the recorded recipient pages.
 */
#include "core/printing/SlipRun.h"

#include "core/base/Say.h"
#include "core/data/LookupCodes.h"
#include "core/data/Table.h"
#include "core/selection/Selection.h"

#include <QHash>
#include <QRegularExpression>

namespace nr4::printing {

struct SlipRun::Tables {
  explicit Tables(Directories dirs) : ws(std::move(dirs)) {}
  // Declared before the tables, because they are built from it and are destroyed before it.
  Workspace ws;
  Table<PrintOne> one{ws, tables::PrintOne};
  Table<Recipient> recipients{ws, tables::Recipient};
  Table<Payer> payers{ws, tables::Payer};
  Table<Lookup> loo{ws, tables::Lookup};
  QHash<std::int32_t, QString> countries; // by lookup record number
  std::int32_t payer = 0;                 // the one in payers.rec

  QString country(std::int32_t autoInc) {
    if (autoInc == 0) return {};
    auto it = countries.find(autoInc);
    // A record that is not found is kept as a blank name, so it is looked up once and not again
    // for every slip.
    if (it == countries.end())
      it = countries.insert(autoInc, fetchLookup(loo, autoInc) ? loo.rec.DESC : QString());
    return *it;
  }
};

SlipRun::SlipRun(Directories dirs, std::int32_t user, SlipCopy copy, QLocale locale,
                 std::shared_ptr<PageSpool> into)
    : copy_(copy), locale_(std::move(locale)), user_(user),
      tables_(std::make_unique<Tables>(std::move(dirs))),
      spool_(into ? std::move(into) : std::make_shared<PageSpool>()) {}

SlipRun::~SlipRun() = default;

// Returns false so that callers can end with "return fail(...)". The discard empties the whole
// spool, including pages that a spool handed to the constructor already held.
bool SlipRun::fail(const QString& why) {
  failed_ = true;
  message_ = why;
  spool_->discard();
  return false;
}

bool SlipRun::put(const Page& page) {
  QString error;
  if (spool_->append(page, &error)) return true;
  return fail(say("The pages cannot be kept: %1.", "Les pages ne peuvent pas être gardées : %1.")
                  .arg(error));
}

bool SlipRun::start() {
  Tables& t = *tables_;
  for (TableBase* table :
       std::initializer_list<TableBase*>{&t.one, &t.recipients, &t.payers, &t.loo})
    if (!table->open())
      return fail(say("The slips cannot be read.", "Les feuillets ne peuvent pas être lus."));
  QString error;
  // A spool handed over already open keeps its pages, and the pages of this copy follow them.
  if (!spool_->isOpen() && !spool_->open(&error))
    return fail(say("The pages cannot be kept: %1.", "Les pages ne peuvent pas être gardées : %1.")
                    .arg(error));
  t.one.clear();
  t.one.rec.USER = user_;
  t.one.rec.TAGNUMBER = tagjob::Slips;
  t.one.setOrder(PrintOne::KeyPrintSeq, 2);
  total_ = t.one.count();
  if (total_ < 0)
    return fail(say("The slips cannot be read.", "Les feuillets ne peuvent pas être lus."));
  t.one.setStart();
  // The recipient copy leaves threeUp_ null, and row tests that pointer rather than copy_. The
  // lambda sends the form's pages through put, so a failed append is recorded here.
  if (copy_ != SlipCopy::Recipient)
    threeUp_ = std::make_unique<FormNR4Slip3upPlain>(
        copy_ == SlipCopy::Government ? FormNR4Slip3upPlain::Copy::Government
                                      : FormNR4Slip3upPlain::Copy::Payer,
        [this](const Page& page) { return put(page); });
  return true;
}

// One row of the print sequence; false when the copy ends (done or failed).
bool SlipRun::row() {
  Tables& t = *tables_;
  const Status st = t.one.next();
  if (st == Status::NotFound) {
    finished_ = true;
    if (threeUp_) threeUp_->finish(); // a failure to keep the last page was recorded
    return false;
  }
  if (st != Status::Ok)
    return fail(say("The slips cannot be read.", "Les feuillets ne peuvent pas être lus."));
  // Counted before the row is judged, so rows passed over below still move the progress towards
  // the total.
  ++done_;
  t.recipients.clear();
  t.recipients.rec.AUTOINC = t.one.rec.RCPTAUTOINC;
  const Status rs = t.recipients.fetch(Recipient::KeyAutoInc);
  // Successive rows of one payer reuse the record in payers.rec. A payer that is not found sets
  // t.payer to 0, so a later row cannot take what is left in the record for its own payer.
  if (t.payer != t.one.rec.PAYERAUTOINC) {
    t.payers.clear();
    t.payers.rec.AUTOINC = t.one.rec.PAYERAUTOINC;
    const Status ps = t.payers.fetch(Payer::KeyAutoInc);
    if (ps != Status::Ok && ps != Status::NotFound)
      return fail(say("The slips cannot be read.", "Les feuillets ne peuvent pas être lus."));
    t.payer = ps == Status::Ok ? t.one.rec.PAYERAUTOINC : 0;
  }
  if (rs != Status::Ok && rs != Status::NotFound)
    return fail(say("The slips cannot be read.", "Les feuillets ne peuvent pas être lus."));
  // A recipient or payer deleted at another station since the selection has no slip left.
  if (rs == Status::NotFound || t.payer == 0) return true;
  const Recipient& r = t.recipients.rec;
  const Payer& p = t.payers.rec;
  const SlipFields slip =
      fillSlip(p, r, {t.country(r.PDL_COUNTRY), t.country(p.PDL_SLIPCOUNTRY)}, locale_);
  if (threeUp_) return threeUp_->add(p.AUTOINC, slip);
  // One entry for each recipient page, in the order the pages are put.
  recipientPages_.push_back({p.AUTOINC, r.AUTOINC, p.USER_ID, r.USER_ID, r.NAME_01});
  return put(FormNR4Slip2upPlain(slip, r.LANGUAGEISFRENCH != 0));
}

// The time is tested after a row, so each call on a live run tries at least one, even with an
// expired deadline. False means the end or a failure, and failed_ tells them apart.
bool SlipRun::step(QDeadlineTimer deadline) {
  if (failed_ || finished_) return false;
  do {
    if (!row()) return false;
  } while (!deadline.hasExpired());
  return !failed_ && !finished_;
}

// Rows are made in slices of about 100 ms with progress asked in between. When it answers false,
// so does this function, but the run is not marked as failed.
bool runToEnd(SlipRun& run, const Progress& progress) {
  if (!run.start()) return false;
  while (run.step(QDeadlineTimer(100)))
    if (progress && !progress(run.done(), run.total())) return false;
  if (run.failed()) return false;
  // A Cancel that comes as the last row is made still stops the copy.
  return !progress || progress(run.done(), run.total());
}

std::vector<QString> recipientPdfNames(const std::vector<RecipientPage>& pages) {
  // Letters and digits of any language, and the few marks every file system takes.
  static const QRegularExpression unsafe(QStringLiteral("[^\\p{L}\\p{N} ._()&,'+-]+"));
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  std::vector<QString> names;
  names.reserve(pages.size());
  QHash<QString, int> uses;
  for (const RecipientPage& p : pages) {
    QString name = QStringList{p.payerId, p.recipientId, p.name}.join(u' ');
    // A blank recipient id leaves two spaces after the join: "P1  A/B" becomes "P1  A_B" and then
    // "P1 A_B".
    name.replace(unsafe, QStringLiteral("_")).replace(spaces, QStringLiteral(" "));
    name = name.trimmed();
    // A name that starts with a dot would be a hidden file on Unix systems.
    while (name.startsWith(u'.'))
      name.remove(0, 1);
    // The cut comes before the suffix and ".pdf", so the final name can be longer than 120.
    // Trimming again removes a space that the dots or the cut left at either end.
    name = name.left(120).trimmed();
    if (name.isEmpty()) name = QStringLiteral("recipient");
    names.push_back(name);
    // Counted without regard to case, since some file systems take "Abc" and "ABC" for the same
    // name.
    ++uses[name.toCaseFolded()];
  }
  // A second pass, because a clash is known only when all names are counted; the first of them
  // gets a suffix too. "P1 R2 Abc" and "P1 R2 ABC" for recipients 12 and 15 become "P1 R2 Abc
  // (12).pdf" and "P1 R2 ABC (15).pdf".
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (uses.value(names[i].toCaseFolded()) > 1)
      names[i] += QStringLiteral(" (%1)").arg(pages[i].recipient);
    names[i] += QStringLiteral(".pdf");
  }
  return names;
}

} // namespace nr4::printing
