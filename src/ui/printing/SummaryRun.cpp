/*
 * Prints the NR4 summaries in four steps and shows the state of each in its window. choosePayers()
 * leads to chooseSetup(), and that to makePages(), which draws the pages into a spool behind a
 * progress window and hands them to the preview or the printer. Each step starts from the callback
 * of the one before, and a step that cannot go on calls end() with the reason. end() is the common
 * finish: it keeps the outcome, shows the text and emits finished().
 */
#include "ui/printing/SummaryRun.h"

#include "core/base/Globals.h"
#include "core/printing/FormNR4SumWMF.h"
#include "core/selection/Selection.h"
#include "core/shell/DataDirectory.h"
#include "render/Printers.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/ProgressWindow.h"
#include "ui/kit/Texts.h"
#include "ui/printing/FnSelectPrinter.h"
#include "ui/printing/PrintRun.h"
#include "ui/selection/TagPayers.h"

#include <memory>

// Lets the result travel inside the QVariant that the progress window passes from the work to the
// done handler.
Q_DECLARE_METATYPE(nr4::printing::SummaryRunResult)

namespace nr4 {
namespace {
const UiText kTexts[] = {
    {"", "NR4 Summary", "Sommaire NR4"},
    {"STEP_PAYERS", "1. Payers to print", "1. Payeurs à imprimer"},
    {"STEP_SETUP", "2. Print setup", "2. Configuration de l'impression"},
    {"STEP_PAGES", "3. Summary pages", "3. Pages du sommaire"},
    {"STEP_OUTPUT", "4. Printing", "4. Impression"},
};
// In the order of the Step enum, because setStep() uses the enum value as the index: Step::Pages
// is 2 and so reaches STEP_PAGES. A step added to one needs its place in the other, and its
// caption in kTexts.
const char* const kStepNames[] = {"STEP_PAYERS", "STEP_SETUP", "STEP_PAGES", "STEP_OUTPUT"};
} // namespace

// The settings are kept by reference and must outlive the window.
SummaryRun::SummaryRun(ProfileFile& settings, QWidget* parent)
    : StepsWindow(kStepNames, parent), settings_(settings) {
  setObjectName(QStringLiteral("SummaryRun"));
  setProperty("helpTopic", QStringLiteral("SummaryRun.htm"));
  applyTexts(this, kTexts, G.Language);
  resize(420, 280);
}

// The windows opened by the steps hold callbacks that capture this object, so they must not stay
// behind it.
SummaryRun::~SummaryRun() {
  closeWindowsOver(this);
}

void SummaryRun::setStep(Step step, const QString& state) {
  setStepState(static_cast<size_t>(step), state);
}

// The outcome is stored before the signal, so a receiver that asks outcome() gets the final value
// and no longer Running.
void SummaryRun::end(Outcome outcome, const QString& why) {
  outcome_ = outcome;
  showResult(why);
  emit finished(outcome_);
}

void SummaryRun::start() {
  choosePayers();
}

void SummaryRun::choosePayers() {
  setStep(Step::Payers, say("Tag the payers to print...", "Choisissez les payeurs à imprimer..."));
  TagPayers* window = TagPayers::run(this, tagjob::Summary, true, [this](std::int32_t count) {
    if (count == 0) {
      setStep(Step::Payers, say("No payer selected.", "Aucun payeur choisi."));
      end(Outcome::Stopped, say("Nothing was printed.", "Rien n'a été imprimé."));
      return;
    }
    setStep(Step::Payers, say("%1 payer(s)", "%1 payeur(s)").arg(count));
    chooseSetup();
  });
  // No selection window means there is no signal to connect and no step to announce, so the run
  // stops here.
  if (!window) {
    end(Outcome::Stopped, say("Nothing was printed.", "Rien n'a été imprimé."));
    return;
  }
  connect(window, &TagPayers::currentPayerChanged, this, &SummaryRun::currentPayerChanged);
  emit stepWindow(Step::Payers, window);
}

void SummaryRun::chooseSetup() {
  setStep(Step::Setup,
          say("Choose the copies and the printer...", "Choisissez les copies et l'imprimante..."));
  FnSelectPrinter* dialog = FnSelectPrinter::run(
      this, settings_, printing::SlipJob::Summary, [this](printing::SetupResult result) {
        if (result != printing::SetupResult::Continue) {
          setStep(Step::Setup, say("Cancelled.", "Annulé."));
          end(Outcome::Stopped, say("Nothing was printed.", "Rien n'a été imprimé."));
          return;
        }
        const printing::SlipPrintSettings setup = printing::readSlipSettings(
            settings_, printing::SlipJob::Summary, render::defaultPrinter());
        // The recipient flag is left out of the count, as the summary goes by the other four.
        // Government and office chosen give 2, the number later passed to FormNR4SumWMF(); a count
        // of 0 stops the run before a page is made.
        const int copies =
            int(setup.govt) + int(setup.payer) + int(setup.office) + int(setup.extra);
        if (copies == 0) {
          setStep(Step::Setup, say("No copy chosen.", "Aucune copie choisie."));
          end(Outcome::Stopped, say("Nothing was printed.", "Rien n'a été imprimé."));
          return;
        }
        // A blank printer name stands for output to a PDF file.
        setStep(Step::Setup, say("%1 copy(ies) on %2", "%1 copie(s) sur %2")
                                 .arg(copies)
                                 .arg(setup.printer.isEmpty() ? say("a PDF file", "un fichier PDF")
                                                              : setup.printer));
        makePages(setup, copies);
      });
  emit stepWindow(Step::Setup, dialog);
}

void SummaryRun::makePages(const printing::SlipPrintSettings& setup, int copies) {
  setStep(Step::Pages, say("Making the pages...", "Préparation des pages..."));
  // Shared by the work, the done handler and the delivery, so the pages outlive this method, which
  // returns before they are made.
  auto spool = std::make_shared<printing::PageSpool>();
  QString error;
  // Opened before the progress window exists, so a failure needs only the message and leaves no
  // window to close.
  if (!spool->open(&error)) {
    setStep(Step::Pages, say("Failed.", "Échec."));
    end(Outcome::Stopped,
        say("The pages cannot be made: %1.", "Les pages ne peuvent pas être faites : %1.")
            .arg(error));
    return;
  }
  auto* progress = new ProgressWindow(say("NR4 Summary", "Sommaire NR4"), this);
  progress->setAttribute(Qt::WA_DeleteOnClose);
  // The setup is captured by value: the parameter is a reference to a local of the setup callback,
  // which is gone by the time the pages are done.
  connect(progress, &ProgressWindow::done, this, [this, spool, setup](const QVariant& value) {
    const auto r = value.value<printing::SummaryRunResult>();
    if (!r.done()) {
      // A cancelled run and a failed one differ only in the state of the step. Both end as
      // Stopped, with the run's own message when it has one.
      const bool cancelled = r.outcome == printing::SummaryRunResult::Outcome::Cancelled;
      setStep(Step::Pages, cancelled ? say("Cancelled.", "Annulé.") : say("Failed.", "Échec."));
      end(Outcome::Stopped,
          r.message.isEmpty() ? say("Nothing was printed.", "Rien n'a été imprimé.") : r.message);
      return;
    }
    setStep(Step::Pages, say("%1 page(s) of %2 payer(s)", "%1 page(s) de %2 payeur(s)")
                             .arg(spool->count())
                             .arg(r.payers));
    PreviewOptions options;
    options.title = say("NR4 Summary", "Sommaire NR4");
    options.job.printer = setup.printer;
    options.job.paperSource = setup.paperTray;
    options.job.title = QStringLiteral("FormNR4SumWMF");
    setStep(Step::Output, G.PreviewForms != 0 ? say("In the preview...", "Dans l'aperçu...")
                                              : say("Printing...", "Impression..."));
    // The switch is read and left as it is, since all the summaries go out in a single delivery.
    deliverPages(this, spool, options, G.PreviewForms != 0, [this](const PreviewOutcome& out) {
      if (!out.print) {
        setStep(Step::Output, say("Not printed.", "Non imprimé."));
        end(Outcome::Stopped, say("Nothing was printed.", "Rien n'a été imprimé."));
        return;
      }
      // Counts the pages sent, which can differ from spool->count(): the preview lets the operator
      // drop pages and repeats the list for each copy.
      setStep(Step::Output, say("%1 page(s)", "%1 page(s)").arg(out.pages.size()));
      end(Outcome::Printed, say("The summaries were printed: %1 page(s).",
                                "Les sommaires ont été imprimés : %1 page(s).")
                                .arg(out.pages.size()));
    });
  });
  openModalTo(this, progress);
  emit stepWindow(Step::Pages, progress);
  // User, date, locale and directories are taken here and captured by value, so the work uses what
  // was current when it started, even if the globals change meanwhile.
  const std::int32_t user = G.User;
  const QDate today = QDate::currentDate();
  const QLocale locale;
  progress->run(
      [dirs = currentDirectories(), user, copies, today, locale, spool](const Progress& report) {
        return QVariant::fromValue(
            printing::FormNR4SumWMF(dirs, user, copies, today, locale, *spool, report));
      });
}

} // namespace nr4
