/*
 * Lists the payers by name or identifier and keeps the application's current payer in step with
 * what is done here. The list reads through listRows_, while payers_ holds the highlighted payer
 * for the panels, the form and the delete. Change, Delete and Select first fetch the highlighted
 * row into payers_. The form reports back through formDone, which settles the current payer, emits
 * currentPayerChanged and reloads the list; Select and a completed delete do the first two
 * themselves.
 */
#include "ui/maintenance/BrowsePayers.h"

#include "core/base/Globals.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/Texts.h"
#include "ui/maintenance/UpdatePayer.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTableView>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"", "Browse the Payers", "Parcourez les Payeurs"},
    {"INSERT", "&Insert", "&Insérer"},
    {"CHANGE", "&Change", "&Changer"},
    {"DELETE", "&Delete", "Suppri&mer"},
    {"SELECT", "&Select", "&Sélectionner"},
    {"CLOSE", "Close", "&Fermer"},
    {"PYR_NUMBERONFILE_PROMPT", "Recipients on file", "Bénéficiaires - Tous"},
    {"PYR_NUMBERSLIPSNR_PROMPT", "Recipients with NR4 data", "Bénéficiaires avec données NR4"},
    {"GROUP_MEMO", "Notes to yourself", "Notes à vous-même"},
};
} // namespace

BrowsePayers::BrowsePayers(QWidget* parent)
    : BrowseWindow(QStringLiteral("BrowsePayers"), QStringLiteral("BrowsePayers.htm"), parent),
      payers_(ws_, tables::Payer), listRows_(ws_, tables::Payer), loo_(ws_, tables::Lookup) {
  setProperty("helpTopic", helpTopic());
  const bool ready = payers_.open() && listRows_.open() && loo_.open();
  RecordBrowser* rows = createList(
      listRows_,
      {{say("Payer name", "Nom - Sommaire"), [this] { return listRows_.rec.SLIPNAME_01; }},
       {say("Identifier", "Code de tri"), [this] { return listRows_.rec.USER_ID; }}});
  // The orders are added only when all three tables opened; otherwise the list stays without any
  // and the window closes below.
  if (ready) {
    rows->addOrder(say("&Name", "&Nom"), Payer::KeySumName, 0, [this](const QString& typed) {
      listRows_.clear();
      listRows_.rec.SLIPNAME_01 = typed;
    });
    rows->addOrder(say("Identifie&r", "Code de &tri"), Payer::KeyUser, 0,
                   [this](const QString& typed) {
                     listRows_.clear();
                     listRows_.rec.USER_ID = typed;
                   });
  }
  arrange(panels_.build());
  applyTexts(this, kTexts, G.Language);
  if (!ready) { // the failure to open the payers or the codes has been told
    // The close is queued because the constructor is still running; it takes place once control is
    // back in the event loop.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  // The window opens on the current payer, or on the first one when there is none.
  listRows_.clear();
  listRows_.rec.AUTOINC = G.CurrentPayer;
  // The fetch puts the current payer in the list's own buffer, which is where highlightBuffer
  // finds the row to show.
  if (G.CurrentPayer != 0 && listRows_.fetch(Payer::KeyAutoInc) == Status::Ok)
    rows->highlightBuffer();
  else
    rows->reload();
  rows->view()->setFocus();
}

// The form works on this window's tables: it goes before they do.
BrowsePayers::~BrowsePayers() {
  // form_ is a QPointer, so it is null when the form has already deleted itself, and deleting null
  // does nothing. Left to QWidget, the child form would go only after the tables it refers to.
  delete form_;
}

void BrowsePayers::highlightChanged(std::int64_t rowid) {
  // A null payer blanks the panels, both for an empty list and for a row that can no longer be
  // fetched.
  panels_.show(rowid != 0 && payers_.fetchRowid(rowid) == Status::Ok ? &payers_.rec : nullptr,
               loo_);
}

bool BrowsePayers::fetchHighlighted() {
  const std::int64_t rowid = list()->highlightedRowid();
  if (rowid != 0 && payers_.fetchRowid(rowid) == Status::Ok) return true;
  list()->reload(); // another station deleted it: the list shows what is left
  return false;
}

void BrowsePayers::openForm(Request request) {
  // The form starts from the payer as stored now, not as the list read it.
  if (request != Request::Insert && !fetchHighlighted()) return;
  // The row id is noted now because the form works on payers_ and may leave it on another row;
  // formDone uses it to find the payer again. Insert has no row yet, hence 0.
  const std::int64_t rowid = request == Request::Insert ? 0 : payers_.currentRowid();
  auto* form = new UpdatePayer(request, payers_, loo_, this);
  form_ = form;
  form->setAttribute(Qt::WA_DeleteOnClose);
  connect(form, &UpdatePayer::currentPayerChanged, this, &BrowsePayers::currentPayerChanged);
  connect(form, &QDialog::finished, this, [this, request, rowid](int result) {
    formDone(request, result == QDialog::Accepted ? Response::Completed : Response::Cancelled,
             rowid);
  });
  openModalTo(this, form);
}

// Settles the current payer after the form. A completed insert makes the new payer current and
// highlights it; a cancelled one leaves the current payer alone and reloads with row id 0. After a
// change of row 12, row 12 is fetched again and made current even if the form was cancelled, and
// if that fetch fails no payer is current.
void BrowsePayers::formDone(Request request, Response response, std::int64_t rowid) {
  if (request == Request::Insert) {
    if (response == Response::Completed) {
      SetCurrentPayer(payers_.rec);
      rowid = payers_.currentRowid();
    }
  } else if (payers_.fetchRowid(rowid) == Status::Ok) {
    SetCurrentPayer(payers_.rec); // the changed payer, as stored, whatever the form's response
  } else {
    ClearCurrentPayer(); // it is gone: no payer the recipient windows could work on
  }
  emit currentPayerChanged();
  list()->reload(rowid);
  list()->view()->setFocus();
}

void BrowsePayers::closeEvent(QCloseEvent* event) {
  if (form_ && form_->isVisible()) {
    form_->reject();
    // reject() may leave the form open when the user declines to lose changes; the browse then
    // stays open too. The pointer is tested again because the form may be gone by now.
    if (form_ && form_->isVisible()) {
      event->ignore();
      return;
    }
  }
  BrowseWindow::closeEvent(event);
}

void BrowsePayers::insertRecord() {
  openForm(Request::Insert);
}

void BrowsePayers::changeRecord() {
  openForm(Request::Change);
}

void BrowsePayers::deleteRecord() {
  if (!fetchHighlighted()) return;
  if (UpdatePayer::deletePayer(payers_) == Response::Completed) {
    // No payer is current after a completed delete, whichever one was current before it.
    ClearCurrentPayer();
    emit currentPayerChanged();
    list()->reload();
  }
  list()->view()->setFocus();
}

void BrowsePayers::selectRecord() {
  if (!fetchHighlighted()) return;
  // SetCurrentPayer takes the record just fetched, and the signal goes out before the window
  // closes.
  SetCurrentPayer(payers_.rec);
  emit currentPayerChanged();
  close();
}

} // namespace nr4
