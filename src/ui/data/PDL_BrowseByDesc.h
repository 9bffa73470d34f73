#pragma once
// Lookup window 2: the entries of G:LookupTopic by description, with a step locator on it.
#include "ui/data/LookupBrowse.h"

namespace nr4 {

class PDL_BrowseByDesc : public LookupBrowse {
  Q_OBJECT
public:
  explicit PDL_BrowseByDesc(QWidget* parent = nullptr);
};

} // namespace nr4
