/*
 * Keeps a fixed table of paper sources and looks them up by number; paperSourceName builds on
 * paperSource for the text to show. The table is a constant that lasts as long as the program, so
 * the span and pointers handed out stay valid and nobody frees them.
 */
#include "core/printing/PaperSources.h"

#include <algorithm>
#include <array>

namespace nr4::printing {
namespace {
// The numbers have gaps and are not positions, hence the search. 7 and kAutoSelect both ask CUPS
// for "auto".
constexpr std::array kSources{
    PaperSource{1, "Upper tray", "Tiroir du haut", "top"},
    PaperSource{2, "Lower tray", "Tiroir du bas", "bottom"},
    PaperSource{3, "Middle tray", "Tiroir du centre", "middle"},
    PaperSource{4, "Manual feed", "Alimentation manuelle", "manual"},
    PaperSource{7, "Automatic", "Automatique", "auto"},
    PaperSource{8, "Tractor feed", "Alimentation continue", "tractor"},
    PaperSource{11, "Large bin", "Grand bac", "large-capacity"},
    PaperSource{kAutoSelect, "Auto select", "Choix automatique", "auto"},
};
} // namespace

std::span<const PaperSource> paperSources() {
  return kSources;
}

const PaperSource* paperSource(int number) {
  const auto* it = std::find_if(kSources.begin(), kSources.end(),
                                [number](const PaperSource& s) { return s.number == number; });
  return it == kSources.end() ? nullptr : &*it;
}

QString paperSourceName(int number, int language) {
  const PaperSource* s = paperSource(number);
  if (!s) return language == 1 ? QStringLiteral("INCONNU") : QStringLiteral("UNKNOWN");
  return QString::fromUtf8(language == 1 ? s->french : s->english);
}

} // namespace nr4::printing
