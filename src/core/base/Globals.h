#pragma once
// The program-wide settings: one instance for the whole process, written only at the fixed
// points of start-up, the data-directory dialog, preferences, the language switch, the payer
// and operator browses and the menu; every window reads them when it opens.
#include "core/base/TaxYear.h"

#include <QString>
#include <cstdint>

namespace nr4 {

struct Globals {
  QString CurrentTaxYear = QLatin1String(TaxYear::kYear);
  QString StartPath;  // directory of the shared tables, absolute, ends with "/"
  QString DataPath;   // current data directory, absolute, ends with "/"
  QString FileParent; // DataPath + TaxYear::kPayerFile
  QString FileChild;  // DataPath + TaxYear::kRecipientFile
  QString LookupFile = QStringLiteral("English.TPS");
  int Language = 0; // 0 English, 1 French
  QString HelpFile = QLatin1String(TaxYear::kHelpFolder);
  QString DefaultProv = QStringLiteral("BC");
  std::int32_t DefaultProvPDL = 183;
  QString DefaultCountry = QStringLiteral("CAN");
  std::int32_t DefaultCountryPDL = 4;
  int PreviewForms = 1;
  int PreviewReports = 1;
  int GreenBarOnRpt = 1;
  std::int32_t User = 0;
  std::int32_t CurrentPayer = 0;
  QString CurrentPayerName;
  int MenuOption = 0;
  QString XMLFILENAMESHORT; // file name of the XML return, set by the file-name dialog
  QString XMLFILENAME;      // its full name in the data directory

  // Points the payer and recipient files at a data directory (which ends with "/").
  void setDataPath(const QString& dataPath);
  // Full name of a shared table file, which lives in the start-up directory.
  QString startFile(const QString& fileName) const { return StartPath + fileName; }
};

// The one instance. Tests reset it with `G = Globals{}` and their own directories.
extern Globals G;

} // namespace nr4
