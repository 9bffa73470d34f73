#pragma once
// The payer selection: the operator tags the payers a run (slips, summary, labels, reports,
// the electronic return, the copy of payer data) is to work on, and Continue completes the
// tags, or for the jobs that print per recipient builds the print sequence.
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "ui/maintenance/PayerPanels.h"
#include "ui/selection/SelectionWindow.h"

namespace nr4 {

class TagPayers : public SelectionWindow {
  Q_OBJECT
public:
  // Opens the selection for job `tagNumber` modal to `opener`'s window and returns at once;
  // `finished` gets the count when the window closes: the tagged payers for a job up to 500,
  // the print rows written for a recipient job, 0 on Cancel or when nothing was selected.
  // With `preTag` the current payer starts tagged. The payers listed are those of the data
  // directory of `dirs` (the one in force unless given). Without an operator, or when a file
  // does not open (both told), there is no window: nullptr, `finished` having been given 0.
  static TagPayers* run(QWidget* opener, int tagNumber, bool preTag,
                        std::function<void(std::int32_t)> finished = {},
                        const Directories& dirs = currentDirectories());

signals:
  // The current payer was found gone from the file as the selection opened: there is none.
  void currentPayerChanged();

private:
  TagPayers(int tagNumber, bool preTag, const Directories& dirs, QWidget* parent);

  std::int32_t listedRecord() const override { return listRows_.rec.AUTOINC; }
  std::int32_t walkedRecord() const override { return walked_.rec.AUTOINC; }
  std::int32_t fetchRecord(std::int64_t rowid) override;
  QString valueOf(std::int32_t ptr) const override { return QString::number(ptr); }
  void orderWalk() override;
  TableBase& walkTable() override { return walked_; }
  TableBase& listTable() override { return listRows_; }
  void showPanels(bool any) override;
  std::int64_t preTag() override;
  std::int32_t confirm() override;

  Table<Payer> payers_;   // the highlighted payer
  Table<Payer> listRows_; // the list's own, which paging moves
  Table<Payer> walked_;   // Tag All, Flip All and the search for tags
  Table<Lookup> loo_;
  bool preTag_;
  bool ready_ = false;
  PayerPanels panels_;
};

} // namespace nr4
