#pragma once
// The window of the defaults that new payers, recipients and the transmitter start with
// (province, and the country that follows from it) and of the report and print options
// (green bar, preview of forms, preview of reports). "Close" checks the province, writes the
// choices to the settings file and only then puts them into the program-wide settings;
// closing the window any other way leaves everything as it was.
#include "core/data/Records.h"
#include "core/data/Table.h"
#include "core/data/Workspace.h"
#include "core/shell/DataDirectory.h"

#include <QDialog>

class QCheckBox;

namespace nr4 {

class LookupField;
class ProfileFile;

class Preferences : public QDialog {
  Q_OBJECT
public:
  // Opens on the program-wide settings; the window deletes itself once closed. Without its
  // province and state codes (the failure to open them already told) it closes at once.
  explicit Preferences(ProfileFile& settings, QWidget* parent = nullptr);
  ~Preferences() override;

private:
  void closeWithChecks();
  void refuse(const QString& text);

  ProfileFile& settings_;
  Workspace ws_{currentDirectories()};
  Table<Lookup> loo_;
  std::int32_t provinceNumber_ = 0; // the entry the province field shows when it opens
  LookupField* province_ = nullptr;
  QCheckBox* greenBar_ = nullptr;
  QCheckBox* previewForms_ = nullptr;
  QCheckBox* previewReports_ = nullptr;
};

} // namespace nr4
