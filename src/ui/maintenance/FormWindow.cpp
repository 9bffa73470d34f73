/*
 * Holds what the record forms share: window titles, the set-up of lookup fields, the refusal of a
 * province and country that do not match, and the questions asked before a loss or a delete.
 */
#include "ui/maintenance/FormWindow.h"

#include "core/base/ErrorManager.h"
#include "ui/data/LookupField.h"
#include "ui/kit/Messages.h"
#include "ui/kit/Texts.h"
#include "ui/kit/Widgets.h"

#include <QLineEdit>

namespace nr4 {

void setFormTitle(QWidget* form, Request request, const QString& adding, const QString& changing) {
  switch (request) {
  case Request::Insert:
    form->setWindowTitle(adding);
    break;
  case Request::Change:
    form->setWindowTitle(changing);
    break;
  case Request::View:
    form->setWindowTitle(QStringLiteral("View Record"));
    break;
  case Request::Delete:
    break;
  }
}

LookupField* formLookup(Table<Lookup>& loo, const QString& name, std::int32_t topic, bool byCode,
                        int width, std::int32_t* recordNumber, QString* code) {
  auto* field =
      new LookupField(name, loo, topic, byCode ? LookupColumn::Code : LookupColumn::Description);
  // The same width limits what can be typed and sets the size of the entry.
  field->entry()->setMaxLength(width);
  fit(field->entry(), width);
  // The field is given addresses, not values, so both variables must live as long as it does.
  field->setRecordNumber(recordNumber);
  field->addCopy(LookupColumn::Code, code);
  return field;
}

void refuseProvinceCountryMismatch(LookupField& province, LookupField& country) {
  // Both fields are marked before the message appears, so the user sees which two it is about.
  province.setFlagged(true);
  country.setFlagged(true);
  focusOn(province.entry());
  showMessage(say("ERROR requiring correction", "ERREUR - Correction requise"),
              say("Mismatched province and country", "Le province n'existe pas dans ce pays."),
              MessageIcon::Stop, okOnly(), Beep::Yes);
}

bool mayDiscardChanges(Request request, const QStringList& shown, const QStringList& opened) {
  // The question comes last and is asked only if the form could change the record and the shown
  // texts differ from those at opening. Any answer but Yes keeps the form open.
  return request == Request::View || shown == opened ||
         ErrorManager::instance().throwMessage(Msg::ConfirmCancelChanges) == MessageButton::Yes;
}

bool deleteConfirmed() {
  return ErrorManager::instance().throwMessage(Msg::ConfirmDelete) == MessageButton::Yes;
}

} // namespace nr4
