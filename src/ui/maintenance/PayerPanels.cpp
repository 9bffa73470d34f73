/*
 * Builds the panel beside the payer list and fills it with one payer's name and address, counts
 * and notes. build() creates the labels and has to run before show(), which sets their texts.
 */
#include "ui/maintenance/PayerPanels.h"

#include "core/maintenance/PayerRules.h"
#include "ui/kit/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace nr4 {
namespace {
QLabel* label(const QString& name) {
  auto* l = named(new QLabel, name);
  l->setTextFormat(Qt::PlainText); // a payer's name is never markup
  return l;
}
} // namespace

QWidget* PayerPanels::build() {
  auto* side = new QWidget;
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* address = new QVBoxLayout;
  for (size_t i = 0; i < nameAddress_.size(); ++i) {
    // Names count from 1 while the array counts from 0: the first label is NAMEADDR_1.
    nameAddress_[i] = label(QStringLiteral("NAMEADDR_%1").arg(i + 1));
    address->addWidget(nameAddress_[i]);
  }
  layout->addWidget(group(QStringLiteral("GROUP_NAMEADDR"), address));

  auto* counts = new QGridLayout;
  onFile_ = label(QStringLiteral("PYR_NUMBERONFILE"));
  slips_ = label(QStringLiteral("PYR_NUMBERSLIPSNR"));
  int row = 0;
  for (QLabel* count : {onFile_, slips_}) {
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The prompt's name is derived from the count's, for example PYR_NUMBERONFILE_PROMPT. Its
    // caption comes from the window's text table under that name, so the two must agree.
    counts->addWidget(label(count->objectName() + QStringLiteral("_PROMPT")), row, 0);
    counts->addWidget(count, row++, 1);
  }
  layout->addLayout(counts);

  memo_ = label(QStringLiteral("PYR_MEMO"));
  memo_->setWordWrap(true);
  memo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* memoLayout = new QVBoxLayout;
  memoLayout->addWidget(memo_);
  // The stretch of 1 gives the notes the spare height, while the address and the counts keep
  // theirs.
  layout->addWidget(group(QStringLiteral("GROUP_MEMO"), memoLayout), 1);
  return side;
}

void PayerPanels::show(const Payer* payer, Table<Lookup>& loo) {
  // Without a payer the lines are empty and every label is blanked, so nothing of the payer shown
  // before remains.
  const NameAddressLines lines = payer ? payerNameAddress(*payer, loo) : NameAddressLines{};
  for (size_t i = 0; i < lines.size(); ++i)
    nameAddress_[i]->setText(lineWidth_ > 0 ? lines[i].left(lineWidth_) : lines[i]);
  onFile_->setText(payer ? QString::number(payer->NUMBERONFILE) : QString());
  slips_->setText(payer ? QString::number(payer->NUMBERSLIPSNR) : QString());
  memo_->setText(payer ? payer->MEMO : QString());
}

} // namespace nr4
