/*
 * Collects two directories, checks them, and hands the choice of payers to a TagPayers window
 * before any copying starts. Continue leads from continueCopy() to copy(), which opens that window
 * on the source directory; its callback then starts TransferWinData through run(). The source
 * travels as a changed copy of the current directories, so the global path stays as it is.
 * Refusals before that point leave the dialog open with the focus on the From button.
 */
#include "ui/transfer/GetDataTfrDirs.h"

#include "core/base/Globals.h"
#include "core/base/TaxYear.h"
#include "core/selection/Selection.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/DirCount.h"
#include "core/transfer/PayerCopy.h"
#include "ui/kit/Messages.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/selection/TagPayers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"", "Copy payer data", "Transférer données"},
    {"BTNFROM", "...", nullptr},
    {"BTNTO", "...", nullptr},
    {"CLOSE", "&Continue", "&Continuer"},
    {"CANCEL", "Cancel", "Annuler"},
    {"L_DIRFROM_PROMPT", "&From", "&De"},
    {"L_DIRTO_PROMPT", "&To", "&À"},
};
} // namespace

// Operator number 0 means that none is chosen. The number is read again in copy(), where it is
// passed to the transfer.
bool GetDataTfrDirs::operatorChosen() {
  if (G.User != 0) return true;
  showMessage(say("Operator Required", "Opérateur requis"),
              say("Before you can proceed, you\nmust select an operator name.\nSee menu item  "
                  "Browse -- Operator.",
                  "Avant de continuer, vous\ndevez choisir un nom d'opérateur.\nVoir le point "
                  "du menu Parcourir -- Opérateurs."),
              MessageIcon::Exclamation, okOnly(), Beep::Yes);
  return false;
}

GetDataTfrDirs::GetDataTfrDirs(QWidget* parent) : TransferDialog(parent) {
  setObjectName(QStringLiteral("GetDataTfrDirs"));
  setProperty("helpTopic", QStringLiteral("CopyPayerData.htm"));
  auto* grid = new QGridLayout;
  // Both rows start with the data directory in force, so Continue without a change leads to the
  // question about identical directories if that directory holds a payer file.
  const DirectoryRow from = directoryRow(grid, 0, "L_DIRFROM", G.DataPath, "BTNFROM");
  from_ = from.entry;
  browseFrom_ = from.browse;
  to_ = directoryRow(grid, 1, "L_DIRTO", G.DataPath, "BTNTO").entry;
  const OkCancel buttons = okCancelButtons(QStringLiteral("CLOSE"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons.row);
  applyTexts(this, kTexts, language());
  connect(buttons.ok, &QPushButton::clicked, this, &GetDataTfrDirs::continueCopy);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void GetDataTfrDirs::continueCopy() {
  const QString from = from_->text().trimmed();
  const QString to = to_->text().trimmed();
  // Tested first, so a source without a payer file is refused before the question about identical
  // directories.
  if (FnDirCount(from + QLatin1String(TaxYear::kPayerFile), DirAttr::Files, true) == 0) {
    noData(browseFrom_);
    return;
  }
  // The same files, however the two paths are written.
  if (sameDataDirectory(from, to) &&
      showMessage(text("From = To", "De = À"),
                  text("The directories are identical.\nThis will duplicate existing data in "
                       "the same directory.\nIs this what you want?",
                       "Les répertoires sont identiques.\nCeci fera un double des données "
                       "actuelles\ndans le même répertoire. Est-ce que vous le souhaitez?"),
                  MessageIcon::Question, yesNo(MessageButton::No),
                  Beep::Yes) != MessageButton::Yes) {
    focusOn(browseFrom_);
    return;
  }
  copy(from, to);
}

void GetDataTfrDirs::copy(const QString& from, const QString& to) {
  Directories source = currentDirectories();
  source.dataPath = from;
  // The current payer is offered tagged only when it is one of the payers listed.
  const bool preTag = sameDataDirectory(from, G.DataPath);
  TagPayers* window = TagPayers::run(
      this, tagjob::TransferData, preTag,
      [this, source, to](std::int32_t count) {
        if (count == 0) {
          done(Rejected);
          return;
        }
        // Fixed before the run starts, so a later change of operator does not affect the copy
        // under way.
        const std::int32_t user = G.User;
        run([source, to, user](const Progress& progress) {
          return TransferWinData(source, to, user, progress);
        });
      },
      source);
  // Without a window there is no signal to pass on and nothing to announce.
  if (!window) return;
  connect(window, &TagPayers::currentPayerChanged, this, &GetDataTfrDirs::currentPayerChanged);
  // Sent after the connection above, so listeners receive a window whose signal is already passed
  // on.
  emit selectionOpened(window);
}

} // namespace nr4
