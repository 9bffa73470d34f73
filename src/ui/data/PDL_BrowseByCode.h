#pragma once
// Lookup window 1: the entries of G:LookupTopic by code on the tab "Abbreviation" (where it
// opens) and by description on the tab "Description", each with a step locator on its sort
// column.
#include "ui/data/LookupBrowse.h"

namespace nr4 {

class PDL_BrowseByCode : public LookupBrowse {
  Q_OBJECT
public:
  explicit PDL_BrowseByCode(QWidget* parent = nullptr);
};

} // namespace nr4
