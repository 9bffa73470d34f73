/*
 * Runs one report from its first record to its pages, in small batches on a zero-interval timer.
 * start() opens the run, tick() reads and shows progress, and complete() closes the run and passes
 * it to deliver(), which picks the preview, the printer or a PDF file. The ways out meet in end(),
 * which stops the timer, records the outcome and closes the window. outcome_ and asking_ guard the
 * steps: a tick reads nothing during a cancel question, and the window refuses to close while the
 * outcome is Running.
 */
#include "ui/reports/ReportRunner.h"

#include "core/base/Globals.h"
#include "core/base/Say.h"
#include "core/printing/PageSpool.h"
#include "core/printing/PrintSettings.h"
#include "core/shell/ProfileFile.h"
#include "render/PdfOutput.h"
#include "render/Printers.h"
#include "ui/printing/PrintRun.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {

ReportRunner::ReportRunner(bool preview, const ProfileFile& settings, QWidget* parent)
    : QWidget(parent), preview_(preview), language_(G.Language),
      texts_(reports::readRunnerTexts(ProfileFile(ProfileFile::systemSettingsPath(settings.path()),
                                                  ProfileFile::Access::ReadOnly))),
      bar_(new QProgressBar(this)), userText_(new QLabel(this)), progress_(new QLabel(this)),
      cancel_(new QPushButton(sayIn(language_, "Cancel", "Annuler"), this)) {
  setObjectName(QStringLiteral("ReportRunner"));
  setProperty("helpTopic", QStringLiteral("Reports.htm"));
  setWindowTitle(preview_ ? texts_.ProgWinTitlePrvw : texts_.ProgWinTitlePrnt);
  const printing::PrintSetup setup = printing::readPrintSetup(settings);
  // May come out blank when there is no printer; deliver() tests for that before it writes the PDF
  // file.
  job_.printer = printing::currentDefaultPrinter(settings, render::defaultPrinter());
  job_.paperSource = setup.paperTray;
  bar_->setObjectName(QStringLiteral("THERMOMETER"));
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false); // the progress text below says how far the run is
  userText_->setObjectName(QStringLiteral("USERSTRING"));
  userText_->setText(texts_.ProgWinUsrText);
  userText_->setVisible(!texts_.ProgWinUsrText.isEmpty());
  progress_->setObjectName(QStringLiteral("PCTTEXT"));
  cancel_->setObjectName(QStringLiteral("CANCEL"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(userText_);
  layout->addWidget(bar_);
  layout->addWidget(progress_);
  layout->addWidget(cancel_, 0, Qt::AlignRight);
  setMinimumWidth(360);
  connect(cancel_, &QPushButton::clicked, this, &ReportRunner::requestCancel);
  // A zero interval gives the window and every other one its turn between two batches.
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, &ReportRunner::tick);
}

ReportRunner::~ReportRunner() = default;

// The job title must be read before the source is moved into the run. When the run cannot start,
// an empty error text ends it as Failed without a message.
void ReportRunner::start(std::unique_ptr<reports::ReportSource> source) {
  job_.title = source->jobName();
  run_ = std::make_unique<reports::ReportRun>(std::move(source));
  QString error;
  if (!run_->start(&error)) {
    if (!error.isEmpty())
      messageService().show({windowTitle(),
                             sayIn(language_, "The report cannot be made: %1",
                                   "Le rapport ne peut pas être fait : %1")
                                 .arg(error),
                             MessageIcon::Exclamation});
    end(Outcome::Failed);
    return;
  }
  // A negative count means the total is unknown; Qt draws a bar with the range 0 to 0 as a busy
  // indicator, and showProgress() then leaves its value alone.
  if (run_->recordsToRead() < 0) bar_->setRange(0, 0); // the records read, without an end
  showProgress();
  timer_.start();
}

void ReportRunner::abandon() {
  end(Outcome::Cancelled);
}

void ReportRunner::tick() {
  // Message boxes run their own event loop, so a tick could arrive while a cancel question is
  // open; asking_ makes it do nothing.
  if (!run_ || asking_) return;
  run_->read(perTick_);
  showProgress();
  emit ticked(run_->recordsRead());
  // The outcome is tested after the signal, as a listener to ticked may have ended the run
  // already; completing it again would deliver it twice.
  if (run_->ended() && outcome_ == Outcome::Running) complete();
}

void ReportRunner::showProgress() {
  const qint64 value = run_->progressValue();
  // shown_ starts at -1, so the first call fills the text even when the progress value is 0.
  if (value == shown_) return; // refreshed only when what it shows changes
  shown_ = value;
  progress_->setText(run_->progressText(texts_));
  if (run_->recordsToRead() >= 0) bar_->setValue(run_->percent());
}

MessageButton ReportRunner::ask(const QString& title, const QString& text, const QString& buttons,
                                QList<MessageButton> answers) {
  MessageRequest request{title, reports::runnerMessage(text), MessageIcon::Question, answers,
                         MessageButton::No};
  request.buttonTexts = reports::runnerButtons(buttons);
  return messageService().show(request);
}

// A first No resumes the run. After Yes, a preview that already has pages asks again: with 3 pages
// made, Yes shows those 3, No drops them, and Ignore goes on reading. In print mode, or before the
// first page, partial stays No and the run ends as Cancelled at once.
void ReportRunner::requestCancel() {
  if (asking_ || outcome_ != Outcome::Running) return;
  if (!run_) { // the payer selection is still open
    end(Outcome::Cancelled);
    return;
  }
  // The run waits while the question is open: it never ends behind an unanswered question.
  asking_ = true;
  timer_.stop();
  const MessageButton sure = ask(texts_.CancelAreYouSureTitle, texts_.CancelAreYouSureText,
                                 texts_.ButtonYesNo, {MessageButton::Yes, MessageButton::No});
  MessageButton partial = MessageButton::No;
  if (sure == MessageButton::Yes && preview_ && run_->pages() > 0)
    partial =
        ask(texts_.CancelPrvwPartialTitle, texts_.CancelPrvwPartialText, texts_.ButtonYesNoIgnore,
            {MessageButton::Yes, MessageButton::No, MessageButton::Ignore});
  asking_ = false;
  if (sure != MessageButton::Yes || partial == MessageButton::Ignore) {
    // The batch size stays at one record for the rest of the run; nothing sets it back to 25.
    if (partial == MessageButton::Ignore) perTick_ = 1;
    // A run whose records ended while the question was open completes now.
    if (run_->ended())
      complete();
    else
      timer_.start();
    return;
  }
  if (partial == MessageButton::Yes) {
    // Records may remain unread here; complete() closes the run at this point and delivers the
    // pages it has.
    complete();
    return;
  }
  end(Outcome::Cancelled);
}

// The timer stops before a message can open: the outcome is still Running then, so a tick during
// the message could enter complete() again. Pages are delivered only once close() has succeeded.
void ReportRunner::complete() {
  timer_.stop();
  QString error;
  if (!run_->close(&error)) {
    messageService().show(
        {windowTitle(),
         sayIn(language_, "The report cannot be made: %1", "Le rapport ne peut pas être fait : %1")
             .arg(error),
         MessageIcon::Exclamation});
    end(Outcome::Failed);
    return;
  }
  deliver();
}

// The order of the cases matters: a run without pages gets the note first, so the PDF writer and
// the preview always receive at least one page. The PDF file is written only in print mode, with
// no printer and a file name set beforehand.
void ReportRunner::deliver() {
  if (run_->pages() == 0) {
    MessageRequest note{
        preview_ ? texts_.NothingToPrvwTitle : texts_.NothingToPrntTitle,
        reports::runnerMessage(preview_ ? texts_.NothingToPrvwText : texts_.NothingToPrntText),
        MessageIcon::Exclamation};
    note.buttonTexts = reports::runnerButtons(texts_.ButtonOk);
    messageService().show(note);
    end(Outcome::Nothing);
    return;
  }
  if (!preview_ && job_.printer.isEmpty() && !pdfWithoutPrinter_.isEmpty()) {
    // The writer takes 0-based page numbers, so a run of 3 pages passes 0, 1, 2.
    std::vector<int> pages(static_cast<std::size_t>(run_->pages()));
    for (std::size_t i = 0; i < pages.size(); ++i)
      pages[i] = int(i);
    QString error;
    if (!render::writePdf(*run_->spool(), pages, pdfWithoutPrinter_, &error)) {
      messageService().show({windowTitle(),
                             sayIn(language_, "The pages were not printed.\n\n%1",
                                   "Les pages n'ont pas été imprimées.\n\n%1")
                                 .arg(error),
                             MessageIcon::Exclamation});
      end(Outcome::Failed);
      return;
    }
    // Set only after the file is written, and before end() emits ended, so that a listener can
    // read the name.
    pdfWritten_ = pdfWithoutPrinter_;
    end(Outcome::Delivered);
    return;
  }
  PreviewOptions options;
  options.job = job_;
  // The callback ignores what the user does in the preview: for this run, handing the pages over
  // already counts as Delivered.
  deliverPages(this, run_->spool(), options, preview_, [](const PreviewOutcome&) {});
  end(Outcome::Delivered);
}

// The outcome must be set before close(), or closeEvent() would still see Running, refuse and ask
// the cancel question. Listeners hear ended while the runner still exists and can be queried.
void ReportRunner::end(Outcome outcome) {
  timer_.stop();
  outcome_ = outcome;
  emit ended(outcome);
  // The pages live on in the preview or the print job that holds the spool; the run's own
  // tables and spool go with the window.
  close();
}

// While the run is going, the close box only asks the cancel question; the event is refused first,
// so the window stays up behind it.
void ReportRunner::closeEvent(QCloseEvent* event) {
  if (outcome_ == Outcome::Running) {
    event->ignore();
    requestCancel();
    return;
  }
  event->accept();
}

void ReportRunner::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    requestCancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

} // namespace nr4
