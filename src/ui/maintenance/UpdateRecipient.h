#pragma once
// The recipient form: one NR4 slip of a payer added, changed or viewed: the recipient type
// (box 23) and identification (box 22), the persons whose names make the name lines of an
// individual or a joint account, the address with its province, country and tax country, and
// on each of the payer's two income lines the gross income, the tax withheld and the
// exemption code. OK saves the recipient and the payer's counts together; Cancel (or Esc)
// asks first when something was changed. The delete of a recipient needs no window.
#include "ui/maintenance/BrowseWindow.h"

#include "core/data/Records.h"
#include "core/data/Table.h"
#include "ui/kit/FormFields.h"

#include <QDialog>
#include <array>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace nr4 {

class LookupField;

class UpdateRecipient : public QDialog {
  Q_OBJECT
public:
  // Opens on the recipient in the buffer of `recipients` (Change, View) or on a new recipient
  // of payer `payer` (Insert). The tables are the opener's, open on `ws`, and stay open while
  // the form is; the form moves their buffers. A Delete request is answered by
  // deleteRecipient, without a window.
  UpdateRecipient(Request request, Workspace& ws, Table<Recipient>& recipients,
                  Table<Payer>& payers, Table<Lookup>& loo, std::int32_t payer,
                  QWidget* parent = nullptr);
  ~UpdateRecipient() override;

  Request request() const { return request_; }
  // Completed once the recipient was saved (or viewed and closed with OK), else Cancelled.
  Response response() const {
    return result() == Accepted ? Response::Completed : Response::Cancelled;
  }

  // The Delete request: asks (Msg::ConfirmDelete), then deletes the recipient in the buffer of
  // `recipients` and counts it out of its payer, both or neither.
  static Response deleteRecipient(Workspace& ws, Table<Recipient>& recipients,
                                  Table<Payer>& payers);

public slots:
  void reject() override; // Cancel, Esc, closing the window

protected:
  void showEvent(QShowEvent* event) override; // the focus on "Correspondence in French?"

private:
  struct IncomeLineControls {
    QGroupBox* group = nullptr;
    QLabel* currency = nullptr;
    QLineEdit* gross = nullptr;
    QLineEdit* withheld = nullptr;
    QLineEdit* exemption = nullptr;
    QLabel* description = nullptr;
  };
  QWidget* buildRecipientGroup();
  QWidget* buildAddressGroup();
  QWidget* buildIncomeLine(int line);
  QLineEdit* text(const char* name, QString* field, int width, bool upper = false);
  LookupField* lookup(const QString& name, std::int32_t topic, bool byCode, int width,
                      std::int32_t* recordNumber, QString* code);
  void showRecord(); // every control from the buffer, the payer's income lines with them
  void showIncomeLines();
  void applyType();    // the layout of the type, with the names built anew
  void personsTyped(); // a person's name accepted: its name lines follow
  void showNames();
  void showExemption(int line, bool focus);
  void ok();
  QStringList shownValues() const;

  Request request_;
  Workspace& ws_;
  Table<Recipient>& recipients_;
  Table<Payer>& payers_;
  Table<Lookup>& loo_;
  Recipient& rec_;
  FormFields fields_;
  std::vector<LookupField*> lookups_;
  LookupField* province_ = nullptr;
  LookupField* country_ = nullptr;
  QButtonGroup* types_ = nullptr;
  QComboBox* reportCode_ = nullptr;
  QLabel* identificationPrompt_ = nullptr;
  std::vector<QWidget*> firstPerson_;  // entries and prompts
  std::vector<QWidget*> secondPerson_; // entries and prompts
  std::vector<std::pair<QLineEdit*, QString*>> persons_;
  std::array<QLineEdit*, 2> names_ = {};
  std::array<IncomeLineControls, 2> lines_;
  QStringList opened_; // what the form showed when it opened
};

} // namespace nr4
