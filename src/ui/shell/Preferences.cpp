/*
 * Shows the stored defaults in a dialog and takes them back only through its Close button. The
 * constructor opens the lookup table, finds the entry of the stored province and fills the
 * controls from the global settings. Close gathers the controls into one choice, has
 * decidePreferences judge it against the same table, and passes an accepted decision to
 * keepPreferences. A refusal at either step shows a message and leaves the dialog open with the
 * entries as typed.
 */
#include "ui/shell/Preferences.h"

#include "core/base/Globals.h"
#include "core/shell/PreferencesRule.h"
#include "core/shell/ProfileFile.h"
#include "ui/data/LookupField.h"
#include "ui/kit/Messages.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
// The first column holds the object names that the constructor gives its controls, so a control
// renamed there must be renamed here too.
constexpr UiText kTexts[] = {
    {"", "Preferences", "Préférences"},
    {"G_DEFAULTPROV_PROMPT", "The default province is", "La province par défaut est"},
    {"STRING3", "Greenbar is the stripe which appears on",
     "Une bande verte est la rayure qui apparaît"},
    {"STRING4", "reports to make them easier to read",
     "sur un rapport afin de le rendre plus lisible"},
    {"G_GREENBARONRPT", "Do you want greenbar on your reports?",
     "Voulez-vous une bande verte sur vos rapports?"},
    {"STRING5", "Reports and laser forms may be viewed",
     "Les rapports et les formulaires lasers peuvent"},
    {"STRING6", "on your monitor before printing.",
     "être visualisés sur votre écran avant l'impression."},
    {"STRING9", "You can turn the preview off.", "Vous pouvez désactiver cette prévisualisation."},
    {"G_PREVIEWFORMS", "Always preview forms", "Toujours prévisualiser les formulaires?"},
    {"G_PREVIEWREPORTS", "Always preview reports", "Toujours prévisualiser les rapports?"},
    {"CLOSE", "Close", "&Fermer"},
};

// Stacks the controls from top to bottom in the order of the list. They arrive without a parent;
// adding them to the group's layout makes the group their owner.
QGroupBox* frame(const char* object, std::initializer_list<QWidget*> controls) {
  auto* group = named(new QGroupBox, object);
  auto* layout = new QVBoxLayout(group);
  for (QWidget* w : controls)
    layout->addWidget(w);
  return group;
}
} // namespace

// The table is built on the workspace, so ws_ has to stay declared before loo_ in the class:
// members are initialized in the order of their declaration.
Preferences::Preferences(ProfileFile& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), loo_(ws_, tables::Lookup) {
  // The dialog is deleted when it closes, accept() included, so it must be created with new and
  // not used by its caller afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty("helpTopic", QStringLiteral("Preferences.htm"));
  const bool codesOpen = loo_.open();

  // The field shows the entry of the default province; an unknown stored code shows nothing,
  // so that "Close" asks for a real one.
  if (codesOpen && fetchLookup(loo_, PDL_ProvState, G.DefaultProv))
    provinceNumber_ = loo_.rec.AUTOINC;
  province_ =
      new LookupField(QStringLiteral("G_DEFAULTPROV"), loo_, PDL_ProvState, LookupColumn::Code);
  // The field receives the address of the member, not a copy of the number. The number is
  // therefore settled first, and it is still 0 when the stored code was not found or the table did
  // not open.
  province_->setRecordNumber(&provinceNumber_);
  province_->lookupButton()->setObjectName(QStringLiteral("LOOKUP"));
  province_->entry()->setMaxLength(2);
  province_->reset();

  // The stored options are numbers: 0 leaves a box clear and any other value ticks it.
  greenBar_ = checkBox("G_GREENBARONRPT", G.GreenBarOnRpt != 0);
  previewForms_ = checkBox("G_PREVIEWFORMS", G.PreviewForms != 0);
  previewReports_ = checkBox("G_PREVIEWREPORTS", G.PreviewReports != 0);
  auto* closeButton = named(new QPushButton, "CLOSE");
  closeButton->setDefault(true);

  auto* provinceRow = new QHBoxLayout;
  provinceRow->addWidget(named(new QLabel, "G_DEFAULTPROV_PROMPT"));
  provinceRow->addWidget(province_);
  provinceRow->addStretch();
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch();
  closeRow->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(provinceRow);
  layout->addWidget(
      frame("GROUP1", {named(new QLabel, "STRING3"), named(new QLabel, "STRING4"), greenBar_}));
  layout->addWidget(
      frame("GROUP2", {named(new QLabel, "STRING5"), named(new QLabel, "STRING6"),
                       named(new QLabel, "STRING9"), previewForms_, previewReports_}));
  layout->addLayout(closeRow);
  // Comes after the layouts are filled, since only then are the controls, created without a
  // parent, descendants of the dialog.
  applyTexts(this, kTexts, G.Language);

  connect(closeButton, &QPushButton::clicked, this, &Preferences::closeWithChecks);
  // Queued, so the close happens in the event loop, after the constructor has returned, and not on
  // a half-built window.
  if (!codesOpen) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

Preferences::~Preferences() = default;

void Preferences::closeWithChecks() {
  // The province goes in as typed, spaces included; the judging is left to decidePreferences.
  const PreferenceChoice choice{province_->text(), greenBar_->isChecked(),
                                previewForms_->isChecked(), previewReports_->isChecked()};
  const PreferenceDecision decision = decidePreferences(loo_, choice);
  switch (decision.problem) {
  case PreferenceProblem::None:
    break;
  case PreferenceProblem::Blank:
  case PreferenceProblem::Outside:
    refuse(say("Choose the province or state that new records start with; \"ZZ\" (outside "
               "Canada and the USA) cannot be the default.",
               "Choisissez la province ou l'État avec lequel commencent les nouveaux dossiers; "
               "« ZZ » (hors du Canada et des États-Unis) ne peut pas être la valeur par défaut."));
    return;
  case PreferenceProblem::UnknownCode:
    // The message quotes the code without outer spaces: an unknown "Q " is reported as "Q is not a
    // province or state code."
    refuse(say("%1 is not a province or state code.", "%1 n'est pas un code de province ou d'État.")
               .arg(choice.province.trimmed()));
    return;
  }
  // The global settings are handed over together with the file, so nothing may be set in G before
  // this call: after a failure the message tells the user that the preferences are unchanged.
  if (!keepPreferences(decision, settings_, G)) {
    refuse(say("The preferences cannot be written to the settings file\n%1\nand are not changed.",
               "Les préférences ne peuvent être écrites dans le fichier de paramètres\n%1\net ne "
               "sont pas modifiées.")
               .arg(QDir::toNativeSeparators(settings_.path())));
    return;
  }
  accept();
}

// Also used when the settings file cannot be written, so the focus goes to the province after that
// message as well.
void Preferences::refuse(const QString& text) {
  showMessage(say("Preferences", "Préférences"), text, MessageIcon::Exclamation, okOnly(),
              Beep::Yes);
  province_->entry()->setFocus();
}

} // namespace nr4
