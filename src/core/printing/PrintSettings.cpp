/*
 * Reads and writes the print choices as keys and values in the sections of a ProfileFile. Each
 * setup has a read and a write function over the same keys; for slips and labels alike, the form
 * type, printer and paper source go through readShared and shared. Their fallback printer comes
 * from currentDefaultPrinter, which looks at the program's own printer and then at the system's.
 * Each write function passes its entries in a single write call and returns the result of it.
 */
#include "core/printing/PrintSettings.h"

#include "core/shell/ProfileFile.h"

#include <algorithm>

namespace nr4::printing {
namespace {
const QString kPrintSetup = QStringLiteral("Print Setup");
const QString kPrinter = QStringLiteral("Printer");
const QString kPaperTray = QStringLiteral("PaperTray");
const QString kFormType = QStringLiteral("FormType");

// Flags are stored as numbers: a bool passed to number() becomes 1 or 0, and any value but 0 reads
// back as set.
bool readFlag(const ProfileFile& settings, const QString& section, const char* key) {
  return settings.readInt(section, QString::fromLatin1(key), 0) != 0;
}

// The file may hold any number, so a stored 12000 comes back as 9999 and -5 as 0.
int readCount(const ProfileFile& settings, const QString& section, const char* key) {
  return std::clamp(settings.readInt(section, QString::fromLatin1(key), 0), 0, kMaxLabelCount);
}

ProfileFile::Entry number(const char* key, int value) {
  return {QString::fromLatin1(key), QString::number(value)};
}

// The printer, form type and paper source every setup keeps.
void readShared(const ProfileFile& settings, const QString& section, const QString& defaultPrinter,
                int* formType, QString* printer, int* paperTray) {
  *formType = settings.readInt(section, kFormType, 1);
  *printer = settings.readString(section, kPrinter, defaultPrinter);
  *paperTray = settings.readInt(section, kPaperTray, kAutoSelect);
}

// The counterpart of readShared: a key added to one has to be added to the other, or the choice is
// lost between writing and reading.
QList<ProfileFile::Entry> shared(int formType, const QString& printer, int paperTray) {
  return {number("FormType", formType), {kPrinter, printer}, number("PaperTray", paperTray)};
}
} // namespace

PrintSetup readPrintSetup(const ProfileFile& settings) {
  // No fallback printer is passed here; currentDefaultPrinter puts the system's printer in place
  // of a blank name.
  return {settings.readString(kPrintSetup, kPrinter),
          settings.readInt(kPrintSetup, kPaperTray, kAutoSelect)};
}

bool writePrintSetup(ProfileFile& settings, const PrintSetup& setup) {
  return settings.write(kPrintSetup,
                        {{kPrinter, setup.printer}, number("PaperTray", setup.paperTray)});
}

QString currentDefaultPrinter(const ProfileFile& settings, const QString& systemDefault) {
  const QString chosen = readPrintSetup(settings).printer;
  return chosen.isEmpty() ? systemDefault : chosen;
}

// With a section each, the slips and the summary remember their copies, printer and paper source
// separately.
QString slipSection(SlipJob job) {
  return job == SlipJob::Summary ? QStringLiteral("NR4 summary") : QStringLiteral("NR4 slips");
}

SlipPrintSettings readSlipSettings(const ProfileFile& settings, SlipJob job,
                                   const QString& systemDefaultPrinter) {
  const QString section = slipSection(job);
  SlipPrintSettings s;
  s.govt = readFlag(settings, section, "Govt");
  s.rcpt = job != SlipJob::Summary && readFlag(settings, section, "Rcpt");
  s.payer = readFlag(settings, section, "Payer");
  s.office = readFlag(settings, section, "Office");
  s.extra = readFlag(settings, section, "Extra");
  readShared(settings, section, currentDefaultPrinter(settings, systemDefaultPrinter), &s.formType,
             &s.printer, &s.paperTray);
  return s;
}

bool writeSlipSettings(ProfileFile& settings, SlipJob job, const SlipPrintSettings& chosen) {
  // The summary gets Rcpt as 0 even when chosen.rcpt is set, in line with what readSlipSettings
  // returns for it.
  QList<ProfileFile::Entry> entries{
      number("Govt", chosen.govt),   number("Rcpt", job != SlipJob::Summary && chosen.rcpt),
      number("Payer", chosen.payer), number("Office", chosen.office),
      number("Extra", chosen.extra),
  };
  entries << shared(chosen.formType, chosen.printer, chosen.paperTray);
  return settings.write(slipSection(job), entries);
}

QString labelSection() {
  return QStringLiteral("Labels");
}

LabelPrintSettings readLabelSettings(const ProfileFile& settings, LabelJob job,
                                     const QString& systemDefaultPrinter) {
  const QString section = labelSection();
  // The jobs differ in the prefix of their keys and in the extras, which the recipient job neither
  // reads nor writes.
  const bool payer = job == LabelJob::Payer;
  LabelPrintSettings s;
  s.nr4Slips = readFlag(settings, section, payer ? "PayerNR4" : "RcptNR4");
  s.onFile = readFlag(settings, section, payer ? "PayerAll" : "RcptAll");
  s.extras = payer ? readCount(settings, section, "PayerQty") : 0;
  s.skip = readCount(settings, section, "SkipQty");
  readShared(settings, section, currentDefaultPrinter(settings, systemDefaultPrinter), &s.formType,
             &s.printer, &s.paperTray);
  return s;
}

bool writeLabelSettings(ProfileFile& settings, LabelJob job, const LabelPrintSettings& chosen) {
  QList<ProfileFile::Entry> entries;
  // Only the flags of the job at hand are listed, but the entries added after them are common to
  // both, so saving the payer labels also changes the skip, stock and printer that the recipient
  // labels start with.
  if (job == LabelJob::Payer)
    entries = {number("PayerNR4", chosen.nr4Slips), number("PayerAll", chosen.onFile),
               number("PayerQty", chosen.extras)};
  else
    entries = {number("RcptNR4", chosen.nr4Slips), number("RcptAll", chosen.onFile)};
  entries << number("SkipQty", chosen.skip);
  entries << shared(chosen.formType, chosen.printer, chosen.paperTray);
  return settings.write(labelSection(), entries);
}

// The number is written as given; readLabelSettings brings it into 0 to kMaxLabelCount when it is
// next read.
bool writeLabelSkip(ProfileFile& settings, std::int32_t skip) {
  return settings.write(labelSection(), {number("SkipQty", skip)});
}

} // namespace nr4::printing
