/*
 * Walks the summary tags of one operator, totals the slips of each tagged payer and appends that
 * payer's page to the spool once per copy. The tag gives the payer number, the payer record the
 * key for slipTotals, and the totals reach the page through summaryFigures, summaryForm and
 * summaryPage. A failure or a cancel discards the spool, so the pages of earlier payers go too.
 */
#include "core/printing/FormNR4SumWMF.h"

#include "core/base/DateText.h"
#include "core/base/Say.h"
#include "core/data/LookupCodes.h"
#include "core/data/Table.h"
#include "core/printing/SummaryForm.h"
#include "core/selection/Selection.h"

#include <optional>

namespace nr4::printing {
namespace {

// Failing returns go through here because the spool may already hold the pages of earlier payers.
SummaryRunResult failed(PageSpool& spool, QString why) {
  spool.discard();
  return {SummaryRunResult::Outcome::Failed, std::move(why), 0};
}

// The slip count and totals of the payer in pyr.rec: its recipients with an NR4 slip.
bool slipTotals(Table<Recipient>& rcp, std::int32_t payer, SummaryFigures* f) {
  rcp.clear();
  rcp.rec.PAYERAUTOINC = payer;
  rcp.setOrder(Recipient::KeyPayer, 1);
  Status st;
  // The order is fixed on the payer, so NotFound is the normal end, also for a payer without
  // recipients (zero totals). Another status means the totals are incomplete, and the caller gets
  // false.
  while ((st = rcp.next()) == Status::Ok) {
    if (rcp.rec.PRINT_NR == 0) continue;
    ++f->slips;
    f->gross += rcp.rec.BOX16_GROSS + rcp.rec.BOX26_GROSS;
    f->tax += rcp.rec.BOX17_WITHHELD + rcp.rec.BOX27_WITHHELD;
  }
  return st == Status::NotFound;
}

} // namespace

SummaryRunResult FormNR4SumWMF(const Directories& dirs, std::int32_t user, int copies,
                               const QDate& today, const QLocale& locale, PageSpool& spool,
                               const Progress& report) {
  Workspace ws{dirs};
  Table<TagFile> tags(ws, tables::TagFile_);
  Table<Payer> pyr(ws, tables::Payer);
  Table<Recipient> rcp(ws, tables::Recipient);
  Table<Users> usr(ws, tables::Users);
  Table<Lookup> loo(ws, tables::Lookup);
  if (!tags.open() || !pyr.open() || !rcp.open() || !usr.open() || !loo.open())
    return failed(spool, say("The summary's files cannot be opened.",
                             "Les fichiers du sommaire ne peuvent pas être ouverts."));

  std::optional<Users> operatorRecord;
  usr.clear();
  usr.rec.AUTOINC = user;
  // An operator record that cannot be read does not stop the run: the form is then made without
  // one.
  if (usr.fetch(Users::KeyAutoInc) == Status::Ok) operatorRecord = usr.rec;
  const QString dateText = reportDateText(today, locale);

  tags.clear();
  tags.rec.USR = user;
  tags.rec.TBL = tagjob::Summary;
  // The two fixed key fields are the operator and the job, so the count and the walk leave out
  // other operators' tags and other jobs.
  tags.setOrder(TagFile::PayerKey, 2);
  const qint64 total = tags.countRange();
  tags.setStart();
  SummaryRunResult result{SummaryRunResult::Outcome::Done, {}, 0};
  qint64 read = 0;
  Status st;
  QString error;
  while ((st = tags.next()) == Status::Ok) {
    // Asked before the payer's work, so the count is of tags finished: three tags report 0, 1 and
    // 2 of 3 here, and 3 of 3 comes after the loop. A tag whose payer is gone counts here but not
    // in result.payers.
    if (!report(read++, total)) {
      spool.discard();
      return {SummaryRunResult::Outcome::Cancelled, {}, 0};
    }
    pyr.clear();
    pyr.rec.AUTOINC = tags.rec.PTR;
    const Status found = pyr.fetch(Payer::KeyAutoInc);
    if (found == Status::NotFound) continue; // deleted since it was tagged
    if (found != Status::Ok)
      return failed(spool, say("The payer of a tag cannot be read.",
                               "Le payeur d'une sélection ne peut pas être lu."));
    const Payer payer = pyr.rec;
    SummaryFigures slips;
    if (!slipTotals(rcp, payer.AUTOINC, &slips))
      return failed(spool, say("The recipients of %1 cannot be read.",
                               "Les bénéficiaires de %1 ne peuvent pas être lus.")
                               .arg(payer.SLIPNAME_01));
    // A country number without a lookup record leaves the country blank instead of failing the
    // run.
    const QString country = fetchLookup(loo, payer.PDL_SLIPCOUNTRY) ? loo.rec.DESC : QString();
    const Page page =
        summaryPage(summaryForm(payer, summaryFigures(payer, slips.slips, slips.gross, slips.tax),
                                country, operatorRecord, dateText),
                    locale);
    for (int copy = 0; copy < copies; ++copy)
      if (!spool.append(page, &error))
        return failed(spool, say("The summary's pages cannot be written: %1.",
                                 "Les pages du sommaire ne peuvent pas être écrites : %1.")
                                 .arg(error));
    ++result.payers;
  }
  if (st != Status::NotFound)
    return failed(spool, say("The tagged payers cannot be read.",
                             "Les payeurs sélectionnés ne peuvent pas être lus."));
  // The answer is ignored here: every page is already in the spool, so a cancel comes too late.
  report(total, total);
  return result;
}

} // namespace nr4::printing
