/*
 * Runs xmllint on a file against the schema and turns how it ended into a verdict, telling a tool
 * that gave no answer from a file it refused.
 */
#include "Fixtures.h"

#include <QProcess>

namespace nr4test {

SchemaVerdict validateAgainstSchema(const QString& xml) {
  QProcess lint;
  lint.start(QStringLiteral("xmllint"),
             {QStringLiteral("--noout"), QStringLiteral("--schema"), schemaFile(), xml});
  if (!lint.waitForStarted())
    return {false, false,
            QStringLiteral("xmllint cannot be started; scripts/install-deps installs it "
                           "(libxml2-utils)")};
  if (!lint.waitForFinished(120000)) return {false, false, QStringLiteral("xmllint did not end")};
  // A crash of xmllint counts as ran but not accepted.
  return {true, lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0,
          QString::fromLocal8Bit(lint.readAllStandardError().left(1500))};
}

} // namespace nr4test
