#pragma once
// The print setup of the mailing labels of payers or of recipients: which labels (every one on
// file, every one with NR4 slips, extra labels), the label positions to skip, the label stock,
// the printer and its paper source, from section "Labels" of the settings file, whose skip,
// stock, printer and paper source both jobs share. Recipients have no extra labels. "Continue"
// refuses when no label would print and otherwise writes the job's keys at once; "Cancel" (or
// closing the window) writes nothing.
#include "core/printing/PrintSettings.h"
#include "ui/kit/FormFields.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace nr4 {

class PrinterGroup;
class ProfileFile;

class FnSelectPrinterLabels : public QDialog {
  Q_OBJECT
public:
  using Finished = std::function<void(printing::SetupResult)>;

  // Opens the setup of `job` modal to `opener` and returns at once; `finished` gets Continue
  // or Cancel once it closes.
  static FnSelectPrinterLabels* run(QWidget* opener, ProfileFile& settings, printing::LabelJob job,
                                    Finished finished);

  FnSelectPrinterLabels(ProfileFile& settings, printing::LabelJob job, QWidget* parent = nullptr);

  void reject() override; // Cancel, Escape and the close button: result 2, nothing written

signals:
  void setupFinished(printing::SetupResult result);

private:
  void continueWithChecks();

  ProfileFile& settings_;
  printing::LabelJob job_;
  printing::LabelPrintSettings chosen_; // read when the setup opens; the entries store into it
  FormFields fields_{QStringLiteral("FnSelectPrinterLabels")};
  QComboBox* formType_;
  QCheckBox* onFile_;
  QCheckBox* nr4Slips_;
  QLineEdit* extras_;
  QLineEdit* skip_;
  PrinterGroup* printer_;
};

} // namespace nr4
