#pragma once
// The payer form: a payer added, changed or viewed on three tabs (name and address with the
// two income lines; the summary data; contact and certification), and the delete of a payer
// with its recipients. OK saves under the payer rules; Cancel (or Esc) asks first when
// something was changed. The payer in the form is the current payer while it is open; a new
// payer that is not saved gives the current payer back to the one before it.
#include "ui/maintenance/BrowseWindow.h"

#include "core/data/Records.h"
#include "core/data/Table.h"
#include "ui/kit/FormFields.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QTabWidget;

namespace nr4 {

class LookupField;

// The current payer (G.CurrentPayer, G.CurrentPayerName). A window that sets it tells the main
// window, whose status bar names it, by its signal currentPayerChanged.
void SetCurrentPayer(std::int32_t autoInc, const QString& name);
void SetCurrentPayer(const Payer& payer);
void ClearCurrentPayer();

class UpdatePayer : public QDialog {
  Q_OBJECT
public:
  // Opens on the payer in the buffer of `payers` (Change, View) or on a new one (Insert).
  // Both tables are the opener's and stay open while the form is; the form moves their
  // buffers. A Delete request is answered by deletePayer, without a window.
  UpdatePayer(Request request, Table<Payer>& payers, Table<Lookup>& loo, QWidget* parent = nullptr);
  ~UpdatePayer() override;

  Request request() const { return request_; }
  // Completed once the payer was saved (or viewed and closed with OK), else Cancelled.
  Response response() const {
    return result() == Accepted ? Response::Completed : Response::Cancelled;
  }

  // The Delete request: asks (Msg::ConfirmDelete) and deletes the payer in the buffer of `payers`
  // with all of its recipients, or nothing of them.
  static Response deletePayer(Table<Payer>& payers);

public slots:
  void reject() override; // Cancel, Esc, closing the window

signals:
  void currentPayerChanged();

private:
  QWidget* buildNameTab();
  QWidget* buildSummaryTab();
  QWidget* buildGeneralTab();
  LookupField* lookup(const QString& name, std::int32_t topic, bool byCode, int width,
                      std::int32_t* recordNumber, QString* code);
  void showRecord(); // entries, drop lists and lookup fields from the buffer
  void ok();
  QStringList shownValues() const;

  Request request_;
  Table<Payer>& payers_;
  Table<Lookup>& loo_;
  Payer& rec_;
  FormFields fields_;
  std::vector<LookupField*> lookups_;
  QTabWidget* tabs_ = nullptr;
  LookupField* province_ = nullptr;
  LookupField* country_ = nullptr;
  QLineEdit* incDesc_[2] = {};
  QLineEdit* onFile_ = nullptr;
  QLineEdit* slips_ = nullptr;
  QComboBox* remitterType_ = nullptr;
  QStringList opened_; // what the form showed when it opened
  std::int32_t previousPayer_;
  QString previousPayerName_;
};

} // namespace nr4
