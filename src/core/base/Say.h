#pragma once
// The one way every message of the program gets its English and French texts.
#include <QString>

namespace nr4 {

// The English or French literal (UTF-8), chosen by the language in effect now.
QString say(const char* english, const char* french);
// The same in the given language (0 English, 1 French), for a window that keeps the language
// it opened in.
QString sayIn(int language, const char* english, const char* french);

} // namespace nr4
