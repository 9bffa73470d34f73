#pragma once
// The rules of the data directory: where the payer and recipient files are, whether a
// directory holds a payer file, and the creation of a new directory from what the user typed.
#include "core/data/Directories.h"

#include <QString>
#include <QStringList>

namespace nr4 {

// The directories of the program-wide settings now, for the workspace of a window or a run
// that opens: the start-up and current data directories, the lookup file of the language.
Directories currentDirectories();

// The directory form of a path, which ends with "/".
QString withFinalSlash(const QString& path);

// Makes `dataPath` (ending with "/") the current data directory: the payer and recipient files
// are found there from now on, and the current payer, who belongs to the old directory, is
// cleared.
void useDataPath(const QString& dataPath);

// Whether the directory (ending with "/") holds a payer file.
bool holdsPayerFile(const QString& dataPath);

// What may be typed as a directory to create: an absolute path, "/" and at least one more
// character once trailing blanks are clipped, without the wildcards "?" and "*".
bool isNewDirFormat(const QString& typed);

// The directories to create in turn, outermost first: "/nr4/2009/" gives "/nr4", "/nr4/2009".
QStringList newDirLevels(const QString& path);

enum class NewDirOutcome { Created, IncorrectFormat, CannotCreate };

struct NewDirResult {
  NewDirOutcome outcome;
  QString directory; // when created: the directory, ending with "/"
};

// Creates the typed directory with every missing level above it. A level that cannot be made
// is passed over, since it may well exist already; the outcome tells only whether the whole
// path is a directory at the end.
NewDirResult createNewDir(const QString& typed);

} // namespace nr4
