#pragma once
// The operators' list, in name order, with the summary contact of the highlighted operator.
// "Select" makes the highlighted operator current; Insert, Change and Delete open the
// operator form. Whenever the window closes, the only operator on file becomes current, and
// a current operator who was deleted is current no longer.
#include "ui/maintenance/BrowseWindow.h"

#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/shell/DataDirectory.h"
#include "ui/kit/FormFields.h"

namespace nr4 {

class BrowseOperators : public BrowseWindow {
  Q_OBJECT
public:
  explicit BrowseOperators(QWidget* parent = nullptr);
  ~BrowseOperators() override;

protected:
  void insertRecord() override;
  void changeRecord() override;
  void deleteRecord() override;
  void selectRecord() override;
  void highlightChanged(std::int64_t rowid) override;
  void closeEvent(QCloseEvent* event) override;

private:
  bool fetchHighlighted();
  void openForm(Request request);

  Workspace ws_{currentDirectories()};
  Table<Users> users_;     // the operator shown and handed to the form
  Table<Users> listUsers_; // the list's own, so paging never moves the window's buffer
  QString sumContactName_;
  FormFields panel_;
};

} // namespace nr4
