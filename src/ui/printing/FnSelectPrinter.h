#pragma once
// The print setup of the NR4 slips and of the NR4 summary: the copies to print, the form type,
// the printer and its paper source, from the job's section of the settings file; "Continue"
// refuses when no copy is chosen. The summary has no recipient copy: its box is always cleared
// and disabled.
#include "ui/printing/PrintSetupDialog.h"

class QCheckBox;
class QComboBox;

namespace nr4 {

class FnSelectPrinter : public PrintSetupDialog {
  Q_OBJECT
public:
  // Opens the setup of `job` modal to `opener` and returns at once.
  static FnSelectPrinter* run(QWidget* opener, ProfileFile& settings, printing::SlipJob job,
                              Finished finished);

  FnSelectPrinter(ProfileFile& settings, printing::SlipJob job, QWidget* parent = nullptr);

private:
  Choice choose() override;
  bool write() override;

  printing::SlipJob job_;
  printing::SlipPrintSettings chosen_; // read when the setup opens; Continue stores into it
  QComboBox* formType_;
  QCheckBox* govt_;
  QCheckBox* rcpt_;
  QCheckBox* payer_;
  QCheckBox* office_;
  QCheckBox* extra_;
};

} // namespace nr4
