/*
 * Carries one print job of the slips from the selection window to the last copy, each step started
 * by the callback of the one before. select() leads to setup(), which fills copies_, printer_ and
 * paperTray_ from the kept settings and queues askRecipientFiles(). From there nextCopy() takes
 * one copy at a time through makeCopy() and sendCopy(), which comes back to nextCopy() when its
 * pages are delivered. The preview switch G.PreviewForms is shared with the rest of the program:
 * it is loaded after the setup, cleared at the first copy sent and loaded again by end(), which
 * also reports the end and disposes of the object.
 */
#include "ui/printing/SlipPrintRun.h"

#include "core/base/Globals.h"
#include "core/base/MessageService.h"
#include "core/base/Say.h"
#include "core/data/Directories.h"
#include "core/selection/Selection.h"
#include "core/shell/StartUp.h"
#include "render/PdfOutput.h"
#include "render/Printers.h"
#include "ui/kit/Messages.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/ProgressWindow.h"
#include "ui/printing/FnSelectPrinter.h"
#include "ui/printing/PrintRun.h"
#include "ui/selection/TagPayers.h"
#include "ui/selection/TagRecipients.h"

#include <QDir>

namespace nr4 {
namespace {

using printing::SlipCopy;

QString copyName(SlipCopy copy) {
  switch (copy) {
  case SlipCopy::Recipient:
    return say("Recipient copy", "Copie du bénéficiaire");
  case SlipCopy::Government:
    return say("Government copy", "Copie du gouvernement");
  case SlipCopy::Payer:
    return say("Payer copy", "Copie du payeur");
  case SlipCopy::Office:
    return say("Office copy", "Copie du bureau");
  case SlipCopy::Extra:
    // Leaves the switch for the return below, which also names a value that matches no case.
    break;
  }
  return say("Extra copy", "Copie supplémentaire");
}

QString runCaption() {
  return say("NR4 Slips", "Feuillets NR4");
}

} // namespace

// The opener is the QObject parent, so the run goes with it if the opener is destroyed first. The
// settings are held by reference and must outlive the run.
SlipPrintRun::SlipPrintRun(QWidget* opener, ProfileFile& settings, Select select)
    : QObject(opener), opener_(opener), settings_(settings), select_(select) {}

// The caller may keep the pointer only until finished(): end() schedules the deletion right after
// it.
SlipPrintRun* SlipPrintRun::start(QWidget* opener, ProfileFile& settings, Select select) {
  auto* run = new SlipPrintRun(opener, settings, select);
  // The first window opens once the caller has connected to the run.
  QMetaObject::invokeMethod(run, &SlipPrintRun::select, Qt::QueuedConnection);
  return run;
}

void SlipPrintRun::select() {
  // The global takes the enum's own number: 1 for Recipients, 2 for Payers.
  G.MenuOption = int(select_);
  const auto selected = [this](std::int32_t count) {
    if (count == 0) {
      end();
      return;
    }
    setup();
  };
  // The cast gives both branches of the conditional the single type QWidget*.
  QWidget* window =
      select_ == Select::Recipients
          ? static_cast<QWidget*>(TagRecipients::run(opener_, tagjob::Slips, selected))
          : TagPayers::run(opener_, tagjob::Slips, true, selected);
  if (window) emit stepWindow(Step::Selection, window);
}

void SlipPrintRun::setup() {
  FnSelectPrinter* dialog = FnSelectPrinter::run(
      opener_, settings_, printing::SlipJob::Slips, [this](printing::SetupResult result) {
        if (result != printing::SetupResult::Continue) {
          end();
          return;
        }
        // The dialog's result only tells whether to go on; the choices themselves are read back
        // from the settings.
        const printing::SlipPrintSettings chosen = printing::readSlipSettings(
            settings_, printing::SlipJob::Slips, render::defaultPrinter());
        // Matched by position with kSlipCopies, so both must keep the same order, and a copy added
        // there needs its flag here because the loop runs to the length of that array. With rcpt
        // and payer set, copies_ becomes Recipient, Payer.
        const bool flags[] = {chosen.rcpt, chosen.govt, chosen.payer, chosen.office, chosen.extra};
        for (std::size_t i = 0; i < std::size(printing::kSlipCopies); ++i)
          if (flags[i]) copies_.push_back(printing::kSlipCopies[i]);
        printer_ = chosen.printer;
        paperTray_ = chosen.paperTray;
        readPreviewForms(settings_);
        // The setup closes once this returns: the next step opens after it.
        QMetaObject::invokeMethod(this, &SlipPrintRun::askRecipientFiles, Qt::QueuedConnection);
      });
  emit stepWindow(Step::Setup, dialog);
}

void SlipPrintRun::askRecipientFiles() {
  // Looking at the front is enough because the recipient copy comes first when it is chosen. The
  // test for an empty list must stay ahead of front().
  if (!copies_.empty() && copies_.front() == SlipCopy::Recipient &&
      showMessage(runCaption(),
                  say("Also save each recipient's copy as a PDF file of its own, for the "
                      "recipients who agreed in writing to take their slips electronically?",
                      "Enregistrer aussi la copie de chaque bénéficiaire dans un fichier PDF "
                      "distinct, pour les bénéficiaires qui ont accepté par écrit de recevoir "
                      "leurs feuillets par voie électronique ?"),
                  MessageIcon::Question, yesNo(MessageButton::No),
                  Beep::No) == MessageButton::Yes) {
    const std::optional<QString> dir = messageService().chooseDirectory(
        {say("Folder for the recipients' PDF files", "Dossier des fichiers PDF des bénéficiaires"),
         QDir::homePath()});
    // Leaving the folder choice without a folder keeps recipientDir_ blank, and the copies still
    // print.
    if (dir) recipientDir_ = *dir;
  }
  nextCopy();
}

// next_ moves on before the copy is made, so the callback that returns here finds the following
// one. With two copies, the calls at 0 and 1 make them and the call at 2 ends the run; with none
// chosen the first call ends it.
void SlipPrintRun::nextCopy() {
  if (next_ >= copies_.size()) {
    end();
    return;
  }
  makeCopy(copies_[next_++]);
}

void SlipPrintRun::makeCopy(SlipCopy copy) {
  // Shared by the background work, the done handler and the queued sendCopy(), so the pages last
  // until the final one lets go.
  auto run = std::make_shared<printing::SlipRun>(currentDirectories(), G.User, copy, QLocale());
  auto* progress = new ProgressWindow(runCaption() + QStringLiteral(" - ") + copyName(copy));
  progress->setAttribute(Qt::WA_DeleteOnClose);
  connect(progress, &ProgressWindow::done, this, [this, run](const QVariant& made) {
    if (made.toBool()) {
      // The progress window closes once this returns: the preview opens after it.
      QMetaObject::invokeMethod(
          this, [this, run] { sendCopy(run); }, Qt::QueuedConnection);
      return;
    }
    // Cancelled or failed: the copy's pages go with the run, and no further copy prints.
    if (run->failed())
      showMessage(runCaption(), run->message(), MessageIcon::Exclamation, okOnly(), Beep::Yes);
    end();
  });
  openModalTo(opener_, progress);
  emit stepWindow(Step::Copy, progress);
  // Started last, when the done handler is connected and the window is open. The result of
  // runToEnd() comes back to that handler as the QVariant it tests.
  progress->run([run](const Progress& report) { return QVariant(runToEnd(*run, report)); });
}

void SlipPrintRun::sendCopy(const std::shared_ptr<printing::SlipRun>& run) {
  const SlipCopy copy = run->copy();
  if (copy == SlipCopy::Recipient && !recipientDir_.isEmpty()) writeRecipientFiles(*run);
  PreviewOptions options;
  options.title = runCaption() + QStringLiteral(" - ") + copyName(copy);
  options.job.printer = printer_;
  options.job.paperSource = paperTray_;
  options.job.title = say("NR4 - 2009 slips, %1", "NR4 - 2009 feuillets, %1").arg(copyName(copy));
  // Only the first copy printed is previewed.
  const bool preview = G.PreviewForms != 0;
  // Cleared only after its value is kept in preview: this copy's delivery and its copySent()
  // signal use the kept value, while the next sendCopy() reads 0.
  G.PreviewForms = 0;
  deliverPages(opener_, run->spool(), options, preview,
               [this, copy, preview](const PreviewOutcome& outcome) {
                 emit copySent(copy, preview, outcome.print);
                 if (outcome.stop)
                   end();
                 else
                   nextCopy();
               });
}

// Page i of the spool goes alone into the file named names[i]. The first error stops the loop, so
// a failure at the fourth file reports 3 written; the printing of the copy goes on afterwards.
void SlipPrintRun::writeRecipientFiles(const printing::SlipRun& run) {
  const std::vector<QString> names = printing::recipientPdfNames(run.recipientPages());
  QString error;
  int written = 0;
  for (std::size_t i = 0; i < names.size() && error.isEmpty(); ++i)
    if (render::writePdf(*run.spool(), {int(i)}, QDir(recipientDir_).filePath(names[i]), &error))
      ++written;
  if (!error.isEmpty())
    showMessage(runCaption(),
                say("%1 of the recipients' PDF files were written in %2; the next one was not: %3",
                    "%1 des fichiers PDF des bénéficiaires ont été écrits dans %2 ; le suivant ne "
                    "l'a pas été : %3")
                    .arg(written)
                    .arg(QDir::toNativeSeparators(recipientDir_), error),
                MessageIcon::Exclamation, okOnly(), Beep::Yes);
}

void SlipPrintRun::end() {
  // The preview switch holds the setting again for the next run.
  readPreviewForms(settings_);
  // Receivers can still read copies() here, since the object is deleted only later, from the event
  // loop. A direct delete would destroy it while its own callbacks are still running.
  emit finished();
  deleteLater();
}

} // namespace nr4
