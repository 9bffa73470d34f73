#pragma once
// A form's entry tied to a lookup topic, with the lookup button beside it. The user types a
// code (or a description) and the first entry of the topic that begins with it is taken at
// once, the rest of its text shown selected so that the next character replaces it; a
// character that no entry continues beeps and opens the field's lookup window. Taking an entry
// sets the display, the record's PDL_ field and the copy pairs, then runs the after-take hook.
// Leaving the field does not search again: the entry last taken stays, and the display goes
// back to it. Alt+Down and F4 press the lookup button.
//
//   auto* prov = new LookupField("L_SLIPPROV", loo, PDL_ProvState, LookupColumn::Code, this);
//   prov->setRecordNumber(&payers.rec.PDL_SLIPPROV);
//   prov->addCopy(LookupColumn::Code, &payers.rec.SLIPPROV);
//   prov->setAfterTake([=](const Lookup&) { applyProvinceCountry(*prov, *country); });
//   prov->reset(); // when the form opens; the field's first show resets it with force
#include "core/data/LookupCodes.h"

#include <QWidget>
#include <functional>
#include <vector>

class QLineEdit;
class QToolButton;

namespace nr4 {

enum class LookupColumn { Code, Description }; // LOO:ABBREVIATION (Key_Code), LOO:DESC (Key_Desc)

class LookupField : public QWidget {
  Q_OBJECT
public:
  // `loo` is the form's Lookup table: open while the field is used. The entry gets the object
  // name `entryName`, the button `entryName` + "_LOOKUP". The entry holds at most the match
  // column's width; forms narrow it through entry().
  LookupField(const QString& entryName, Table<Lookup>& loo, std::int32_t topic, LookupColumn match,
              QWidget* parent = nullptr);
  ~LookupField() override;

  // 1 opens PDL_BrowseByCode, 2 PDL_BrowseByDesc; by default the one of the match column.
  void setLookupWindow(int number);
  // The record's PDL_ field, which receives the record number of the entry taken and names
  // the entry reset() shows. None by default.
  void setRecordNumber(std::int32_t* target);
  // A copy pair: the column of the entry taken is assigned to the destination.
  void addCopy(LookupColumn source, std::function<void(const QString&)> assign);
  void addCopy(LookupColumn source, QString* target);
  // Runs after an entry has been taken and assigned (and on a reset with force).
  void setAfterTake(std::function<void(const Lookup& taken)> hook);
  // The sound of a typed character that no entry continues (the system's beep by default).
  void setBeep(std::function<void()> beep);

  // Fetches the entry the record-number target names: display and copy pairs, and with
  // `force` the after-take hook. A target that names no entry leaves the display empty and
  // the record alone.
  void reset(bool force = false);
  // Takes an entry: display, record-number target, copy pairs, after-take hook.
  void take(const Lookup& entry);
  // The lookup button: sets the topic, opens the lookup window modal to this field's window
  // and takes the entry chosen there; Close or Esc change nothing. Opens nothing in view mode.
  void pressLookup();

  // The form's view mode: nothing can be typed and no lookup window opens.
  void setViewOnly(bool viewOnly);
  // The lock the province → country rule puts on a country field.
  void setReadOnly(bool readOnly);
  bool isReadOnly() const { return readOnly_; }
  // The red background of a field a save refused; the default background otherwise.
  void setFlagged(bool flagged);
  bool isFlagged() const { return flagged_; }

  const Lookup& taken() const { return taken_; } // AUTOINC 0 until an entry is taken
  QString text() const;                          // the display
  QLineEdit* entry() const { return entry_; }
  QToolButton* lookupButton() const { return button_; }
  Table<Lookup>& table() const { return loo_; }
  std::int32_t topic() const { return topic_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  struct Copy {
    LookupColumn source;
    std::function<void(const QString&)> assign;
  };
  void typed(const QString& text);
  bool complete(const QString& prefix); // takes the first entry beginning with it
  void showTaken();
  void applyLock();

  Table<Lookup>& loo_;
  std::int32_t topic_;
  LookupColumn match_;
  int window_;
  std::int32_t* recordNumber_ = nullptr;
  std::vector<Copy> copies_;
  std::function<void(const Lookup&)> afterTake_;
  std::function<void()> beep_;
  Lookup taken_;
  bool viewOnly_ = false;
  bool readOnly_ = false;
  bool flagged_ = false;
  bool shown_ = false;
  QLineEdit* entry_;
  QToolButton* button_;
};

// The province → country rule as the after-take hook of a province field: `country` shows
// "CAN" for a Canadian province, "USA" for a state, read-only; for "ZZ" it becomes editable
// and keeps its value. Both fields lose a save's red background.
void applyProvinceCountry(LookupField& province, LookupField& country);

} // namespace nr4
