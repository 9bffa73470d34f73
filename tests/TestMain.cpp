#include "TestMain.h"

#ifdef NR4_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QMetaMethod>
#include <QStringList>
#include <QTest>

namespace nr4test {
std::vector<Factory>& registry() {
  static std::vector<Factory> r;
  return r;
}
} // namespace nr4test

namespace {
// Test functions named on the command line; a class with none of them is passed over, so
// that one function of one class can be run on its own.
QStringList namedFunctions(int argc, char** argv) {
  QStringList names;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a.startsWith(u'-')) {
      if (a == QLatin1String("-o") || a == QLatin1String("-maxwarnings") || a == QLatin1String("-eventdelay") ||
          a == QLatin1String("-keydelay") || a == QLatin1String("-mousedelay"))
        ++i; // an option with a value
      continue;
    }
    names << a.section(u':', 0, 0);
  }
  return names;
}

bool hasAny(const QObject& test, const QStringList& names) {
  const QMetaObject* m = test.metaObject();
  for (int i = m->methodOffset(); i < m->methodCount(); ++i)
    if (names.contains(QString::fromLatin1(m->method(i).name())))
      return true;
  return false;
}
} // namespace

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  const QStringList names = namedFunctions(argc, argv);
  int failed = 0;
  for (const auto& make : nr4test::registry()) {
    auto test = make();
    if (!names.isEmpty() && !hasAny(*test, names))
      continue;
    failed += QTest::qExec(test.get(), argc, argv);
  }
  return failed == 0 ? 0 : 1;
}
