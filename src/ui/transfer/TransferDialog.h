#pragma once
// What the two dialogs of the year-to-year transfer share: directory entries that change only
// through their "..." (the directory picker of the message service), "No Data Available", and
// the run behind the progress window with Cancel between payers, ended by a short message of
// what was written, skipped and failed, after which the dialog closes.
#include "core/base/Progress.h"
#include "core/transfer/TransferResult.h"

#include <QDialog>
#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace nr4 {

class TransferDialog : public QDialog {
  Q_OBJECT
public:
  // The outcome of the run, once it ended.
  const TransferResult& result() const { return result_; }

signals:
  // The progress window of the run, as it opens (tests watch it).
  void runStarted(QWidget* progress);
  // The run ended and its closing message was shown.
  void transferred(const nr4::TransferResult& result);

protected:
  explicit TransferDialog(QWidget* parent);

  // A row of `grid`: the prompt of `entry` (object name + "_PROMPT"), the display-only entry
  // showing `directory`, and with `button` the "..." that changes it (else nullptr).
  struct DirectoryRow {
    QLineEdit* entry;
    QPushButton* browse;
  };
  DirectoryRow directoryRow(QGridLayout* grid, int row, const char* entry, const QString& directory,
                            const char* button = nullptr);
  // The "..." of `entry`: the picker opens on its directory; one chosen replaces it.
  void chooseDirectory(QLineEdit* entry);
  // "No Data Available" with the focus back on `button`.
  void noData(QPushButton* button);
  // Runs `work` on a thread of its own behind the progress window; its result is said and the
  // dialog closes accepted.
  void run(std::function<TransferResult(const Progress&)> work);

  int language() const { return language_; }
  QString text(const char* english, const char* french) const;

private:
  int language_;
  TransferResult result_;
};

} // namespace nr4
