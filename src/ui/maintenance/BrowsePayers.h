#pragma once
// The payers of the current data directory, by name or by identifier, with the highlighted
// payer's counts, notes and name and address beside the list. Select makes the highlighted
// payer the current payer; Insert, Change and Delete go through the payer form, and what they
// did decides the current payer too. The window opens on the current payer.
#include "ui/maintenance/BrowseWindow.h"

#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/shell/DataDirectory.h"
#include "ui/maintenance/PayerPanels.h"

#include <QPointer>

namespace nr4 {

class UpdatePayer;

class BrowsePayers : public BrowseWindow {
  Q_OBJECT
public:
  explicit BrowsePayers(QWidget* parent = nullptr);
  ~BrowsePayers() override;

signals:
  // Select, a form and a delete each make a payer current, or none.
  void currentPayerChanged();

protected:
  void insertRecord() override;
  void changeRecord() override;
  void deleteRecord() override;
  void selectRecord() override;
  void highlightChanged(std::int64_t rowid) override;
  // Closing the browse closes its form first, which asks when something was changed.
  void closeEvent(QCloseEvent* event) override;

private:
  bool fetchHighlighted();
  void openForm(Request request);
  void formDone(Request request, Response response, std::int64_t rowid);

  Workspace ws_{currentDirectories()};
  Table<Payer> payers_;   // the window's record
  Table<Payer> listRows_; // the list's own reading
  Table<Lookup> loo_;
  PayerPanels panels_;
  QPointer<UpdatePayer> form_;
};

} // namespace nr4
