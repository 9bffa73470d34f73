#pragma once
// What the program fixes when it starts, before any window opens: the program-wide settings
// from the start-up directory and the settings file, the interface language, and the
// current operator; and the status-bar texts that show the data directory and the payer.
#include "core/data/Records.h"
#include "core/data/Table.h"

#include <QString>
#include <cstdint>

namespace nr4 {

class ProfileFile;

// Fills the program-wide settings: the start-up directory `startDir` (made absolute), the
// data directory of the settings file (the start-up directory when none is stored; a final
// "/" is added and written back at once), the default province and country, the language,
// the preview and green-bar options. A missing file or key gives the defaults; nothing about
// the settings file stops the start.
void startUpSettings(const QString& startDir, ProfileFile& settings);

// G.PreviewForms from the settings: whether the form print runs show the first copy in the
// preview. A run turns it off after its first copy and reads it back when it ends.
void readPreviewForms(const ProfileFile& settings);

// Switches the language of the interface (0 English, 1 French, anything else English): the
// lookup file, the help file, the locale, the error manager's messages and the toolkit's own
// texts (standard buttons) follow it.
void setInterfaceLanguage(int language);

// The operator who is current from the start: the only one in the operators' table, or 0
// when there is none or there are several (then one is chosen in the operator browse).
std::int32_t currentOperator(Table<Users>& users);

// "Data Dir = " and the data directory without its final "/"; in French "Répertoire = ".
QString dataDirStatusText();
// "Payer = " and the current payer's name; in French "Payeur = ".
QString payerStatusText();

} // namespace nr4
