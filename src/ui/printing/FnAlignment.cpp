/*
 * Asks for a horizontal and a vertical print correction and reports the user's choice as one coded
 * string. CorrectionBox adapts a whole-number spin box to decimals by counting in hundredths and
 * converting at the edges, in the text and validation overrides. Each way out of the dialog,
 * whether a button, Esc or the window's close button, ends in choose(), which closes the window
 * and emits answered once.
 */
#include "ui/printing/FnAlignment.h"

#include "core/base/Globals.h"
#include "core/base/Pictures.h"
#include "core/printing/Alignment.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace nr4 {
namespace {
// In a button text "&" marks the shortcut letter and "&&" shows one ampersand, so the test button
// reads "Print Xs & 9s" with X as its shortcut.
constexpr UiText kTexts[] = {
    {"", "Alignment - Change in Inches", "Alignement - Modification en pouces"},
    {"ALIGNMENT", "Alignment", "Alignement"},
    {"LEFT", "Left", "Gauche"},
    {"RIGHT", "Right (+)", "Droite (+)"},
    {"UP", "Up", "En haut"},
    {"DOWN", "Down (+)", "En bas (+)"},
    {"WARNING", "Do not use cumulative values", "Ne pas utiliser des valeurs cumulatives"},
    {"PRINTTEST", "Print &Xs && 9s", "Imprimer des &X et des 9"},
    {"PRINTDATA", "Print &Data", "Imprimer &données"},
    {"CANCEL", "&Cancel", "&Annuler"},
    {"CLOSE", "Close", "Fermer"},
};

QLabel* label(const char* name) {
  return named(new QLabel, QString::fromLatin1(name));
}
} // namespace

// The range is in hundredths, like the value, so one step of the arrows moves the correction by
// 0.01 inch.
CorrectionBox::CorrectionBox(QWidget* parent) : QSpinBox(parent) {
  setRange(-printing::kMaxCorrection, printing::kMaxCorrection);
  setValue(0);
  setAlignment(Qt::AlignRight);
}

// A value of 25 becomes 0.25 with the locale's decimal sign. The picture has a fixed width, so its
// padding is trimmed off before the text goes into the box.
QString CorrectionBox::textFromValue(int hundredths) const {
  return picture(u"n-5.2", Decimal(hundredths, 2), locale()).trimmed();
}

// The reverse of textFromValue: "0.25" gives 25. Text that is not a number yields the current
// value, so it does not reset the correction to zero.
int CorrectionBox::valueFromText(const QString& text) const {
  const std::optional<Decimal> d = parseMoney(text, 2, locale());
  return d ? int(d->units()) : value();
}

// A number in range is accepted first; the pattern then decides whether other text may still
// become one. With a limit of 1.00, "1.50" is out of range but fits the pattern, so it can be
// typed and corrected, while "12" has two digits before the point and is refused at the key.
QValidator::State CorrectionBox::validate(QString& text, int&) const {
  const std::optional<Decimal> d = parseMoney(text, 2, locale());
  if (d && d->units() >= minimum() && d->units() <= maximum()) return QValidator::Acceptable;
  // On the way to a number: a sign, a decimal point, fewer decimals than two.
  static const QRegularExpression partial(QStringLiteral("^-?[0-9]?([.,][0-9]{0,2})?$"));
  return partial.match(text).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

// The dialog deletes itself on closing, so the returned pointer must not be kept past the answer.
// The callback is connected before the dialog opens, with the dialog as context, so the connection
// ends with it.
FnAlignment* FnAlignment::run(QWidget* opener, Answered answered) {
  auto* dialog = new FnAlignment(opener);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &FnAlignment::answered, dialog, std::move(answered));
  openModalTo(opener, dialog);
  return dialog;
}

// The result starts as that of a close without a choice, so result() holds a valid answer before
// any button is pressed.
FnAlignment::FnAlignment(QWidget* parent)
    : QDialog(parent), x_(named(new CorrectionBox, QStringLiteral("XCHANGE"))),
      y_(named(new CorrectionBox, QStringLiteral("YCHANGE"))),
      result_(printing::alignmentResult(printing::AlignmentChoice::Closed)) {
  setObjectName(QStringLiteral("FnAlignment"));
  setProperty("helpTopic", QStringLiteral("Alignment.htm"));
  for (CorrectionBox* box : {x_, y_})
    fit(box, 7);

  auto* grid = new QGridLayout;
  grid->addWidget(label("LEFT"), 0, 0, Qt::AlignRight);
  grid->addWidget(x_, 0, 1);
  grid->addWidget(label("RIGHT"), 0, 2);
  grid->addWidget(label("UP"), 1, 0, Qt::AlignRight);
  grid->addWidget(y_, 1, 1);
  grid->addWidget(label("DOWN"), 1, 2);
  QLabel* warning = label("WARNING");
  grid->addWidget(warning, 2, 0, 1, 3, Qt::AlignHCenter);
  QFont bold = warning->font();
  bold.setBold(true);
  warning->setFont(bold);

  auto* buttons = new QHBoxLayout;
  const auto button = [buttons](const char* name) {
    auto* b = named(new QPushButton, QString::fromLatin1(name));
    // Dialog buttons are auto-default in Qt: the focused one would take over the Enter key.
    // Turning that off leaves Enter with PRINTDATA, the default set below.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* printTest = button("PRINTTEST");
  QPushButton* printData = button("PRINTDATA");
  QPushButton* cancel = button("CANCEL");
  QPushButton* close = button("CLOSE");
  printData->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group(QStringLiteral("ALIGNMENT"), grid));
  layout->addLayout(buttons);
  applyTexts(this, kTexts, G.Language);

  using printing::AlignmentChoice;
  const auto chosen = [this](AlignmentChoice choice) {
    // The value being typed counts, as when the field is left.
    x_->interpretText();
    y_->interpretText();
    // Cancel passes the corrections along too; alignmentResult decides what becomes of them.
    choose(printing::alignmentResult(choice, x_->value(), y_->value()));
  };
  connect(printTest, &QPushButton::clicked, this, [chosen] { chosen(AlignmentChoice::PrintTest); });
  connect(printData, &QPushButton::clicked, this, [chosen] { chosen(AlignmentChoice::PrintData); });
  connect(cancel, &QPushButton::clicked, this, [chosen] { chosen(AlignmentChoice::Cancel); });
  connect(close, &QPushButton::clicked, this, &FnAlignment::reject);
  x_->setFocus();
}

// Does not call the base class directly, because that would close the window without emitting
// answered and the opener would never hear of it.
void FnAlignment::reject() {
  choose(printing::alignmentResult(printing::AlignmentChoice::Closed));
}

// The flag and the result are set before done(), since closing can lead back here through reject()
// and listeners to the dialog's own signals may ask for result(). The signal goes out last, when
// the window is already closed; deletion on close is deferred, so the object still exists at that
// point.
void FnAlignment::choose(const QString& result) {
  if (answered_) return; // a window closing after its choice chooses nothing more
  answered_ = true;
  result_ = result;
  // The first character alone decides the dialog code: a result beginning with "1" counts as
  // accepted, any other as rejected.
  done(result.startsWith(u'1') ? Accepted : Rejected);
  emit answered(result_);
}

} // namespace nr4
