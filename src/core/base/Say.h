#pragma once
// The one way every message of the program gets its English and French texts.
#include <QString>

namespace nr4 {

// The English or French literal (UTF-8), chosen by the language in effect now.
QString say(const char* english, const char* french);
// The same in the given language (0 English, 1 French), for a window that keeps the language
// it opened in.
QString sayIn(int language, const char* english, const char* french);

// A count with its noun in the form the number takes, "%1" standing for the count: English
// takes the singular for one only, French for zero and one ("0 problème", "2 problèmes").
//   sayCount(n, "%1 problem", "%1 problems", "%1 problème", "%1 problèmes")
QString sayCount(qint64 count, const char* englishOne, const char* englishMany,
                 const char* frenchOne, const char* frenchMany);
// Whether a count takes the singular in the language in effect now.
bool takesSingular(qint64 count);

} // namespace nr4
