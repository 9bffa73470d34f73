#include "ui/printing/PrinterSetup.h"

#include <QPrintDialog>
#include <QPrinter>

namespace nr4 {

void choosePrinter(QWidget* parent) {
  QPrinter printer;
  QPrintDialog dialog(&printer, parent);
  dialog.exec();
}

} // namespace nr4
