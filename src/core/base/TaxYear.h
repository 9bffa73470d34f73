#pragma once
// The tax year the program files, and every name that carries it: the payer and recipient
// files, last year's files and their tables, the settings key of the data directory, the help
// folders and the window title. The program of a next tax year changes this file alone.
#include <QString>

namespace nr4::TaxYear {

inline constexpr char kYear[] = "2009";
inline constexpr char kPriorYear[] = "2008";

// This year's files in a data directory.
inline constexpr char kPayerFile[] = "NR4P090.TPS";
inline constexpr char kRecipientFile[] = "NR4C090.TPS";

// Last year's files, which the import of last year's data reads, and their tables.
inline constexpr char kPriorPayerFile[] = "NR4P080.TPS";
inline constexpr char kPriorRecipientFile[] = "NR4C080.TPS";
inline constexpr char kPriorPayerTable[] = "Payer2008";
inline constexpr char kPriorRecipientTable[] = "Recipient2008";
inline constexpr char kPriorPayerPrefix[] = "P080";
inline constexpr char kPriorRecipientPrefix[] = "C080";

// The settings-file keys (section "Initialization") of this year's data directory and of the
// directory last year's data was last imported from.
inline constexpr char kDataPathKey[] = "DataPathNR409";
inline constexpr char kPriorDataPathKey[] = "DataPathNR408";

// The help folders, English and French.
inline constexpr char kHelpFolder[] = "NR4Help08";
inline constexpr char kHelpFolderFrench[] = "NR4Aide08";

// "NR4 - 2009": the main window's caption, and that of a message shown before it opens.
inline QString title() {
  return QStringLiteral("NR4 - ") + QLatin1String(kYear);
}

} // namespace nr4::TaxYear
