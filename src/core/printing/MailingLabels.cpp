/*
 * Turns a user's tagged payers or print sequence into mailing labels on pages kept in a spool.
 * printLabels picks the job and with it the reader; lay drives either reader the same way: open,
 * total, then next until it reports the end. The label count of a record comes first, and address
 * lines are built only when there are labels to make. lay repeats those lines on a LabelSheet
 * whose sink appends pages to the spool. The positions used are carried along from the skip and
 * come back as skipQty.
 */
#include "core/printing/MailingLabels.h"

#include "core/base/Say.h"
#include "core/data/LookupCodes.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/printing/PageSpool.h"

#include <algorithm>

namespace nr4::printing {
namespace {

bool outside(const QString& province) {
  return province == QLatin1String(kOutsideCode);
}

// The city without the blanks it may end with, then `rest` joined as the label shows it.
QString cityWith(const QString& city, const QString& rest) {
  // Stops at the first character that is not a blank, or when nothing is left: "Toronto  " with ",
  // ON" becomes "Toronto,  ON", and a blank city leaves just `rest`.
  QString line = city;
  while (line.endsWith(u' '))
    line.chop(1);
  return line + rest;
}

QString trimmedRight(QString text) {
  while (text.endsWith(u' '))
    text.chop(1);
  return text;
}

// What a run's reader gives for each record in turn.
enum class Read { Record, Gone, End, Failed };

struct Record {
  std::int32_t labels = 0;
  AddressLines lines;
};

// One reader a job: the records of the run in their order, each as its labels.
class Reader {
public:
  virtual ~Reader() = default;
  // Opens the files and places before the first record; false when a failure was reported.
  virtual bool open() = 0;
  virtual qint64 total() = 0;
  virtual Read next(Record* record) = 0;
  virtual QString failure() const = 0;
};

// No code, no such entry and a read that fails all give a blank name, so a country never stops the
// run.
QString countryOf(Table<Lookup>& loo, std::int32_t autoInc) {
  return autoInc != 0 && fetchLookup(loo, autoInc) ? loo.rec.DESC : QString();
}

class PayerReader final : public Reader {
public:
  PayerReader(const Directories& dirs, const LabelRun& run) : ws_(dirs), run_(run) {}
  bool open() override {
    if (!tags_.open() || !pyr_.open() || !loo_.open()) return false;
    tags_.clear();
    tags_.rec.USR = run_.user;
    tags_.rec.TBL = static_cast<int>(LabelJob::Payer);
    tags_.setOrder(TagFile::PayerKey, 2);
    return true;
  }
  qint64 total() override { return tags_.countRange(); }
  Read next(Record* record) override {
    const Status st = tags_.next();
    if (st == Status::NotFound) return Read::End;
    if (st != Status::Ok) return Read::Failed;
    pyr_.clear();
    pyr_.rec.AUTOINC = tags_.rec.PTR;
    const Status found = pyr_.fetch(Payer::KeyAutoInc);
    if (found == Status::NotFound) return Read::Gone;
    if (found != Status::Ok) return Read::Failed;
    // The count decides first, so a payer without labels costs no country lookup.
    record->labels = payerLabelCount(pyr_.rec, run_.chosen);
    if (record->labels > 0)
      record->lines = payerAddressLines(pyr_.rec, countryOf(loo_, pyr_.rec.PDL_SLIPCOUNTRY));
    return Read::Record;
  }
  QString failure() const override {
    return say("The tagged payers cannot be read.",
               "Les payeurs sélectionnés ne peuvent pas être lus.");
  }

private:
  // Declared before the tables, which are built on it and so must be destroyed first.
  Workspace ws_;
  const LabelRun& run_;
  Table<TagFile> tags_{ws_, tables::TagFile_};
  Table<Payer> pyr_{ws_, tables::Payer};
  Table<Lookup> loo_{ws_, tables::Lookup};
};

class RecipientReader final : public Reader {
public:
  RecipientReader(const Directories& dirs, const LabelRun& run) : ws_(dirs), run_(run) {}
  bool open() override {
    if (!one_.open() || !rcp_.open() || !loo_.open()) return false;
    one_.clear();
    one_.rec.USER = run_.user;
    one_.rec.TAGNUMBER = static_cast<int>(LabelJob::Recipient);
    one_.setOrder(PrintOne::KeyPrintSeq, 2);
    return true;
  }
  qint64 total() override { return one_.countRange(); }
  Read next(Record* record) override {
    const Status st = one_.next();
    if (st == Status::NotFound) return Read::End;
    if (st != Status::Ok) return Read::Failed;
    rcp_.clear();
    rcp_.rec.AUTOINC = one_.rec.RCPTAUTOINC;
    const Status found = rcp_.fetch(Recipient::KeyAutoInc);
    if (found == Status::NotFound) return Read::Gone;
    if (found != Status::Ok) return Read::Failed;
    record->labels = recipientLabelCount(rcp_.rec, run_.chosen);
    if (record->labels > 0)
      record->lines = recipientAddressLines(rcp_.rec, countryOf(loo_, rcp_.rec.PDL_COUNTRY));
    return Read::Record;
  }
  QString failure() const override {
    return say("The recipients to print cannot be read.",
               "Les bénéficiaires à imprimer ne peuvent pas être lus.");
  }

private:
  Workspace ws_;
  const LabelRun& run_;
  Table<PrintOne> one_{ws_, tables::PrintOne};
  Table<Recipient> rcp_{ws_, tables::Recipient};
  Table<Lookup> loo_{ws_, tables::Lookup};
};

LabelRunResult lay(Reader& reader, const LabelRun& run, PageSpool& spool,
                   const Progress& progress) {
  LabelRunResult result;
  const auto failed = [&result](const QString& why) {
    result.outcome = LabelRunResult::Outcome::Failed;
    result.message = why;
    return result;
  };
  if (!reader.open()) return failed(reader.failure());
  const qint64 total = reader.total();
  const LabelStock stock = labelStock(run.chosen.formType);
  // Declared before the sheet, whose sink writes the reason here; unspooled reads it only after a
  // call on the sheet has returned false.
  QString spoolError;
  LabelSheet sheet(stock, run.offsets, [&spool, &spoolError](const Page& page) {
    return spool.append(page, &spoolError);
  });
  const auto unspooled = [&] {
    return failed(say("The labels cannot be kept for printing: %1.",
                      "Les étiquettes ne peuvent pas être gardées pour l'impression : %1.")
                      .arg(spoolError));
  };
  const std::vector<LabelLine> pattern = testPattern();
  std::int64_t used = run.chosen.skip; // "SkipQty": the positions used before the first label
  if (!sheet.skip(used)) return unspooled();
  qint64 read = 0;
  for (;;) {
    // Asked before each record, so a cancel leaves no record half laid; lay takes no page back
    // from the spool, and skipQty stays 0.
    if (progress && !progress(read, total)) {
      result.outcome = LabelRunResult::Outcome::Cancelled;
      return result;
    }
    Record record;
    const Read r = reader.next(&record);
    if (r == Read::End) break;
    if (r == Read::Failed) return failed(reader.failure());
    // Counted before the skip below, so that progress also moves past records gone or without
    // labels.
    ++read;
    if (r == Read::Gone || record.labels == 0) continue;
    const std::vector<LabelLine> lines = run.test ? pattern : placeLines(record.lines);
    for (std::int32_t i = 0; i < record.labels; ++i)
      if (!sheet.add(lines)) return unspooled();
    result.labels += record.labels;
    // Only the place on the last sheet matters: with 30 positions a sheet, 28 used and 5 more
    // labels make 33, which leaves 3 used on the next sheet. At 0 the next label starts a fresh
    // sheet.
    used = (used + record.labels) % stock.perSheet();
    if (run.test) break;
  }
  if (!sheet.finish()) return unspooled();
  if (progress) progress(total, total);
  // The remainder is taken again for a run that laid nothing: `used` is then still the skip as
  // given, which may be a sheet or more.
  result.skipQty = std::int32_t(used % stock.perSheet());
  result.outcome = LabelRunResult::Outcome::Made;
  return result;
}

} // namespace

// The two choices do not add up: the larger count wins, and the extras come on top even when
// neither is chosen. With 5 slips, 8 recipients on file, both choices and 2 extras the payer gets
// 10 labels. A negative count in the record is taken as 0.
std::int32_t payerLabelCount(const Payer& p, const LabelPrintSettings& chosen) {
  std::int32_t n = 0;
  if (chosen.nr4Slips) n = p.NUMBERSLIPSNR;
  if (chosen.onFile && p.NUMBERONFILE > n) n = p.NUMBERONFILE;
  return std::max(0, n) + chosen.extras;
}

std::int32_t recipientLabelCount(const Recipient& r, const LabelPrintSettings& chosen) {
  return chosen.onFile || (chosen.nr4Slips && r.PRINT_NR != 0) ? 1 : 0;
}

// Lines left blank keep their place here. For an outside province the postal code moves up beside
// the city, which frees the sixth line for the country.
AddressLines payerAddressLines(const Payer& p, const QString& country) {
  AddressLines lines{p.SLIPNAME_01, p.SLIPNAME_02, p.SLIPADDR_01, p.SLIPADDR_02};
  if (outside(p.SLIPPROV)) {
    lines[4] = cityWith(p.SLIPCITY, QStringLiteral("   ") + p.SLIPPCODE);
    lines[5] = country;
  } else {
    lines[4] = cityWith(p.SLIPCITY, QStringLiteral(",  ") + p.SLIPPROV);
    lines[5] = p.SLIPPCODE;
  }
  return lines;
}

AddressLines recipientAddressLines(const Recipient& r, const QString& country) {
  AddressLines lines{r.NAME_01, r.NAME_02, r.ADDR_01, r.ADDR_02};
  if (outside(r.PROV)) {
    lines[4] = cityWith(r.CITY, {});
    // Country and postal code share the last line: "France  " and "75001" give "France 75001", and
    // without a country the code has no blank before it.
    lines[5] = country.isEmpty() ? r.PCODE : trimmedRight(country) + u' ' + r.PCODE;
  } else {
    lines[4] = cityWith(r.CITY, QStringLiteral(",  ") + r.PROV);
    lines[5] = r.PCODE;
  }
  return lines;
}

LabelRunResult PrintPayerLabels(const Directories& dirs, const LabelRun& run, PageSpool& spool,
                                const Progress& progress) {
  PayerReader reader(dirs, run);
  return lay(reader, run, spool, progress);
}

LabelRunResult PrintRecipientLabels(const Directories& dirs, const LabelRun& run, PageSpool& spool,
                                    const Progress& progress) {
  RecipientReader reader(dirs, run);
  return lay(reader, run, spool, progress);
}

LabelRunResult printLabels(const Directories& dirs, const LabelRun& run, PageSpool& spool,
                           const Progress& progress) {
  // Any job but Payer runs as recipient labels.
  return run.job == LabelJob::Payer ? PrintPayerLabels(dirs, run, spool, progress)
                                    : PrintRecipientLabels(dirs, run, spool, progress);
}

} // namespace nr4::printing
