#include "ui/printing/FnSelectPrinterLabels.h"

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
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"FORMDATA", "Form data", "Données de formulaire"},
    {"LABELS_TEXT", "Labels", "Étiquettes"},
    {"LABELSTOPRINT", "Labels to print", "Copies à imprimer"},
    {"ONFILE", "On file", "Tous?"},
    {"NR4SLIPS", "NR4 slips", "Feuillets NR4"},
    {"EXTRAS_PROMPT", "Extras", "Autre"},
    {"SKIP_PROMPT", "Skip", "Sauter"},
    {"CONTINUE", "&Continue", "&Continuer"},
    {"CANCEL", "Cancel", "&Annuler"},
};

// The label stocks, in the order of "FormType"; their names are the maker's, in both languages.
const QString kStocks = QStringLiteral("Avery 05261 - 4\" x 1\"|Avery 05260 - 2 5/8\" x 1\"");
} // namespace

FnSelectPrinterLabels* FnSelectPrinterLabels::run(QWidget* opener, ProfileFile& settings,
                                                  printing::LabelJob job, Finished finished) {
  auto* dialog = new FnSelectPrinterLabels(settings, job, opener);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &FnSelectPrinterLabels::setupFinished, dialog, std::move(finished));
  openModalTo(opener, dialog);
  return dialog;
}

FnSelectPrinterLabels::FnSelectPrinterLabels(ProfileFile& settings, printing::LabelJob job,
                                             QWidget* parent)
    : QDialog(parent), settings_(settings), job_(job),
      chosen_(printing::readLabelSettings(settings, job, render::defaultPrinter())),
      formType_(dropList(QStringLiteral("FORMTYPE"), kStocks)),
      onFile_(checkBox(QStringLiteral("ONFILE"), chosen_.onFile)),
      nr4Slips_(checkBox(QStringLiteral("NR4SLIPS"), chosen_.nr4Slips)),
      extras_(entry(QStringLiteral("EXTRAS"))), skip_(entry(QStringLiteral("SKIP"))),
      printer_(new PrinterGroup(chosen_.printer, chosen_.paperTray,
                                say("Labels", "Étiquettes d'adresse"))) {
  setObjectName(QStringLiteral("FnSelectPrinterLabels"));
  setProperty("helpTopic", QStringLiteral("Mailing_Labels.htm"));
  // A stock the list does not hold shows none and is kept as stored.
  formType_->setCurrentIndex(chosen_.formType - 1);
  fields_.number(extras_, &chosen_.extras, 4);
  fields_.number(skip_, &chosen_.skip, 4);
  fields_.load();
  for (QLineEdit* e : {extras_, skip_})
    fit(e, 4);
  extras_->setEnabled(job == printing::LabelJob::Payer);

  auto* formData = new QHBoxLayout;
  formData->addWidget(formType_);
  formData->addWidget(named(new QLabel, QStringLiteral("LABELS_TEXT")));
  formData->addStretch();
  auto* labels = new QVBoxLayout;
  labels->addWidget(onFile_);
  labels->addWidget(nr4Slips_);
  auto* counts = new QFormLayout;
  counts->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  counts->addRow(prompt(QStringLiteral("EXTRAS"), extras_), extras_);
  counts->addRow(prompt(QStringLiteral("SKIP"), skip_), skip_);
  labels->addLayout(counts);
  const OkCancel buttons = okCancelButtons(QStringLiteral("CONTINUE"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group(QStringLiteral("FORMDATA"), formData));
  layout->addWidget(group(QStringLiteral("LABELSTOPRINT"), labels));
  layout->addWidget(printer_);
  layout->addLayout(buttons.row);
  applyTexts(this, kTexts, G.Language);
  setWindowTitle(job == printing::LabelJob::Payer
                     ? say("Mailing Labels - Payer", "Étiquettes d'Adresse - Payeur")
                     : say("Mailing Labels - Recipient", "Étiquettes d'Adresse - Bénéficiaire"));

  connect(buttons.ok, &QPushButton::clicked, this, &FnSelectPrinterLabels::continueWithChecks);
  connect(buttons.cancel, &QPushButton::clicked, this, &FnSelectPrinterLabels::reject);
}

void FnSelectPrinterLabels::continueWithChecks() {
  if (!fields_.store()) return;
  chosen_.onFile = onFile_->isChecked();
  chosen_.nr4Slips = nr4Slips_->isChecked();
  if (formType_->currentIndex() >= 0) chosen_.formType = formType_->currentIndex() + 1;
  chosen_.printer = printer_->printer();
  chosen_.paperTray = printer_->paperTray();
  if (!chosen_.anyLabel()) {
    sayNothingToPrint();
    return;
  }
  if (!printing::writeLabelSettings(settings_, job_, chosen_)) {
    saySettingsNotWritten(settings_.path());
    return;
  }
  done(static_cast<int>(printing::SetupResult::Continue));
  emit setupFinished(printing::SetupResult::Continue);
}

void FnSelectPrinterLabels::reject() {
  done(static_cast<int>(printing::SetupResult::Cancel));
  emit setupFinished(printing::SetupResult::Cancel);
}

} // namespace nr4
