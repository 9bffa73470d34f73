/*
 * Carries the shared course of a print setup, leaving the entries to the derived class. Continue
 * calls choose(), then write(), and closes the dialog if both succeed; otherwise the dialog stays
 * open for another try. Both ways of closing end in setupFinished, which showSetup() connects to
 * the caller's callback.
 */
#include "ui/printing/PrintSetupDialog.h"

#include "core/base/Globals.h"
#include "core/shell/ProfileFile.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/printing/PrinterGroup.h"
#include "ui/printing/SetupMessages.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"FORMDATA", "Form data", "Données de formulaire"},
    {"CONTINUE", "&Continue", "&Continuer"},
    {"CANCEL", "Cancel", "&Annuler"},
};
} // namespace

PrintSetupDialog::PrintSetupDialog(ProfileFile& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {}

// The dialog deletes itself on closing, so it must be created with new. The callback is connected
// before the dialog opens.
void PrintSetupDialog::showSetup(QWidget* opener, PrintSetupDialog* dialog, Finished finished) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &PrintSetupDialog::setupFinished, dialog, std::move(finished));
  openModalTo(opener, dialog);
}

void PrintSetupDialog::build(QLayout* formData, const QString& whatName, QLayout* what,
                             PrinterGroup* printer) {
  // printer() returns null until the derived class has called build().
  printer_ = printer;
  const OkCancel buttons = okCancelButtons(QStringLiteral("CONTINUE"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group(QStringLiteral("FORMDATA"), formData));
  layout->addWidget(group(whatName, what));
  layout->addWidget(printer);
  layout->addLayout(buttons.row);
  applyTexts(this, kTexts, G.Language);
  connect(buttons.ok, &QPushButton::clicked, this, &PrintSetupDialog::continueWithChecks);
  connect(buttons.cancel, &QPushButton::clicked, this, &PrintSetupDialog::reject);
}

void PrintSetupDialog::continueWithChecks() {
  switch (choose()) {
  case Choice::Refused:
    return;
  case Choice::Nothing:
    sayNothingToPrint();
    return;
  case Choice::Chosen:
    break;
  }
  if (!write()) {
    saySettingsNotWritten(settings_.path());
    return;
  }
  // Closes first, so that the next step does not open its window over this one. The deletion on
  // closing is deferred, which leaves the object alive for the signal.
  done(static_cast<int>(printing::SetupResult::Continue));
  emit setupFinished(printing::SetupResult::Continue);
}

void PrintSetupDialog::reject() {
  done(static_cast<int>(printing::SetupResult::Cancel));
  emit setupFinished(printing::SetupResult::Cancel);
}

} // namespace nr4
