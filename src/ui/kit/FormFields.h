#pragma once
// The entries of a form bound to the fields of its record buffer: each takes only what its
// field can hold (width, digits, Windows-1252), shows the stored value on load() and puts the
// entry's value back on store(). Every entry keeps a history: Ctrl+' puts back the value the
// field had in the last record saved with this form (remember() after a save).
//
//   FormFields fields(QStringLiteral("UpdatePayer"));
//   fields.text(ui.PYR_SLIPNAME_01, &payers.rec.SLIPNAME_01, 30);
//   fields.money(ui.PYR_TAXREMITTANCES, &payers.rec.TAXREMITTANCES);
//   fields.date(ui.PYR_PERIODENDDATE, &payers.rec.PERIODENDDATE);
//   fields.phone(ui.PYR_CONTACTPHONE, &payers.rec.CONTACTPHONE);
//   fields.flag(ui.PYR_ISESTATEORTRUST, &payers.rec.ISESTATEORTRUST);
//   fields.dropList(ui.L_FILINGMETHOD, &payers.rec.FILINGMETHOD, false, Pick::StoresAtOnce);
//   fields.load();            // record -> entries, when the form opens
//   if (!fields.store()) ...  // entries -> record; false with the entry focused and marked
//   fields.remember();        // after a save: the history of Ctrl+'
#include "core/base/Decimal.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace nr4 {

// Pale cyan of display-only and computed fields; red of a refused save; yellow of a code that
// is invalid but may be saved.
inline const QColor kDisplayOnly{225, 255, 255};
inline const QColor kRefused{255, 0, 0};
inline const QColor kWarning{255, 255, 0};
// Gives a widget the background colour (an invalid colour: the default again).
void setBackground(QWidget* widget, const QColor& colour);

class FormFields {
public:
  // `form` names the form whose history the entries share ("UpdatePayer").
  explicit FormFields(QString form);
  ~FormFields();
  FormFields(const FormFields&) = delete;
  FormFields& operator=(const FormFields&) = delete;

  // Text of at most `width` characters, Windows-1252 only; `upper` makes letters capitals.
  void text(QLineEdit* entry, QString* field, int width, bool upper = false);
  void memo(QPlainTextEdit* entry, QString* field, int width);
  // Money with two decimals ("1,234.50" shown; "1234.5" accepted), within DECIMAL(11,2).
  void money(QLineEdit* entry, Decimal* field, int precision = 11);
  // A whole number of up to `digits` digits, blank when 0 if `blankWhenZero`.
  void number(QLineEdit* entry, std::int32_t* field, int digits, bool blankWhenZero = false);
  void number(QLineEdit* entry, Decimal* field, int digits, bool blankWhenZero = false);
  // A date as yyyymmdd (blank for no date).
  void date(QLineEdit* entry, std::int32_t* field);
  // A telephone number of 10 digits shown "(###) ###-####", blank when 0.
  void phone(QLineEdit* entry, Decimal* field);
  void flag(QCheckBox* box, std::int32_t* field);
  // A drop list over an item's number (counted from 0 when `zeroBased`, else from 1), stored
  // as a number or as its digit. It shows the item the field names, none for a number it does
  // not offer. Drop lists keep no history.
  enum class Pick {
    StoresAtOnce, // a pick goes into the field as it is made
    StoresOnSave, // with the entries, on store()
    DisplayOnly,  // never picked from: disabled, on the pale cyan
  };
  void dropList(QComboBox* box, std::int32_t* number, bool zeroBased, Pick pick);
  void dropList(QComboBox* box, QString* digit, bool zeroBased, Pick pick);

  // Makes every entry display only (a view request) or editable again.
  void setReadOnly(bool readOnly);

  void load();
  // Checks and stores every entry; on the first that cannot be stored, shows why, focuses it
  // and returns false (the record keeps the values of the entries before it).
  bool store();
  void remember();
  // Ctrl+' in `entry`: puts back its remembered value. False when it has none.
  bool recall(QWidget* entry);

  // What each entry stands for now, one text per bound control, the same for two ways of
  // typing one value ("1000" and "1,000.00"): for a form's "changed?" question.
  QStringList values() const;
  bool binds(const QWidget* widget) const;

private:
  struct Binding {
    QWidget* widget;
    std::function<void()> load;
    std::function<QString()> store; // empty when stored, else why not
    std::function<QString()> value; // the entry's text, for the history; empty: none
    std::function<void(const QString&)> setValue;
    bool displayOnly = false; // stays so whatever setReadOnly says
    // The value the entry stands for, alike however it was typed; empty: its text as it is.
    std::function<QString()> meaning = nullptr;
  };
  // `shownRow` gives the item the field names among `itemCount`, or -1.
  void bindDropList(QComboBox* box, Pick pick, std::function<int(int itemCount)> shownRow,
                    std::function<void(int row)> storeRow);
  class RecallKey;
  void add(Binding b);

  QString form_;
  std::vector<Binding> bindings_;
  std::unique_ptr<RecallKey> recallKey_;
};

} // namespace nr4
