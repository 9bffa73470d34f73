/*
 * Imports up to four CSV files in two steps: a check, then the import itself. Both go through
 * start(), which runs the importer and reads the previews on a worker thread, and finish(), which
 * shows the outcome in the window. A check without problems arms Import by keeping the stamps
 * (path, size and modification time) of the files; an edited path, a watcher signal or a differing
 * stamp forgets that check and disables Import again. Problems and notices share one sortable
 * list, and each chosen file has a preview page.
 */
#include "ui/importing/ImportCsv.h"

#include "core/base/CountTexts.h"
#include "core/base/Globals.h"
#include "core/importing/CsvReader.h"
#include "core/shell/DataDirectory.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/ProgressWindow.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <vector>

namespace nr4 {
// The first rows of one file, as the reader decodes them.
struct FilePreview {
  QStringList header;
  std::vector<CsvRecord> rows; // the usable ones; the others are among the problems
};

// What a run on the worker thread hands back to the window.
struct ImportRun {
  ImportResult result;
  // In the order of kFiles. An entry stays empty when no file was chosen, the file couldn't be
  // opened or the run was cancelled.
  std::array<FilePreview, 4> previews;
};

namespace {
// Keyed by object name. The names of each file's controls are put together by controlName() from a
// stem in kFiles and a suffix, so a changed stem or suffix has to be changed here too.
constexpr UiText kTexts[] = {
    {"", "Import from CSV", "Importer d'un fichier CSV"},
    {"FILES", "Files to import", "Fichiers à importer"},
    {"OPERATORSFILE_PROMPT", "&Operators", "&Opérateurs"},
    {"TRANSMITTERFILE_PROMPT", "&Transmitter", "&Transmetteur"},
    {"PAYERSFILE_PROMPT", "&Payers", "&Payeurs"},
    {"RECIPIENTSFILE_PROMPT", "&Recipients", "&Bénéficiaires"},
    {"OPERATORSFILE", "No file", "Aucun fichier"},
    {"TRANSMITTERFILE", "No file", "Aucun fichier"},
    {"PAYERSFILE", "No file", "Aucun fichier"},
    {"RECIPIENTSFILE", "No file", "Aucun fichier"},
    {"OPERATORSBROWSE", "...", nullptr},
    {"TRANSMITTERBROWSE", "...", nullptr},
    {"PAYERSBROWSE", "...", nullptr},
    {"RECIPIENTSBROWSE", "...", nullptr},
    {"OPERATORSCLEAR", "Clear", "Effacer"},
    {"TRANSMITTERCLEAR", "Clear", "Effacer"},
    {"PAYERSCLEAR", "Clear", "Effacer"},
    {"RECIPIENTSCLEAR", "Clear", "Effacer"},
    {"PROBLEMSPAGE", "Problems", "Problèmes"},
    {"OPERATORSPAGE", "Operators", "Opérateurs"},
    {"TRANSMITTERPAGE", "Transmitter", "Transmetteur"},
    {"PAYERSPAGE", "Payers", "Payeurs"},
    {"RECIPIENTSPAGE", "Recipients", "Bénéficiaires"},
    {"RESULT", "Choose the files, then press Check.",
     "Choisissez les fichiers, puis appuyez sur Vérifier."},
    {"CHECK", "C&heck", "&Vérifier"},
    {"IMPORT", "&Import", "&Importer"},
    {"CLOSE", "Cancel", "&Annuler"},
};

// The four files in import order: the name stem of their controls.
const char* const kFiles[] = {"OPERATORS", "TRANSMITTER", "PAYERS", "RECIPIENTS"};

// The rows a preview shows of each file: enough to recognise the columns, few enough that a
// file of 100,000 rows is previewed at once.
constexpr int kPreviewRows = 200;

// File 2 with the suffix FILE gives PAYERSFILE. The index isn't checked, so it has to be 0 to 3.
QString controlName(int file, const char* suffix) {
  return QString::fromLatin1(kFiles[file]) + QString::fromLatin1(suffix);
}

// Puts the named paths in the order of kFiles, so that one index serves for paths, stamps,
// previews, pages and entry fields.
std::array<QString, 4> pathsOf(const ImportSources& s) {
  return {s.operators, s.transmitter, s.payers, s.recipients};
}

qint64 countOf(const ImportCounts& counts, int file) {
  // Has to keep the order of kFiles, or a page would show the count of another file.
  const qint64 perFile[] = {counts.operators, counts.transmitters, counts.payers,
                            counts.recipients};
  return perFile[file];
}

// What the files hold, as a sentence says it: "2 operators, 12 payers and 40 recipients".
QString countsText(const ImportCounts& counts) {
  QStringList parts;
  if (counts.operators > 0) parts << operatorsText(counts.operators);
  if (counts.transmitters > 0) parts << say("the transmitter", "le transmetteur");
  if (counts.payers > 0) parts << payersText(counts.payers);
  if (counts.recipients > 0) parts << recipientsText(counts.recipients);
  // Kinds with no rows were left out above, so there may be no part, which gives an empty string,
  // or one, which stands alone. From two on the last is joined by "and": parts A, B and C give "A,
  // B and C".
  if (parts.size() < 2) return parts.join(QString());
  const QString last = parts.takeLast();
  return parts.join(QStringLiteral(", ")) + say(" and ", " et ") + last;
}

QString changedSinceCheck() {
  return say("The files changed since the check: press Check again.",
             "Les fichiers ont changé depuis la vérification : appuyez de nouveau sur Vérifier.");
}

qint64 total(const ImportCounts& counts) {
  return counts.operators + counts.transmitters + counts.payers + counts.recipients;
}

// What the window says of a run's result.
QString summaryText(bool checkOnly, const ImportResult& result) {
  using Outcome = ImportResult::Outcome;
  // No count here: past its longest list the import ends the list with the number of the rest.
  if (!result.problems.empty())
    return checkOnly ? say("The files have problems: nothing can be imported until every one is "
                           "mended. Mend the files, then press Check again.",
                           "Les fichiers ont des problèmes : rien ne peut être importé tant "
                           "qu'ils ne sont pas tous corrigés. Corrigez les fichiers, puis "
                           "appuyez de nouveau sur Vérifier.")
                     : say("Nothing was imported: the files have problems. Mend the files, "
                           "then press Check again.",
                           "Rien n'a été importé : les fichiers ont des problèmes. Corrigez les "
                           "fichiers, puis appuyez de nouveau sur Vérifier.");
  // From here on the result has no problems. Checked, Imported and Cancelled return their sentence
  // at once; Refused and Failed leave the switch for the message below.
  switch (result.outcome) {
  case Outcome::Checked:
    return total(result.counts) == 0
               ? say("The files hold no row to import.",
                     "Les fichiers ne contiennent aucune ligne à importer.")
               : say("No problem found. To import: %1. Press Import to store them.",
                     "Aucun problème trouvé. À importer : %1. Appuyez sur Importer pour les "
                     "enregistrer.")
                     .arg(countsText(result.counts));
  case Outcome::Imported:
    // The French participle agrees with the total over all kinds: one recipient alone takes
    // "importé", one operator with two payers takes "importés".
    return (takesSingular(total(result.counts)) ? say("%1 imported.", "%1 importé.")
                                                : say("%1 imported.", "%1 importés."))
        .arg(countsText(result.counts));
  case Outcome::Cancelled:
    return checkOnly ? say("The check was cancelled.", "La vérification a été annulée.")
                     : say("The import was cancelled: nothing was imported.",
                           "L'importation a été annulée : rien n'a été importé.");
  case Outcome::Refused:
  case Outcome::Failed:
    break;
  }
  // The importer's own message goes first; the general sentences serve when it gave none.
  if (!result.message.isEmpty()) return result.message;
  return checkOnly ? say("The check failed.", "La vérification a échoué.")
                   : say("The import failed: nothing was imported.",
                         "L'importation a échoué : rien n'a été importé.");
}

// Reads the file on its own, apart from importCsv(). Rows with a problem are skipped and don't
// count towards kPreviewRows, so the line numbers of a preview can have gaps. An empty path or a
// file that can't be opened gives an empty preview.
FilePreview readPreview(const QString& path) {
  FilePreview preview;
  CsvReader reader;
  if (path.isEmpty() || !reader.open(path)) return preview;
  preview.header = reader.header();
  CsvRecord record;
  // The size is tested before next() is called, so no record is read once the preview is full.
  while (static_cast<int>(preview.rows.size()) < kPreviewRows && reader.next(record))
    if (record.problem.isEmpty()) preview.rows.push_back(record);
  return preview;
}

// The problems as a sortable table. The list stays in the order the import found the problems
// (file by file, line by line); sorting orders a view of it, and "no column" gives that order
// back.
class ProblemList : public QAbstractTableModel {
public:
  // The headings are taken in the language in use when the list is built and stay as they are.
  explicit ProblemList(QObject* parent)
      : QAbstractTableModel(parent), headers_{say("File", "Fichier"), say("Line", "Ligne"),
                                              say("Column", "Colonne"), say("Reason", "Raison")} {}

  // Puts order_ back to the import's order, whatever sort was in force, so showProblems() has to
  // sort again afterwards. order_ needs exactly one entry per problem, because at() finds each row
  // through it.
  void setProblems(std::vector<ImportProblem> problems) {
    beginResetModel();
    problems_ = std::move(problems);
    order_.resize(problems_.size());
    std::iota(order_.begin(), order_.end(), size_t{0});
    endResetModel();
  }

  // A table has no rows beneath its rows, so a valid parent gets 0, as Qt expects of a table
  // model.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(problems_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 4;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const ImportProblem& p = at(index.row());
    // The file cell shows the bare name, so its tooltip gives the path. The other tooltips repeat
    // the cell, whose text may be cut short because the view doesn't wrap.
    if (role == Qt::ToolTipRole)
      return index.column() == 0 ? QDir::toNativeSeparators(p.file) : text(p, index.column());
    if (role == Qt::DisplayRole) return text(p, index.column());
    return {};
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
      return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
  }

  // Ties keep the import's order, so that the lines of each file stay in number order.
  void sort(int column, Qt::SortOrder order) override {
    // Only order_ is rearranged; problems_ stays as the import gave it, which is what makes the
    // way back to its order possible. The layout signals let the view follow.
    emit layoutAboutToBeChanged();
    const auto less = [this, column](size_t a, size_t b) {
      const ImportProblem& pa = problems_[a];
      const ImportProblem& pb = problems_[b];
      switch (column) {
      case 0:
        // Compares the stored path although the cell shows the file name alone, so the rows of two
        // files with the same name in different directories don't mix.
        return pa.file < pb.file;
      case 1:
        return pa.line < pb.line;
      case 2:
        return pa.column < pb.column;
      case 3:
        return pa.reason < pb.reason;
      default: // no column
        return false;
      }
    };
    // Starts from 0, 1, 2 on each call. Sorting the previous order instead would let the column
    // chosen before decide the ties.
    std::iota(order_.begin(), order_.end(), size_t{0});
    const bool up = order == Qt::AscendingOrder;
    // Descending order swaps the arguments instead of negating the result: equal rows then still
    // compare as equal, which a strict ordering requires, and keep their order. For column -1 the
    // comparison is false both ways, so nothing moves.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](size_t a, size_t b) { return up ? less(a, b) : less(b, a); });
    emit layoutChanged();
  }

  // The row as the table shows it, its cells separated by tabs.
  QString rowText(int row) const {
    QStringList cells;
    for (int c = 0; c < 4; ++c)
      cells << text(at(row), c);
    return cells.join(u'\t');
  }

private:
  // Takes a row as shown and turns it into an index of problems_: with order_ holding 2, 0, 1 the
  // first row shown is the problem at index 2.
  const ImportProblem& at(int row) const { return problems_[order_[static_cast<size_t>(row)]]; }

  static QString text(const ImportProblem& p, int column) {
    switch (column) {
    case 0:
      return QFileInfo(p.file).fileName();
    case 1:
      // A problem without a positive line number gets a blank cell. It still sorts by that number,
      // ahead of the numbered lines when ascending.
      return p.line > 0 ? QString::number(p.line) : QString();
    case 2:
      return p.column;
    default:
      return p.reason;
    }
  }

  QStringList headers_;
  std::vector<ImportProblem> problems_;
  std::vector<size_t> order_; // the list's index of each row shown
};

} // namespace

// The table of problems; Ctrl+C and Edit - Copy put the selected rows on the clipboard as
// text, one line per row, so that they can be pasted into a note or a spreadsheet.
class ProblemView : public QTableView {
  Q_OBJECT
public:
  // Keeps the list under its own type beside the model pointer of the base class, because copy()
  // needs rowText(). The view doesn't own it; the window is its parent.
  explicit ProblemView(ProblemList* list) : list_(list) {
    setModel(list);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    // The import's order until a heading is clicked.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the current indicator, so the indicator has to be set to
    // no column before this call.
    setSortingEnabled(true);
    setWordWrap(false);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    // File, line and column take what their headings need; the reason, the last, the rest.
    for (int c = 0; c < 3; ++c)
      resizeColumnToContents(c);
  }

public slots:
  void copy() {
    // The selected rows can come in the order they were picked, so they are sorted by the row
    // shown to copy them from top to bottom. With nothing selected the clipboard keeps what it
    // had.
    QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& i : rows)
      lines << list_->rowText(i.row());
    QApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
  }

protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The view's own copy takes the current cell only.
    if (event->matches(QKeySequence::Copy)) {
      copy();
      event->accept();
      return;
    }
    QTableView::keyPressEvent(event);
  }

private:
  ProblemList* list_;
};

} // namespace nr4

// Lets an ImportRun travel in the QVariant that the progress window passes to finish(). The macro
// has to stand outside the namespace and ahead of the code that puts the type into a QVariant or
// takes it out.
Q_DECLARE_METATYPE(nr4::ImportRun)

namespace nr4 {

ImportCsv::ImportCsv(QWidget* parent)
    : QWidget(parent), tabs_(new QTabWidget), summary_(named(new QLabel, QStringLiteral("RESULT"))),
      check_(named(new QPushButton, QStringLiteral("CHECK"))),
      import_(named(new QPushButton, QStringLiteral("IMPORT"))),
      close_(named(new QPushButton, QStringLiteral("CLOSE"))),
      watcher_(new QFileSystemWatcher(this)) {
  setObjectName(QStringLiteral("ImportCsv"));
  setProperty("helpTopic", QStringLiteral("ImportCsv.htm"));

  auto* grid = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    QLineEdit* e = files_[static_cast<size_t>(i)] = entry(controlName(i, "FILE"));
    auto* choose = named(new QPushButton, controlName(i, "BROWSE"));
    auto* clear = named(new QPushButton, controlName(i, "CLEAR"));
    choose->setAutoDefault(false);
    clear->setAutoDefault(false);
    grid->addWidget(prompt(e->objectName(), e), i, 0);
    grid->addWidget(e, i, 1);
    grid->addWidget(choose, i, 2);
    grid->addWidget(clear, i, 3);
    // The index is captured by value, since the loop variable is gone by the time the button is
    // pressed.
    connect(choose, &QPushButton::clicked, this, [this, i] { browse(i); });
    connect(clear, &QPushButton::clicked, e, &QLineEdit::clear);
    // Typing, choosing and clearing all come through here. Without a good check to lose, the
    // summary stays as it is, so filling in the fields for the first time doesn't report changed
    // files.
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (checked_) forgetCheck(changedSinceCheck());
    });
  }
  fit(files_[0], 50);
  // Files are watched from arm() until forgetCheck(), so this signal concerns a file that a good
  // check rests on.
  connect(watcher_, &QFileSystemWatcher::fileChanged, this,
          [this] { forgetCheck(changedSinceCheck()); });

  auto* list = new ProblemList(this);
  problems_ = named(new ProblemView(list), QStringLiteral("PROBLEMS"));
  auto* problemsPage = named(new QWidget, QStringLiteral("PROBLEMSPAGE"));
  (new QVBoxLayout(problemsPage))->addWidget(problems_);
  tabs_->setObjectName(QStringLiteral("RESULTTABS"));
  tabs_->addTab(problemsPage, QString());
  for (int i = 0; i < 4; ++i) {
    QWidget* page = pages_[static_cast<size_t>(i)] = named(new QWidget, controlName(i, "PAGE"));
    auto* rows = named(new QTableWidget, controlName(i, "ROWS"));
    rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows->setWordWrap(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(named(new QLabel, controlName(i, "COUNT")));
    layout->addWidget(rows);
    layout->addWidget(named(new QLabel, controlName(i, "MORE")));
    tabs_->addTab(page, QString());
    // The page is hidden rather than removed, so it keeps its place among the tabs and indexOf()
    // still finds it when showPreviews() decides whether to show it.
    tabs_->setTabVisible(tabs_->indexOf(page), false);
  }

  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  import_->setEnabled(false);
  check_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(check_);
  buttons->addWidget(import_);
  buttons->addWidget(close_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group(QStringLiteral("FILES"), grid));
  layout->addWidget(summary_);
  layout->addWidget(tabs_, 1);
  layout->addLayout(buttons);
  // Comes after the layouts have taken in the controls, which makes them children of this window,
  // and after the tabs were added without titles.
  applyTexts(this, kTexts, G.Language);
  connect(check_, &QPushButton::clicked, this, &ImportCsv::check);
  connect(import_, &QPushButton::clicked, this, &ImportCsv::import);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  resize(780, 580);
}

ImportSources ImportCsv::sources() const {
  // Trimming makes a field of blanks count as no file.
  const auto name = [this](int i) { return files_[static_cast<size_t>(i)]->text().trimmed(); };
  return ImportSources{name(0), name(1), name(2), name(3)};
}

// Asks the disk anew on each call, so comparing two sets of stamps tells whether a path or a file
// changed in between. A missing file keeps its path but gets no size or time.
ImportCsv::Stamps ImportCsv::stamps() const {
  Stamps s;
  const std::array<QString, 4> paths = pathsOf(sources());
  for (size_t i = 0; i < s.size(); ++i) {
    s[i].path = paths[i];
    if (s[i].path.isEmpty()) continue;
    const QFileInfo info(s[i].path);
    if (info.exists()) {
      s[i].size = info.size();
      s[i].modified = info.lastModified();
    }
  }
  return s;
}

void ImportCsv::browse(int file) {
  QLineEdit* e = files_[static_cast<size_t>(file)];
  const QString current = e->text().trimmed();
  // Starts in the directory of the path already in the field, else in the one last chosen from,
  // else in the home directory.
  const QString start = !current.isEmpty()          ? QFileInfo(current).absolutePath()
                        : !lastDirectory_.isEmpty() ? lastDirectory_
                                                    : QDir::homePath();
  auto* dialog =
      new QFileDialog(this, say("Choose a CSV file", "Choisissez un fichier CSV"), start,
                      say("CSV files (*.csv)", "Fichiers CSV (*.csv)") + QStringLiteral(";;") +
                          say("All files (*)", "Tous les fichiers (*)"));
  dialog->setObjectName(QStringLiteral("CHOOSEFILE"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  // Setting the text fires textChanged, which drops an earlier check. The captured field belongs
  // to this window, which is also the dialog's parent, so it is there when the choice arrives.
  connect(dialog, &QFileDialog::fileSelected, this, [this, e](const QString& chosen) {
    lastDirectory_ = QFileInfo(chosen).absolutePath();
    e->setText(QDir::toNativeSeparators(chosen));
  });
  openModalTo(this, dialog);
}

void ImportCsv::check() {
  const ImportSources chosen = sources();
  const std::array<QString, 4> paths = pathsOf(chosen);
  // With all four fields empty no run starts, and the lists keep what they showed.
  if (std::all_of(paths.begin(), paths.end(), [](const QString& p) { return p.isEmpty(); })) {
    summary_->setText(
        say("Choose at least one file to import.", "Choisissez au moins un fichier à importer."));
    return;
  }
  forgetCheck(QString());
  // The stamps are taken before the run begins, so that finish() can notice a file changed while
  // the check was reading it.
  start(true, chosen, stamps());
}

void ImportCsv::import() {
  // A change the watcher missed (a file replaced on a network share) still calls for a check.
  if (!checked_ || stamps() != *checked_) {
    forgetCheck(changedSinceCheck());
    return;
  }
  // Copied before forgetCheck() resets checked_. finish() compares this copy with the disk and can
  // arm the same check again.
  const Stamps before = *checked_;
  // Ends the watching and disables Import for the length of the run; the empty reason leaves the
  // summary alone.
  forgetCheck(QString());
  start(false, sources(), before);
}

void ImportCsv::start(bool checkOnly, const ImportSources& chosen, const Stamps& before) {
  auto* progress =
      new ProgressWindow(checkOnly ? say("Checking the files", "Vérification des fichiers")
                                   : say("Importing the files", "Importation des fichiers"),
                         this);
  progress->setAttribute(Qt::WA_DeleteOnClose);
  // Connected before run() is called, so that the result can't arrive with nobody listening. The
  // stamps are captured by value because they have to outlive this call.
  connect(progress, &ProgressWindow::done, this,
          [this, checkOnly, before](const QVariant& v) { finish(checkOnly, v, before); });
  openModalTo(this, progress);
  // The worker gets copies of the directories and the paths and doesn't touch the window, since
  // widgets may be used on the GUI thread only. currentDirectories() is called here, as the
  // function object is made, not on the worker.
  progress->run([dirs = currentDirectories(), checkOnly, chosen](const Progress& report) {
    ImportRun run;
    run.result = importCsv(dirs, chosen, checkOnly, report);
    // A cancelled run ends without reading previews; showPreviews() hides the file pages in that
    // case. A run that found problems still gets them, so the user can look at the rows.
    if (run.result.outcome != ImportResult::Outcome::Cancelled) {
      const std::array<QString, 4> paths = pathsOf(chosen);
      for (size_t i = 0; i < run.previews.size(); ++i)
        run.previews[i] = readPreview(paths[i]);
    }
    return QVariant::fromValue(run);
  });
}

void ImportCsv::finish(bool checkOnly, const QVariant& value, const Stamps& before) {
  using Outcome = ImportResult::Outcome;
  const ImportRun run = value.value<ImportRun>();
  // Set before anything is shown, because showProblems() takes its rows and counts from here.
  result_ = run.result;
  showProblems();
  showPreviews(checkOnly, run, before);
  QString summary = summaryText(checkOnly, result_);
  if (result_.problems.empty() && !result_.notices.empty())
    summary += say(" See the notices in the list.", " Voyez les avis dans la liste.");
  summary_->setText(summary);
  const Outcome outcome = result_.outcome;
  // Once rows are stored there is nothing left to cancel. Enter now closes the window instead of
  // pressing Check, which forgetCheck() had made the default before the run.
  if (outcome == Outcome::Imported) {
    close_->setText(say("Close", "&Fermer"));
    close_->setDefault(true);
  }
  // Import is offered for the files as the check read them: a change made while it ran would
  // escape a watcher set afterwards. An import that stopped before writing leaves that check
  // good.
  const bool unchanged = stamps() == before;
  const bool clean = result_.problems.empty() && unchanged;
  // The count matters too: files with headings but no rows pass the check and still leave Import
  // disabled.
  if (clean && checkOnly && outcome == Outcome::Checked && total(result_.counts) > 0) arm(before);
  // A cancelled or failed import can be tried again without another check, on the same stamps.
  // After Refused or Imported a new check is needed.
  if (clean && !checkOnly && (outcome == Outcome::Cancelled || outcome == Outcome::Failed))
    arm(before);
  // Replaces the summary set above, which could otherwise invite the user to press Import while it
  // is disabled.
  if (!unchanged && outcome == Outcome::Checked) summary_->setText(changedSinceCheck());
  // Comes last, so a receiver finds the lists, the summary and the buttons in their final state.
  emit ran(checkOnly);
}

void ImportCsv::showProblems() {
  // The notices follow the problems in the one list, each saying what it is.
  std::vector<ImportProblem> rows = result_.problems;
  // Each notice is taken by value because its reason is reworded for the list. result_ keeps
  // notices and problems apart, and finish() relies on that: notices alone don't hold up an
  // import.
  for (ImportProblem n : result_.notices) {
    n.reason = say("Notice: %1", "Avis : %1").arg(n.reason);
    rows.push_back(std::move(n));
  }
  // The cast holds because the constructor built this view on a ProblemList.
  static_cast<ProblemList*>(problems_->model())->setProblems(std::move(rows));
  // File, line and column take what they show; the reason, the last, takes the rest.
  for (int c = 0; c < 3; ++c)
    problems_->resizeColumnToContents(c);
  // A new list keeps the order the user chose for the last one.
  const QHeaderView* header = problems_->horizontalHeader();
  problems_->sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
  // The title uses the counts of the result rather than the length of the lists, since a very long
  // list ends with a row that stands for the rest.
  QStringList counted;
  if (!result_.problems.empty())
    counted << say("Problems (%1)", "Problèmes (%1)").arg(result_.problemCount);
  if (!result_.notices.empty())
    counted << say("Notices (%1)", "Avis (%1)").arg(result_.noticeCount);
  tabs_->setTabText(0, counted.isEmpty() ? say("Problems", "Problèmes")
                                         : counted.join(QStringLiteral(", ")));
}

void ImportCsv::showPreviews(bool checkOnly, const ImportRun& run, const Stamps& chosen) {
  using Outcome = ImportResult::Outcome;
  const Outcome outcome = run.result.outcome;
  // Counts are shown after a check or an import that ended without problems; otherwise the labels
  // are left blank.
  const bool counted =
      run.result.problems.empty() && (outcome == Outcome::Checked || outcome == Outcome::Imported);
  for (size_t i = 0; i < pages_.size(); ++i) {
    QWidget* page = pages_[i];
    const int file = static_cast<int>(i);
    const FilePreview& preview = run.previews[i];
    // Goes by the paths stamped when the run began, not by what the fields hold now.
    tabs_->setTabVisible(tabs_->indexOf(page),
                         outcome != Outcome::Cancelled && !chosen[i].path.isEmpty());
    auto* rows = page->findChild<QTableWidget*>(controlName(file, "ROWS"));
    // clear() drops the items and headings of the last run but keeps the numbers of rows and
    // columns, so both are set anew. The columns have to exist before their headings are given.
    rows->clear();
    rows->setColumnCount(static_cast<int>(preview.header.size()));
    rows->setHorizontalHeaderLabels(preview.header);
    rows->setRowCount(static_cast<int>(preview.rows.size()));
    QStringList lines;
    for (int r = 0; r < rows->rowCount(); ++r) {
      const CsvRecord& record = preview.rows[static_cast<size_t>(r)];
      // The row heading is the record's line number rather than 1, 2, 3, so that a row can be
      // found in the file even when others were skipped.
      lines << QString::number(record.line);
      // A record with fewer cells than the header leaves the rest of its row blank; surplus cells
      // aren't shown.
      for (int c = 0; c < record.cells.size() && c < rows->columnCount(); ++c)
        rows->setItem(r, c, new QTableWidgetItem(record.cells[c]));
    }
    rows->setVerticalHeaderLabels(lines);
    const qint64 count = countOf(run.result.counts, file);
    // With 1,000 rows counted and 200 in the preview, the label speaks of 800 more rows. At 0 or
    // below it stays empty.
    const qint64 more = count - rows->rowCount();
    page->findChild<QLabel*>(controlName(file, "COUNT"))
        ->setText(!counted    ? QString()
                  : checkOnly ? say("%1 to import", "%1 à importer").arg(rowsText(count))
                              : sayCount(count, "%1 row imported", "%1 rows imported",
                                         "%1 ligne importée", "%1 lignes importées"));
    page->findChild<QLabel*>(controlName(file, "MORE"))
        ->setText(counted && more > 0 ? say("and %1 more rows", "et %1 autres lignes").arg(more)
                                      : QString());
  }
  // After a good run the first visible file page, in import order, comes to the front. Problems or
  // notices then take precedence and bring up the list, which is tab 0.
  if (counted)
    for (QWidget* page : pages_)
      if (tabs_->isTabVisible(tabs_->indexOf(page))) {
        tabs_->setCurrentWidget(page);
        break;
      }
  if (!run.result.problems.empty() || !run.result.notices.empty()) tabs_->setCurrentIndex(0);
}

// Makes a check count: keeps its stamps, watches its files and offers Import. finish() calls it
// only when the stamps still match the disk, and forgetCheck() has emptied the watcher before the
// run, so no file of an earlier choice stays watched.
void ImportCsv::arm(const Stamps& checked) {
  checked_ = checked;
  for (const Stamp& s : checked)
    if (!s.path.isEmpty()) watcher_->addPath(s.path);
  import_->setEnabled(true);
  import_->setDefault(true);
}

// Undoes arm() and may be called when no check is held. It drops the stamps, ends the watching and
// makes Check the default again. An empty reason leaves the summary as it is, which suits the
// start of a run.
void ImportCsv::forgetCheck(const QString& why) {
  checked_.reset();
  // Qt prints a warning when removePaths() gets an empty list, hence the test.
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  import_->setEnabled(false);
  check_->setDefault(true);
  if (!why.isEmpty()) summary_->setText(why);
}

} // namespace nr4

#include "ImportCsv.moc"
