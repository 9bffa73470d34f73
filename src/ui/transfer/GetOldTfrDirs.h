#pragma once
// "Import 2008 Data": the dialog that asks for the directory of last year's files and the
// three choices (the tax year, the money, the recipients without data), then runs the import
// into the data directory in force (TransferOldWinData) behind its progress window. The
// directory is remembered in the settings file at every Continue.
#include "ui/transfer/TransferDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace nr4 {

class ProfileFile;

class GetOldTfrDirs : public TransferDialog {
  Q_OBJECT
public:
  explicit GetOldTfrDirs(ProfileFile& settings, QWidget* parent = nullptr);

private:
  void continueImport();

  ProfileFile& settings_;
  QLineEdit* from_;
  QCheckBox* setYear_;
  QCheckBox* zeroMoney_;
  QCheckBox* drop_;
  QPushButton* browse_;
};

} // namespace nr4
