/*
 * Offers the paper sources as a drop list and puts that list on an extra page of Qt's printer
 * dialog. The list items carry the source number as data, so the number chosen does not depend on
 * the language or the position shown.
 */
#include "ui/printing/PrinterDialog.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/printing/PaperSources.h"
#include "ui/kit/Widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace nr4 {

QComboBox* paperSourceList(const QString& name, int current) {
  auto* list = named(new QComboBox, name);
  // A number the table lacks gets an entry of its own ahead of the others. Without it findData()
  // would return -1, the list would show nothing, and chosenPaperSource() would read 0 instead of
  // the stored number.
  if (!printing::paperSource(current))
    list->addItem(printing::paperSourceName(current, G.Language), current);
  for (const printing::PaperSource& s : printing::paperSources())
    list->addItem(printing::paperSourceName(s.number, G.Language), s.number);
  list->setCurrentIndex(list->findData(current));
  return list;
}

int chosenPaperSource(const QComboBox* list) {
  return list->currentData().toInt();
}

std::optional<PrinterChoice> showPrinterDialog(const PrinterRequest& request, QWidget* parent) {
  QPrinter printer;
  if (!request.printer.isEmpty()) printer.setPrinterName(request.printer);
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("PRINTERDIALOG"));
  dialog.setWindowTitle(request.caption);
  // Only the printer is chosen here: copies, pages and files are the runs' own business.
  dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());

  auto* page = named(new QWidget, QStringLiteral("PAPERSOURCE_PAGE"));
  page->setWindowTitle(say("Paper source", "Bac à papier"));
  QComboBox* sources = paperSourceList(QStringLiteral("PAPERSOURCE"), request.paperSource);
  auto* form = new QFormLayout(page);
  form->addRow(say("Paper tray", "Bac à papier"), sources);
  dialog.setOptionTabs({page});

  // Blocks until the dialog closes. Accepting without a printer name counts as no choice, so a
  // PrinterChoice returned here has a name.
  if (dialog.exec() != QDialog::Accepted || printer.printerName().isEmpty()) return std::nullopt;
  return PrinterChoice{printer.printerName(), chosenPaperSource(sources)};
}

} // namespace nr4
