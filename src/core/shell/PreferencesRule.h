#pragma once
// What "Close" of the preferences window decides and keeps. The default province must be a
// province or state code other than "ZZ" (a new record outside Canada and the USA has no
// country to follow from its province); the default country is never chosen, it follows
// from the province: "USA" for a state code, "CAN" for everything else.
#include "core/data/Records.h"
#include "core/data/Table.h"

#include <QString>
#include <cstdint>

namespace nr4 {

struct Globals;
class ProfileFile;

// What the window holds when "Close" is pressed.
struct PreferenceChoice {
  QString province; // as typed
  bool greenBar = true;
  bool previewForms = true;
  bool previewReports = true;
};

enum class PreferenceProblem {
  None,
  Blank,       // no province
  Outside,     // "ZZ": outside Canada and the USA
  UnknownCode, // not among the province and state codes
};

// The settings "Close" gives, or the problem that keeps the window open.
struct PreferenceDecision {
  PreferenceProblem problem = PreferenceProblem::None;
  QString DefaultProv; // the code as the lookup table spells it
  std::int32_t DefaultProvPDL = 0;
  QString DefaultCountry;
  std::int32_t DefaultCountryPDL = 0;
  int GreenBarOnRpt = 1;
  int PreviewForms = 1;
  int PreviewReports = 1;
};

// Checks the choice against the province and state codes of `lookup` (open) and derives the
// record number of the province and the default country. Moves `lookup`'s buffer only.
PreferenceDecision decidePreferences(Table<Lookup>& lookup, const PreferenceChoice& choice);

// Writes the seven settings of `decision` (which has no problem) to section "Global" of
// `settings`, in one write, and then puts them into `g`. False when the settings file refused
// the write: the file and `g` then keep their values, and the caller tells the user.
bool keepPreferences(const PreferenceDecision& decision, ProfileFile& settings, Globals& g);

} // namespace nr4
