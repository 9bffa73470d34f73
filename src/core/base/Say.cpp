#include "core/base/Say.h"

#include "core/base/Globals.h"

namespace nr4 {

QString say(const char* english, const char* french) {
  return sayIn(G.Language, english, french);
}

QString sayIn(int language, const char* english, const char* french) {
  return QString::fromUtf8(language == 1 ? french : english);
}

} // namespace nr4
