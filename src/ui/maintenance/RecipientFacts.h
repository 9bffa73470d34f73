#pragma once
// Beside a list of recipients: the highlighted recipient's name-and-address lines and the six
// boxes of its slip, display only, as the recipient browse and the recipient selection show
// them.
#include "core/data/Records.h"
#include "ui/kit/FormFields.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace nr4 {

class RecipientFacts {
public:
  // `form` names the window, whose boxes share their history; the name lines are named
  // `linePrefix`_1 to _5 and cut to `lineWidth` characters (0: shown whole).
  RecipientFacts(const QString& form, const char* linePrefix, int lineWidth = 0);

  // The facts group, whose boxes show `rec` (the window's record) when show() is told to.
  QGroupBox* build(Recipient& rec);
  // The record given to build(), or blank.
  void show(bool any);

private:
  QString linePrefix_;
  int lineWidth_;
  Recipient* rec_ = nullptr;
  std::array<QLabel*, 5> lines_{};
  std::array<QLineEdit*, 6> slip_{};
  FormFields slipFields_;
};

} // namespace nr4
