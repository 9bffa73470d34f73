/*
 * Lets the operator tag payers for a job, on top of the shared selection window. Three tables over
 * the payer file each keep their own record buffer, so scrolling the list, showing the highlighted
 * payer and walking the file do not disturb one another. run() checks for an operator and builds
 * the window; the constructor opens the tables, sets up the list and ends with start(), which
 * calls back into preTag().
 */
#include "ui/selection/TagPayers.h"

#include "core/base/Globals.h"
#include "core/maintenance/PayerRules.h"
#include "ui/kit/Texts.h"

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"PYR_NUMBERONFILE_PROMPT", "Recipients on file", "Dossiers de bénéficiaires"},
    {"PYR_NUMBERSLIPSNR_PROMPT", "Recipients with NR4 data", "Bénéficiaires avec données NR4"},
    {"GROUP_MEMO", "Notes", "Notes"},
};

constexpr int kPanelWidth = 35; // each name-and-address line
} // namespace

TagPayers* TagPayers::run(QWidget* opener, int tagNumber, bool preTag,
                          std::function<void(std::int32_t)> finished, const Directories& dirs) {
  if (!selectionOperatorChosen()) {
    if (finished) finished(0);
    return nullptr;
  }
  auto* window = new TagPayers(tagNumber, preTag, dirs, opener);
  // launch() deletes a window that is not ready, so its pointer must not go out to the caller.
  return launch(window, window->ready_, opener, std::move(finished)) ? window : nullptr;
}

TagPayers::TagPayers(int tagNumber, bool preTag, const Directories& dirs, QWidget* parent)
    : SelectionWindow({SelectionList::Kind::Payers, tagNumber, G.User},
                      {"X",
                       {" - All Payers", " - Tous Payeurs"},
                       {" Tagged Payers Only", " Payeurs Choisis Seulement"},
                       {" All Payers", " Tous Payeurs"},
                       "Plus d'enregistrements choisis!"},
                      dirs, parent),
      payers_(workspace(), tables::Payer), listRows_(workspace(), tables::Payer),
      walked_(workspace(), tables::Payer), loo_(workspace(), tables::Lookup), preTag_(preTag),
      panels_(kPanelWidth) {
  setObjectName(QStringLiteral("TagPayers"));
  setWindowTitle(QStringLiteral("Select From All Payers"));
  // Stops at the first table that does not open; start() is then not reached.
  ready_ = payers_.open() && listRows_.open() && walked_.open() && loo_.open();
  RecordBrowser* rows = createList(
      listRows_,
      {{text("Payer name", "Nom de Sommaire"), [this] { return listRows_.rec.SLIPNAME_01; }},
       {text("Identifier", "Code de Tri"), [this] { return listRows_.rec.USER_ID; }}});
  if (ready_) {
    // The record is cleared before the typed text goes in, so no field of the row last read takes
    // part in the search.
    rows->addOrder(text("&Name", "&Nom"), Payer::KeySumName, 0, [this](const QString& typed) {
      listRows_.clear();
      listRows_.rec.SLIPNAME_01 = typed;
    });
    rows->addOrder(text("Identifie&r", "Code de t&ri"), Payer::KeyUser, 0,
                   [this](const QString& typed) {
                     listRows_.clear();
                     listRows_.rec.USER_ID = typed;
                   });
  }
  arrange(panels_.build());
  applyTexts(this, kTexts, language());
  if (ready_) start();
}

// Any status but Ok gives 0, not just a row that is gone. On success payers_.rec holds the record
// that showPanels() reads.
std::int32_t TagPayers::fetchRecord(std::int64_t rowid) {
  return payers_.fetchRowid(rowid) == Status::Ok ? payers_.rec.AUTOINC : 0;
}

void TagPayers::orderWalk() {
  walked_.clear();
  walked_.setOrder(Payer::KeyAutoInc);
}

void TagPayers::showPanels(bool any) {
  panels_.show(any ? &payers_.rec : nullptr, loo_);
}

std::int64_t TagPayers::preTag() {
  if (!preTag_ || G.CurrentPayer == 0) return 0;
  payers_.clear();
  payers_.rec.AUTOINC = G.CurrentPayer;
  const Status found = payers_.fetch(Payer::KeyAutoInc);
  // Only NotFound proves the payer gone; after another failure the current payer is kept and
  // simply not tagged.
  if (found == Status::NotFound) {
    G.CurrentPayer = 0;
    G.CurrentPayerName.clear();
    // The selection opens from its constructor: the opener hears of it once it has connected.
    QMetaObject::invokeMethod(this, &TagPayers::currentPayerChanged, Qt::QueuedConnection);
    return 0;
  }
  // A payer the list cannot show (of another year, for the return) would go with the run
  // unseen: it is not tagged.
  if (found != Status::Ok || !payerQualifies(tagNumber(), payers_.rec)) return 0;
  // Payer 42 is tagged with the value "42", as valueOf() would give for a tag set by hand.
  tags().TagOne(tagNumber(), G.CurrentPayer, QString::number(G.CurrentPayer));
  return payers_.currentRowid();
}

std::int32_t TagPayers::confirm() {
  return completePayerSelection(workspace(), tagNumber(), selection().user);
}

} // namespace nr4
