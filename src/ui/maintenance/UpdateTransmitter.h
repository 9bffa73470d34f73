#pragma once
// The transmitter form: the one transmitter record of the installation, on two tabs: the
// organization with its address and its contacts, and the filing data. The first save
// creates the record, later openings change it. The federal data type is always original;
// the Quebec data and the RL3 serial numbers are shown, not edited. The window deletes
// itself once closed.
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/shell/DataDirectory.h"
#include "ui/kit/FormFields.h"
#include "ui/shell/ToolbarTarget.h"

#include <QDialog>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace nr4 {

class LookupField;

class UpdateTransmitter : public QDialog, public ToolbarTarget {
  Q_OBJECT
public:
  // Without its tables (the failure to open them already told) the window closes at once.
  explicit UpdateTransmitter(QWidget* parent = nullptr);
  ~UpdateTransmitter() override;

  bool isInsert() const { return inserting_; }
  void toolbarCommand(ToolbarCommand command) override;

private:
  QWidget* buildGeneralTab();
  QWidget* buildFilingTab();
  // A drop list of the descriptions of `topic`, bound to `field`.
  QComboBox* dropList(const char* name, std::int32_t topic, QString* field, bool zeroBased,
                      FormFields::Pick pick);
  void showRecord();
  void ok();

  Workspace ws_{currentDirectories()};
  Table<Transmitter> tra_;
  Table<Lookup> loo_;
  Transmitter& rec_;
  bool inserting_ = false;
  FormFields fields_;
  LookupField* province_ = nullptr;
  LookupField* country_ = nullptr;
  QRadioButton* male_ = nullptr;
  QRadioButton* female_ = nullptr;
  std::vector<std::function<void()>> shown_; // the display-only values, from the record
};

} // namespace nr4
