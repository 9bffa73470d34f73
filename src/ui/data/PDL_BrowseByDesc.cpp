/*
 * Sets up the lookup window that has no code column and a single sort order, by description.
 */
#include "ui/data/PDL_BrowseByDesc.h"

#include "core/base/Globals.h"
#include "ui/kit/RecordBrowser.h"
#include "ui/kit/Texts.h"

#include <QTabBar>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"", "Look Up by Description", "Recherche par description"},
    {"SELECT", "&Select", "&Sélectionner"},
    {"CLOSE", "Close", "Fermer"},
};
} // namespace

PDL_BrowseByDesc::PDL_BrowseByDesc(QWidget* parent) : LookupBrowse(false, parent) {
  // The caption is empty because the tab bar that would show it is hidden just below.
  addOrder(QString(), Lookup::Key_Desc);
  // One order needs no tab to choose it.
  list_->findChild<QTabBar*>(QStringLiteral("ORDERS"))->hide();
  arrange();
  applyTexts(this, kTexts, G.Language);
}

} // namespace nr4
