#pragma once
// "Import from CSV...": the window of the spreadsheet import inside the main window. The user
// chooses the files (operators, transmitter, payers, recipients), Check finds every problem
// and shows the first rows of each file beside the counts, and Import is offered only once a
// check found nothing wrong with the files as they still are. Both runs go on a thread of
// their own behind a progress window; the import checks everything again, and keeps nothing
// when any row has a problem.
#include "core/importing/CsvImport.h"

#include <QDateTime>
#include <QWidget>
#include <array>
#include <optional>

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;

namespace nr4 {

struct ImportRun;

class ImportCsv : public QWidget {
  Q_OBJECT
public:
  explicit ImportCsv(QWidget* parent = nullptr);

  // The outcome of the latest check or import.
  const ImportResult& lastResult() const { return result_; }

signals:
  // A check or an import ended and its result is shown.
  void ran(bool checkOnly);

private:
  // What a file was when the check read it: a change afterwards calls for another check.
  struct Stamp {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const Stamp&) const = default;
  };
  using Stamps = std::array<Stamp, 4>;

  ImportSources sources() const;
  Stamps stamps() const;
  void browse(int file);
  void check();
  void import();
  void start(bool checkOnly, const ImportSources& sources, const Stamps& stamps);
  void finish(bool checkOnly, const QVariant& value, const Stamps& stamps);
  void showProblems();
  void showPreviews(bool checkOnly, const ImportRun& run, const Stamps& chosen);
  void arm(const Stamps& checked);
  void forgetCheck(const QString& why);

  std::array<QLineEdit*, 4> files_{};
  std::array<QWidget*, 4> pages_{};
  QTableView* problems_;
  QTabWidget* tabs_;
  QLabel* summary_;
  QPushButton* check_;
  QPushButton* import_;
  QPushButton* close_;
  QFileSystemWatcher* watcher_;
  QString lastDirectory_;
  ImportResult result_;
  std::optional<Stamps> checked_; // the files as a clean check found them
};

} // namespace nr4
