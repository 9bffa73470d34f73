#pragma once
// The SQL of a layout, built only from the layout's own names (never from outside text):
// its table, its key indexes, and the statements the table manager runs.
#include "core/data/Database.h"
#include "core/data/Schema.h"

#include <QString>

namespace nr4::TableSql {

QString quoted(const char* name);
// alias."Store"
QString table(const QString& alias, const Layout& layout);
// rowid followed by every field in record order
QString columns(const Layout& layout);
// The key's components followed by rowid, which breaks ties of non-unique keys.
QStringList orderTerms(const Layout& layout, int key);
// "?first,?first+1,…": `count` numbered parameters.
QString placeholders(int first, int count);

// Makes the table and its indexes in the new, empty file of connection `c`, in one
// transaction. Returns an SQLite code; the error text on failure.
int createSchema(Connection& c, const Layout& layout, QString* error);
// Checks that an existing file holds the table with the layout's columns, and creates the
// key indexes it lacks (the only part that takes the write lock). A file whose no-case keys
// are in the order of files made before (kFoldedCollation) is built anew in the present order
// when opened for writing, in one transaction, its record numbers kept; opened read-only it
// is read in its own order. A file without the table is refused (SQLITE_MISMATCH), never given
// a new one. Returns an SQLite code; the error text on failure.
int ensureSchema(Connection& c, const QString& alias, const Layout& layout, bool readOnly,
                 QString* error);
// SQLITE_OK when the engine finds the file sound and every value has its field's type;
// SQLITE_CORRUPT and what is wrong otherwise, or the engine's code when it could not look.
int checkFile(Connection& c, const QString& alias, const Layout& layout, QString* error);
// checkFile once for each file in the program's life, for as long as the file stays as it was
// found sound: the check reads the whole file, and every window and run opens its tables anew.
// A file changed since (by this program, another one or anything else) is checked again.
int checkFileOnce(Connection& c, const QString& alias, const Layout& layout, QString* error);

} // namespace nr4::TableSql
