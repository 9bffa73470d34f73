#pragma once
// A start-up directory and a data directory of the test's own, pointed at by the
// program-wide settings for the test's life; the settings are put back afterwards.
#include "core/base/ErrorManager.h"
#include "core/base/Globals.h"

#include <QDir>
#include <QTemporaryDir>

namespace nr4test {

class TestDirs {
public:
  TestDirs() : saved_(nr4::G) {
    QDir(root_.path()).mkpath(QStringLiteral("start"));
    QDir(root_.path()).mkpath(QStringLiteral("data"));
    nr4::G = nr4::Globals{};
    nr4::G.StartPath = startPath();
    nr4::G.setDataPath(dataPath());
    nr4::ErrorManager::instance().setLanguage(0);
  }
  ~TestDirs() {
    nr4::G = saved_;
    nr4::ErrorManager::instance().setLanguage(saved_.Language);
  }
  TestDirs(const TestDirs&) = delete;
  TestDirs& operator=(const TestDirs&) = delete;

  QString root() const { return root_.path() + u'/'; }
  QString startPath() const { return root() + QStringLiteral("start/"); }
  QString dataPath() const { return root() + QStringLiteral("data/"); }

private:
  nr4::Globals saved_;
  QTemporaryDir root_;
};

} // namespace nr4test
