#pragma once
// The recipient selection: the operator tags the recipients of the current payer whose slips or
// labels are to be printed, and Continue builds the print sequence from the tags.
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "ui/maintenance/RecipientFacts.h"
#include "ui/selection/SelectionWindow.h"

namespace nr4 {

class TagRecipients : public SelectionWindow {
  Q_OBJECT
public:
  // Opens the selection for job `tagNumber` (601 lists the recipients with a slip due, 605 all)
  // modal to `opener`'s window and returns at once; `finished` gets the print rows written
  // when the window closes, 0 on Cancel or when nothing was selected. Without an operator or a
  // current payer, or when a file does not open (each told), there is no window: nullptr,
  // `finished` having been given 0.
  static TagRecipients* run(QWidget* opener, int tagNumber,
                            std::function<void(std::int32_t)> finished = {});

private:
  TagRecipients(int tagNumber, QWidget* parent);
  QWidget* buildPanels();
  void setRange(Table<Recipient>& table) const;

  std::int32_t listedRecord() const override { return listRows_.rec.AUTOINC; }
  std::int32_t walkedRecord() const override { return walked_.rec.AUTOINC; }
  std::int32_t fetchRecord(std::int64_t rowid) override;
  QString valueOf(std::int32_t) const override { return {}; }
  void orderWalk() override;
  TableBase& walkTable() override { return walked_; }
  TableBase& listTable() override { return listRows_; }
  void showPanels(bool any) override;
  std::int32_t confirm() override;

  Table<Recipient> recipients_; // the highlighted recipient
  Table<Recipient> listRows_;   // the list's own, which paging moves
  Table<Recipient> walked_;     // Tag All, Flip All and the search for tags
  bool ready_ = false;
  RecipientFacts facts_;
};

} // namespace nr4
