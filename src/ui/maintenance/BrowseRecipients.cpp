/*
 * Lists the recipients of one payer, fixed when the window is constructed, and opens the form and
 * the totals for them. The constructor opens the tables, checks that the payer is on file and
 * bounds both list orders to that payer; if any of this fails, the window closes itself. From then
 * on listRows_ serves the list, while recipients_ holds the highlighted recipient for the facts
 * panel, the form and the delete. When the form or the totals finish, the list is reloaded and
 * gets the focus back.
 */
#include "ui/maintenance/BrowseRecipients.h"

#include "core/base/Globals.h"
#include "core/maintenance/RecipientRules.h"
#include "ui/kit/Messages.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/maintenance/ShowTotals.h"
#include "ui/maintenance/UpdateRecipient.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"", "Browse the Recipient File", "Parcourez les Bénéficiaires"},
    {"INSERT", "&Insert", "&Insérer"},
    {"CHANGE", "&Change", "&Changer"},
    {"DELETE", "&Delete", "Suppri&mer"},
    {"CLOSE", "Close", "&Fermer"},
    {"GROUP_FACTS", "The facts", "Les données"},
    {"EMP_BOX16_GROSS_PROMPT", "16 Gross income", "16 Revenu brut"},
    {"EMP_BOX17_WITHHELD_PROMPT", "17 Tax withheld", "17 Impôt retenu"},
    {"EMP_BOX18_EXEMPTCODE_PROMPT", "18 Exemption code", "18 Code d'exemption"},
    {"EMP_BOX26_GROSS_PROMPT", "26 Gross income", "26 Revenu brut"},
    {"EMP_BOX27_WITHHELD_PROMPT", "27 Tax withheld", "27 Impôt retenu"},
    {"EMP_BOX28_EXEMPTCODE_PROMPT", "28 Exemption code", "28 Code d'exemption"},
    {"GROUP_TOTALS", "Totals", "Totaux"},
    {"NR4", "NR4", nullptr},
};
} // namespace

// Static, so that it can be shown without a window; the constructor uses it when the tables are
// open but the payer is not on file.
void BrowseRecipients::showPayerRequired() {
  showMessage(
      say("Payer Required", "Payeur requis"),
      say("Before you can proceed,\nyou must select a payer.\nSee the menu item  Browse -- Payer.",
          "Avant de procéder,\nvous devez choisir un payeur.\nVoir le point du menu "
          "Parcourir -- Payeur."),
      MessageIcon::Exclamation, okOnly(), Beep::Yes);
}

BrowseRecipients::BrowseRecipients(QWidget* parent)
    : BrowseWindow(QStringLiteral("BrowseRecipients"), QStringLiteral("BrowseRecipients.htm"),
                   parent),
      recipients_(ws_, tables::Recipient), listRows_(ws_, tables::Recipient),
      payers_(ws_, tables::Payer), loo_(ws_, tables::Lookup), payer_(G.CurrentPayer),
      facts_(QStringLiteral("BrowseRecipients"), "IDENT") {
  // The opens stop at the first failure, so the tables after it are not tried.
  const bool open = recipients_.open() && listRows_.open() && payers_.open() && loo_.open();
  // The current payer names a stored payer, or the window has nothing to list.
  payers_.clear();
  payers_.rec.AUTOINC = payer_;
  // A payer number of 0 means none is chosen and is not looked up. A number whose payer has been
  // deleted fails in the fetch and leaves the window not ready as well.
  ready_ = open && payer_ != 0 && payers_.fetch(Payer::KeyAutoInc) == Status::Ok;
  // If a table failed to open, that was already reported, and asking for a payer would mislead.
  if (open && !ready_) showPayerRequired();

  // The list is the range of the payer's recipients within each order. Both keys tell
  // capitals from small letters, and names and identifiers begin with capitals: a letter typed
  // in the step locator looks for its capital.
  const auto range = [this] {
    // Clears the whole buffer before setting the payer, so that no name or identifier from the row
    // last read narrows the position.
    listRows_.clear();
    listRows_.rec.PAYERAUTOINC = payer_;
  };
  RecordBrowser* rows = createList(
      listRows_, {{say("Name", "Nom"), [this] { return listRows_.rec.NAME_01; }},
                  {say("Identifier", "Code de tri"), [this] { return listRows_.rec.USER_ID; }}});
  if (ready_) {
    // range() runs before each addOrder, so that the buffer names this payer and nothing else when
    // the order is added.
    range();
    rows->addOrder(say("&Name", "&Nom"), Recipient::KeyName, 1,
                   [this, range](const QString& typed) {
                     range();
                     // The payer is set again before the typed text, which keeps the search among
                     // this payer's recipients. For payer 3, typing "sm" gives the position payer
                     // 3, name "SM".
                     listRows_.rec.NAME_01 = typed.toUpper();
                   });
    range();
    rows->addOrder(say("Identifie&r", "Code de &tri"), Recipient::KeyUser, 1,
                   [this, range](const QString& typed) {
                     range();
                     listRows_.rec.USER_ID = typed.toUpper();
                   });
  }
  // There is no selectRecord here. Hiding the button also stops the toolbar's Select, which
  // presses visible buttons only.
  button("SELECT")->hide();
  // A file that cannot be written is looked at only.
  if (recipients_.isReadOnly()) {
    // Hidden, these two cannot be reached from the toolbar either. Change stays, because
    // changeRecord then opens the form to view.
    button("INSERT")->hide();
    button("DELETE")->hide();
  }
  arrange(buildPanels());
  applyTexts(this, kTexts, G.Language);
  if (!ready_) {
    // Queued, so that the constructor finishes first and its caller can still ask isReady().
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  rows->reload();
  rows->view()->setFocus();
}

BrowseRecipients::~BrowseRecipients() = default;

QWidget* BrowseRecipients::buildPanels() {
  // The panel is built on the window's own record, so showing another recipient takes a fetch into
  // recipients_ and a call of facts_.show().
  QGroupBox* factsGroup = facts_.build(recipients_.rec);

  auto* nr4 = named(new QPushButton, QStringLiteral("NR4"));
  nr4->setAutoDefault(false);
  connect(nr4, &QPushButton::clicked, this, &BrowseRecipients::showTotals);
  auto* totals = new QVBoxLayout;
  totals->addWidget(nr4);
  QGroupBox* totalsGroup = group(QStringLiteral("GROUP_TOTALS"), totals);

  auto* side = new QWidget;
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(factsGroup);
  layout->addWidget(totalsGroup);
  layout->addStretch();
  return side;
}

void BrowseRecipients::highlightChanged(std::int64_t rowid) {
  // The fetch fills the record that the panel displays; the flag says whether there is one to
  // show. An empty list, row id 0, skips the fetch.
  facts_.show(rowid != 0 && recipients_.fetchRowid(rowid) == Status::Ok);
}

bool BrowseRecipients::fetchHighlighted() {
  const std::int64_t rowid = list()->highlightedRowid();
  if (rowid != 0 && recipients_.fetchRowid(rowid) == Status::Ok) return true;
  list()->reload(); // another station deleted it: the list shows what is left
  return false;
}

void BrowseRecipients::openForm(Request request) {
  // The form starts from the recipient as stored now, not as the list read it.
  if (request != Request::Insert && !fetchHighlighted()) return;
  // Noted before the form opens, because the form works on recipients_ and may move it to another
  // row.
  const std::int64_t rowid = request == Request::Insert ? 0 : recipients_.currentRowid();
  auto* form = new UpdateRecipient(request, ws_, recipients_, payers_, loo_, payer_, this);
  form->setAttribute(Qt::WA_DeleteOnClose);
  connect(form, &QDialog::finished, this, [this, request, rowid](int result) {
    // Only a saved insert has a new row to go to, and recipients_ stands on it. A change of row 57
    // reloads with 57 whether it was saved or not, and a cancelled insert reloads with 0.
    const bool saved = result == QDialog::Accepted && request == Request::Insert;
    list()->reload(saved ? recipients_.currentRowid() : rowid);
    list()->view()->setFocus();
  });
  openModalTo(this, form);
}

void BrowseRecipients::insertRecord() {
  openForm(Request::Insert);
}

void BrowseRecipients::changeRecord() {
  // Enter and a double click in the list come here too, so a read-only file is viewed by those
  // ways as well.
  openForm(recipients_.isReadOnly() ? Request::View : Request::Change);
}

void BrowseRecipients::deleteRecord() {
  if (!fetchHighlighted()) return;
  // The delete works on the recipient that fetchHighlighted has just loaded, and the list is
  // reloaded only if it was carried out.
  if (UpdateRecipient::deleteRecipient(ws_, recipients_, payers_) == Response::Completed)
    list()->reload();
  list()->view()->setFocus();
}

void BrowseRecipients::showTotals() {
  // The totals get the payer number rather than this window's tables, so the highlighted recipient
  // in recipients_ does not matter to them.
  auto* totals = new ShowTotals(payer_, this);
  totals->setAttribute(Qt::WA_DeleteOnClose);
  connect(totals, &QDialog::finished, this, [this] {
    list()->reload(); // the panel is built anew with it
    list()->view()->setFocus();
  });
  openModalTo(this, totals);
}

} // namespace nr4
