/*
 * Builds a small window of two links and a Close button, where the object name of each control is
 * the key of its row in kTexts. The addresses come from the settings when the window is made, so
 * it keeps them while it stays open.
 */
#include "ui/efile/GovtGuides.h"

#include "core/shell/FilingLinks.h"
#include "ui/kit/LinkText.h"
#include "ui/kit/Texts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
const UiText kTexts[] = {
    {"", "Internet Guides", nullptr},
    {"STRING1", "Non-Resident Withholding Tax Guide", nullptr},
    {"STRING2", "Filing via internet", nullptr},
    {"CLOSE", "Close", nullptr},
};
} // namespace

GovtGuides::GovtGuides(ProfileFile& settings, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GovtGuides"));
  setProperty("helpTopic", QStringLiteral("GovtGuides.htm"));
  auto* guide = new LinkText(QStringLiteral("STRING1"), this);
  guide->setAddress(filingPageAddress(settings, FilingPage::WithholdingGuide));
  auto* services = new LinkText(QStringLiteral("STRING2"), this);
  services->setAddress(filingPageAddress(settings, FilingPage::FilingServices));
  auto* close = new QPushButton(this);
  close->setObjectName(QStringLiteral("CLOSE"));
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(guide);
  layout->addWidget(services);
  layout->addStretch();
  layout->addWidget(close, 0, Qt::AlignRight);
  // Always language 0: the third column of kTexts is null in each row, so passing G.Language here
  // would first need French texts.
  applyTexts(this, kTexts, 0);
  resize(360, 140);
}

} // namespace nr4
