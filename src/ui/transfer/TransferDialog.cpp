/*
 * Builds rows of directory entries, reports a source directory without data and runs a transfer
 * behind a progress window. A row's button opens the picker, and the chosen path goes back into
 * the entry, whose textChanged keeps the tooltip in step. run() opens the progress window,
 * announces it and hands it the work; the outcome comes back through done as a QVariant and is
 * kept in result_. A queued step then shows the summary, emits transferred and closes the dialog,
 * in that order.
 */
#include "ui/transfer/TransferDialog.h"

#include "core/base/Globals.h"
#include "core/base/MessageService.h"
#include "core/base/Say.h"
#include "core/shell/DataDirectory.h"
#include "ui/kit/Messages.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/ProgressWindow.h"
#include "ui/kit/Widgets.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Lets a TransferResult travel in the QVariant that run() packs with fromValue and unpacks with
// value.
Q_DECLARE_METATYPE(nr4::TransferResult)

namespace nr4 {
namespace {
constexpr int kDirectoryChars = 60; // of the 250 a directory may have, those shown at once
}

// The language is copied here, so a later change of G.Language does not alter what text() returns.
TransferDialog::TransferDialog(QWidget* parent) : QDialog(parent), language_(G.Language) {
  // Closing deletes the dialog, so it must be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
}

QString TransferDialog::text(const char* english, const char* french) const {
  return sayIn(language_, english, french);
}

TransferDialog::DirectoryRow TransferDialog::directoryRow(QGridLayout* grid, int row,
                                                          const char* entry,
                                                          const QString& directory,
                                                          const char* button) {
  QLineEdit* e = displayOnly(QString::fromLatin1(entry), kDirectoryChars, Qt::ClickFocus);
  e->setText(directory);
  e->setToolTip(QDir::toNativeSeparators(directory));
  connect(e, &QLineEdit::textChanged, e,
          [e](const QString& t) { e->setToolTip(QDir::toNativeSeparators(t)); });
  grid->addWidget(prompt(e->objectName(), e), row, 0);
  grid->addWidget(e, row, 1);
  if (!button) return {e, nullptr};
  auto* b = named(new QPushButton, QString::fromLatin1(button));
  // QDialog makes its push buttons auto-default; without this, Enter could open the picker.
  b->setAutoDefault(false);
  b->setMaximumWidth(b->sizeHint().height() * 2); // a "..." beside its entry, not a wide button
  connect(b, &QPushButton::clicked, this, [this, e] { chooseDirectory(e); });
  grid->addWidget(b, row, 2);
  return {e, b};
}

void TransferDialog::chooseDirectory(QLineEdit* entry) {
  const std::optional<QString> chosen =
      messageService().chooseDirectory({windowTitle(), entry->text()});
  // A cancelled or empty choice leaves the entry as it was.
  if (chosen && !chosen->isEmpty())
    entry->setText(withFinalSlash(QDir::fromNativeSeparators(*chosen)));
}

void TransferDialog::noData(QPushButton* button) {
  showMessage(text("No Data Available", "Aucune donnée disponible"),
              text("The from directory selected by you\ncontains no data available for transfer.",
                   "Le répertoire « de » que  vous avez choisi\nne contient aucune donnée à "
                   "transférer."),
              MessageIcon::Stop, okOnly(), Beep::Yes);
  focusOn(button);
}

void TransferDialog::run(std::function<TransferResult(const Progress&)> work) {
  auto* progress =
      new ProgressWindow(text("Processing Records", "Traitement des enregistrements"), this);
  progress->setAttribute(Qt::WA_DeleteOnClose);
  connect(progress, &ProgressWindow::done, this, [this](const QVariant& value) {
    result_ = value.value<TransferResult>();
    // One failure is enough to give a Done run the exclamation icon and the beep.
    const bool whole = result_.outcome == TransferResult::Outcome::Done && result_.failures.empty();
    // The closing message comes once the progress window has gone.
    QMetaObject::invokeMethod(
        this,
        [this, whole] {
          showMessage(windowTitle(), transferSummary(result_).join(u'\n'),
                      whole ? MessageIcon::Information : MessageIcon::Exclamation, okOnly(),
                      whole ? Beep::No : Beep::Yes);
          emit transferred(result_);
          done(Accepted);
        },
        Qt::QueuedConnection);
  });
  openModalTo(this, progress);
  emit runStarted(progress);
  progress->run([work = std::move(work)](const Progress& report) {
    return QVariant::fromValue(work(report));
  });
}

} // namespace nr4
