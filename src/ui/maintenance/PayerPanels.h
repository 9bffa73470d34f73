#pragma once
// Beside a list of payers: the highlighted payer's name and address, its two counts and its
// notes, as the payer browse and the payer selection show them.
#include "core/data/Records.h"
#include "core/data/Table.h"

#include <array>

class QLabel;
class QWidget;

namespace nr4 {

class PayerPanels {
public:
  // Name-and-address lines longer than `lineWidth` characters are cut; 0 shows them whole.
  explicit PayerPanels(int lineWidth = 0) : lineWidth_(lineWidth) {}

  // The panels, to be arranged beside the list.
  QWidget* build();
  // The payer's name, address, counts and notes; nullptr blanks them.
  void show(const Payer* payer, Table<Lookup>& loo);

private:
  int lineWidth_;
  std::array<QLabel*, 5> nameAddress_{};
  QLabel* onFile_ = nullptr;
  QLabel* slips_ = nullptr;
  QLabel* memo_ = nullptr;
};

} // namespace nr4
