/*
 * Leads the user through making a return, one step at a time: file name, payers, check, work
 * records, XML, reports. No step waits for its window; each opens one and returns, and the
 * window's callback starts the next step or ends the run. Every ending goes through stop or
 * written, which release the filing lock and emit finished. The lock is taken before the payers
 * are tagged and held until then. The file name travels in the globals, the sums file and report
 * outcomes in members, and the rest as arguments from step to step.
 */
#include "ui/efile/FilingCommand.h"

#include "core/base/CountTexts.h"
#include "core/base/Globals.h"
#include "core/data/Table.h"
#include "core/efile/FilingLock.h"
#include "core/efile/RevCanMakeFile.h"
#include "core/efile/RevCanMakeXML.h"
#include "core/printing/PrintSettings.h"
#include "core/selection/Selection.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"
#include "render/Printers.h"
#include "ui/efile/ReturnCheckWindow.h"
#include "ui/efile/RevCanFileName.h"
#include "ui/kit/Messages.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/ProgressWindow.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/reports/ReportRunner.h"
#include "ui/selection/SelectionWindow.h"
#include "ui/selection/TagPayers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

// Both results pass through a QVariant, from the job that makes them to the handler of
// ProgressWindow::done; value<T>() and fromValue need the types declared to Qt.
Q_DECLARE_METATYPE(nr4::RevCanMakeFileResult)
Q_DECLARE_METATYPE(nr4::XmlReturnResult)

namespace nr4 {
namespace {
const UiText kTexts[] = {
    {"", "Make the NR4 Return", "Faire la déclaration NR4"},
    {"STEP_FILENAME", "1. File name of the return", "1. Nom du fichier de la déclaration"},
    {"STEP_PAYERS", "2. Payers to file", "2. Payeurs à déclarer"},
    {"STEP_CHECK", "3. Check of the return", "3. Vérification de la déclaration"},
    {"STEP_WORKRECORDS", "4. Work records", "4. Enregistrements de travail"},
    {"STEP_XMLRETURN", "5. XML return", "5. Déclaration XML"},
    {"STEP_REPORTS", "6. Reports of the return", "6. Rapports de la déclaration"},
};
// The order must be that of the Step values, because setStep casts a step straight to its index.
const char* const kStepNames[] = {"STEP_FILENAME",    "STEP_PAYERS",    "STEP_CHECK",
                                  "STEP_WORKRECORDS", "STEP_XMLRETURN", "STEP_REPORTS"};
} // namespace

// Only the path of the settings is kept; the printing step opens them again when it needs the
// default printer.
FilingCommand::FilingCommand(const ProfileFile& settings, QWidget* parent)
    : StepsWindow(kStepNames, parent), payers_(new QPlainTextEdit(this)),
      settingsPath_(settings.path()) {
  setObjectName(QStringLiteral("FilingCommand"));
  setProperty("helpTopic", QStringLiteral("FilingCommand.htm"));
  payers_->setObjectName(QStringLiteral("PAYERS"));
  payers_->setReadOnly(true);
  payers_->hide();
  addAboveResult(payers_);
  applyTexts(this, kTexts, G.Language);
  resize(460, 320);
}

FilingCommand::~FilingCommand() {
  closeWindowsOver(this);
}

void FilingCommand::setStep(Step step, const QString& state) {
  setStepState(static_cast<size_t>(step), state); // a file name may be longer than the window
}

void FilingCommand::start() {
  // Without an operator there is no payer to tag: said before any number is asked for.
  if (!selectionOperatorChosen()) {
    setStep(Step::FileName, say("No operator is chosen.", "Aucun opérateur n'est choisi."));
    stop(say("Operator Required: choose the operator in Browse - Operators, then make the "
             "return again.",
             "Opérateur requis : choisissez l'opérateur dans Parcourir - Opérateurs, puis "
             "refaites la déclaration."));
    return;
  }
  chooseFileName();
}

// Cancelling and failing differ only in the text beside the step. Both end the run through stop,
// where an empty `why` becomes the general sentence that the return was not made.
void FilingCommand::stepFailed(Step step, bool cancelled, const QString& why) {
  setStep(step, cancelled ? say("Cancelled.", "Annulé.") : say("Failed.", "Échec."));
  stop(why);
}

// The lock is released before finished is emitted, so that a listener who starts another run from
// that signal does not meet this one's lock. A run that stops before the payers step has no lock
// yet, and the reset then does nothing.
void FilingCommand::stop(const QString& why) {
  lock_.reset();
  outcome_ = Outcome::Stopped;
  showResult(why.isEmpty() ? say("The return was not made.", "La déclaration n'a pas été faite.")
                           : why);
  emit finished(outcome_);
}

// Reached once the reports have been tried, whether or not they were delivered: the outcome speaks
// of the XML file, and the summary tells how each report ended.
void FilingCommand::written(const QString& summary) {
  lock_.reset();
  outcome_ = Outcome::Written;
  showResult(summary);
  emit finished(outcome_);
}

void FilingCommand::chooseFileName() {
  setStep(Step::FileName,
          say("Choose the random and submission numbers...", "Choisissez les numéros..."));
  auto* dialog = new RevCanFileName(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::finished, this, [this](int result) {
    if (result != QDialog::Accepted) {
      stepFailed(Step::FileName, true, {});
      return;
    }
    // The name is read from the globals only after the dialog was accepted; a cancelled dialog
    // ends the run above.
    setStep(Step::FileName, G.XMLFILENAMESHORT);
    choosePayers();
  });
  openModalTo(this, dialog);
  emit stepWindow(Step::FileName, dialog);
}

// Returns true with lock_ held, or false after the run has already been stopped, so the caller
// only has to return.
bool FilingCommand::takeFilingLock() {
  QString operatorName;
  {
    // The inner block closes the table and its workspace before the lock is tried. If the user's
    // record cannot be read the name stays blank and the lock is tried all the same.
    Workspace ws{currentDirectories()};
    Table<Users> users(ws, tables::Users);
    users.rec.AUTOINC = G.User;
    if (users.open() && users.fetch(Users::KeyAutoInc) == Status::Ok)
      operatorName = users.rec.USERNAME;
  }
  lock_ = std::make_unique<FilingLock>(G.StartPath);
  if (lock_->tryTake(operatorName) == FilingLock::Taken::Held) {
    // Cleaned up only under the lock: without it, the unfinished files of a run still at work
    // could be taken for those of an interrupted one.
    removeInterruptedReturns(*lock_, G.DataPath);
    return true;
  }
  // The text is copied out first, because the reset destroys the object that supplies it.
  const QString why = lock_->message();
  lock_.reset();
  showMessage(say("Return Being Made", "Déclaration en cours"), why, MessageIcon::Exclamation,
              okOnly(), Beep::Yes);
  setStep(Step::Payers,
          say("Another run is making a return.", "Une autre production fait une déclaration."));
  stop(why);
  return false;
}

void FilingCommand::choosePayers() {
  if (!takeFilingLock()) return;
  setStep(Step::Payers, say("Tag the payers to file...", "Choisissez les payeurs à déclarer..."));
  TagPayers* window = TagPayers::run(this, tagjob::RevCanFile, true, [this](std::int32_t count) {
    // Tagging nobody ends the run like a cancellation, with the general sentence as its result.
    if (count == 0) {
      setStep(Step::Payers, say("No payer selected.", "Aucun payeur choisi."));
      stop({});
      return;
    }
    setStep(Step::Payers, payersText(count));
    checkReturn();
  });
  if (!window) return;
  connect(window, &TagPayers::currentPayerChanged, this, &FilingCommand::currentPayerChanged);
  emit stepWindow(Step::Payers, window);
}

void FilingCommand::checkReturn() {
  setStep(Step::Check, say("Checking...", "Vérification..."));
  // The check ends in one of three ways: not completed, which stops the run; passed, which goes
  // straight on to the work records; or with problems, which the user must look at first.
  ProgressWindow* progress = ReturnCheckWindow::runCheck(this, [this](const ReturnCheckResult& r) {
    if (r.outcome != ReturnCheckResult::Outcome::Checked) {
      stepFailed(Step::Check, r.outcome == ReturnCheckResult::Outcome::Cancelled, r.message);
      return;
    }
    if (r.passed()) {
      setStep(Step::Check, say("No problem", "Aucun problème"));
      showPayers(r.filed, r.leftOut);
      fileWorkRecords(r.pending, r.payers);
      return;
    }
    // The progress window closes once this returns: the list opens after it.
    QMetaObject::invokeMethod(
        this, [this, r] { showProblems(r); }, Qt::QueuedConnection);
  });
  emit stepWindow(Step::Check, progress);
}

void FilingCommand::showProblems(const ReturnCheckResult& result) {
  setStep(Step::Check, say("%1 to look at...", "%1 à examiner...")
                           .arg(problemsText(qint64(result.problems.size()))));
  auto* window = new ReturnCheckWindow(result, this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  connect(window, &ReturnCheckWindow::currentPayerChanged, this,
          &FilingCommand::currentPayerChanged);
  connect(window, &QDialog::finished, this, [this, window](int answer) {
    // The count is taken from the window when it closes, not from `result`, since it may have
    // changed meanwhile. If 3 problems were listed and 0 are left, the step reads as no problem;
    // if 2 are left and the user accepted, it names the 2 and the run goes on.
    const int left = window->problemCount();
    if (answer != QDialog::Accepted) {
      setStep(Step::Check, say("%1; cancelled.", "%1 ; annulé.").arg(problemsText(left)));
      stop({});
      return;
    }
    setStep(Step::Check,
            left == 0
                ? say("No problem", "Aucun problème")
                : say("%1, gone on anyway", "%1, continué quand même").arg(problemsText(left)));
    // The payers also come from the window, so that the list shown and the records made both
    // follow its state at closing.
    showPayers(window->filedPayers(), window->leftOutPayers());
    fileWorkRecords(window->pending(), window->checkedPayers());
  });
  openModalTo(this, window);
  emit stepWindow(Step::Check, window);
}

// `pending` holds the records prepared by the check and may be null; `payers` is what they are
// made from again when they cannot be used.
void FilingCommand::fileWorkRecords(const std::shared_ptr<PendingWorkRecords>& pending,
                                    const std::vector<std::int32_t>& payers) {
  setStep(Step::WorkRecords, say("Writing...", "Écriture..."));
  auto* progress = new ProgressWindow(say("Work records", "Enregistrements de travail"), this);
  progress->setAttribute(Qt::WA_DeleteOnClose);
  // The job is given copies of the user, directories and payers and does not capture the command,
  // so a later change of the globals cannot alter what is filed.
  const std::int32_t user = G.User;
  const QString workDirectory = G.StartPath;
  connect(progress, &ProgressWindow::done, this, [this](const QVariant& value) {
    const auto r = value.value<RevCanMakeFileResult>();
    if (!r.done()) {
      stepFailed(Step::WorkRecords, r.outcome == RevCanMakeFileResult::Outcome::Cancelled,
                 r.message);
      return;
    }
    setStep(Step::WorkRecords,
            slipsText(r.slips) + QStringLiteral(", ") + summariesText(r.summaries));
    // Kept in a member because the reports need it after the XML step, whereas the work files are
    // handed directly to makeXml.
    sumsFile_ = r.sumsFile;
    makeXml(r.workFiles);
  });
  openModalTo(this, progress);
  emit stepWindow(Step::WorkRecords, progress);
  // The records waited while the user looked at the problems: what is filed is what the
  // tables hold now, as checked, or they are made again.
  progress->run(
      [pending, dirs = currentDirectories(), user, payers, workDirectory](const Progress& report) {
        // The null test must come first, as unchanged() is called through the pointer. Null or
        // changed records both lead to the full making.
        return QVariant::fromValue(pending && pending->unchanged()
                                       ? pending->file(report)
                                       : RevCanMakeFile(dirs, user, payers, workDirectory, report));
      });
}

// Filed payers come first, then those left out with the reason for each. With both lists empty the
// box is hidden again.
void FilingCommand::showPayers(const std::vector<ReturnPayer>& filed,
                               const std::vector<ReturnPayer>& leftOut) {
  // One line a payer, wrapped rather than cut: a reason is a sentence.
  QStringList lines;
  for (const ReturnPayer& p : filed)
    lines << say("Filed: %1", "Déclaré : %1").arg(p.name);
  for (const ReturnPayer& p : leftOut)
    lines
        << say("Left out: %1. %2", "Laissé hors de la déclaration : %1. %2").arg(p.name, p.reason);
  payers_->setPlainText(lines.join(u'\n'));
  payers_->setVisible(!lines.isEmpty());
  growToShow(this);
}

void FilingCommand::makeXml(const QStringList& workFiles) {
  setStep(Step::XmlReturn, say("Writing...", "Écriture..."));
  auto* progress = new ProgressWindow(say("XML return", "Déclaration XML"), this);
  progress->setAttribute(Qt::WA_DeleteOnClose);
  // One copy serves the writing, the step's text and the summary, so all three name the same file
  // even if the global changes while the job runs.
  const QString fileName = G.XMLFILENAME;
  connect(progress, &ProgressWindow::done, this, [this, fileName](const QVariant& value) {
    const auto r = value.value<XmlReturnResult>();
    if (!r.written()) {
      stepFailed(Step::XmlReturn, r.outcome == XmlReturnResult::Outcome::Cancelled, r.message);
      return;
    }
    setStep(Step::XmlReturn, QDir::toNativeSeparators(fileName));
    printReports(
        say("The return is written in %1: %2 of %3.",
            "La déclaration est écrite dans %1 : %2 de %3.")
            .arg(QDir::toNativeSeparators(fileName), slipsText(r.slips), payersText(r.summaries)),
        0);
  });
  openModalTo(this, progress);
  emit stepWindow(Step::XmlReturn, progress);
  progress->run([workFiles, fileName](const Progress& report) {
    return QVariant::fromValue(RevCanMakeXML(workFiles, fileName, report));
  });
}

// Handles one report per call: index 0 starts the first, its ended handler queues the call for
// index 1, and so on until the index equals the number of reports and the run is closed. A report
// that fails or is cancelled is recorded and does not hold back the next.
void FilingCommand::printReports(const QString& summary, std::size_t index) {
  using Kind = reports::ReturnReportOutcome::Kind;
  if (index == reports_.size()) {
    const bool all = reports_[0].delivered() && reports_[1].delivered();
    setStep(Step::Reports,
            all ? say("Done", "Terminé") : say("Not all printed", "Pas tous imprimés"));
    written(summary + u'\n' + reports::returnReportsText(reports_));
    return;
  }
  const reports::ReturnReport report = reports::kReturnReports[index];
  setStep(Step::Reports,
          report == reports::ReturnReport::Internal
              ? say("Printing the internal report...", "Impression du rapport interne...")
              : say("Printing the T619 transmittal...", "Impression du bordereau T619..."));
  // Opened afresh for each report, so a default printer changed in the settings between two
  // reports applies to the second.
  const ProfileFile settings(settingsPath_, ProfileFile::Access::ReadOnly);
  const QString printer = printing::currentDefaultPrinter(settings, render::defaultPrinter());
  auto* runner = new ReportRunner(false, settings, this);
  runner->setWindowFlag(Qt::Window);
  runner->setAttribute(Qt::WA_DeleteOnClose);
  // Names the PDF that stands in for paper when there is no printer, built from the XML file's
  // folder and name.
  runner->setPdfWithoutPrinter(
      reports::returnReportPdf(report, QFileInfo(G.XMLFILENAME).absolutePath(), G.XMLFILENAME));
  // Connected before the runner starts, so that an end reached during start itself is still
  // recorded and the chain goes on.
  connect(runner, &ReportRunner::ended, this,
          [this, runner, summary, index, printer](ReportRunner::Outcome outcome) {
            reports::ReturnReportOutcome& o = reports_[index];
            switch (outcome) {
            case ReportRunner::Outcome::Delivered:
              // A non-empty PDF name means the report went to a file, and that name is recorded;
              // otherwise the printer looked up before the start is.
              o = runner->pdfWritten().isEmpty()
                      ? reports::ReturnReportOutcome{Kind::Printed, printer}
                      : reports::ReturnReportOutcome{Kind::Written, runner->pdfWritten()};
              break;
            case ReportRunner::Outcome::Nothing:
              o.kind = Kind::Nothing;
              break;
            case ReportRunner::Outcome::Cancelled:
              o.kind = Kind::Cancelled;
              break;
            // A runner that ends while still marked as running delivered nothing that can be
            // vouched for, so it counts as failed.
            case ReportRunner::Outcome::Running:
            case ReportRunner::Outcome::Failed:
              o.kind = Kind::Failed;
              break;
            }
            // The runner ends as this returns: the next report starts after it.
            QMetaObject::invokeMethod(
                this, [this, summary, index] { printReports(summary, index + 1); },
                Qt::QueuedConnection);
          });
  emit stepWindow(Step::Reports, runner);
  runner->show();
  // The sums file comes from the work-records step, so reports can be started only after that step
  // has succeeded.
  runner->start(reports::returnReport(
      report, currentDirectories(), sumsFile_, G.XMLFILENAME,
      reports::ReportContext::at(QDateTime::currentDateTime(), G.Language, G.GreenBarOnRpt != 0)));
}

} // namespace nr4
