#include "TestMain.h"

#if defined(NR4_TEST_GUI)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(NR4_TEST_PAINT) // paints and measures fonts, with no widget
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QMetaMethod>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <cstdio>

namespace nr4test {
std::vector<Factory>& registry() {
  static std::vector<Factory> r;
  return r;
}
} // namespace nr4test

namespace {
// Test functions named on the command line; a class with none of them is passed over, so
// that one function of one class can be run on its own.
QStringList namedFunctions(const QStringList& args) {
  QStringList names;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a.startsWith(u'-')) {
      if (a == QLatin1String("-o") || a == QLatin1String("-maxwarnings") ||
          a == QLatin1String("-eventdelay") || a == QLatin1String("-keydelay") ||
          a == QLatin1String("-mousedelay"))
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
    if (names.contains(QString::fromLatin1(m->method(i).name()))) return true;
  return false;
}

// Each class runs in a process of its own, so that nothing a class leaves behind (Qt's skip
// state, program-wide values) reaches the next one: "--class NAME" runs that one class here;
// without it, the executable runs itself once per class.
int runEachInItsOwnProcess(const QStringList& args, const QStringList& classes) {
  int failed = 0;
  for (const QString& name : classes) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(args.first(), QStringList{QStringLiteral("--class"), name} + args.mid(1));
    if (!child.waitForStarted() || !child.waitForFinished(-1) ||
        child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
      std::fprintf(stderr, "%s failed\n", qPrintable(name));
      ++failed;
    }
  }
  return failed;
}
} // namespace

int main(int argc, char** argv) {
  // "--class NAME" is ours; Qt Test is given the rest.
  QString only;
  std::vector<char*> qtArgs;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::string_view(argv[i]) == "--class" && i + 1 < argc) {
      only = QString::fromLocal8Bit(argv[++i]);
      continue;
    }
    qtArgs.push_back(argv[i]);
  }
  int qtArgc = int(qtArgs.size());
  qtArgs.push_back(nullptr);
  TestApplication app(qtArgc, qtArgs.data());
  const QStringList args = QCoreApplication::arguments();
  const QStringList names = namedFunctions(args);

  std::vector<std::unique_ptr<QObject>> tests;
  QStringList classes;
  for (const auto& make : nr4test::registry()) {
    auto test = make();
    const QString name = QString::fromLatin1(test->metaObject()->className());
    if (!only.isEmpty() && name != only) continue;
    if (!names.isEmpty() && !hasAny(*test, names)) continue;
    classes << name;
    tests.push_back(std::move(test));
  }
  if (!only.isEmpty() && tests.empty()) {
    std::fprintf(stderr, "no test class %s here\n", qPrintable(only));
    return 1;
  }
  if (tests.size() > 1) {
    tests.clear();
    return runEachInItsOwnProcess(args, classes) == 0 ? 0 : 1;
  }
  int failed = 0;
  for (auto& test : tests)
    failed += QTest::qExec(test.get(), qtArgc, qtArgs.data());
  return failed == 0 ? 0 : 1;
}
