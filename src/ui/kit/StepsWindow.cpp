/*
 * Lays out a caption and a state label for each step, then the result label, a stretch and the
 * Close button. A command drives it through the protected methods: states by step index, then the
 * result, which unlocks Close. Controls are found by object name, so the names are set before
 * applyTexts runs.
 */
#include "ui/kit/StepsWindow.h"

#include "core/base/Globals.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
const UiText kTexts[] = {
    {"CLOSE", "Close", "&Fermer"},
};
} // namespace

StepsWindow::StepsWindow(std::span<const char* const> stepNames, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), result_(new QLabel(this)),
      close_(new QPushButton(this)) {
  for (const char* name : stepNames) {
    auto* caption = new QLabel(this);
    caption->setObjectName(QString::fromLatin1(name));
    auto* state = new QLabel(this);
    state->setObjectName(QString::fromLatin1(name) + QStringLiteral("_STATE"));
    state->setIndent(24);
    layout_->addWidget(caption);
    layout_->addWidget(state);
    states_.push_back(state);
  }
  result_->setObjectName(QStringLiteral("RESULT"));
  result_->setWordWrap(true);
  result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  close_->setObjectName(QStringLiteral("CLOSE"));
  close_->setEnabled(false);
  layout_->addWidget(result_);
  layout_->addStretch();
  layout_->addWidget(close_, 0, Qt::AlignRight);
  applyTexts(this, kTexts, G.Language);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

void StepsWindow::setStepState(std::size_t index, const QString& state) {
  // at() throws on an index beyond the steps given to the constructor.
  states_.at(index)->setText(state);
  growToShow(this);
}

void StepsWindow::showResult(const QString& result) {
  result_->setText(result);
  growToShow(this);
  // A disabled button takes no focus, so Close is enabled first.
  close_->setEnabled(true);
  close_->setFocus();
}

void StepsWindow::addAboveResult(QWidget* w) {
  // The result's place is looked up at each call, so widgets added one after another stand in call
  // order.
  layout_->insertWidget(layout_->indexOf(result_), w);
}

} // namespace nr4
