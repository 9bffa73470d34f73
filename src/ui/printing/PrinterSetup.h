#pragma once
// File › Print Setup: the program's own printer and paper source, which every print setup
// starts with until it has a choice of its own (settings section "Print Setup"). Until one is
// chosen here, the system's default printer is the program's. It never changes the system's
// default printer.
#include <QDialog>

class QComboBox;

namespace nr4 {

class ProfileFile;

class PrinterSetup : public QDialog {
  Q_OBJECT
public:
  // The window deletes itself once closed; OK writes both keys at once, anything else nothing.
  explicit PrinterSetup(ProfileFile& settings, QWidget* parent = nullptr);

private:
  void keep();

  ProfileFile& settings_;
  QComboBox* printer_;
  QComboBox* paperTray_;
};

} // namespace nr4
