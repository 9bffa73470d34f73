#pragma once
// Text as the fixed-width fields keep it: a field's value is its text without the blanks that
// fill the field out.
#include <QString>

namespace nr4 {

// `s` without its trailing blanks (spaces only: other white space is text).
QString trimTrailingBlanks(const QString& s);

} // namespace nr4
