/*
 * Picks between paired English and French texts by the global language setting, read anew at each
 * call.
 */
#include "core/base/Say.h"

#include "core/base/Globals.h"

namespace nr4 {

QString say(const char* english, const char* french) {
  return sayIn(G.Language, english, french);
}

QString sayIn(int language, const char* english, const char* french) {
  // Any language value other than 1 gives English.
  return QString::fromUtf8(language == 1 ? french : english);
}

QString sayCount(qint64 count, const char* englishOne, const char* englishMany,
                 const char* frenchOne, const char* frenchMany) {
  const bool one = takesSingular(count);
  // The singular text also goes through arg, so it carries "%1" too.
  return say(one ? englishOne : englishMany, one ? frenchOne : frenchMany).arg(count);
}

bool takesSingular(qint64 count) {
  return G.Language == 1 ? (count == 0 || count == 1) : count == 1;
}

} // namespace nr4
