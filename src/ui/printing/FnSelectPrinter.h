#pragma once
// The print setup of the NR4 slips and of the NR4 summary: the copies to print, the form type,
// the printer and its paper source, from the job's section of the settings file. "Continue"
// refuses when no copy is chosen and otherwise writes every key of the job at once; "Cancel"
// (or closing the window) writes nothing. The summary has no recipient copy: its box is
// always cleared and disabled.
//
// The run opens it with run() and goes on in `finished`, which gets Continue or Cancel once
// the setup closes; nothing waits in between.
#include "core/printing/PrintSettings.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;

namespace nr4 {

class PrinterGroup;
class ProfileFile;

class FnSelectPrinter : public QDialog {
  Q_OBJECT
public:
  using Finished = std::function<void(printing::SetupResult)>;

  // Opens the setup of `job` modal to `opener` and returns at once.
  static FnSelectPrinter* run(QWidget* opener, ProfileFile& settings, printing::SlipJob job,
                              Finished finished);

  FnSelectPrinter(ProfileFile& settings, printing::SlipJob job, QWidget* parent = nullptr);

  void reject() override; // Cancel, Escape and the close button: result 2, nothing written

signals:
  void setupFinished(printing::SetupResult result);

private:
  void continueWithChecks();

  ProfileFile& settings_;
  printing::SlipJob job_;
  printing::SlipPrintSettings read_; // as the file had it when the setup opened
  QComboBox* formType_;
  QCheckBox* govt_;
  QCheckBox* rcpt_;
  QCheckBox* payer_;
  QCheckBox* office_;
  QCheckBox* extra_;
  PrinterGroup* printer_;
};

} // namespace nr4
