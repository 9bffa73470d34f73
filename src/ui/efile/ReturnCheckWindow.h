#pragma once
// The problems the check found in the return about to be made, listed by record: the
// transmitter, then each payer with its own problems and, beneath it, its recipients with
// theirs. From here the user opens a record's form on the field to mend, checks again (the
// list follows), goes on with the problems, or gives the return up. The window closes
// accepted on Go On, rejected on Cancel (or Esc).
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/efile/ReturnCheck.h"
#include "core/shell/DataDirectory.h"

#include <QDialog>
#include <QMetaType>
#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

Q_DECLARE_METATYPE(nr4::ReturnCheckResult)

namespace nr4 {

class ProgressWindow;

class ReturnCheckWindow : public QDialog {
  Q_OBJECT
public:
  explicit ReturnCheckWindow(const ReturnCheckResult& result, QWidget* parent = nullptr);
  ~ReturnCheckWindow() override;

  // Runs the check of the current operator's return on a worker thread, in a progress window
  // modal to `opener`, writing its work records as it goes (ReturnCheckResult::pending);
  // `done` gets the result on the GUI thread. Returns the progress window.
  static ProgressWindow* runCheck(QWidget* opener,
                                  std::function<void(const ReturnCheckResult&)> done);

  // The problems of the latest check, as listed.
  int problemCount() const { return static_cast<int>(problems_.size()); }
  // The payers of the latest check: what Go On makes the return of.
  const std::vector<std::int32_t>& checkedPayers() const { return checked_; }
  // The payers the latest check found the return files, and those it leaves out.
  const std::vector<ReturnPayer>& filedPayers() const { return filed_; }
  const std::vector<ReturnPayer>& leftOutPayers() const { return leftOut_; }
  // The work records the latest check wrote, waiting while the list is open; none when the
  // check that opened the list wrote none.
  const std::shared_ptr<PendingWorkRecords>& pending() const { return pending_; }

signals:
  // Each window this one opens (a record's form, the progress of Check Again), as it opens.
  void opened(QWidget* window);
  // A payer's form made its payer current.
  void currentPayerChanged();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void list(const ReturnCheckResult& result);
  // How the list names the problem's payer or recipient.
  QString recordName(const ReturnProblem& p);
  void updateButtons();
  void openSelected();
  QDialog* openForm(const ReturnProblem& target);
  void checkAgain();

  Workspace ws_{currentDirectories()};
  Table<Payer> payers_;
  Table<Recipient> recipients_;
  Table<Lookup> loo_;
  bool ready_ = false;
  std::vector<ReturnProblem> problems_;
  std::vector<std::int32_t> checked_;
  std::vector<ReturnPayer> filed_;
  std::vector<ReturnPayer> leftOut_;
  std::shared_ptr<PendingWorkRecords> pending_;
  bool unwritable_ = false; // a problem no return can be made with: Go On Anyway is disabled
  QLabel* summary_;
  QTreeWidget* tree_;
  QPushButton* open_;
  QPushButton* again_;
  QPushButton* goOn_;
  QPointer<QDialog> form_; // works on this window's tables: it goes before they do
};

} // namespace nr4
