#include "ui/printing/FnSelectPrinter.h"

#include "core/base/Globals.h"
#include "core/shell/ProfileFile.h"
#include "render/Printers.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/printing/PrinterGroup.h"
#include "ui/printing/SetupMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"FORMDATA", "Form data", "Données de formulaire"},
    {"COPIES", "Copies to print", "Copies à imprimer"},
    {"GOVT", "Government", "Gouvernement"},
    {"RCPT", "Recipient", "Bénéficiaire"},
    {"PAYER", "Payer", "Payeur"},
    {"OFFICE", "Office", "Bureau"},
    {"EXTRA", "Extra", "Autre"},
    {"CONTINUE", "&Continue", "&Continuer"},
    {"CANCEL", "Cancel", "&Annuler"},
};
} // namespace

FnSelectPrinter* FnSelectPrinter::run(QWidget* opener, ProfileFile& settings, printing::SlipJob job,
                                      Finished finished) {
  auto* dialog = new FnSelectPrinter(settings, job, opener);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &FnSelectPrinter::setupFinished, dialog, std::move(finished));
  openModalTo(opener, dialog);
  return dialog;
}

FnSelectPrinter::FnSelectPrinter(ProfileFile& settings, printing::SlipJob job, QWidget* parent)
    : QDialog(parent), settings_(settings), job_(job),
      read_(printing::readSlipSettings(settings, job, render::defaultPrinter())),
      formType_(
          dropList(QStringLiteral("FORMTYPE"), say("Laser-Plain Paper", "Papier ordinaire-Laser"))),
      govt_(checkBox(QStringLiteral("GOVT"), read_.govt)),
      rcpt_(checkBox(QStringLiteral("RCPT"), read_.rcpt)),
      payer_(checkBox(QStringLiteral("PAYER"), read_.payer)),
      office_(checkBox(QStringLiteral("OFFICE"), read_.office)),
      extra_(checkBox(QStringLiteral("EXTRA"), read_.extra)),
      printer_(new PrinterGroup(read_.printer, read_.paperTray,
                                say("Letter - White", "Blanc-Format lettre"))) {
  setObjectName(QStringLiteral("FnSelectPrinter"));
  setProperty("helpTopic", QStringLiteral("SelectPrinter.htm"));
  // A form type the list does not hold shows none and is kept as stored.
  formType_->setCurrentIndex(read_.formType - 1);
  formType_->setEnabled(false);
  rcpt_->setEnabled(job != printing::SlipJob::Summary);

  auto* formData = new QVBoxLayout;
  formData->addWidget(formType_);
  auto* copies = new QVBoxLayout;
  for (QCheckBox* box : {govt_, rcpt_, payer_, office_, extra_})
    copies->addWidget(box);
  const OkCancel buttons = okCancelButtons(QStringLiteral("CONTINUE"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group(QStringLiteral("FORMDATA"), formData));
  layout->addWidget(group(QStringLiteral("COPIES"), copies));
  layout->addWidget(printer_);
  layout->addLayout(buttons.row);
  applyTexts(this, kTexts, G.Language);
  setWindowTitle(job == printing::SlipJob::Summary
                     ? say("Printing NR4 Summary Forms", "Impression formulaires NR4 Sommaire")
                     : say("Printing NR4 Slips", "Impression feuillets NR4"));

  connect(buttons.ok, &QPushButton::clicked, this, &FnSelectPrinter::continueWithChecks);
  connect(buttons.cancel, &QPushButton::clicked, this, &FnSelectPrinter::reject);
}

void FnSelectPrinter::continueWithChecks() {
  printing::SlipPrintSettings chosen = read_;
  chosen.govt = govt_->isChecked();
  chosen.rcpt = rcpt_->isChecked();
  chosen.payer = payer_->isChecked();
  chosen.office = office_->isChecked();
  chosen.extra = extra_->isChecked();
  if (formType_->currentIndex() >= 0) chosen.formType = formType_->currentIndex() + 1;
  chosen.printer = printer_->printer();
  chosen.paperTray = printer_->paperTray();
  if (!chosen.anyCopy()) {
    sayNothingToPrint();
    return;
  }
  if (!printing::writeSlipSettings(settings_, job_, chosen)) {
    saySettingsNotWritten(settings_.path());
    return;
  }
  done(static_cast<int>(printing::SetupResult::Continue));
  emit setupFinished(printing::SetupResult::Continue);
}

void FnSelectPrinter::reject() {
  done(static_cast<int>(printing::SetupResult::Cancel));
  emit setupFinished(printing::SetupResult::Cancel);
}

} // namespace nr4
