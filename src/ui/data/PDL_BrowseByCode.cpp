#include "ui/data/PDL_BrowseByCode.h"

#include "core/base/Globals.h"
#include "ui/kit/Texts.h"

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"", "Look Up by Code", "Recherche par code"},
    {"SELECT", "&Select", "&Sélectionner"},
    {"CLOSE", "&Close", "&Fermer"},
};
} // namespace

PDL_BrowseByCode::PDL_BrowseByCode(QWidget* parent) : LookupBrowse(true, parent) {
  // The tabs are the list's own, captioned as it is built.
  addOrder(say("&Abbreviation", "&Abréviation"), Lookup::Key_Code);
  addOrder(say("&Description", "&Description"), Lookup::Key_Desc);
  arrange();
  applyTexts(this, kTexts, G.Language);
}

} // namespace nr4
