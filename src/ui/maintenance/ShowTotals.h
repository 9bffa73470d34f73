#pragma once
// The totals of the current payer: a progress window that recounts the payer's recipients
// from scratch, a batch at a time on a timer so that the window stays usable, and shows the
// counts and the slip money totals the NR4 Summary will carry. Once the last recipient has
// been read, the two counts are stored in the payer and the window waits for Close; Cancel
// stops the pass and stores nothing. Only the counts outlive the window.
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/maintenance/PayerTotals.h"
#include "core/shell/DataDirectory.h"
#include "ui/kit/FormFields.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace nr4 {

class ShowTotals : public QDialog {
  Q_OBJECT
public:
  // Recounts the payer `payer` (the payer of the recipient browse that asks, whichever payer
  // another window has made current since). The opener shows the window and reads its list
  // again once the window has finished.
  explicit ShowTotals(std::int32_t payer, QWidget* parent = nullptr);
  ~ShowTotals() override;

  // True once the counts have been stored.
  bool isDone() const { return done_; }

public slots:
  void reject() override; // Cancel, Esc, closing the window: nothing more is stored

private:
  void tick();
  void closeRequest(); // the end of the pass, then the Close button
  void showFigures();

  Workspace ws_{currentDirectories()};
  Table<Payer> payers_;
  Table<Recipient> recipients_;
  std::unique_ptr<PayerRecount> recount_;
  qint64 expected_ = 0; // the payer's stored count, for the thermometer
  bool done_ = false;
  QTimer timer_;
  QProgressBar* thermometer_;
  QLabel* percent_;
  QPushButton* close_;
  FormFields figures_;
  // The figures as the entries show them.
  std::int32_t onFile_ = 0;
  std::int32_t slips_ = 0;
  Money box16_ = kMoney, box17_ = kMoney, box26_ = kMoney, box27_ = kMoney;
  Money totalGross_ = kMoney, totalWithheld_ = kMoney;
};

} // namespace nr4
