/*
 * Holds the rules of a recipient: its built names, panel texts, slip flag and save.
 * prepareRecipientForSave brings the buffer in order and sets the flag; storeRecipient then writes
 * the recipient and adjusts the payer's counts in one transaction, so that neither is kept without
 * the other. The count change comes from comparing the flag as stored with the flag as written.
 */
#include "core/maintenance/RecipientRules.h"

#include "core/base/Globals.h"
#include "core/base/Text.h"

namespace nr4 {
namespace {
constexpr qsizetype kNameWidth = 30; // EMP:NAME_01, EMP:NAME_02

// An empty type sorts before "3" and so counts as built, although BuildRecipientNames leaves its
// names alone.
bool isBuiltType(const QString& type) {
  // Types compare as text, as they are stored: "1" and "2" come before "3".
  return trimTrailingBlanks(type) < QLatin1String("3");
}

// "AA", "BB" and "C" give "AA, BB C". The reserve of 3 covers the comma and the two blanks.
QString personName(const QString& surname, const QString& given, const QString& initial) {
  // Built in one buffer: the import builds the names of every recipient it reads.
  const QStringView last = withoutTrailingBlanks(surname), first = withoutTrailingBlanks(given);
  QString line;
  line.reserve(last.size() + first.size() + initial.size() + 3);
  line.append(last).append(u", ").append(first).append(u' ').append(initial);
  // Trimming follows the cut to 30 characters, so a cut that falls just after a blank leaves none
  // at the end. With all parts blank only "," remains, which the length test below turns into an
  // empty name.
  line.truncate(withoutTrailingBlanks(QStringView(line).left(kNameWidth)).size());
  return line.size() < 2 ? QString() : line;
}

struct Exemption {
  char16_t code;
  const char* description;
};
constexpr Exemption kExemptions[] = {
    {u'G', "Artistic royalty"},
    {u'H', "Approved agent"},
    {u'I', "USA tax treaty"},
    {u'J', "Reduced rate"},
    {u'M', "Capital gains dividends"},
    {u'N', "Transportation leasing"},
    {u'O', "R&D cost-sharing"},
    {u'P', "Tax treaty - administration fees"},
    {u'Q', "Tax treaty - investment income"},
    {u'R', "Tax treaty - 212(1)(b) ...."},
    {u'S', "Income Tax Act - other"},
    {u'T', "Tax treaty - other"},
    {u'U', "Non-resident actor"},
};

bool positive(const Money& m) {
  return m > Money::money(0);
}

// The recipients of `payer` now on file, or only those with a slip: for a count that has
// reached the largest number its field holds, whose true value it no longer tells.
qint64 recipientsOf(Workspace& ws, std::int32_t payer, bool slipsOnly) {
  // A table of its own keeps the caller's order, filter and buffer undisturbed during the count.
  Table<Recipient> t(ws, tables::Recipient);
  // If the table cannot be opened, the count stays at its ceiling instead of dropping to a wrong
  // number.
  if (!t.open()) return kMaxCount;
  t.clear();
  t.rec.PAYERAUTOINC = payer;
  t.setOrder(Recipient::KeyPayer, 1);
  if (!slipsOnly) return t.countRange();
  t.setFilter([](const Recipient& r) { return r.PRINT_NR != 0; });
  t.setStart();
  qint64 n = 0;
  while (t.next() == Status::Ok)
    ++n;
  return n;
}
} // namespace

RecipientTypeLayout ApplyRecipientType(Recipient& r) {
  RecipientTypeLayout layout;
  layout.secondPerson = trimTrailingBlanks(r.RCPTTYPE) == QLatin1String("2");
  if (!isBuiltType(r.RCPTTYPE)) {
    layout.firstPerson = false;
    layout.namesBuilt = false;
    layout.identificationEnglish = "Business number";
    layout.identificationFrench = "Numéro d'entreprise";
  }
  BuildRecipientNames(r);
  return layout;
}

// Type "1" clears the second name and type "2" builds both; other types keep the names as they
// stand, since they are typed in directly.
void BuildRecipientNames(Recipient& r) {
  const QString type = trimTrailingBlanks(r.RCPTTYPE);
  if (type == QLatin1String("1")) {
    r.NAME_01 = personName(r.SURNAME_1, r.GIVEN_1, r.INITIAL_1);
    r.NAME_02.clear();
  } else if (type == QLatin1String("2")) {
    r.NAME_01 = personName(r.SURNAME_1, r.GIVEN_1, r.INITIAL_1);
    r.NAME_02 = personName(r.SURNAME_2, r.GIVEN_2, r.INITIAL_2);
  }
}

QString exemptionDescription(const QString& code) {
  const QString c = trimTrailingBlanks(code);
  if (c.isEmpty()) return {};
  // A longer code, an unlisted letter or a lower-case one gets the error text; a blank code gets
  // no text.
  if (c.size() == 1)
    for (const Exemption& e : kExemptions)
      if (c[0] == QChar(e.code)) return QString::fromLatin1(e.description);
  return QString::fromLatin1(kExemptionError);
}

// One amount above zero is enough for a slip. Zero and negative amounts do not count, so -5.00 in
// one box and 0 in the others give 0.
std::int32_t recipientPrintNr(const Recipient& r) {
  return positive(r.BOX16_GROSS) || positive(r.BOX17_WITHHELD) || positive(r.BOX26_GROSS) ||
                 positive(r.BOX27_WITHHELD)
             ? 1
             : 0;
}

IncomeLine incomeLine(Table<Lookup>& loo, const QString& incomeCode, int line) {
  IncomeLine result{QStringLiteral("Line %1").arg(line)};
  if (!fetchLookup(loo, PDL_IncomeNR4, incomeCode)) return result;
  const QString code = trimTrailingBlanks(loo.rec.ABBREVIATION);
  result.caption = code + QStringLiteral(" - ") + loo.rec.DESC;
  result.locked = code == QLatin1String(kNoIncome.code);
  return result;
}

std::array<QString, 5> recipientPanel(const Recipient& r) {
  std::array<QString, 5> lines;
  size_t n = 0;
  for (const QString* s : {&r.NAME_01, &r.NAME_02, &r.ADDR_01, &r.ADDR_02})
    if (!trimTrailingBlanks(*s).isEmpty()) lines[n++] = *s;
  // Four lines at most come before the city, so n stays within the panel.
  if (!trimTrailingBlanks(r.CITY).isEmpty()) lines[n] = r.CITY;
  if (trimTrailingBlanks(r.PROV) != QLatin1String(kOutsideCode))
    lines[n] = trimTrailingBlanks(lines[n]) + QStringLiteral("  ") + r.PROV + QStringLiteral("  ") +
               r.PCODE;
  return lines;
}

void newRecipientDefaults(Recipient& r, std::int32_t payer) {
  r.PAYERAUTOINC = payer;
  r.PROV = G.DefaultProv;
  r.PDL_PROV = G.DefaultProvPDL;
  r.COUNTRY_CODE = G.DefaultCountry;
  r.PDL_COUNTRY = G.DefaultCountryPDL;
  r.TAXCOUNTRYCODE = QString::fromLatin1(kUsa.code);
  r.PDL_TAXCOUNTRY = kUsa.autoInc;
}

bool provinceCountryMismatch(const QString& province, const QString& country) {
  const QString c = trimTrailingBlanks(country);
  return trimTrailingBlanks(province) == QLatin1String(kOutsideCode) &&
         (c == QLatin1String(kCanada.code) || c == QLatin1String(kUsa.code));
}

void prepareRecipientForSave(Table<Lookup>& loo, Recipient& r) {
  const QString type = trimTrailingBlanks(r.RCPTTYPE);
  if (type != QLatin1String("2")) {
    r.SURNAME_2.clear();
    r.GIVEN_2.clear();
    r.INITIAL_2.clear();
  }
  // Compares as text, like isBuiltType. A type after "2" is no person, so the first person's parts
  // go as well; a blank type keeps them.
  if (type > QLatin1String("2")) {
    r.SURNAME_1.clear();
    r.GIVEN_1.clear();
    r.INITIAL_1.clear();
  }
  // Set before the store, because storeRecipient takes the new flag from the buffer to work out
  // the change in the slip count.
  r.PRINT_NR = recipientPrintNr(r);
  rederiveCode(loo, kCanada, r.PDL_COUNTRY, r.COUNTRY_CODE);
  rederiveCode(loo, kCanada, r.PDL_TAXCOUNTRY, r.TAXCOUNTRYCODE);
}

Status changePayerCounts(Workspace& ws, Table<Payer>& payers, std::int32_t payer,
                         CountChange change) {
  payers.clear();
  payers.rec.AUTOINC = payer;
  if (const Status found = payers.fetch(Payer::KeyAutoInc); found != Status::Ok) return found;
  // Tested after the fetch, so a payer that is gone is reported even when no count changes.
  if (change.onFile == 0 && change.slips == 0) return Status::Ok;
  // The recount runs only when a count at 32767 is lowered. The recipient has been written or
  // removed by then, so the number found already includes the edit.
  payers.rec.NUMBERONFILE = changedCount(payers.rec.NUMBERONFILE, change.onFile,
                                         [&] { return recipientsOf(ws, payer, false); });
  payers.rec.NUMBERSLIPSNR = changedCount(payers.rec.NUMBERSLIPSNR, change.slips,
                                          [&] { return recipientsOf(ws, payer, true); });
  return payers.update();
}

Status storeRecipient(Workspace& ws, Table<Recipient>& recipients, Table<Payer>& payers,
                      RecipientEdit edit) {
  // Copies of both buffers, since the fetches and writes below overwrite them and a failure has to
  // put them back.
  const Recipient typed = recipients.rec;
  const Payer payerBefore = payers.rec;
  const std::int64_t rowid = recipients.currentRowid();
  Status status = Status::Ok;
  bool written = false;
  const bool stored = recipients.transaction([&] {
    // The recipient as stored now: another station may have changed its slip flag, or
    // deleted it, since the form read it.
    std::int32_t printBefore = 0;
    std::int32_t payer = recipients.rec.PAYERAUTOINC;
    if (edit != RecipientEdit::Inserted) {
      // Read through a second table so that what the user typed stays in the first one's buffer.
      Table<Recipient> now(ws, tables::Recipient);
      if (!now.open()) {
        status = Status::Error;
        return false;
      }
      status = now.fetchRowid(rowid);
      if (status == Status::NotFound && edit == RecipientEdit::Deleted) {
        status = Status::Ok; // already gone, and counted out by whoever deleted it
        return true;
      }
      if (status == Status::Ok) {
        printBefore = now.rec.PRINT_NR;
        // The counts to adjust belong to the payer the stored recipient is under, whatever the
        // buffer says.
        payer = now.rec.PAYERAUTOINC;
      } else if (status != Status::NotFound) { // a change of a deleted record: update says so
        return false;
      }
    }
    switch (edit) {
    case RecipientEdit::Inserted:
      status = recipients.insert();
      break;
    case RecipientEdit::Changed:
      status = recipients.update(true);
      break;
    case RecipientEdit::Deleted:
      status = recipients.remove();
      break;
    }
    if (status != Status::Ok) return false;
    written = true;

    // A change from flag 0 to 1 gives {0, 1}: the count on file stays and a slip count of 7
    // becomes 8.
    status = changePayerCounts(
        ws, payers, payer,
        countChange(edit, printBefore,
                    edit == RecipientEdit::Deleted ? 0 : recipients.rec.PRINT_NR));
    // A missing payer stops only an insert, which would leave a new recipient without one. A
    // change or delete goes through, as there are no counts left to keep.
    if (status == Status::NotFound && edit != RecipientEdit::Inserted) status = Status::Ok;
    return status == Status::Ok;
  });
  if (stored) return Status::Ok;
  if (status == Status::Ok) // the commit itself failed, and was reported
    status = Status::Error;
  // Without a write the buffer stays as the refused store left it, which lets the form show
  // another station's values.
  if (written) {
    // The table took its write as done, which the transaction undid: it reads the record as
    // stored again, under what the user typed.
    if (edit != RecipientEdit::Inserted) recipients.fetchRowid(rowid);
    recipients.rec = typed;
  }
  // Undoes the fetch and count changes in the payer's buffer, as the transaction did on file.
  payers.rec = payerBefore;
  return status;
}

} // namespace nr4
