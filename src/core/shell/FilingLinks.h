#pragma once
// The tax authority's web pages that the filing links open: its guide to non-resident
// withholding, its page of electronic filing services, and its page for filing information
// returns over the Internet in English and in French. They belong to the authority and move
// from time to time, so each is a setting of section "Internet Links" of the settings file:
// the first time one is read, its default is written there, where it can be changed. An
// address is kept whole, however long.
#include <QString>

namespace nr4 {

class ProfileFile;

enum class FilingPage { WithholdingGuide, FilingServices, GatewayEnglish, GatewayFrench };

// The page's address from `settings`; its default when the file has none (or a blank one),
// which is then written to the file (a file that cannot be written still gives the default).
QString filingPageAddress(ProfileFile& settings, FilingPage page);

// The section and key of the page's setting, as a user sees them in the file.
QString filingLinksSection();
QString filingPageKey(FilingPage page);

} // namespace nr4
