/*
 * Drives one mailing-label run as a chain of callbacks: a step opens its window and returns, and
 * the answer either opens the next step or ends the run in stop() or continueAfter(). The
 * selection leads to the setup, the setup to the alignment, and the alignment to print(), which
 * returns to it after a test. The setup's choices pass through the settings file, which print()
 * reads again, while the offsets pass through cycle_. The finished pages travel in a shared spool
 * to deliverPages(), whose outcome decides whether the sheet position moves.
 */
#include "ui/printing/LabelRun.h"

#include "core/base/Globals.h"
#include "core/printing/MailingLabels.h"
#include "core/printing/PageSpool.h"
#include "core/selection/Selection.h"
#include "core/shell/DataDirectory.h"
#include "core/shell/ProfileFile.h"
#include "render/Printers.h"
#include "ui/kit/Messages.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/ProgressWindow.h"
#include "ui/kit/Texts.h"
#include "ui/printing/FnAlignment.h"
#include "ui/printing/FnSelectPrinterLabels.h"
#include "ui/printing/PrintRun.h"
#include "ui/printing/SetupMessages.h"
#include "ui/selection/TagPayers.h"
#include "ui/selection/TagRecipients.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Lets the result travel in a QVariant from the function given to ProgressWindow::run() to the
// `done` handler. The macro specializes a Qt template, so it has to stand outside namespace nr4
// and name the type in full.
Q_DECLARE_METATYPE(nr4::printing::LabelRunResult)

namespace nr4 {
namespace {
const UiText kTexts[] = {
    {"CLOSE", "Close", "&Fermer"},
};

QString runTitle(printing::LabelJob job) {
  return job == printing::LabelJob::Payer
             ? say("Mailing Labels - Payer", "Étiquettes d'Adresse - Payeur")
             : say("Mailing Labels - Recipient", "Étiquettes d'Adresse - Bénéficiaire");
}
} // namespace

LabelRun::LabelRun(ProfileFile& settings, printing::LabelJob job, QWidget* parent)
    : QWidget(parent), settings_(settings), job_(job), state_(new QLabel(this)),
      close_(new QPushButton(this)) {
  setObjectName(QStringLiteral("LabelRun"));
  setProperty("helpTopic", QStringLiteral("Mailing_Labels.htm"));
  state_->setObjectName(QStringLiteral("STATE"));
  state_->setWordWrap(true);
  close_->setObjectName(QStringLiteral("CLOSE"));
  // Close stays disabled until stop() or continueAfter() has set a final outcome.
  close_->setEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(state_);
  layout->addStretch();
  layout->addWidget(close_, 0, Qt::AlignRight);
  applyTexts(this, kTexts, G.Language);
  setWindowTitle(runTitle(job));
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  resize(420, 160);
}

// Runs while the members still exist: the step callbacks capture `this` and use settings_ and
// cycle_.
LabelRun::~LabelRun() {
  closeWindowsOver(this);
}

void LabelRun::start() {
  choose();
}

void LabelRun::setState(const QString& state) {
  state_->setText(state);
}

// Ends the run without labels; an empty `why` gives the general text. The signal comes last, so a
// slot already finds the final outcome and the enabled Close button.
void LabelRun::stop(const QString& why) {
  outcome_ = Outcome::Stopped;
  setState(why.isEmpty() ? say("No label was printed.", "Aucune étiquette n'a été imprimée.")
                         : why);
  close_->setEnabled(true);
  emit finished(outcome_);
}

void LabelRun::choose() {
  setState(say("Choose whose labels to print...", "Choisissez les étiquettes à imprimer..."));
  const auto chosen = [this](std::int32_t count) {
    if (count == 0) {
      stop(say("Nothing was selected; no label was printed.",
               "Rien n'a été choisi ; aucune étiquette n'a été imprimée."));
      return;
    }
    setUp();
  };
  const int job = static_cast<int>(job_);
  QWidget* window = nullptr;
  // Payer labels go to the payer list whatever G.MenuOption holds. Recipient labels with option 1
  // go to the recipient list; with 2 they go to the payer list, which still gets the recipient job
  // number.
  if (job_ == printing::LabelJob::Recipient && G.MenuOption == 1) {
    window = TagRecipients::run(this, job, chosen);
  } else {
    auto* payers = TagPayers::run(this, job, true, chosen);
    if (payers)
      connect(payers, &TagPayers::currentPayerChanged, this, &LabelRun::currentPayerChanged);
    window = payers;
  }
  if (window) emit stepWindow(window);
}

void LabelRun::setUp() {
  setState(
      say("Choose the labels and the printer...", "Choisissez les étiquettes et l'imprimante..."));
  emit stepWindow(
      FnSelectPrinterLabels::run(this, settings_, job_, [this](printing::SetupResult r) {
        if (r != printing::SetupResult::Continue) {
          stop({});
          return;
        }
        // Created once Continue has stored the choices, starting from the stored offsets. align()
        // and print() use cycle_ without testing it, so neither may run before this line.
        cycle_ = std::make_unique<printing::AlignmentCycle>(printing::readLabelOffsets(settings_));
        align();
      }));
}

// Hands the operator's answer to the cycle, which picks the next step. A test print comes back
// here through continueAfter(), so the same cycle carries its offsets from one test to the next.
void LabelRun::align() {
  setState(say("Align the labels...", "Alignez les étiquettes..."));
  emit stepWindow(FnAlignment::run(this, [this](const QString& result) {
    switch (cycle_->answer(result)) {
    case printing::AlignmentCycle::Next::Stop:
      stop({});
      return;
    case printing::AlignmentCycle::Next::PrintTest:
      print(true);
      return;
    case printing::AlignmentCycle::Next::PrintData:
      // The offsets must be stored before the real labels print. When the write fails, the
      // operator is told and the alignment opens again, with nothing printed.
      if (!printing::writeLabelOffsets(settings_, cycle_->offsets())) {
        saySettingsNotWritten(settings_.path());
        align();
        return;
      }
      print(false);
      return;
    }
  }));
}

void LabelRun::print(bool test) {
  setState(test ? say("Printing the test labels...", "Impression des étiquettes d'essai...")
                : say("Printing the labels...", "Impression des étiquettes..."));
  // The setup's choices as stored, with the sheet position the last print left.
  printing::LabelRun run;
  run.job = job_;
  run.user = G.User;
  run.chosen = printing::readLabelSettings(settings_, job_, render::defaultPrinter());
  // Taken from the cycle and not from the settings file, because a test prints before align() has
  // written the offsets.
  run.offsets = cycle_->offsets();
  run.test = test;
  // Shared, because the function that fills the spool, the `done` handler and deliverPages() hold
  // it at different times, beyond the end of this method.
  auto spool = std::make_shared<printing::PageSpool>();
  QString error;
  if (!spool->open(&error)) {
    stop(say("The labels cannot be made: %1.", "Les étiquettes ne peuvent pas être faites : %1.")
             .arg(error));
    return;
  }
  auto* progress = new ProgressWindow(runTitle(job_), this);
  progress->setAttribute(Qt::WA_DeleteOnClose);
  // Fetched here and captured by value, as `run` is, so the printing function works on fixed
  // copies.
  const Directories dirs = currentDirectories();
  connect(progress, &ProgressWindow::done, this, [this, spool, run](const QVariant& v) {
    const auto made = v.value<printing::LabelRunResult>();
    if (made.outcome == printing::LabelRunResult::Outcome::Cancelled) {
      stop(say("Cancelled; no label was printed.", "Annulé ; aucune étiquette n'a été imprimée."));
      return;
    }
    if (!made.made()) {
      stop(made.message);
      return;
    }
    // A run can succeed and still make no labels. Ending here keeps an empty spool from reaching
    // deliverPages(), which would open the previewer for it.
    if (made.labels == 0) {
      stop(say("None of the records chosen has a label to print.",
               "Aucun des enregistrements choisis n'a d'étiquette à imprimer."));
      return;
    }
    PreviewOptions options;
    options.title = windowTitle();
    options.job.printer = run.chosen.printer;
    options.job.paperSource = run.chosen.paperTray;
    options.job.title = windowTitle();
    deliverPages(this, spool, options, G.PreviewForms != 0,
                 // The preview is a window of its own, which may outlive this one: labels it
                 // printed still move the sheet position.
                 [self = QPointer<LabelRun>(this), settings = &settings_, made,
                  test = run.test](const PreviewOutcome& outcome) {
                   // Stored before continueAfter(), so a print that follows a test reads the new
                   // position. `settings` is a plain pointer, unlike `self`, so the settings
                   // object must outlive the preview.
                   if (outcome.print && !printing::writeLabelSkip(*settings, made.skipQty))
                     saySettingsNotWritten(settings->path());
                   if (self) self->continueAfter(outcome, made.labels, test);
                 });
  });
  openModalTo(this, progress);
  emit stepWindow(progress);
  progress->run([dirs, run, spool](const Progress& report) {
    return QVariant::fromValue(printing::printLabels(dirs, run, *spool, report));
  });
}

// `test` is looked at first: a test print returns to the alignment even when its preview was left
// without printing or its pages could not be sent. For real labels the same outcome stops the run.
void LabelRun::continueAfter(const PreviewOutcome& outcome, std::int64_t labels, bool test) {
  if (test) {
    align();
    return;
  }
  if (!outcome.print) {
    stop({});
    return;
  }
  outcome_ = Outcome::Printed;
  setState(say("%1 label(s) printed.", "%1 étiquette(s) imprimée(s).").arg(labels));
  close_->setEnabled(true);
  close_->setFocus();
  emit finished(outcome_);
}

} // namespace nr4
