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

// Creates the table and its indexes when the file has none yet, and checks that an existing
// table has the layout's columns. Returns an SQLite code; the error text on failure.
int ensureSchema(Connection& c, const QString& alias, const Layout& layout, bool readOnly,
                 QString* error);
// SQLITE_OK when the engine finds the file sound.
int quickCheck(Connection& c, const QString& alias, QString* error);

} // namespace nr4::TableSql
