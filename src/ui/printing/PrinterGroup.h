#pragma once
// The printer part of both print setups: "Select a Different One" and the current selection
// (printer, paper tray, paper used). It keeps the printer and the paper source chosen, the
// source's number as it was read when it has no name. A printer that this computer no longer
// has is said as soon as the setup opens, and a computer without printers is told so when it
// asks for another one: in both cases the run can still print to a PDF file.
#include <QGroupBox>

class QLineEdit;

namespace nr4 {

class PrinterGroup : public QGroupBox {
  Q_OBJECT
public:
  PrinterGroup(const QString& printer, int paperTray, const QString& paperUsed,
               QWidget* parent = nullptr);

  QString printer() const { return printer_; }
  int paperTray() const { return paperTray_; }

private:
  void selectDifferent();
  void refresh();

  QString printer_;
  int paperTray_;
  QLineEdit* printerShown_;
  QLineEdit* paperTrayShown_;
};

} // namespace nr4
