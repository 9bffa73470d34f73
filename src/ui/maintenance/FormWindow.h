#pragma once
// What the payer, recipient and operator forms do alike: their titles, their lookup fields,
// the refusal of a province that is not in the country, and the questions asked before what
// was typed is lost or a record is deleted.
#include "ui/maintenance/BrowseWindow.h"

#include "core/data/Records.h"
#include "core/data/Table.h"

#include <QStringList>
#include <cstdint>

class QWidget;

namespace nr4 {

class LookupField;

// "Adding …" or "Changing …" by the request, "View Record" to view; a Delete request has no
// window and so no title.
void setFormTitle(QWidget* form, Request request, const QString& adding, const QString& changing);

// A lookup field typed in `width` characters, found by code or by description, that keeps the
// record number of the item taken in `recordNumber` and its code in `code`.
LookupField* formLookup(Table<Lookup>& loo, const QString& name, std::int32_t topic, bool byCode,
                        int width, std::int32_t* recordNumber, QString* code);

// Marks both fields, puts the focus on the province and says that the two do not go together.
void refuseProvinceCountryMismatch(LookupField& province, LookupField& country);

// Whether the form may close without saving: it only showed a record, nothing differs from what
// it showed when it opened, or the user agrees (Msg::ConfirmCancelChanges) to lose the changes.
bool mayDiscardChanges(Request request, const QStringList& shown, const QStringList& opened);

// Whether the user confirms (Msg::ConfirmDelete) the delete of the record in the buffer.
bool deleteConfirmed();

} // namespace nr4
