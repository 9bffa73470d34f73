/*
 * Shows what a check of the return found as a tree, each record over its problems, and lets the
 * user open a record's form, check again or go on. runCheck makes the check under a progress
 * window and hands the result to a callback; list rebuilds the tree from such a result, first in
 * the constructor and then after each new check. Every item carries the target it stands for,
 * which the buttons, the forms and the kept selection read back through targetOf. The payer table
 * is shared between the naming of payers and the forms, so each use fetches its row anew.
 */
#include "ui/efile/ReturnCheckWindow.h"

#include "core/base/CountTexts.h"
#include "core/base/Globals.h"
#include "core/shell/DataDirectory.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/ProgressWindow.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/maintenance/UpdatePayer.h"
#include "ui/maintenance/UpdateRecipient.h"
#include "ui/maintenance/UpdateTransmitter.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <map>

namespace nr4 {
namespace {
// GOON has no row here: its text depends on whether problems are left, and updateButtons sets it.
constexpr UiText kTexts[] = {
    {"", "Check of the Return", "Vérification de la déclaration"},
    {"OPEN", "&Open the Record...", "&Ouvrir l'enregistrement..."},
    {"CHECKAGAIN", "Check &Again", "&Vérifier de nouveau"},
    {"CANCEL", "Cancel", "Annuler"},
};

// What an item of the list stands for: its record, and for a problem its field.
enum Role { RecordRole = Qt::UserRole, PayerRole, RecipientRole, FieldRole };

// The target is kept in column 0 whichever column is clicked. Without `withField` the field role
// stays unset and reads back as an empty string, which tells a record's item from that of a
// problem with a field.
void setTarget(QTreeWidgetItem* item, const ReturnProblem& p, bool withField) {
  item->setData(0, RecordRole, static_cast<int>(p.record));
  item->setData(0, PayerRole, p.payer);
  item->setData(0, RecipientRole, p.recipient);
  if (withField) item->setData(0, FieldRole, p.field);
}

// The reverse of setTarget. A role that was never set reads as 0 or as an empty string, so an item
// with only its record set gives payer 0 and recipient 0.
ReturnProblem targetOf(const QTreeWidgetItem* item) {
  ReturnProblem p;
  p.record = static_cast<ReturnProblem::Record>(item->data(0, RecordRole).toInt());
  p.payer = item->data(0, PayerRole).toInt();
  p.recipient = item->data(0, RecipientRole).toInt();
  p.field = item->data(0, FieldRole).toString();
  return p;
}

// A reason is a sentence or two: it wraps within its column, and its row grows to hold it, so
// no reason is ever cut off. The tree asks its items' heights without their column's width,
// which this delegate gives.
class WrappingDelegate : public QStyledItemDelegate {
public:
  // The tree is the delegate's parent as well as its source of widths: a view does not own the
  // delegates it is given.
  explicit WrappingDelegate(QTreeView* tree) : QStyledItemDelegate(tree), tree_(tree) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem wrapped = option;
    // A rectangle without height would not be wrapped in.
    wrapped.rect.setSize({tree_->columnWidth(index.column()), option.fontMetrics.height()});
    return QStyledItemDelegate::sizeHint(wrapped, index);
  }

private:
  QTreeView* tree_;
};

// Compares the kind and the numbers only, as targetOf brings back no name, label or reason.
bool sameRecord(const ReturnProblem& a, const ReturnProblem& b) {
  return a.record == b.record && a.payer == b.payer && a.recipient == b.recipient;
}

// The control of a form that takes the focus for `control`: itself, or for a group (the
// recipient type) its checked button or first control.
QWidget* focusable(QWidget* control) {
  if (control->focusPolicy() != Qt::NoFocus) return control;
  // The checked button comes before the first one, so the focus lands on the group's present
  // choice.
  for (QAbstractButton* b : control->findChildren<QAbstractButton*>())
    if (b->isCheckable() && b->isChecked()) return b;
  // Reached when no button is checked. If no child takes the focus by Tab either, the control
  // itself is returned, so the result is never null.
  for (QWidget* w : control->findChildren<QWidget*>())
    if (w->focusPolicy() & Qt::TabFocus) return w;
  return control;
}

// The controls of the forms not named after their field with the form's prefix: the lookup
// fields and drop lists, and the tax year, which the payer form takes from the period's end.
struct FieldControl {
  ReturnProblem::Record record;
  const char* field;
  const char* control;
};
// Looked up by record and field together, since PROV and others occur for more than one record. A
// new row is needed only where the control's name is not the prefix followed by the field.
constexpr FieldControl kOtherControls[] = {
    {ReturnProblem::Record::Transmitter, "PROV", "L_PROV"},
    {ReturnProblem::Record::Transmitter, "PDL_COUNTRY", "L_COUNTRY"},
    {ReturnProblem::Record::Transmitter, "FEDDATATYPE", "L_DATATYPEFED"},
    {ReturnProblem::Record::Transmitter, "FEDTRANSMITTERTYPE", "L_TRANSMITTERTYPEFED"},
    {ReturnProblem::Record::Payer, "SLIPPROV", "L_SLIPPROV"},
    {ReturnProblem::Record::Payer, "SLIPCOUNTRY_CODE", "L_SLIPCOUNTRY"},
    {ReturnProblem::Record::Payer, "INCCODE01", "L_INCCODE01"},
    {ReturnProblem::Record::Payer, "INCCODE02", "L_INCCODE02"},
    {ReturnProblem::Record::Payer, "CURRENCYCODE01", "L_CURRENCY01"},
    {ReturnProblem::Record::Payer, "CURRENCYCODE02", "L_CURRENCY02"},
    {ReturnProblem::Record::Payer, "REMITTERTYPE", "L_REMITTERTYPE"},
    {ReturnProblem::Record::Payer, "YEAR", "PYR_PERIODENDDATE"},
    {ReturnProblem::Record::Payer, "SUMMARYTYPE", "L_SUMTYPE"},
    {ReturnProblem::Record::Recipient, "REPORTCODE", "L_REPORTCODE"},
    {ReturnProblem::Record::Recipient, "PROV", "L_PROV"},
    {ReturnProblem::Record::Recipient, "COUNTRY_CODE", "L_COUNTRY"},
    {ReturnProblem::Record::Recipient, "TAXCOUNTRYCODE", "L_TAXCOUNTRY"},
};

// The control of `form` that shows the problem's field, when the form has one.
QWidget* fieldControl(const QWidget* form, const ReturnProblem& problem) {
  // The items of records and of payers left out carry no field: their form opens with no control
  // singled out.
  if (problem.field.isEmpty()) return nullptr;
  // The prefixed name is the rule and the table overrides it: a payer's YEAR first gives PYR_YEAR,
  // then PYR_PERIODENDDATE; a recipient's PROV first gives EMP_PROV, then L_PROV.
  QString name = problem.record == ReturnProblem::Record::Transmitter ? QStringLiteral("TRA_")
                 : problem.record == ReturnProblem::Record::Payer     ? QStringLiteral("PYR_")
                                                                      : QStringLiteral("EMP_");
  name += problem.field;
  for (const FieldControl& c : kOtherControls)
    if (c.record == problem.record && problem.field == QLatin1String(c.field))
      name = QString::fromLatin1(c.control);
  QWidget* control = form->findChild<QWidget*>(name);
  return control ? focusable(control) : nullptr;
}
} // namespace

ReturnCheckWindow::ReturnCheckWindow(const ReturnCheckResult& result, QWidget* parent)
    : QDialog(parent), payers_(ws_, tables::Payer), recipients_(ws_, tables::Recipient),
      loo_(ws_, tables::Lookup), summary_(new QLabel(this)), tree_(new QTreeWidget(this)),
      open_(named(new QPushButton(this), QStringLiteral("OPEN"))),
      again_(named(new QPushButton(this), QStringLiteral("CHECKAGAIN"))),
      goOn_(named(new QPushButton(this), QStringLiteral("GOON"))) {
  setObjectName(QStringLiteral("ReturnCheckWindow"));
  setProperty("helpTopic", QStringLiteral("ReturnCheck.htm"));
  // When a table does not open, the window still shows its list, but ready_ stays false: no record
  // can be opened from it, and a payer without a name is shown by its number.
  ready_ = payers_.open() && recipients_.open() && loo_.open(); // a failure has been told

  summary_->setObjectName(QStringLiteral("SUMMARY"));
  summary_->setWordWrap(true);
  tree_->setObjectName(QStringLiteral("PROBLEMS"));
  tree_->setColumnCount(2);
  tree_->setHeaderLabels(
      {say("Record and field", "Enregistrement et champ"), say("Problem", "Problème")});
  tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // This turns on the wrapping itself; the delegate below only supplies the width to measure it
  // in.
  tree_->setWordWrap(true);
  tree_->setItemDelegateForColumn(1, new WrappingDelegate(tree_));
  connect(tree_->header(), &QHeaderView::sectionResized, tree_, [this](int column) {
    if (column == 1) tree_->doItemsLayout(); // the reasons' heights follow their width
  });
  tree_->installEventFilter(this);
  auto* cancel = named(new QPushButton(this), QStringLiteral("CANCEL"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(open_);
  buttons->addWidget(again_);
  buttons->addStretch();
  buttons->addWidget(goOn_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(tree_, 1);
  layout->addLayout(buttons);
  applyTexts(this, kTexts, G.Language);

  connect(tree_, &QTreeWidget::currentItemChanged, this, &ReturnCheckWindow::updateButtons);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, &ReturnCheckWindow::openSelected);
  connect(open_, &QPushButton::clicked, this, &ReturnCheckWindow::openSelected);
  connect(again_, &QPushButton::clicked, this, &ReturnCheckWindow::checkAgain);
  connect(goOn_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(680, 440);
  // Comes after the connections, so that the selection list makes already reaches updateButtons.
  list(result);
  // Takes the focus back from the go-on button, to which list gives it when there is no problem.
  tree_->setFocus();
}

// The form goes first, while the tables handed to it still exist. Left to the base class, which
// deletes child widgets, it would go only after the members of this window.
ReturnCheckWindow::~ReturnCheckWindow() {
  delete form_;
}

// The result comes through `done`, not through the returned window. The connection has `opener` as
// its context, so `done` is not called once the opener has been deleted.
ProgressWindow* ReturnCheckWindow::runCheck(QWidget* opener,
                                            std::function<void(const ReturnCheckResult&)> done) {
  auto* progress =
      new ProgressWindow(say("Check of the return", "Vérification de la déclaration"), opener);
  progress->setAttribute(Qt::WA_DeleteOnClose);
  // The user and the directories are read here and copied into the function that runs, so a change
  // of the globals during the check does not alter what it reads.
  const std::int32_t user = G.User;
  const QString workDirectory = G.StartPath;
  // Connected before run is called, so the result cannot arrive unheard.
  connect(progress, &ProgressWindow::done, opener, [done = std::move(done)](const QVariant& value) {
    done(value.value<ReturnCheckResult>());
  });
  openModalTo(opener, progress);
  progress->run([dirs = currentDirectories(), user, workDirectory](const Progress& report) {
    return QVariant::fromValue(checkAndWriteReturn(dirs, user, workDirectory, report));
  });
  return progress;
}

void ReturnCheckWindow::list(const ReturnCheckResult& result) {
  // The target is copied out before the tree is cleared, which deletes the items. From then on
  // `current` only tells whether anything was selected.
  const QTreeWidgetItem* current = tree_->currentItem();
  const ReturnProblem kept = current ? targetOf(current) : ReturnProblem{};
  problems_ = result.problems;
  checked_ = result.payers;
  filed_ = result.filed;
  leftOut_ = result.leftOut;
  pending_ = result.pending;
  // Set along with problems_ before the tree is rebuilt, as updateButtons reads both whenever the
  // current item changes.
  unwritable_ = result.unwritable();
  tree_->clear();

  // The record items in the order of the return, each made at its first problem.
  QTreeWidgetItem* transmitter = nullptr;
  QTreeWidgetItem* selection = nullptr;
  // Keyed by record number, so problems of one record gather under one item even when they do not
  // follow each other in the result.
  std::map<std::int32_t, QTreeWidgetItem*> payers, recipients;
  const auto recordItem = [](QTreeWidgetItem* parent, const QString& name, const ReturnProblem& p) {
    auto* item = new QTreeWidgetItem(parent, {name});
    setTarget(item, p, false);
    item->setFirstColumnSpanned(true);
    return item;
  };
  const auto payerItem = [&](const ReturnProblem& p) {
    // A reference into the map: a new number makes a null entry, which the assignment below fills
    // for the next problem of the same payer.
    QTreeWidgetItem*& item = payers[p.payer];
    if (item) return item;
    // The payer's item may be made from a recipient's problem. The recipient number is then set to
    // 0 so that the item stands for the payer, and the name is cleared because it is the
    // recipient's; recordName looks up the payer's own.
    ReturnProblem payer = p;
    payer.record = ReturnProblem::Record::Payer;
    payer.recipient = 0;
    if (p.record != ReturnProblem::Record::Payer) payer.name.clear();
    item = recordItem(tree_->invisibleRootItem(), recordName(payer), payer);
    return item;
  };
  for (const ReturnProblem& p : problems_) {
    QTreeWidgetItem* parent = nullptr;
    switch (p.record) {
    case ReturnProblem::Record::Transmitter:
      if (!transmitter)
        transmitter = recordItem(tree_->invisibleRootItem(), say("Transmitter", "Transmetteur"), p);
      parent = transmitter;
      break;
    case ReturnProblem::Record::Selection:
      if (!selection)
        selection = recordItem(tree_->invisibleRootItem(),
                               say("The payers selected", "Les payeurs choisis"), p);
      parent = selection;
      break;
    case ReturnProblem::Record::Payer:
      parent = payerItem(p);
      break;
    case ReturnProblem::Record::Recipient: {
      QTreeWidgetItem*& recipient = recipients[p.recipient];
      // For a problem of recipient 12 of payer 3, this makes the item of payer 3 if it has none,
      // then recipient 12 under it. A later problem of payer 3 itself finds that item and is added
      // after recipient 12.
      if (!recipient) recipient = recordItem(payerItem(p), recordName(p), p);
      parent = recipient;
      break;
    }
    }
    auto* item = new QTreeWidgetItem(parent, {p.label, p.reason});
    item->setToolTip(1, p.reason);
    setTarget(item, p, true);
  }
  // What is simply not filed comes last, under an item of its own: no problem to mend, but
  // the payer's form opens from it all the same.
  if (!leftOut_.empty()) {
    auto* notices = new QTreeWidgetItem(
        tree_, {say("Left out of the return (no problem)", "Laissés hors de la déclaration (aucun "
                                                           "problème)")});
    notices->setFirstColumnSpanned(true);
    // Marks the heading as a record without a form, so Open is disabled on it. Left unset, the
    // role would read as 0 and be taken for whichever record has that value.
    notices->setData(0, RecordRole, static_cast<int>(ReturnProblem::Record::Selection));
    for (const ReturnPayer& p : leftOut_) {
      ReturnProblem payer;
      payer.record = ReturnProblem::Record::Payer;
      payer.payer = p.payer;
      auto* item = new QTreeWidgetItem(notices, {p.name, p.reason});
      item->setToolTip(1, p.reason);
      setTarget(item, payer, false);
    }
  }
  tree_->expandAll();

  // The selection stays on the problem it was on, or its record, or goes to the first problem.
  QTreeWidgetItem* again = nullptr;
  QTreeWidgetItem* first = nullptr;
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    const ReturnProblem t = targetOf(*it);
    // The first item without children is the first problem or, when there is none, the first payer
    // left out. It stays null for an empty tree.
    if (!first && (*it)->childCount() == 0) first = *it;
    // A record's item comes before its problems. If the selection was on YEAR of payer 3, payer 3
    // is taken first and then replaced by its YEAR problem; once YEAR is mended, the selection
    // stays on payer 3.
    if (current && sameRecord(t, kept) && (!again || t.field == kept.field)) again = *it;
  }
  tree_->setCurrentItem(again ? again : first);

  summary_->setText(
      problems_.empty()
          ? say("No problem is left: the return can be made.",
                "Il ne reste aucun problème : la déclaration peut être faite.")
          : (problemCount() == 1
                 ? say("The check found 1 problem for which the tax authority would refuse the "
                       "return. Open the record to mend it and check again, or go on anyway.",
                       "La vérification a trouvé 1 problème pour lequel l'autorité fiscale "
                       "refuserait la déclaration. Ouvrez l'enregistrement pour le corriger et "
                       "vérifiez de nouveau, ou continuez quand même.")
                 : say("The check found %1 for which the tax authority would refuse the "
                       "return. Open a record to mend it and check again, or go on anyway.",
                       "La vérification a trouvé %1 pour lesquels l'autorité fiscale "
                       "refuserait la déclaration. Ouvrez un enregistrement pour le corriger et "
                       "vérifiez de nouveau, ou continuez quand même.")
                       .arg(problemsText(problemCount()))) +
                (unwritable_ ? say(" A character the XML return cannot hold must be mended before "
                                   "the return can be made.",
                                   " Un caractère que la déclaration XML ne peut pas contenir doit "
                                   "être corrigé avant que la déclaration puisse être faite.")
                             : QString()));
  // Called outright as well, because an empty tree has no current item to set and the buttons must
  // still follow the new result.
  updateButtons();
  if (problems_.empty()) goOn_->setFocus();
}

QString ReturnCheckWindow::recordName(const ReturnProblem& p) {
  // A name of blanks counts as none; any other is returned untrimmed.
  if (!p.name.trimmed().isEmpty()) return p.name;
  // The check names the records of its problems; a payer shown above its recipients' problems
  // alone is named here as the check would name it.
  if (p.record == ReturnProblem::Record::Recipient)
    return say("Recipient number %1", "Bénéficiaire numéro %1").arg(p.recipient);
  // Reads into the same payers_ that openForm hands to the forms, so the row it held is lost. A
  // payer no longer on file, or tables that did not open, give the number instead.
  payers_.clear();
  payers_.rec.AUTOINC = p.payer;
  if (ready_ && payers_.fetch(Payer::KeyAutoInc) == Status::Ok)
    return returnRecordName(payers_.rec.SLIPNAME_01, payers_.rec.USER_ID, p.payer);
  return say("Payer number %1", "Payeur numéro %1").arg(p.payer);
}

void ReturnCheckWindow::updateButtons() {
  const QTreeWidgetItem* item = tree_->currentItem();
  // The forms need the open tables, and the selection of payers has no form here.
  open_->setEnabled(ready_ && item && targetOf(item).record != ReturnProblem::Record::Selection);
  goOn_->setText(problems_.empty() ? say("&Go On", "&Continuer")
                                   : say("&Go On Anyway", "Continuer &quand même"));
  goOn_->setDefault(problems_.empty());
  // A character that the XML cannot hold is the one kind of problem that cannot be gone on with;
  // the others leave the button enabled.
  goOn_->setEnabled(!unwritable_);
}

bool ReturnCheckWindow::eventFilter(QObject* watched, QEvent* event) {
  // Enter on a problem opens its record rather than pressing a button of the window.
  if (watched == tree_ && event->type() == QEvent::KeyPress && tree_->currentItem()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      openSelected();
      // The key is used up even when Open is disabled and openSelected did nothing, so it never
      // goes on to the dialog's default button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ReturnCheckWindow::openSelected() {
  const QTreeWidgetItem* item = tree_->currentItem();
  // A double click and the Enter key arrive here without passing through the button, so its state
  // has to be asked for.
  if (!item || !open_->isEnabled()) return;
  const ReturnProblem target = targetOf(item);
  QDialog* form = openForm(target);
  // Open is disabled for the selection, so null here means that the payer or recipient could not
  // be fetched. The list is kept as it is.
  if (!form) {
    summary_->setText(say("This record is no longer on file. Check again to bring the list "
                          "up to date.",
                          "Cet enregistrement n'est plus au dossier. Vérifiez de nouveau pour "
                          "mettre la liste à jour."));
    return;
  }
  // Kept for the destructor, which deletes the form if the window goes while the form is open.
  form_ = form;
  // Closing a form does not change the list, even if its record was mended: that takes another
  // check.
  connect(form, &QDialog::finished, this, [this] { tree_->setFocus(); });
  openModalTo(this, form);
  focusOn(fieldControl(form, target));
  emit opened(form);
}

// Gives a new form for the record, or null when its row cannot be fetched or there is no form for
// it. The caller shows it.
QDialog* ReturnCheckWindow::openForm(const ReturnProblem& target) {
  switch (target.record) {
  case ReturnProblem::Record::Transmitter:
    return new UpdateTransmitter(this); // deletes itself once closed
  case ReturnProblem::Record::Payer: {
    payers_.clear();
    payers_.rec.AUTOINC = target.payer;
    // The fetch leaves the row in payers_, which the form then works on, so it must come before
    // the form is made.
    if (payers_.fetch(Payer::KeyAutoInc) != Status::Ok) return nullptr;
    auto* form = new UpdatePayer(Request::Change, payers_, loo_, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    connect(form, &UpdatePayer::currentPayerChanged, this, &ReturnCheckWindow::currentPayerChanged);
    return form;
  }
  case ReturnProblem::Record::Recipient: {
    recipients_.clear();
    recipients_.rec.AUTOINC = target.recipient;
    if (recipients_.fetch(Recipient::KeyAutoInc) != Status::Ok) return nullptr;
    // A recipient table open for reading only still lets the record be seen. The payer is passed
    // by number, as no payer row is fetched here.
    auto* form = new UpdateRecipient(recipients_.isReadOnly() ? Request::View : Request::Change,
                                     ws_, recipients_, payers_, loo_, target.payer, this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
  }
  case ReturnProblem::Record::Selection:
    break;
  }
  return nullptr;
}

// Only a finished check replaces the list. After a cancelled or failed one the old problems, the
// selection and the state of the buttons remain, and just the summary text says what happened.
void ReturnCheckWindow::checkAgain() {
  ProgressWindow* progress = runCheck(this, [this](const ReturnCheckResult& r) {
    if (r.outcome == ReturnCheckResult::Outcome::Checked) {
      list(r);
      return;
    }
    summary_->setText(
        r.outcome == ReturnCheckResult::Outcome::Cancelled
            ? say("The check was cancelled: the list is the one of the check before.",
                  "La vérification a été annulée : la liste est celle de la vérification "
                  "précédente.")
            : say("The check could not be made again. %1",
                  "La vérification n'a pas pu être refaite. %1")
                  .arg(r.message));
  });
  emit opened(progress);
}

} // namespace nr4
