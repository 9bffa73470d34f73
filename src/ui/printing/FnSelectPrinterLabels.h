#pragma once
// The print setup of the mailing labels of payers or of recipients: which labels (every one on
// file, every one with NR4 slips, extra labels), the label positions to skip, the label stock,
// the printer and its paper source, from section "Labels" of the settings file, whose skip,
// stock, printer and paper source both jobs share; "Continue" refuses when no label would
// print. Recipients have no extra labels.
#include "ui/kit/FormFields.h"
#include "ui/printing/PrintSetupDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace nr4 {

class FnSelectPrinterLabels : public PrintSetupDialog {
  Q_OBJECT
public:
  // Opens the setup of `job` modal to `opener` and returns at once; `finished` gets Continue
  // or Cancel once it closes.
  static FnSelectPrinterLabels* run(QWidget* opener, ProfileFile& settings, printing::LabelJob job,
                                    Finished finished);

  FnSelectPrinterLabels(ProfileFile& settings, printing::LabelJob job, QWidget* parent = nullptr);

private:
  Choice choose() override;
  bool write() override;

  printing::LabelJob job_;
  printing::LabelPrintSettings chosen_; // read when the setup opens; the entries store into it
  FormFields fields_{QStringLiteral("FnSelectPrinterLabels")};
  QComboBox* formType_;
  QCheckBox* onFile_;
  QCheckBox* nr4Slips_;
  QLineEdit* extras_;
  QLineEdit* skip_;
};

} // namespace nr4
