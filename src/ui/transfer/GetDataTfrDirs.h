#pragma once
// "Copy Payer Data": the dialog that asks for the data directory to copy from and the one to
// copy into, then lets the operator tag the payers of the from directory (job 101) and copies
// them, each with all its recipients, behind the progress window (TransferWinData). Neither
// the data directory in force nor the program-wide file names change: a payer window opened
// meanwhile still shows the data directory in force.
#include "ui/transfer/TransferDialog.h"

class QLineEdit;
class QPushButton;

namespace nr4 {

class TagPayers;

class GetDataTfrDirs : public TransferDialog {
  Q_OBJECT
public:
  explicit GetDataTfrDirs(QWidget* parent = nullptr);

  // "Operator Required" when no operator is chosen, before the dialog opens: false then.
  static bool operatorChosen();

signals:
  // The selection of the payers to copy, as it opens.
  void selectionOpened(nr4::TagPayers* window);
  // The selection's Current payer was found gone meanwhile.
  void currentPayerChanged();

private:
  void continueCopy();
  void copy(const QString& from, const QString& to);

  QLineEdit* from_;
  QLineEdit* to_;
  QPushButton* browseFrom_;
};

} // namespace nr4
