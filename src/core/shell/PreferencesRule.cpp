#include "core/shell/PreferencesRule.h"

#include "core/base/Globals.h"
#include "core/data/LookupCodes.h"
#include "core/shell/ProfileFile.h"

namespace nr4 {

PreferenceDecision decidePreferences(Table<Lookup>& lookup, const PreferenceChoice& choice) {
  PreferenceDecision d;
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
  d.DefaultProv = lookup.rec.ABBREVIATION;
  d.DefaultProvPDL = lookup.rec.AUTOINC;
  const KnownEntry& country = fetchLookup(lookup, kUsStates, d.DefaultProv) ? kUsa : kCanada;
  d.DefaultCountry = QLatin1String(country.code);
  d.DefaultCountryPDL = country.autoInc;
  return d;
}

bool keepPreferences(const PreferenceDecision& d, ProfileFile& settings, Globals& g) {
  const QString global = QStringLiteral("Global");
  const bool written =
      settings.writeInt(global, QStringLiteral("GreenBar"), d.GreenBarOnRpt) &&
      settings.writeInt(global, QStringLiteral("PreviewFormsNR4"), d.PreviewForms) &&
      settings.writeInt(global, QStringLiteral("PreviewRprtsNR4"), d.PreviewReports) &&
      settings.writeString(global, QStringLiteral("DefaultProv"), d.DefaultProv) &&
      settings.writeInt(global, QStringLiteral("DefaultProvPDL"), d.DefaultProvPDL) &&
      settings.writeString(global, QStringLiteral("DefaultCountry"), d.DefaultCountry) &&
      settings.writeInt(global, QStringLiteral("DefaultCountryPDL"), d.DefaultCountryPDL);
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
