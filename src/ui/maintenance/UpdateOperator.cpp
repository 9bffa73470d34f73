/*
 * Edits one operator directly in the record buffer of the opener's table. The constructor prepares
 * the buffer, binds an entry to each field and loads them; ok() moves the entries back into the
 * buffer, has the record stored and lets the resulting status decide whether the form closes.
 * Deleting needs no form and is a static method working on the same buffer.
 */
#include "ui/maintenance/UpdateOperator.h"

#include "core/base/Globals.h"
#include "core/maintenance/OperatorRules.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"
#include "ui/maintenance/FormWindow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nr4 {
namespace {
constexpr UiText kTexts[] = {
    {"", "Update the Operator File", nullptr},
    {"USR_USERNAME_PROMPT", "&Operator", "&Opérateur"},
    {"USR_CERTIFYTITLE_PROMPT", "Certification title", "Titre d'attestation"},
    {"CONTACT", "&Contact", "&Liaison"},
    {"USR_CONTACTGIVENNAME_PROMPT", "Given name", "Prénom"},
    {"USR_CONTACTSURNAME_PROMPT", "Surname", "Nom de famille"},
    {"USR_CONTACTPHONE_PROMPT", "Telephone", "Téléphone"},
    {"OK", "&OK", "&OK"},
    {"CANCEL", "Cancel", "&Annuler"},
};
} // namespace

// The table is held by reference and the entries point into its record, so both must outlive the
// form, and the opener must not move the table to another record meanwhile.
UpdateOperator::UpdateOperator(Request request, Table<Users>& users, QWidget* parent)
    : QDialog(parent), request_(request), users_(users), fields_(QStringLiteral("UpdateOperator")) {
  setObjectName(QStringLiteral("UpdateOperator"));
  setProperty("helpTopic", QStringLiteral("Operators.htm"));
  // A new operator starts from a primed buffer; this has to come before load(), which would
  // otherwise show the record the opener last stood on.
  if (request_ == Request::Insert) users_.prime();

  // The operator's name is typed in 22 characters, though the field holds more.
  QLineEdit* name = entry("USR_USERNAME");
  QLineEdit* title = entry("USR_CERTIFYTITLE");
  QLineEdit* given = entry("USR_CONTACTGIVENNAME");
  QLineEdit* surname = entry("USR_CONTACTSURNAME");
  QLineEdit* phone = entry("USR_CONTACTPHONE");
  fields_.text(name, &users_.rec.USERNAME, 22);
  fields_.text(title, &users_.rec.CERTIFYTITLE, 22);
  fields_.text(given, &users_.rec.CONTACTGIVENNAME, 8);
  fields_.text(surname, &users_.rec.CONTACTSURNAME, 14);
  fields_.phone(phone, &users_.rec.CONTACTPHONE);

  auto* top = new QFormLayout;
  top->addRow(prompt("USR_USERNAME", name), name);
  top->addRow(prompt("USR_CERTIFYTITLE", title), title);
  auto* contactRows = new QFormLayout;
  contactRows->addRow(prompt("USR_CONTACTGIVENNAME", given), given);
  contactRows->addRow(prompt("USR_CONTACTSURNAME", surname), surname);
  contactRows->addRow(prompt("USR_CONTACTPHONE", phone), phone);
  QGroupBox* contact = group("CONTACT", contactRows);
  const OkCancel buttons = okCancelButtons();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(contact);
  layout->addLayout(buttons.row);
  // The texts are matched to widgets by name, so a widget created after this call would stay
  // without its caption.
  applyTexts(this, kTexts, G.Language);
  setFormTitle(this, request_, say("Adding An Operator", "Ajouter un opérateur"),
               say("Changing Operator Data", "Modification des données d'opérateur"));

  fields_.load();
  // View uses the same entries, filled first and then locked.
  fields_.setReadOnly(request_ == Request::View);
  connect(buttons.ok, &QPushButton::clicked, this, &UpdateOperator::ok);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  name->setFocus();
}

// Viewing ends in accept() without touching the table, so response() reports Completed for it.
// Otherwise the form closes on Status::Ok alone; each other outcome returns with the window open.
void UpdateOperator::ok() {
  if (request_ == Request::View) {
    accept();
    return;
  }
  // An entry that cannot be stored stops the save here, before the table is touched.
  if (!fields_.store()) return;
  switch (storeOperator(users_, request_ == Request::Insert)) {
  case Status::Ok:
    // What was typed joins the entry history only after a successful save, so refused values do
    // not get into it by this path.
    fields_.remember();
    accept();
    return;
  case Status::Changed: // another station's values are in the buffer now: show them
    fields_.load();
    return;
  case Status::Duplicate:
    // A duplicate is cured by another name, so the cursor goes there, with everything typed left
    // in place.
    findChild<QLineEdit*>(QStringLiteral("USR_USERNAME"))->setFocus();
    return;
  default: // told; the form stays open
    return;
  }
}

// Works on the record in the buffer, so the caller must have the right operator there. A refusal
// by the user and a failed removal both come back as Cancelled; Completed means that the table
// reported the removal as Ok.
Response UpdateOperator::deleteOperator(Table<Users>& users) {
  if (!deleteConfirmed()) return Response::Cancelled;
  return users.remove() == Status::Ok ? Response::Completed : Response::Cancelled;
}

} // namespace nr4
