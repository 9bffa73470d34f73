/*
 * Shows the current printer and paper tray of a setup and lets the user change them. The two
 * values live in printer_ and paperTray_; the fields merely display them and are brought up to
 * date by refresh(). Choices stay in memory here, and the owner of the group fetches them through
 * the accessors.
 */
#include "ui/printing/PrinterGroup.h"

#include "core/base/Globals.h"
#include "core/base/MessageService.h"
#include "core/printing/PaperSources.h"
#include "render/Printers.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/printing/SetupMessages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"PRINTERGROUP", "Printer", "Imprimante"},
    {"SELECTPRINTER", "&Select a Different One", "&Sélectionner une autre"},
    {"CURRENTSELECTION", "Current selection", "Sélection courante"},
    {"PRINTER_PROMPT", "Printer", "Imprimante"},
    {"PAPERTRAY_PROMPT", "Paper tray", "Bac à papier"},
    {"PAPERUSED_PROMPT", "Paper used is", "Papier est"},
};

void addRow(QFormLayout* form, const char* promptName, QLineEdit* shown) {
  form->addRow(named(new QLabel, QString::fromLatin1(promptName)), shown);
}
} // namespace

// The check for a missing printer is queued on this object, so its message waits for the event
// loop and is dropped if the group is destroyed first. An empty printer name is not reported as
// missing.
PrinterGroup::PrinterGroup(const QString& printer, int paperTray, const QString& paperUsed,
                           QWidget* parent)
    : QGroupBox(parent), printer_(printer), paperTray_(paperTray),
      printerShown_(displayOnly(QStringLiteral("PRINTER"), 80)),
      paperTrayShown_(displayOnly(QStringLiteral("PAPERTRAY"), 30)) {
  setObjectName(QStringLiteral("PRINTERGROUP"));
  // The placeholder shows while the field is empty, so an empty printer_ needs no special case in
  // refresh().
  printerShown_->setPlaceholderText(
      say("None: the forms go to a PDF file", "Aucune : les formulaires vont dans un fichier PDF"));
  QLineEdit* paperUsedShown = displayOnly(QStringLiteral("PAPERUSED"), 40);
  paperUsedShown->setText(paperUsed);
  auto* selectButton = named(new QPushButton, QStringLiteral("SELECTPRINTER"));

  auto* current = new QFormLayout;
  addRow(current, "PRINTER_PROMPT", printerShown_);
  addRow(current, "PAPERTRAY_PROMPT", paperTrayShown_);
  addRow(current, "PAPERUSED_PROMPT", paperUsedShown);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(selectButton, 0, Qt::AlignLeft);
  layout->addWidget(group(QStringLiteral("CURRENTSELECTION"), current));
  applyTexts(this, kTexts, G.Language);
  refresh();

  connect(selectButton, &QPushButton::clicked, this, &PrinterGroup::selectDifferent);
  // Said over the setup once it shows, not before it.
  if (!printer_.isEmpty() && !render::printerExists(printer_))
    QMetaObject::invokeMethod(
        this, [this] { sayPrinterMissing(printer_); }, Qt::QueuedConnection);
}

// With no printers the user is told and the selection stays as it was. Otherwise the dialog starts
// from the current printer and tray, under the title of the enclosing window, and cancelling it
// changes neither value.
void PrinterGroup::selectDifferent() {
  if (render::printerNames().isEmpty()) {
    sayNoPrinter();
    return;
  }
  const std::optional<PrinterChoice> chosen =
      messageService().choosePrinter({window()->windowTitle(), printer_, paperTray_});
  if (!chosen) return;
  printer_ = chosen->printer;
  paperTray_ = chosen->paperSource;
  refresh();
}

// Must follow a change of printer_ or paperTray_, or the fields would show the old choice while
// the accessors return the new one.
void PrinterGroup::refresh() {
  printerShown_->setText(printer_);
  paperTrayShown_->setText(printing::paperSourceName(paperTray_, G.Language));
}

} // namespace nr4
