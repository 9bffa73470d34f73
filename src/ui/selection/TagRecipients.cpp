/*
 * Lets the operator tag recipients of one payer for a print job, on top of the shared selection
 * window. The payer is taken from the globals once, at construction, and kept in the selection;
 * setRange() puts it into a table's record, and both the list and the walk depend on that to stay
 * within the payer. The constructor opens the tables, adds the sort orders, builds the panel and
 * ends with start(). Continue then comes back through confirm().
 */
#include "ui/selection/TagRecipients.h"

#include "core/base/Globals.h"
#include "core/maintenance/RecipientRules.h"
#include "ui/kit/Messages.h"
#include "ui/kit/Texts.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"GROUP_FACTS", "The facts", "Les données"},
    {"EMP_BOX16_GROSS_PROMPT", "16 Gross income", "16 Revenu brut"},
    {"EMP_BOX17_WITHHELD_PROMPT", "17 Tax withheld", "17 Impôt retenu"},
    {"EMP_BOX18_EXEMPTCODE_PROMPT", "18 Exemption code", "18 Code d'exemption"},
    {"EMP_BOX26_GROSS_PROMPT", "26 Gross income", "26 Revenu brut"},
    {"EMP_BOX27_WITHHELD_PROMPT", "27 Tax withheld", "27 Impôt retenu"},
    {"EMP_BOX28_EXEMPTCODE_PROMPT", "28 Exemption code", "28 Code d'exemption"},
};

constexpr int kPanelWidth = 35; // each name-and-address line

bool payerChosen() {
  if (G.CurrentPayer != 0) return true;
  showMessage(
      say("Payer Required", "Payeur requis"),
      say("Before you can proceed,\nyou must select the payer.\nSee menu item  Browse -- Payers.",
          "Avant de continuer,\nvous devez choisir un payeur.\nVoir le point du menu Parcourir -- "
          "Payeurs."),
      MessageIcon::Exclamation, okOnly(), Beep::Yes);
  return false;
}
} // namespace

TagRecipients* TagRecipients::run(QWidget* opener, int tagNumber,
                                  std::function<void(std::int32_t)> finished) {
  // The operator check comes first, and the payer message is shown only when it passes, so the
  // user is told of one problem at a time.
  if (!selectionOperatorChosen() || !payerChosen()) {
    if (finished) finished(0);
    return nullptr;
  }
  auto* window = new TagRecipients(tagNumber, opener);
  return launch(window, window->ready_, opener, std::move(finished)) ? window : nullptr;
}

TagRecipients::TagRecipients(int tagNumber, QWidget* parent)
    : SelectionWindow({SelectionList::Kind::Recipients, tagNumber, G.User, G.CurrentPayer},
                      {"*",
                       {" - All Recipients", " - Tous Bénéficiaires"},
                       {" Tagged Recipients Only", " Bénéficiaires Choisis"},
                       {" All Recipients", " Tous Bénéficiaires"},
                       "Plus d'enregistrements choisis"},
                      currentDirectories(), parent),
      recipients_(workspace(), tables::Recipient), listRows_(workspace(), tables::Recipient),
      walked_(workspace(), tables::Recipient),
      facts_(QStringLiteral("TagRecipients"), "NAMEADDR", kPanelWidth) {
  setObjectName(QStringLiteral("TagRecipients"));
  setWindowTitle(QStringLiteral("Select from All Recipients"));
  ready_ = recipients_.open() && listRows_.open() && walked_.open();
  RecordBrowser* rows = createList(
      listRows_, {{text("Name", "Nom"), [this] { return listRows_.rec.NAME_01; }},
                  {text("Identifier", "Code de Tri"), [this] { return listRows_.rec.USER_ID; }}});
  if (ready_) {
    // Both orders are limited to the payer's recipients.
    setRange(listRows_);
    // The 1 goes with the one field that setRange() fills, the payer. Typing "Sm" under payer 7
    // searches from payer 7, name "Sm"; a bare clear() here would lose the payer.
    rows->addOrder(text("&Name", "&Nom"), Recipient::KeyName, 1, [this](const QString& typed) {
      setRange(listRows_);
      listRows_.rec.NAME_01 = typed;
    });
    // Fills the record afresh for the second order, without relying on what the first left in it.
    setRange(listRows_);
    rows->addOrder(text("Identifie&r", "Code de t&ri"), Recipient::KeyUser, 1,
                   [this](const QString& typed) {
                     setRange(listRows_);
                     listRows_.rec.USER_ID = typed;
                   });
  }
  arrange(buildPanels());
  applyTexts(this, kTexts, language());
  if (ready_) start();
}

// The clear has to come first, as it would wipe the payer number too.
void TagRecipients::setRange(Table<Recipient>& table) const {
  table.clear();
  table.rec.PAYERAUTOINC = selection().payer;
}

QWidget* TagRecipients::buildPanels() {
  // The facts are given the record buffer of recipients_ here, once, which is why showPanels()
  // passes no record.
  QGroupBox* facts = facts_.build(recipients_.rec);
  auto* side = new QWidget;
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(facts);
  layout->addStretch();
  return side;
}

// Loads the buffer that the facts panel was built on; 0 stands for any failed fetch.
std::int32_t TagRecipients::fetchRecord(std::int64_t rowid) {
  return recipients_.fetchRowid(rowid) == Status::Ok ? recipients_.rec.AUTOINC : 0;
}

// Same payer limit as the list, so that Tag All and Flip All do not reach recipients of other
// payers.
void TagRecipients::orderWalk() {
  setRange(walked_);
  walked_.setOrder(Recipient::KeyPayer, 1);
}

void TagRecipients::showPanels(bool any) {
  facts_.show(any);
}

std::int32_t TagRecipients::confirm() {
  return completeRecipientSelection(workspace(), tagNumber(), selection().user);
}

} // namespace nr4
