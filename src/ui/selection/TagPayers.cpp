#include "selection/TagPayers.h"

#include "maintenance/PayerRules.h"
#include "shell/AppFrame.h"
#include "shell/Globals.h"
#include "shell/Texts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"PYR_NUMBERONFILE_PROMPT", "Recipients on file", "Dossiers de bénéficiaires"},
    {"PYR_NUMBERSLIPSNR_PROMPT", "Recipients with NR4 data", "Bénéficiaires avec données NR4"},
    {"GROUP_MEMO", "Notes", "Notes"},
};

constexpr int kPanelWidth = 35; // each name-and-address line

QLabel* label(const QString& name) {
  auto* l = new QLabel;
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText); // a payer's name is never markup
  return l;
}
} // namespace

TagPayers* TagPayers::run(QWidget* opener, int tagNumber, bool preTag,
                          std::function<void(std::int32_t)> finished) {
  if (!selectionOperatorChosen()) {
    if (finished) finished(0);
    return nullptr;
  }
  auto* window = new TagPayers(tagNumber, preTag, opener);
  return launch(window, window->ready_, opener, std::move(finished)) ? window : nullptr;
}

TagPayers::TagPayers(int tagNumber, bool preTag, QWidget* parent)
    : SelectionWindow({SelectionList::Kind::Payers, tagNumber, G.User},
                      {"X",
                       {" - All Payers", " - Tous Payeurs"},
                       {" Tagged Payers Only", " Payeurs Choisis Seulement"},
                       {" All Payers", " Tous Payeurs"},
                       "Plus d'enregistrements choisis!"},
                      parent),
      payers_(workspace(), tables::Payer), listRows_(workspace(), tables::Payer),
      walked_(workspace(), tables::Payer), loo_(workspace(), tables::Lookup), preTag_(preTag) {
  setObjectName(QStringLiteral("TagPayers"));
  setWindowTitle(QStringLiteral("Select From All Payers"));
  ready_ = payers_.open() && listRows_.open() && walked_.open() && loo_.open();
  RecordBrowser* rows = createList(
      listRows_,
      {{text("Payer name", "Nom de Sommaire"), [this] { return listRows_.rec.SLIPNAME_01; }},
       {text("Identifier", "Code de Tri"), [this] { return listRows_.rec.USER_ID; }}});
  if (ready_) {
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
  arrange(buildPanels());
  applyTexts(this, kTexts, language());
  if (ready_) start();
}

QWidget* TagPayers::buildPanels() {
  auto* side = new QWidget;
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* address = new QVBoxLayout;
  for (size_t i = 0; i < nameAddress_.size(); ++i) {
    nameAddress_[i] = label(QStringLiteral("NAMEADDR_%1").arg(i + 1));
    address->addWidget(nameAddress_[i]);
  }
  auto* nameGroup = new QGroupBox;
  nameGroup->setObjectName(QStringLiteral("GROUP_NAMEADDR"));
  nameGroup->setLayout(address);
  layout->addWidget(nameGroup);

  auto* counts = new QGridLayout;
  onFile_ = label(QStringLiteral("PYR_NUMBERONFILE"));
  slips_ = label(QStringLiteral("PYR_NUMBERSLIPSNR"));
  int row = 0;
  for (QLabel* count : {onFile_, slips_}) {
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counts->addWidget(label(count->objectName() + QStringLiteral("_PROMPT")), row, 0);
    counts->addWidget(count, row++, 1);
  }
  layout->addLayout(counts);

  memo_ = label(QStringLiteral("PYR_MEMO"));
  memo_->setWordWrap(true);
  memo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* memoLayout = new QVBoxLayout;
  memoLayout->addWidget(memo_);
  auto* memoGroup = new QGroupBox;
  memoGroup->setObjectName(QStringLiteral("GROUP_MEMO"));
  memoGroup->setLayout(memoLayout);
  layout->addWidget(memoGroup, 1);
  return side;
}

std::int32_t TagPayers::fetchRecord(std::int64_t rowid) {
  return payers_.fetchRowid(rowid) == Status::Ok ? payers_.rec.AUTOINC : 0;
}

void TagPayers::orderWalk() {
  walked_.clear();
  walked_.setOrder(Payer::KeyAutoInc);
}

void TagPayers::showPanels(bool any) {
  const NameAddressLines lines = any ? payerNameAddress(payers_.rec, loo_) : NameAddressLines{};
  for (size_t i = 0; i < lines.size(); ++i)
    nameAddress_[i]->setText(lines[i].left(kPanelWidth));
  onFile_->setText(any ? QString::number(payers_.rec.NUMBERONFILE) : QString());
  slips_->setText(any ? QString::number(payers_.rec.NUMBERSLIPSNR) : QString());
  memo_->setText(any ? payers_.rec.MEMO : QString());
}

std::int64_t TagPayers::preTag() {
  if (!preTag_ || G.CurrentPayer == 0) return 0;
  payers_.clear();
  payers_.rec.AUTOINC = G.CurrentPayer;
  const Status found = payers_.fetch(Payer::KeyAutoInc);
  if (found == Status::NotFound) {
    G.CurrentPayer = 0;
    G.CurrentPayerName.clear();
    AppFrame::refreshStatusBar();
    return 0;
  }
  // A payer the list cannot show (of another year, for the return) would go with the run
  // unseen: it is not tagged.
  if (found != Status::Ok || !payerQualifies(tagNumber(), payers_.rec)) return 0;
  tags().TagOne(tagNumber(), G.CurrentPayer, QString::number(G.CurrentPayer));
  return payers_.currentRowid();
}

std::int32_t TagPayers::confirm() {
  return completePayerSelection(workspace(), tagNumber(), selection().user);
}

} // namespace nr4
