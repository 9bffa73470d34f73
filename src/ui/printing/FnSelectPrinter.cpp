/*
 * Offers the copies, printer and paper source for printing slips or the summary, starting from the
 * stored settings of the job. The constructor reads them into chosen_ and builds the widgets from
 * it; choose() copies the widgets back and says whether there is anything to print, and write()
 * saves chosen_. The base class supplies the common frame and the printer group.
 */
#include "ui/printing/FnSelectPrinter.h"

#include "core/base/Globals.h"
#include "render/Printers.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/printing/PrinterGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"COPIES", "Copies to print", "Copies à imprimer"},
    {"GOVT", "Government", "Gouvernement"},
    {"RCPT", "Recipient", "Bénéficiaire"},
    {"PAYER", "Payer", "Payeur"},
    {"OFFICE", "Office", "Bureau"},
    {"EXTRA", "Extra", "Autre"},
};
} // namespace

FnSelectPrinter* FnSelectPrinter::run(QWidget* opener, ProfileFile& settings, printing::SlipJob job,
                                      Finished finished) {
  auto* dialog = new FnSelectPrinter(settings, job, opener);
  showSetup(opener, dialog, std::move(finished));
  return dialog;
}

// chosen_ is declared before the widgets because the check boxes take their first state from it.
FnSelectPrinter::FnSelectPrinter(ProfileFile& settings, printing::SlipJob job, QWidget* parent)
    : PrintSetupDialog(settings, parent), job_(job),
      chosen_(printing::readSlipSettings(settings, job, render::defaultPrinter())),
      formType_(
          dropList(QStringLiteral("FORMTYPE"), say("Laser-Plain Paper", "Papier ordinaire-Laser"))),
      govt_(checkBox(QStringLiteral("GOVT"), chosen_.govt)),
      rcpt_(checkBox(QStringLiteral("RCPT"), chosen_.rcpt)),
      payer_(checkBox(QStringLiteral("PAYER"), chosen_.payer)),
      office_(checkBox(QStringLiteral("OFFICE"), chosen_.office)),
      extra_(checkBox(QStringLiteral("EXTRA"), chosen_.extra)) {
  setObjectName(QStringLiteral("FnSelectPrinter"));
  setProperty("helpTopic", QStringLiteral("SelectPrinter.htm"));
  // A form type the list does not hold shows none and is kept as stored.
  formType_->setCurrentIndex(chosen_.formType - 1);
  formType_->setEnabled(false);
  // Disabling does not clear the box, and choose() still reads it, so its state comes from the
  // settings just read.
  rcpt_->setEnabled(job != printing::SlipJob::Summary);

  auto* formData = new QVBoxLayout;
  formData->addWidget(formType_);
  auto* copies = new QVBoxLayout;
  for (QCheckBox* box : {govt_, rcpt_, payer_, office_, extra_})
    copies->addWidget(box);
  // Must precede applyTexts, which finds the boxes by name once they belong to the dialog.
  build(formData, QStringLiteral("COPIES"), copies,
        new PrinterGroup(chosen_.printer, chosen_.paperTray,
                         say("Letter - White", "Blanc-Format lettre")));
  applyTexts(this, kTexts, G.Language);
  setWindowTitle(job == printing::SlipJob::Summary
                     ? say("Printing NR4 Summary Forms", "Impression formulaires NR4 Sommaire")
                     : say("Printing NR4 Slips", "Impression feuillets NR4"));
}

// Updates chosen_ even when it answers Nothing; that leaves the stored settings alone, as saving
// is left to write().
FnSelectPrinter::Choice FnSelectPrinter::choose() {
  chosen_.govt = govt_->isChecked();
  chosen_.rcpt = rcpt_->isChecked();
  chosen_.payer = payer_->isChecked();
  chosen_.office = office_->isChecked();
  chosen_.extra = extra_->isChecked();
  // Without the test an empty selection, index -1, would overwrite the stored form type with 0.
  if (formType_->currentIndex() >= 0) chosen_.formType = formType_->currentIndex() + 1;
  chosen_.printer = printer()->printer();
  chosen_.paperTray = printer()->paperTray();
  return chosen_.anyCopy() ? Choice::Chosen : Choice::Nothing;
}

// Saves chosen_ as choose() left it, so it has to run after it; before that it would merely write
// back the values read at the start.
bool FnSelectPrinter::write() {
  return printing::writeSlipSettings(settings(), job_, chosen_);
}

} // namespace nr4
