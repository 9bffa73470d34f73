#pragma once
// Registration of Qt Test classes, so that one executable per subsystem runs them all.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace nr4test {
using Factory = std::function<std::unique_ptr<QObject>()>;
std::vector<Factory>& registry();
struct Registrar {
  explicit Registrar(Factory f) { registry().push_back(std::move(f)); }
};
} // namespace nr4test

#define NR4_TEST(Class)                                                                            \
  static const nr4test::Registrar registrar_##Class{[] { return std::make_unique<Class>(); }};
