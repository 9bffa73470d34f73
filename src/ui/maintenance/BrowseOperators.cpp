/*
 * Lists the operators by name and lets the user add, change or delete one or make it current. Two
 * buffers on the Users table share the work: listUsers_ feeds the list, while users_ feeds the
 * panel and is handed to the form. A new highlight loads users_ by row id and refreshes the panel;
 * Change, Delete and Select fetch that row again before acting on it. G.User decides where the
 * list opens, and is set by Select and again on closing.
 */
#include "ui/maintenance/BrowseOperators.h"

#include "core/base/Globals.h"
#include "core/maintenance/OperatorRules.h"
#include "ui/kit/ModalTo.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/maintenance/UpdateOperator.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"", "Browse the Operators", "Parcourir les opérateurs"},
    {"SUMMARYCONTACT", "Summary contact", "Liaison Sommaire"},
    {"INSERT", "&Insert", "&Insérer"},
    {"CHANGE", "&Change", "&Changer"},
    {"DELETE", "&Delete", "Suppri&mer"},
    {"SELECT", "&Select", "&Sélectionner"},
    {"CLOSE", "Close", "&Fermer"},
};
} // namespace

BrowseOperators::BrowseOperators(QWidget* parent)
    : BrowseWindow(QStringLiteral("BrowseOperators"), QStringLiteral("Operators.htm"), parent),
      users_(ws_, tables::Users), listUsers_(ws_, tables::Users),
      panel_(QStringLiteral("BrowseOperators")) {
  const bool opened = users_.open() && listUsers_.open();
  const QString column = say("Operator", "Opérateur");
  RecordBrowser* list =
      createList(listUsers_, {{column, [this] { return listUsers_.rec.USERNAME; }}});
  list->addOrder(column, Users::KeyUserName, 0, [this](const QString& typed) {
    // Clearing first leaves nothing of the row last read in the buffer, so the typed name alone
    // positions the list.
    listUsers_.clear();
    listUsers_.rec.USERNAME = typed;
  });

  auto* contact = named(new QGroupBox(this), QStringLiteral("SUMMARYCONTACT"));
  auto* rows = new QVBoxLayout(contact);
  QLineEdit* name = displayOnly(QStringLiteral("L_SUMCONTACTNAME"));
  QLineEdit* phone = displayOnly(QStringLiteral("USR_CONTACTPHONE"));
  QLineEdit* title = displayOnly(QStringLiteral("USR_CERTIFYTITLE"));
  rows->addWidget(name);
  rows->addWidget(phone);
  rows->addWidget(title);
  rows->addStretch();
  // The fields are bound by address to sumContactName_ and users_.rec, so highlightChanged only
  // has to change those and call panel_.load().
  panel_.text(name, &sumContactName_, 35);
  panel_.phone(phone, &users_.rec.CONTACTPHONE);
  panel_.text(title, &users_.rec.CERTIFYTITLE, 22);
  panel_.setReadOnly(true);
  arrange(contact);
  applyTexts(this, kTexts, G.Language);
  // The window stays open with its four record buttons off, and returns before anything reads the
  // list table.
  if (!opened) { // told by the table manager
    for (const char* b : {"INSERT", "CHANGE", "DELETE", "SELECT"})
      button(b)->setEnabled(false);
    return;
  }

  // Opens on the current operator.
  listUsers_.clear();
  listUsers_.rec.AUTOINC = G.User;
  // highlightBuffer works from the row this fetch left in listUsers_. With no current operator, or
  // one no longer on file, the list loads from its start.
  if (G.User > 0 && listUsers_.fetch(Users::KeyAutoInc) == Status::Ok)
    list->highlightBuffer();
  else
    list->reload();
}

BrowseOperators::~BrowseOperators() = default;

void BrowseOperators::highlightChanged(std::int64_t rowid) {
  // Clearing on a failed fetch blanks the panel instead of leaving the previous operator's contact
  // beside another name.
  if (rowid == 0 || users_.fetchRowid(rowid) != Status::Ok) users_.clear();
  sumContactName_ = summaryContactName(users_.rec);
  panel_.load();
}

bool BrowseOperators::fetchHighlighted() {
  const std::int64_t rowid = list()->highlightedRowid();
  return rowid != 0 && users_.fetchRowid(rowid) == Status::Ok;
}

void BrowseOperators::openForm(Request request) {
  // Insert needs no highlighted row, so it also works on an empty list; the other requests need
  // users_ loaded first.
  if (request != Request::Insert && !fetchHighlighted()) return;
  auto* form = new UpdateOperator(request, users_, this);
  form->setAttribute(Qt::WA_DeleteOnClose);
  connect(form, &QDialog::finished, this, [this, form] {
    // The list shows the operator the form worked on, where its name now puts it.
    list()->reload(form->response() == Response::Completed ? users_.currentRowid() : 0);
  });
  openModalTo(this, form);
}

void BrowseOperators::insertRecord() {
  openForm(Request::Insert);
}
void BrowseOperators::changeRecord() {
  openForm(Request::Change);
}

void BrowseOperators::deleteRecord() {
  if (fetchHighlighted() && UpdateOperator::deleteOperator(users_) == Response::Completed)
    list()->reload();
}

void BrowseOperators::selectRecord() {
  if (!fetchHighlighted()) return;
  // This has to come before close(), because closeEvent passes G.User on to operatorAfterBrowse.
  G.User = users_.rec.AUTOINC;
  close();
}

void BrowseOperators::closeEvent(QCloseEvent* event) {
  // If the table never opened, there is nothing to check against and G.User keeps its value.
  if (users_.isOpen()) G.User = operatorAfterBrowse(users_, G.User);
  event->accept();
}

} // namespace nr4
