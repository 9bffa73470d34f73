#pragma once
// What the print setups of the slips, the summary and the mailing labels share: a group of the
// form's data, a group of what to print, the printer group, and Continue and Cancel. "Continue"
// refuses when nothing would print and otherwise writes every key of the job at once; "Cancel"
// (or closing the window) writes nothing.
//
// The run opens a setup with its run() and goes on in `finished`, which gets Continue or Cancel
// once the setup closes; nothing waits in between.
#include "core/printing/PrintSettings.h"

#include <QDialog>
#include <functional>

class QLayout;

namespace nr4 {

class PrinterGroup;
class ProfileFile;

class PrintSetupDialog : public QDialog {
  Q_OBJECT
public:
  using Finished = std::function<void(printing::SetupResult)>;

  void reject() override; // Cancel, Escape and the close button: result 2, nothing written

signals:
  void setupFinished(printing::SetupResult result);

protected:
  // What Continue found in the entries.
  enum class Choice { Refused, Nothing, Chosen }; // Refused: an entry said why itself

  PrintSetupDialog(ProfileFile& settings, QWidget* parent);

  // Opens `dialog` modal to `opener` and returns at once; it goes once closed.
  static void showSetup(QWidget* opener, PrintSetupDialog* dialog, Finished finished);
  // Lays out the setup: the form's data, what to print in group `whatName`, the printer.
  void build(QLayout* formData, const QString& whatName, QLayout* what, PrinterGroup* printer);
  PrinterGroup* printer() const { return printer_; }
  ProfileFile& settings() const { return settings_; }

  // Reads the entries into the job's settings.
  virtual Choice choose() = 0;
  // Writes the job's settings chosen; false when the settings file was not written.
  virtual bool write() = 0;

private:
  void continueWithChecks();

  ProfileFile& settings_;
  PrinterGroup* printer_ = nullptr;
};

} // namespace nr4
