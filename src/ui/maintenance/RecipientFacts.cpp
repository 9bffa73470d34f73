/*
 * Builds a read-only panel for one recipient and refills it on demand. build() makes the labels
 * and slip boxes once and ties the boxes to the fields of the caller's record; show() then copies
 * whatever that record holds at the moment into the widgets, or blanks them. Both work on the same
 * widget arrays and record pointer, so build() has to come first.
 */
#include "ui/maintenance/RecipientFacts.h"

#include "core/maintenance/RecipientRules.h"
#include "ui/kit/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nr4 {
namespace {
// The order is shared with `slip_`: build() names box i from entry i here and then binds the boxes
// by index, so a name moved here must have its binding moved too.
constexpr const char* kSlipNames[] = {"EMP_BOX16_GROSS",      "EMP_BOX17_WITHHELD",
                                      "EMP_BOX18_EXEMPTCODE", "EMP_BOX26_GROSS",
                                      "EMP_BOX27_WITHHELD",   "EMP_BOX28_EXEMPTCODE"};
} // namespace

RecipientFacts::RecipientFacts(const QString& form, const char* linePrefix, int lineWidth)
    : linePrefix_(QString::fromLatin1(linePrefix)), lineWidth_(lineWidth), slipFields_(form) {}

QGroupBox* RecipientFacts::build(Recipient& rec) {
  // Only the address is kept, so the record must outlive the panel; moving the list to another row
  // needs no rebuild, just a change of that record and a show().
  rec_ = &rec;
  auto* facts = new QVBoxLayout;
  for (size_t i = 0; i < lines_.size(); ++i) {
    lines_[i] = named(new QLabel, QStringLiteral("%1_%2").arg(linePrefix_).arg(i + 1));
    lines_[i]->setTextFormat(Qt::PlainText); // a recipient's name is never markup
    facts->addWidget(lines_[i]);
  }
  auto* values = new QGridLayout;
  for (size_t i = 0; i < slip_.size(); ++i) {
    const QString name = QString::fromLatin1(kSlipNames[i]);
    slip_[i] = named(new QLineEdit, name);
    const int row = static_cast<int>(i);
    values->addWidget(prompt(name, slip_[i]), row, 0);
    values->addWidget(slip_[i], row, 1);
  }
  slipFields_.money(slip_[0], &rec.BOX16_GROSS);
  slipFields_.money(slip_[1], &rec.BOX17_WITHHELD);
  slipFields_.text(slip_[2], &rec.BOX18_EXEMPTCODE, 1);
  slipFields_.money(slip_[3], &rec.BOX26_GROSS);
  slipFields_.money(slip_[4], &rec.BOX27_WITHHELD);
  slipFields_.text(slip_[5], &rec.BOX28_EXEMPTCODE, 1);
  // Read-only boxes can still take the focus by a click, for selecting and copying, but Tab passes
  // them by.
  slipFields_.setReadOnly(true);
  for (QLineEdit* e : slip_) {
    e->setFocusPolicy(Qt::ClickFocus);
    setBackground(e, kDisplayOnly);
  }
  facts->addLayout(values);
  return group(QStringLiteral("GROUP_FACTS"), facts);
}

// With `any` false the record is not read at all, so stale values in it cannot appear; the five
// empty lines clear the labels and the boxes are cleared one by one.
void RecipientFacts::show(bool any) {
  const std::array<QString, 5> lines = any ? recipientPanel(*rec_) : std::array<QString, 5>{};
  for (size_t i = 0; i < lines.size(); ++i)
    lines_[i]->setText(lineWidth_ > 0 ? lines[i].left(lineWidth_) : lines[i]);
  if (any) {
    slipFields_.load();
    return;
  }
  for (QLineEdit* e : slip_)
    e->clear();
}

} // namespace nr4
