/*
 * Sets up a run of mailing labels for payers or recipients: stock, which labels to print, extra
 * labels, labels to skip, printer and tray. It follows the read, choose and write cycle of the
 * slip setup, but its two counts go through fields_, which can refuse an entry. The job decides
 * the title, the settings used and whether extras can be entered.
 */
#include "ui/printing/FnSelectPrinterLabels.h"

#include "core/base/Globals.h"
#include "render/Printers.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/printing/PrinterGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"LABELS_TEXT", "Labels", "Étiquettes"},
    {"LABELSTOPRINT", "Labels to print", "Copies à imprimer"},
    {"ONFILE", "On file", "Tous?"},
    {"NR4SLIPS", "NR4 slips", "Feuillets NR4"},
    {"EXTRAS_PROMPT", "Extras", "Autre"},
    {"SKIP_PROMPT", "Skip", "Sauter"},
};

// The label stocks, in the order of "FormType"; their names are the maker's, in both languages.
const QString kStocks = QStringLiteral("Avery 05261 - 4\" x 1\"|Avery 05260 - 2 5/8\" x 1\"");
} // namespace

FnSelectPrinterLabels* FnSelectPrinterLabels::run(QWidget* opener, ProfileFile& settings,
                                                  printing::LabelJob job, Finished finished) {
  auto* dialog = new FnSelectPrinterLabels(settings, job, opener);
  showSetup(opener, dialog, std::move(finished));
  return dialog;
}

// Reads the settings first, since the check boxes start from chosen_ and fields_ is bound to its
// counts.
FnSelectPrinterLabels::FnSelectPrinterLabels(ProfileFile& settings, printing::LabelJob job,
                                             QWidget* parent)
    : PrintSetupDialog(settings, parent), job_(job),
      chosen_(printing::readLabelSettings(settings, job, render::defaultPrinter())),
      formType_(dropList(QStringLiteral("FORMTYPE"), kStocks)),
      onFile_(checkBox(QStringLiteral("ONFILE"), chosen_.onFile)),
      nr4Slips_(checkBox(QStringLiteral("NR4SLIPS"), chosen_.nr4Slips)),
      extras_(entry(QStringLiteral("EXTRAS"))), skip_(entry(QStringLiteral("SKIP"))) {
  setObjectName(QStringLiteral("FnSelectPrinterLabels"));
  setProperty("helpTopic", QStringLiteral("Mailing_Labels.htm"));
  // A stock the list does not hold shows none and is kept as stored.
  formType_->setCurrentIndex(chosen_.formType - 1);
  // Both counts are bound to members of chosen_, so load() below fills the entries from the
  // settings and store() in choose() writes them back. Binding has to come before load(), or the
  // entries would start empty.
  fields_.number(extras_, &chosen_.extras, 4);
  fields_.number(skip_, &chosen_.skip, 4);
  fields_.load();
  for (QLineEdit* e : {extras_, skip_})
    fit(e, 4);
  // Extras can be typed for payer labels alone. The entry stays bound for recipients, so its
  // stored count is still loaded and kept.
  extras_->setEnabled(job == printing::LabelJob::Payer);

  auto* formData = new QHBoxLayout;
  formData->addWidget(formType_);
  formData->addWidget(named(new QLabel, QStringLiteral("LABELS_TEXT")));
  formData->addStretch();
  auto* labels = new QVBoxLayout;
  labels->addWidget(onFile_);
  labels->addWidget(nr4Slips_);
  auto* counts = new QFormLayout;
  // Keeps the count entries at the four-character width set above when the dialog is widened.
  counts->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  counts->addRow(prompt(QStringLiteral("EXTRAS"), extras_), extras_);
  counts->addRow(prompt(QStringLiteral("SKIP"), skip_), skip_);
  labels->addLayout(counts);
  build(
      formData, QStringLiteral("LABELSTOPRINT"), labels,
      new PrinterGroup(chosen_.printer, chosen_.paperTray, say("Labels", "Étiquettes d'adresse")));
  applyTexts(this, kTexts, G.Language);
  setWindowTitle(job == printing::LabelJob::Payer
                     ? say("Mailing Labels - Payer", "Étiquettes d'Adresse - Payeur")
                     : say("Mailing Labels - Recipient", "Étiquettes d'Adresse - Bénéficiaire"));
}

// Has three answers: Refused when a count cannot be stored, Nothing when the choices give no
// label, and Chosen otherwise.
FnSelectPrinterLabels::Choice FnSelectPrinterLabels::choose() {
  // Comes first so that a refused count stops the method before the check boxes, stock and printer
  // are copied.
  if (!fields_.store()) return Choice::Refused;
  chosen_.onFile = onFile_->isChecked();
  chosen_.nr4Slips = nr4Slips_->isChecked();
  // An index of -1 means the stored stock is not in the list; it is left as it is and not replaced
  // by 0.
  if (formType_->currentIndex() >= 0) chosen_.formType = formType_->currentIndex() + 1;
  chosen_.printer = printer()->printer();
  chosen_.paperTray = printer()->paperTray();
  return chosen_.anyLabel() ? Choice::Chosen : Choice::Nothing;
}

// Relies on choose() having filled chosen_, and passes job_ so that the values go back to the job
// they were read for.
bool FnSelectPrinterLabels::write() {
  return printing::writeLabelSettings(settings(), job_, chosen_);
}

} // namespace nr4
