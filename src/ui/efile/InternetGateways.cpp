/*
 * Builds a window of one lead line, one link and a Close button, in the language in force as it is
 * made. The object names of the controls are the keys of their rows in kTexts.
 */
#include "ui/efile/InternetGateways.h"

#include "core/base/Globals.h"
#include "core/shell/FilingLinks.h"
#include "ui/kit/LinkText.h"
#include "ui/kit/Texts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
const UiText kTexts[] = {
    {"", "InternetGateway", "Passerelle Internet"},
    {"STRING4", "To file via the internet, go here", "Pour déposer via l'internet, allez ici"},
    {"STRING1", "Canada Revenue Agency", "Fédéral"},
    {"CLOSE", "Close", "&Fermer"},
};
} // namespace

InternetGateways::InternetGateways(ProfileFile& settings, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("InternetGateways"));
  setProperty("helpTopic", QStringLiteral("InternetGateway.htm"));
  // Read once, so that the texts and the page behind the link agree: language 1 takes the French
  // page and any other value the English one. A later change of language does not reach a window
  // already open.
  const int language = G.Language;
  auto* lead = new QLabel(this);
  lead->setObjectName(QStringLiteral("STRING4"));
  auto* gateway = new LinkText(QStringLiteral("STRING1"), this);
  gateway->setAddress(filingPageAddress(settings, language == 1 ? FilingPage::GatewayFrench
                                                                : FilingPage::GatewayEnglish));
  auto* close = new QPushButton(this);
  close->setObjectName(QStringLiteral("CLOSE"));
  connect(close, &QPushButton::clicked, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lead);
  layout->addWidget(gateway);
  layout->addStretch();
  layout->addWidget(close, 0, Qt::AlignRight);
  applyTexts(this, kTexts, language);
  resize(360, 140);
}

} // namespace nr4
