#pragma once
// The recipients of one payer (the current payer when the window opens), by name or by
// identifier, with the highlighted recipient's name and address and slip amounts beside the
// list. Insert, Change and Delete go through the recipient form, which keeps the payer's two
// counts with each save. The window needs a current payer that is on file; without one it
// says so and does not open.
#include "ui/maintenance/BrowseWindow.h"

#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/shell/DataDirectory.h"
#include "ui/maintenance/RecipientFacts.h"

namespace nr4 {

class BrowseRecipients : public BrowseWindow {
  Q_OBJECT
public:
  explicit BrowseRecipients(QWidget* parent = nullptr);
  ~BrowseRecipients() override;

  // False when there is no current payer on file ("Payer Required" has been shown) or the
  // tables could not be opened (told); the window then closes itself at once.
  bool isReady() const { return ready_; }
  // The payer listed: G.CurrentPayer when the window opened.
  std::int32_t payer() const { return payer_; }

  // The message that a payer must be chosen first.
  static void showPayerRequired();

protected:
  void insertRecord() override;
  void changeRecord() override;
  void deleteRecord() override;
  void highlightChanged(std::int64_t rowid) override;

private:
  QWidget* buildPanels();
  bool fetchHighlighted();
  void openForm(Request request);
  void showTotals();

  Workspace ws_{currentDirectories()};
  Table<Recipient> recipients_; // the window's record, which the form works on
  Table<Recipient> listRows_;   // the list's own reading
  Table<Payer> payers_;
  Table<Lookup> loo_;
  std::int32_t payer_;
  bool ready_ = false;
  RecipientFacts facts_;
};

} // namespace nr4
