/*
 * Asks where last year's files are and how to treat them, then starts TransferOldWinData through
 * run(). The constructor fills the From row from the settings file and ticks all three choices.
 * continueImport() stores the directory, has the files checked, and only when they are ready packs
 * the choices and starts the import. Any other result shows a message and leaves the dialog open
 * for another directory.
 */
#include "ui/transfer/GetOldTfrDirs.h"

#include "core/base/Globals.h"
#include "core/base/TaxYear.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"
#include "core/transfer/PriorYearImport.h"
#include "ui/kit/Messages.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
// Has no button entry for the To row, which is created without one.
constexpr UiText kTexts[] = {
    {"", "Transfer Prior Year's Data", "Transférer données de l'année précédente"},
    {"BTNFROM", "...", nullptr},
    {"CLOSE", "&Continue", "&Continuer"},
    {"CANCEL", "Cancel", "Annuler"},
    {"L_DIRFROM_PROMPT", "&From", "&De"},
    {"L_DIRTO_PROMPT", "&To", "&À"},
};
} // namespace

// The three boxes start without a parent; adding them to the dialog's layout below makes the
// dialog their owner.
GetOldTfrDirs::GetOldTfrDirs(ProfileFile& settings, QWidget* parent)
    : TransferDialog(parent), settings_(settings),
      setYear_(checkBox(QStringLiteral("ISYEARCURRENT"), true)),
      zeroMoney_(checkBox(QStringLiteral("ISMONEYZERO"), true)),
      drop_(checkBox(QStringLiteral("DELETEZEROAMTRCPT"), true)) {
  setObjectName(QStringLiteral("GetOldTfrDirs"));
  setProperty("helpTopic", QStringLiteral("Import_Old_Data.htm"));
  const QString prior = QLatin1String(TaxYear::kPriorYear);
  const QString current = G.CurrentTaxYear;
  // These labels contain years and so are set here and not in the table. With 2008 as prior and
  // 2009 as current year, the first reads "Set tax year 2008 and prior to 2009?" after its two
  // leading spaces.
  setYear_->setText(text("  Set tax year %1 and prior to %2?",
                         "  Mettre l'année d'imposition %1 et antérieures à %2?")
                        .arg(prior, current));
  zeroMoney_->setText(text("  Set %1 and prior financial data to zero?",
                           "  Mettre à zéro les données financières de %1 et antérieures?")
                          .arg(prior));
  drop_->setText(text("  Delete recipients with no %1 financial data?",
                      "  Supprimer les bénéficiaires sans données financières de %1?")
                     .arg(prior));

  // The data directory in force stands in when the settings file holds no earlier choice.
  const QString remembered = withFinalSlash(settings_.readString(
      QStringLiteral("Initialization"), QLatin1String(TaxYear::kPriorDataPathKey), G.DataPath));
  auto* grid = new QGridLayout;
  const DirectoryRow from = directoryRow(grid, 0, "L_DIRFROM", remembered, "BTNFROM");
  from_ = from.entry;
  browse_ = from.browse;
  // Only shown: the import always writes into the data directory in force.
  directoryRow(grid, 1, "L_DIRTO", G.DataPath);
  const OkCancel buttons = okCancelButtons(QStringLiteral("CLOSE"));
  auto* layout = new QVBoxLayout(this);
  for (QCheckBox* box : {setYear_, zeroMoney_, drop_})
    layout->addWidget(box);
  layout->addLayout(grid);
  layout->addLayout(buttons.row);
  applyTexts(this, kTexts, language());
  connect(buttons.ok, &QPushButton::clicked, this, &GetOldTfrDirs::continueImport);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void GetOldTfrDirs::continueImport() {
  QString dir = from_->text();
  // Only spaces at the end are removed: "C:/OLD/  " becomes "C:/OLD/", while leading spaces stay
  // and an entry of spaces alone becomes empty.
  while (dir.endsWith(u' '))
    dir.chop(1);
  // Remembered even when the directory is then refused.
  settings_.writeString(QStringLiteral("Initialization"), QLatin1String(TaxYear::kPriorDataPathKey),
                        dir);
  const PriorYearFiles files = checkPriorYearFiles(dir);
  // Only Ready goes on to the import. The two states that share a message box take their wording
  // from the result of the check, so the user learns which of them applies.
  switch (files.state) {
  case PriorYearFiles::State::Ready:
    break;
  case PriorYearFiles::State::NoData:
    noData(browse_);
    return;
  case PriorYearFiles::State::Unreadable:
  case PriorYearFiles::State::NoRecipients:
    showMessage(text("Cannot Import", "Importation impossible"), priorYearFilesText(files),
                MessageIcon::Stop, okOnly(), Beep::Yes);
    focusOn(browse_);
    return;
  }
  // Reached only with usable files, so a refused directory leaves the menu option as it was.
  PriorYearChoices choices;
  choices.setYear = setYear_->isChecked();
  choices.zeroMoney = zeroMoney_->isChecked();
  choices.dropWithoutData = drop_->isChecked();
  // The choices travel to the run as the menu option, which the run unpacks at its start.
  G.MenuOption = choices.packed();
  // Directories, path and packed choices are captured by value at this moment; a later change to
  // the dialog or to the global menu option does not reach the import.
  run([dirs = currentDirectories(), dir, option = G.MenuOption](const Progress& progress) {
    return TransferOldWinData(dirs, dir, PriorYearChoices::unpacked(option), progress);
  });
}

} // namespace nr4
