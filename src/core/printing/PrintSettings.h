#pragma once
// The choices of the print setups as the settings file keeps them: which copies or labels a
// run prints, on which printer and from which paper source. The setup dialogs read and write
// them; the runs read them back, so both go through these functions and no key name is spelt
// twice. Every value is a decimal number except the printer's name.
//
// "The current default printer", which a setup starts with, is the program's own printer
// (File › Print Setup) and, until one is chosen there, the system's default printer, which
// the caller gives (core does not ask the system).
#include "core/printing/PaperSources.h"

#include <QString>
#include <cstdint>

namespace nr4 {
class ProfileFile;
}

namespace nr4::printing {

// The runs of the setups, by the tag numbers the runs are known by.
enum class SlipJob { Slips = 601, Summary = 106 };
enum class LabelJob { Payer = 110, Recipient = 605 };

// What a setup dialog answers its run with.
enum class SetupResult { Continue = 1, Cancel = 2 };

struct PrintSetup {
  QString printer; // blank: the system's default printer
  int paperTray = kAutoSelect;
};
PrintSetup readPrintSetup(const ProfileFile& settings);
bool writePrintSetup(ProfileFile& settings, const PrintSetup& setup);
QString currentDefaultPrinter(const ProfileFile& settings, const QString& systemDefault);

struct SlipPrintSettings {
  bool govt = false;
  bool rcpt = false;
  bool payer = false;
  bool office = false;
  bool extra = false;
  int formType = 1; // position in the form-type list, from 1
  QString printer;
  int paperTray = kAutoSelect; // kept as stored, with or without a name
  bool anyCopy() const { return govt || rcpt || payer || office || extra; }
};
// The section of the job: "NR4 slips" or "NR4 summary".
QString slipSection(SlipJob job);
// The summary has no recipient copy: for it `rcpt` is always false, whatever the file says.
SlipPrintSettings readSlipSettings(const ProfileFile& settings, SlipJob job,
                                   const QString& systemDefaultPrinter);
// Every key of the job in one write of the file: all of them or, on failure, none.
bool writeSlipSettings(ProfileFile& settings, SlipJob job, const SlipPrintSettings& chosen);

inline constexpr int kMaxLabelCount = 9999; // "Extras" and "Skip" hold four digits

struct LabelPrintSettings {
  bool onFile = false;     // a label for every payer (recipient) on file
  bool nr4Slips = false;   // a label for every one with NR4 slips
  std::int32_t extras = 0; // extra labels; the recipient labels have none
  std::int32_t skip = 0;   // label positions left blank at the start of the sheet
  int formType = 1;        // position in the label-stock list, from 1
  QString printer;
  int paperTray = kAutoSelect;
  bool anyLabel() const { return onFile || nr4Slips || extras != 0; }
};
// Both jobs share section "Labels" and its skip, stock, printer and paper source.
QString labelSection();
LabelPrintSettings readLabelSettings(const ProfileFile& settings, LabelJob job,
                                     const QString& systemDefaultPrinter);
bool writeLabelSettings(ProfileFile& settings, LabelJob job, const LabelPrintSettings& chosen);
// "SkipQty" alone: the positions of the last sheet a label run used, once its labels printed.
bool writeLabelSkip(ProfileFile& settings, std::int32_t skip);

} // namespace nr4::printing
