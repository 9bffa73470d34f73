#pragma once
// Files a test needs from outside the tree. A test that finds one missing is skipped, in the
// one function that needs it and naming its path; in CI (CI=true) it fails instead, so that a
// run can never pass by running nothing.
#include <QFileInfo>
#include <QString>
#include <QTest>

namespace nr4test {

inline bool inCi() {
  return qEnvironmentVariable("CI") == QLatin1String("true");
}

inline QString missingFixture(const QString& path) {
  return QStringLiteral("missing fixture: %1").arg(path);
}

// The tax authority's schema set the returns are validated against, in its one configured place.
inline QString schemaFile() {
  return QStringLiteral(NR4_SCHEMA_DIR "/layout-topologie.xsd");
}

// What xmllint said of a file against the schema set.
struct SchemaVerdict {
  bool ran = false;
  bool accepted = false;
  QString why; // xmllint's complaint, or why it did not run
};
SchemaVerdict validateAgainstSchema(const QString& xml);

} // namespace nr4test

#define NR4_REQUIRE_FIXTURE(path)                                                                  \
  do {                                                                                             \
    const QString nr4Fixture_ = (path);                                                            \
    if (!QFileInfo::exists(nr4Fixture_)) {                                                         \
      if (nr4test::inCi()) QFAIL(qPrintable(nr4test::missingFixture(nr4Fixture_)));                \
      QSKIP(qPrintable(nr4test::missingFixture(nr4Fixture_)));                                     \
    }                                                                                              \
  } while (false)

// A test this system cannot run (what it needs is not on this platform): skipped, naming what
// is missing; in CI, where the platform is meant to have it, a failure.
#define NR4_SKIP_UNLESS_CI(missing)                                                                \
  do {                                                                                             \
    if (nr4test::inCi()) QFAIL(qPrintable(nr4test::missingFixture(QStringLiteral(missing))));      \
    QSKIP(qPrintable(nr4test::missingFixture(QStringLiteral(missing))));                           \
  } while (false)

// Needs the schema set, then checks that the schema accepts the file.
#define NR4_VERIFY_SCHEMA(xml)                                                                     \
  do {                                                                                             \
    NR4_REQUIRE_FIXTURE(nr4test::schemaFile());                                                    \
    const nr4test::SchemaVerdict nr4Verdict_ = nr4test::validateAgainstSchema(xml);                \
    QVERIFY2(nr4Verdict_.ran, qPrintable(nr4Verdict_.why));                                        \
    QVERIFY2(nr4Verdict_.accepted, qPrintable(nr4Verdict_.why));                                   \
  } while (false)
