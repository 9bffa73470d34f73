/*
 * Lets the user choose the stored printer and paper source. The constructor fills the lists from
 * the settings and the computer's printers, and keep() writes both choices when OK is pressed.
 * Cancel closes the dialog without reaching keep().
 */
#include "ui/printing/PrinterSetup.h"

#include "core/base/Globals.h"
#include "core/printing/PrintSettings.h"
#include "core/shell/ProfileFile.h"
#include "render/Printers.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/printing/PrinterDialog.h"
#include "ui/printing/SetupMessages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"", "Print Setup", "Configurer imprimante"},
    {"PRINTER_PROMPT", "&Printer", "&Imprimante"},
    {"PAPERTRAY_PROMPT", "Paper &tray", "&Bac à papier"},
    {"NOPRINTER",
     "No printer is set up on this computer: forms and reports can be printed to a "
     "PDF file instead.",
     "Aucune imprimante n'est configurée sur cet ordinateur : les formulaires et les rapports "
     "peuvent être imprimés dans un fichier PDF."},
    {"OK", "OK", "OK"},
    {"CANCEL", "Cancel", "&Annuler"},
};
} // namespace

PrinterSetup::PrinterSetup(ProfileFile& settings, QWidget* parent)
    : QDialog(parent), settings_(settings),
      printer_(named(new QComboBox, QStringLiteral("PRINTER"))) {
  // Because of this the dialog must be created with new, not on the stack.
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpTopic", QStringLiteral("PrintSetup.htm"));
  const printing::PrintSetup stored = printing::readPrintSetup(settings);
  const QStringList printers = render::printerNames();
  // With nothing stored the system's default is shown, and OK then stores that name like a printer
  // chosen by hand.
  const QString shown = stored.printer.isEmpty() ? render::defaultPrinter() : stored.printer;

  printer_->addItems(printers);
  // A printer kept here that this computer no longer has stays listed, so that OK keeps it
  // until another is chosen.
  if (!shown.isEmpty() && !printers.contains(shown)) {
    // Added before the index is set below, so that findText() can find it. The queued message
    // captures the name by value because it runs after the constructor has ended.
    printer_->insertItem(0, shown);
    QMetaObject::invokeMethod(
        this, [shown] { sayPrinterMissing(shown); }, Qt::QueuedConnection);
  }
  // With neither a stored nor a default printer `shown` is empty, findText() normally gives -1 and
  // nothing is selected. OK then stores an empty name, so the next opening looks for the default
  // again.
  printer_->setCurrentIndex(printer_->findText(shown));
  fit(printer_, 40);
  paperTray_ = paperSourceList(QStringLiteral("PAPERTRAY"), stored.paperTray);
  auto* noPrinter = named(new QLabel, QStringLiteral("NOPRINTER"));
  noPrinter->setWordWrap(true);
  // Depends on the computer's printers alone: the notice can appear while the list still holds a
  // stored printer that has gone.
  noPrinter->setVisible(printers.isEmpty());

  auto* form = new QFormLayout;
  form->addRow(prompt(QStringLiteral("PRINTER"), printer_), printer_);
  form->addRow(prompt(QStringLiteral("PAPERTRAY"), paperTray_), paperTray_);
  OkCancel buttons = okCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(noPrinter);
  layout->addLayout(buttons.row);
  applyTexts(this, kTexts, G.Language);

  connect(buttons.ok, &QPushButton::clicked, this, &PrinterSetup::keep);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Takes the name from the list's text and the tray from its item data. A failed write is reported
// and leaves the dialog open with the entries intact, so the user can try again or cancel.
void PrinterSetup::keep() {
  if (!printing::writePrintSetup(settings_,
                                 {printer_->currentText(), chosenPaperSource(paperTray_)})) {
    saySettingsNotWritten(settings_.path());
    return;
  }
  accept();
}

} // namespace nr4
