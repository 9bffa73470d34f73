#include "TestMain.h"

#ifdef NR4_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QTest>

namespace nr4test {
std::vector<Factory>& registry() {
  static std::vector<Factory> r;
  return r;
}
} // namespace nr4test

int main(int argc, char** argv) {
  TestApplication app(argc, argv);
  int failed = 0;
  for (const auto& make : nr4test::registry()) {
    auto test = make();
    failed += QTest::qExec(test.get(), argc, argv);
  }
  return failed == 0 ? 0 : 1;
}
