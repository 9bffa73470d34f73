/*
 * Lets the user put together the name of the XML return from the tax year, a random number and a
 * submission number, and hands it on through the globals. The constructor starts with the undrawn
 * number and submission 001. Drawing a number, or finishing the submission field with a number in
 * range, recomputes the name shown. OK tests both numbers again, colours what it refuses, and
 * otherwise recomputes the name before storing it, so the stored name matches the two numbers at
 * that moment.
 */
#include "ui/efile/RevCanFileName.h"

#include "core/base/Globals.h"
#include "core/efile/ReturnFileName.h"
#include "ui/kit/FormFields.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
const UiText kTexts[] = {
    {"", "Magnetic Media File Name", "Nom du fichier de supports magnétiques"},
    {"GROUP1", "Constant", "Constant"},
    {"RETURNTYPE_PROMPT", "Type of return", "Genre de déclaration"},
    {"TAXYEAR_PROMPT", "Tax year", "Année d'imposition"},
    {"GROUP2", "Variable", "Variable"},
    {"RANDOMBUTTON", "Click here", "Cliquer ici"},
    {"L_RANDOMNUM_PROMPT", "Random number", "Numéro au hasard"},
    {"L_SUBMISSIONNUM_PROMPT", "Submission number", "Numéro de submission"},
    {"GROUP3", "XML", "XML"},
    {"G_XMLFILENAMESHORT_PROMPT", "File name", "Nom du fichier"},
    {"CANCEL", "Cancel", "&Annuler"},
    {"OK", "OK", "OK"},
};

QLabel* prompt(const char* name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

// The submission numbers a return may have, as make-return takes them.
bool submissionInRange(int n) {
  return n >= 1 && n <= 255;
}

// "P#### ####P": the eight digits in two groups of four.
QString randomText(std::int32_t n) {
  // Padding on the left fills both groups even for a short number: 1234567 becomes 01234567 and
  // shows as 0123 4567.
  const QString digits = QString::number(n).rightJustified(8, u'0');
  return digits.left(4) + u' ' + digits.mid(4);
}
} // namespace

// random_ starts at the undrawn marker, which ok() refuses, so the window can't be accepted before
// a number is drawn.
RevCanFileName::RevCanFileName(QWidget* parent)
    : QDialog(parent), random_(kUndrawnRandomNumber), draw_(drawRandomNumber) {
  setObjectName(QStringLiteral("RevCanFileName"));
  setProperty("helpTopic", QStringLiteral("MagneticFiling.htm"));

  auto* constant = new QGroupBox(this);
  constant->setObjectName(QStringLiteral("GROUP1"));
  auto* constantForm = new QFormLayout(constant);
  auto* returnType = displayOnly(QStringLiteral("RETURNTYPE"));
  returnType->setText(QStringLiteral("NR4"));
  auto* taxYear = displayOnly(QStringLiteral("G_CURRENTTAXYEAR"));
  taxYear->setText(G.CurrentTaxYear);
  constantForm->addRow(prompt("RETURNTYPE_PROMPT", constant), returnType);
  constantForm->addRow(prompt("TAXYEAR_PROMPT", constant), taxYear);

  auto* variable = new QGroupBox(this);
  variable->setObjectName(QStringLiteral("GROUP2"));
  auto* variableForm = new QFormLayout(variable);
  auto* drawButton = new QPushButton(variable);
  drawButton->setObjectName(QStringLiteral("RANDOMBUTTON"));
  // Push buttons in a QDialog are auto-default, which could let Enter draw a new number while the
  // user is typing the submission number.
  drawButton->setAutoDefault(false);
  randomShown_ = displayOnly(QStringLiteral("L_RANDOMNUM"));
  submission_ = new QLineEdit(variable);
  submission_->setObjectName(QStringLiteral("L_SUBMISSIONNUM"));
  submission_->setMaxLength(3);
  // The validator accepts 0 although submissionInRange() refuses it. QLineEdit emits
  // editingFinished only for acceptable text, so a 0 reaches submissionAccepted() and is marked
  // there, while an empty field is left for ok() to refuse.
  submission_->setValidator(new QIntValidator(0, 255, submission_));
  variableForm->addRow(drawButton);
  variableForm->addRow(prompt("L_RANDOMNUM_PROMPT", variable), randomShown_);
  variableForm->addRow(prompt("L_SUBMISSIONNUM_PROMPT", variable), submission_);

  auto* xml = new QGroupBox(this);
  xml->setObjectName(QStringLiteral("GROUP3"));
  auto* xmlForm = new QFormLayout(xml);
  fileName_ = displayOnly(QStringLiteral("G_XMLFILENAMESHORT"));
  fileName_->setMinimumWidth(fileName_->fontMetrics().averageCharWidth() * 32);
  xmlForm->addRow(prompt("G_XMLFILENAMESHORT_PROMPT", xml), fileName_);

  const OkCancel buttons = okCancelButtons();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(constant);
  layout->addWidget(variable);
  layout->addWidget(xml);
  layout->addLayout(buttons.row);
  applyTexts(this, kTexts, G.Language);

  connect(drawButton, &QPushButton::clicked, this, &RevCanFileName::drawNumber);
  connect(submission_, &QLineEdit::editingFinished, this, &RevCanFileName::submissionAccepted);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(buttons.ok, &QPushButton::clicked, this, &RevCanFileName::ok);

  submission_->setText(QStringLiteral("001"));
  randomShown_->setText(randomText(random_));
  refreshName();
}

int RevCanFileName::submissionNumber() const {
  // toInt() gives 0 for an empty field, so the range test covers missing input too.
  return submission_->text().toInt();
}

void RevCanFileName::refreshName() {
  fileName_->setText(returnFileName(G.CurrentTaxYear, random_, submissionNumber()));
}

void RevCanFileName::drawNumber() {
  random_ = draw_();
  // Takes off the warning colour that a refused OK may have left on the number.
  setBackground(randomShown_, kDisplayOnly);
  randomShown_->setText(randomText(random_));
  refreshName();
  submission_->setFocus();
}

void RevCanFileName::submissionAccepted() {
  const int n = submissionNumber();
  // A refused number leaves the name as it was; the name is recomputed here only for a number in
  // range.
  if (!submissionInRange(n)) {
    setBackground(submission_, kWarning);
    submission_->setFocus();
  } else {
    setBackground(submission_, QColor());
    refreshName();
  }
  // Rewrites the entry to three digits, so 7 becomes 007 and a refused 0 becomes 000. setText()
  // doesn't emit editingFinished, so this slot isn't entered again.
  submission_->setText(QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')));
}

void RevCanFileName::ok() {
  // Checked when OK is pressed, not when it merely gets the focus: a keyboard user passing
  // over the button is not sent back to the submission number.
  setBackground(randomShown_, kDisplayOnly);
  setBackground(submission_, QColor());
  // Both conditions are tested before returning, so one press marks everything that is still
  // wrong.
  bool refused = false;
  if (random_ == kUndrawnRandomNumber) {
    setBackground(randomShown_, kWarning);
    refused = true;
  }
  if (!submissionInRange(submissionNumber())) {
    setBackground(submission_, kWarning);
    refused = true;
  }
  if (refused) {
    submission_->setFocus();
    return;
  }
  refreshName();
  G.XMLFILENAMESHORT = fileName_->text();
  // No separator is added, so G.DataPath has to end with one for the file to land in that
  // directory.
  G.XMLFILENAME = G.DataPath + G.XMLFILENAMESHORT;
  accept();
}

} // namespace nr4
