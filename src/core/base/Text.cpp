#include "core/base/Text.h"

namespace nr4 {

QString trimTrailingBlanks(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == u' ')
    --n;
  return n == s.size() ? s : s.left(n);
}

} // namespace nr4
