/*
 * Gives the address of a filing page, taking the settings file first and the built-in table
 * second. The page selects one table entry, which supplies both the key to read and the default to
 * fall back on.
 */
#include "core/shell/FilingLinks.h"

#include "core/shell/ProfileFile.h"

namespace nr4 {
namespace {

struct PageSetting {
  const char* key;
  const char* address;
};

// Indexed by the value of FilingPage, so the entries must stay in the order of its enumerators; a
// page added there needs its entry at the same place here.
constexpr PageSetting kPages[] = {
    {"WithholdingGuide",
     "https://www.canada.ca/en/revenue-agency/services/forms-publications/publications/t4061.html"},
    {"FilingServices", "https://www.canada.ca/en/revenue-agency/services/e-services.html"},
    {"GatewayEnglish",
     "https://www.canada.ca/en/revenue-agency/services/e-services/filing-information-returns-"
     "electronically-t4-t5-other-types-returns-overview.html"},
    {"GatewayFrench",
     "https://www.canada.ca/fr/agence-revenu/services/services-electroniques/"
     "declarer-declarations-renseignements-voie-electronique-t4-t5-autres-types-declarations-"
     "apercu.html"},
};

const PageSetting& setting(FilingPage page) {
  return kPages[static_cast<int>(page)];
}

} // namespace

QString filingLinksSection() {
  return QStringLiteral("Internet Links");
}

QString filingPageKey(FilingPage page) {
  return QString::fromLatin1(setting(page).key);
}

QString filingPageAddress(ProfileFile& settings, FilingPage page) {
  const QString stored = settings.readString(filingLinksSection(), filingPageKey(page));
  if (!stored.isEmpty()) return stored;
  const QString address = QString::fromLatin1(setting(page).address);
  settings.writeString(filingLinksSection(), filingPageKey(page), address);
  return address;
}

} // namespace nr4
