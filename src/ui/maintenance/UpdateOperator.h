#pragma once
// The operator form: an operator added, changed or viewed, with the default summary contact
// and certification title that payers take when they ask for the operator's. OK saves under
// the table's checks (a name already on file is refused there) and the form stays open on a
// refusal; Cancel and Esc leave the record as it was.
#include "ui/maintenance/BrowseWindow.h"

#include "core/data/Records.h"
#include "core/data/Table.h"
#include "ui/kit/FormFields.h"

#include <QDialog>

namespace nr4 {

class UpdateOperator : public QDialog {
  Q_OBJECT
public:
  // Opens on the operator in the buffer of `users` (Change, View) or on a new one (Insert).
  // The table is the opener's and stays open while the form is. A Delete request is answered
  // by deleteOperator, without a window.
  UpdateOperator(Request request, Table<Users>& users, QWidget* parent = nullptr);

  Request request() const { return request_; }
  // Completed once the operator was saved (or viewed and closed with OK), else Cancelled.
  Response response() const {
    return result() == Accepted ? Response::Completed : Response::Cancelled;
  }

  // The Delete request: asks (Msg::ConfirmDelete) and deletes the operator in the buffer of
  // `users`.
  static Response deleteOperator(Table<Users>& users);

private:
  void ok();

  Request request_;
  Table<Users>& users_;
  FormFields fields_;
};

} // namespace nr4
