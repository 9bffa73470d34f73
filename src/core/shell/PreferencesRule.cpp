/*
 * Checks the choices of the preferences window, then stores them, in two separate steps.
 * decidePreferences turns the choices into a decision without touching settings or globals.
 * keepPreferences writes a decision to the file and copies it to the globals; it does not look at
 * the problem field, so the caller must check that first.
 */
#include "core/shell/PreferencesRule.h"

#include "core/base/Globals.h"
#include "core/data/LookupCodes.h"
#include "core/shell/ProfileFile.h"

namespace nr4 {

PreferenceDecision decidePreferences(Table<Lookup>& lookup, const PreferenceChoice& choice) {
  PreferenceDecision d;
  // Set before the province is checked, so these three are filled in even when a problem is
  // returned.
  d.GreenBarOnRpt = choice.greenBar ? 1 : 0;
  d.PreviewForms = choice.previewForms ? 1 : 0;
  d.PreviewReports = choice.previewReports ? 1 : 0;

  const QString code = choice.province.trimmed();
  if (code.isEmpty()) {
    d.problem = PreferenceProblem::Blank;
    return d;
  }
  if (code.compare(QLatin1String(kOutsideCode), Qt::CaseInsensitive) == 0) {
    d.problem = PreferenceProblem::Outside;
    return d;
  }
  // Codes are no-case keys, so "on" finds "ON"; the setting keeps the table's spelling.
  if (!fetchLookup(lookup, PDL_ProvState, code)) {
    d.problem = PreferenceProblem::UnknownCode;
    return d;
  }
  // Copied before the country is worked out, since that second fetch uses the same record buffer.
  d.DefaultProv = lookup.rec.ABBREVIATION;
  d.DefaultProvPDL = lookup.rec.AUTOINC;
  // The code is looked up again among the states alone: found there, the country is USA, otherwise
  // Canada.
  const KnownEntry& country = fetchLookup(lookup, kUsStates, d.DefaultProv) ? kUsa : kCanada;
  d.DefaultCountry = QLatin1String(country.code);
  d.DefaultCountryPDL = country.autoInc;
  return d;
}

bool keepPreferences(const PreferenceDecision& d, ProfileFile& settings, Globals& g) {
  // One write: another program writing the file meanwhile loses none of these, nor they its.
  const bool written =
      settings.write(QStringLiteral("Global"),
                     {{QStringLiteral("GreenBar"), QString::number(d.GreenBarOnRpt)},
                      {QStringLiteral("PreviewFormsNR4"), QString::number(d.PreviewForms)},
                      {QStringLiteral("PreviewRprtsNR4"), QString::number(d.PreviewReports)},
                      {QStringLiteral("DefaultProv"), d.DefaultProv},
                      {QStringLiteral("DefaultProvPDL"), QString::number(d.DefaultProvPDL)},
                      {QStringLiteral("DefaultCountry"), d.DefaultCountry},
                      {QStringLiteral("DefaultCountryPDL"), QString::number(d.DefaultCountryPDL)}});
  // The globals change only after the file has taken the values, so a refused write leaves the two
  // in step.
  if (!written) return false;
  g.GreenBarOnRpt = d.GreenBarOnRpt;
  g.PreviewForms = d.PreviewForms;
  g.PreviewReports = d.PreviewReports;
  g.DefaultProv = d.DefaultProv;
  g.DefaultProvPDL = d.DefaultProvPDL;
  g.DefaultCountry = d.DefaultCountry;
  g.DefaultCountryPDL = d.DefaultCountryPDL;
  return true;
}

} // namespace nr4
