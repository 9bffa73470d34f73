/*
 * Builds the payer's address panel, fills in a new payer and carries a payer through its save.
 * savePayer works on the table's own buffer: preparePayerForSave first settles the country, year
 * and codes there, then the table's rules are checked, and only then is the record written. The
 * lookup table is passed in and its buffer is reused by the fetches, so callers should not count
 * on its contents afterwards.
 */
#include "core/maintenance/PayerRules.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/base/Text.h"
#include "core/data/LookupCodes.h"

namespace nr4 {
namespace {
const QString kSeparator = QStringLiteral("  ");

bool isBlank(const QString& s) {
  return s.trimmed().isEmpty();
}

bool isOutside(const QString& provinceCode) {
  return provinceCode.trimmed().compare(QLatin1String(kOutsideCode), Qt::CaseInsensitive) == 0;
}

bool isCanadaOrUsa(const QString& countryCode) {
  const QString code = countryCode.trimmed();
  return code.compare(QLatin1String(kCanada.code), Qt::CaseInsensitive) == 0 ||
         code.compare(QLatin1String(kUsa.code), Qt::CaseInsensitive) == 0;
}
} // namespace

NameAddressLines payerNameAddress(const Payer& payer, Table<Lookup>& loo) {
  NameAddressLines lines;
  size_t n = 0; // the current line, counted from 0
  for (const QString* part :
       {&payer.SLIPNAME_01, &payer.SLIPNAME_02, &payer.SLIPADDR_01, &payer.SLIPADDR_02})
    if (!isBlank(*part)) lines[n++] = *part;
  // n is not advanced here: the province and postal code join the city's line. With one name and
  // one address line the city is lines[2].
  if (!isBlank(payer.SLIPCITY)) lines[n] = payer.SLIPCITY;
  if (!isOutside(payer.SLIPPROV)) {
    lines[n] =
        trimTrailingBlanks(lines[n]) + kSeparator + payer.SLIPPROV + kSeparator + payer.SLIPPCODE;
    return lines;
  }
  // A country entry that is gone still leaves the stored code to show.
  const QString country = fetchLookup(loo, payer.PDL_SLIPCOUNTRY) && loo.rec.TOPIC == PDL_Country
                              ? loo.rec.DESC
                              : payer.SLIPCOUNTRY_CODE;
  // After two lines, n is 2 and the country goes to lines[3]. With all four lines filled n is
  // already 4, the last index, so the country is appended there instead.
  if (n < lines.size() - 1)
    lines[++n] = country;
  else
    lines.back() = trimTrailingBlanks(lines.back()) + kSeparator + country;
  return lines;
}

void applyNewPayerDefaults(Payer& payer, Table<Lookup>& loo) {
  payer.SLIPPROV = G.DefaultProv;
  payer.PDL_SLIPPROV = G.DefaultProvPDL;
  payer.SLIPCOUNTRY_CODE = G.DefaultCountry;
  payer.PDL_SLIPCOUNTRY = G.DefaultCountryPDL;
  // Runs after the settings' defaults because a country tied to the province overrides them.
  if (const CountryRule rule = provinceCountry(loo, payer.SLIPPROV); rule.assign) {
    payer.SLIPCOUNTRY_CODE = rule.country.ABBREVIATION;
    payer.PDL_SLIPCOUNTRY = rule.country.AUTOINC;
  }
  if (fetchLookup(loo, kNoIncome.topic, QString::fromLatin1(kNoIncome.code))) {
    payer.INCCODE01 = payer.INCCODE02 = loo.rec.ABBREVIATION;
    payer.PDL_INCCODE01 = payer.PDL_INCCODE02 = loo.rec.AUTOINC;
  }
  if (fetchLookup(loo, kCanadianDollar.topic, QString::fromLatin1(kCanadianDollar.code))) {
    payer.CURRENCYCODE01 = payer.CURRENCYCODE02 = loo.rec.ABBREVIATION;
    payer.PDL_CURRENCY01 = payer.PDL_CURRENCY02 = loo.rec.AUTOINC;
  }
  bool ok = false;
  // Tax year "2024" gives 20241231. Text that is not a positive number leaves the period's end as
  // it was.
  if (const int year = G.CurrentTaxYear.toInt(&ok); ok && year > 0)
    payer.PERIODENDDATE = year * 10000 + 1231;
}

bool preparePayerForSave(Table<Lookup>& loo, Payer& p) {
  // The check looks at the country the record number names, the code the save keeps: a
  // number that names nothing falls back to Canada, which "ZZ" must not be saved with either.
  std::int32_t countryNumber = p.PDL_SLIPCOUNTRY;
  QString countryCode = p.SLIPCOUNTRY_CODE;
  rederiveCode(loo, kCanada, countryNumber, countryCode);
  // Country number and code are still local copies at this point, so a refusal leaves the payer
  // untouched.
  if (isOutside(p.SLIPPROV) && isCanadaOrUsa(countryCode)) return false;

  // Without a period's end the year stays as it was (the tax year of a new payer).
  if (p.PERIODENDDATE > 0)
    p.YEAR = QString::number(p.PERIODENDDATE / 10000).rightJustified(4, u'0');
  p.PDL_SLIPCOUNTRY = countryNumber;
  p.SLIPCOUNTRY_CODE = countryCode;
  rederiveCode(loo, kCanadianDollar, p.PDL_CURRENCY01, p.CURRENCYCODE01);
  rederiveCode(loo, kCanadianDollar, p.PDL_CURRENCY02, p.CURRENCYCODE02);
  rederiveCode(loo, kNoIncome, p.PDL_INCCODE01, p.INCCODE01);
  rederiveCode(loo, kNoIncome, p.PDL_INCCODE02, p.INCCODE02);
  return true;
}

QString periodEndWarning(const Payer& p) {
  // Dividing by 10000 drops month and day: 20231231 gives "2023", which differs from a tax year of
  // "2024" and brings the warning.
  if (p.PERIODENDDATE <= 0 || QString::number(p.PERIODENDDATE / 10000) == G.CurrentTaxYear)
    return {};
  return say("The period ends on %1, outside the tax year %2: the payer is stored, but the "
             "return of %2 leaves it out.",
             "La période se termine le %1, hors de l'année d'imposition %2 : le payeur est "
             "enregistré, mais la déclaration de %2 le laisse de côté.")
      .arg(p.PERIODENDDATE)
      .arg(G.CurrentTaxYear);
}

PayerSave savePayer(Table<Payer>& payers, Table<Lookup>& loo, bool inserting) {
  // Comes before validateAll so that the rules see the derived year and codes, not the typed ones.
  if (!preparePayerForSave(loo, payers.rec)) return {Status::Invalid, true, -1};
  if (const int field = payers.validateAll(true); field >= 0)
    return {Status::Invalid, false, field};
  return {inserting ? payers.insert() : payers.update(true), false, -1};
}

} // namespace nr4
