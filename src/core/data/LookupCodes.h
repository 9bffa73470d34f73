#pragma once
// The lookup codes: every coded value of the other tables is a Lookup entry, stored as its
// record number (a PDL_ field) with a copy of its code beside it. An entry is known by its
// record number alone, which is the same in the English and the French file; only the
// description differs. Here are the topics and entries the program relies on, reading an
// entry, the item list of a drop list, the province → country rule and the save-time
// re-derivation of the codes. The windows call these; so do the tests, without a window.
#include "core/data/Records.h"
#include "core/data/Table.h"

#include <QString>
#include <cstdint>

namespace nr4 {

// The topics that filters name; other topics are plain numbers where they are read.
inline constexpr std::int32_t PDL_Country = 1;
inline constexpr std::int32_t PDL_ProvState = 4;
inline constexpr std::int32_t PDL_Currency = 6;
inline constexpr std::int32_t PDL_IncomeNR4 = 25;
// Read only to tell a Canadian province or a US state from the other codes of PDL_ProvState.
inline constexpr std::int32_t kCanadianProvinces = 2;
inline constexpr std::int32_t kUsStates = 3;

// The topic the next lookup window shows (G:LookupTopic): a lookup field sets it just before it
// opens a lookup window, BuildTopicList before it reads; it keeps its value until set again.
// Only the GUI thread touches it.
inline std::int32_t LookupTopic = 0;

// An entry the program relies on, as the delivered files hold it.
struct KnownEntry {
  std::int32_t topic;
  const char* code;
  std::int32_t autoInc;
};
inline constexpr KnownEntry kUsa{PDL_Country, "USA", 1};
inline constexpr KnownEntry kCanada{PDL_Country, "CAN", 4};
inline constexpr KnownEntry kCanadianDollar{PDL_Currency, "CAD", 155};
inline constexpr KnownEntry kNoIncome{PDL_IncomeNR4, "00", 429}; // no income on this line
inline constexpr const char* kOutsideCode = "ZZ"; // the province code outside Canada and the USA

// Reads the entry into loo.rec, by record number (0 never names one) or by topic and code.
// False when there is no such entry; loo.rec then holds nothing of use.
bool fetchLookup(Table<Lookup>& loo, std::int32_t autoInc);
bool fetchLookup(Table<Lookup>& loo, std::int32_t topic, const QString& code);

// The item list of a drop list filled from `topic`: its descriptions in code order joined with
// "|", cut at 255 characters; empty for an empty topic.
QString BuildTopicList(Table<Lookup>& loo, std::int32_t topic);

// A drop list's field holds the 1-based position of the item chosen, or the position minus
// one where the field is zero-based, as a number or as one digit. Rows count from 0, as the
// list does.
//
// The row to select for a stored value; -1 when the value names no item of the list.
int dropListRow(std::int64_t stored, bool zeroBased, int itemCount);
int dropListRow(const QString& storedDigit, bool zeroBased, int itemCount);
// The value a field receives when row `row` is picked.
std::int64_t dropListNumber(int row, bool zeroBased);
QString dropListDigit(int row, bool zeroBased);

// What the province → country rule asks of a form once a province code has been taken.
struct CountryRule {
  bool countryReadOnly = true; // false only for "ZZ": the user picks the country
  bool assign = false;         // the country fields receive `country`
  // The entry of "CAN" or "USA". Should the file lack it, the known code and record number
  // still keep the record consistent, and the code stands in for the description.
  Lookup country;
};
// A Canadian province or territory gives "CAN", "ZZ" leaves the country to the user, any
// other code (a US state) gives "USA".
CountryRule provinceCountry(Table<Lookup>& loo, const QString& provinceCode);

// Save-time re-derivation of one (record number, code) pair: the code of the entry the record
// number names, or, when it names none of the fallback's topic, the fallback's code and record
// number (country kCanada, currency kCanadianDollar, income code kNoIncome). True when the
// record number resolved.
bool rederiveCode(Table<Lookup>& loo, const KnownEntry& fallback, std::int32_t& autoInc,
                  QString& code);

} // namespace nr4
