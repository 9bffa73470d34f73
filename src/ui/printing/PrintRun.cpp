/*
 * Takes a finished spool to its destination. deliverPages() either hands it to the previewer or
 * sends all its pages at once through sendPages(), turning the result into the outcome that `done`
 * expects. sendPages() picks the printer or a PDF file and reports failures itself, so its callers
 * need no message of their own.
 */
#include "ui/printing/PrintRun.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/printing/PageSpool.h"
#include "render/CupsJob.h"
#include "render/PdfOutput.h"
#include "ui/kit/Messages.h"

#include <QDir>

namespace nr4 {

// A usable printer gets the pages directly. A missing one needs a Yes before the file is chosen,
// and any other target goes straight to the file choice. Saying No or cancelling the file choice
// gives Declined without an error message; a failed print or PDF write falls through to the shared
// message at the end.
SendOutcome sendPages(const QString& caption, int language, const printing::PageSpool& spool,
                      const std::vector<int>& pages, const render::PrintJob& job) {
  QString error;
  const PrintTarget target = printTarget(job.printer);
  if (target == PrintTarget::Printer) {
    if (render::printPages(spool, pages, job, &error)) return SendOutcome::Sent;
  } else {
    // A printer that has gone is never replaced by another: the user is told and offered PDF.
    if (target == PrintTarget::PdfForMissingPrinter &&
        showMessage(caption,
                    sayIn(language,
                          "The printer \"%1\" is no longer on this computer.\n\n"
                          "Save the pages as a PDF file instead?",
                          "L'imprimante « %1 » n'est plus sur cet ordinateur.\n\n"
                          "Enregistrer plutôt les pages dans un fichier PDF ?")
                        .arg(job.printer),
                    MessageIcon::Question, yesNo(MessageButton::Yes),
                    Beep::Yes) != MessageButton::Yes)
      return SendOutcome::Declined;
    // A slash would be read as a folder in the path, so a title "Labels 1/2" is offered as "Labels
    // 1-2.pdf" in the home folder.
    QString name = (job.title.isEmpty() ? caption : job.title).trimmed();
    name.replace(u'/', u'-');
    const std::optional<QString> file = messageService().chooseSaveFile(
        {sayIn(language, "Save as PDF", "Enregistrer en PDF"),
         QDir::home().filePath(name + QStringLiteral(".pdf")),
         sayIn(language, "PDF files (*.pdf)", "Fichiers PDF (*.pdf)"), QStringLiteral("pdf")});
    if (!file) return SendOutcome::Declined;
    if (render::writePdf(spool, pages, *file, &error)) return SendOutcome::Sent;
  }
  showMessage(caption,
              sayIn(language, "The pages were not printed.\n\n%1",
                    "Les pages n'ont pas été imprimées.\n\n%1")
                  .arg(error),
              MessageIcon::Exclamation, okOnly(), Beep::Yes);
  return SendOutcome::Failed;
}

void deliverPages(QWidget* opener, std::shared_ptr<const printing::PageSpool> spool,
                  const PreviewOptions& options, bool preview, ITPreviewer::Done done) {
  // A missing or empty spool goes to the previewer even without `preview`, so the code below can
  // rely on at least one page.
  if (preview || !spool || spool->count() == 0) {
    ITPreviewer::open(opener, std::move(spool), options, std::move(done));
    return;
  }
  // Page indexes start at 0: a spool of three pages sends 0, 1 and 2. On this path `done` is
  // called before deliverPages() returns.
  PreviewOutcome outcome;
  std::vector<int> pages(std::size_t(spool->count()));
  for (std::size_t i = 0; i < pages.size(); ++i)
    pages[i] = int(i);
  const QString caption = options.title.isEmpty() ? options.job.title : options.title;
  if (sendPages(caption, G.Language, *spool, pages, options.job) == SendOutcome::Sent) {
    outcome.print = true;
    outcome.pages = std::move(pages);
  } else {
    outcome.stop = true;
  }
  done(outcome);
}

} // namespace nr4
