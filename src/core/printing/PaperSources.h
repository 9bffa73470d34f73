#pragma once
// The paper sources the print setups offer, by the number the settings file keeps for them
// (the numbers printer drivers have long used for their bins), with their names in both
// languages and the CUPS job option that asks a printer for that source.
#include <QString>
#include <span>

namespace nr4::printing {

struct PaperSource {
  int number = 0;
  const char* english = "";
  const char* french = "";
  const char* cupsMediaSource = ""; // the value of the CUPS "media-source" option
};

inline constexpr int kAutoSelect = 265;

// Every source with a name, in the order the setups list them.
std::span<const PaperSource> paperSources();
// The source of a number, or nullptr for a number without a name: it is kept and used as
// stored, shown as "UNKNOWN", and printed from the printer's default source.
const PaperSource* paperSource(int number);
// The name shown for a number in the interface language (0 English, 1 French).
QString paperSourceName(int number, int language);

} // namespace nr4::printing
