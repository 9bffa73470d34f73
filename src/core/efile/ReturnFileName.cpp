#include "core/efile/ReturnFileName.h"

#include <QRandomGenerator>

namespace nr4 {

QString returnFileName(const QString& taxYear, std::int32_t randomNumber, int submissionNumber) {
  return QStringLiteral("NR4-%1-%2-%3.xml")
      .arg(taxYear)
      .arg(randomNumber)
      .arg(submissionNumber, 3, 10, QChar(u'0'));
}

std::int32_t drawRandomNumber() {
  // The system source, never a seeded sequence: two accountants drawing at the same moment
  // must not get the same reference.
  return static_cast<std::int32_t>(QRandomGenerator::system()->bounded(10000000, 100000000));
}

} // namespace nr4
