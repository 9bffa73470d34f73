#pragma once
// What a printing window's test stands on: directories of its own, scripted messages and
// printers, and the settings file the windows read and write.
#include "ScriptedMessages.h"
#include "ScriptedPrinters.h"
#include "TestDirs.h"
#include "UiHelpers.h"
#include "core/shell/ProfileFile.h"

namespace nr4test {

struct PrintingDesk {
  // The printers the computer has (none: the pages go to PDF files) and its default one.
  explicit PrintingDesk(QStringList printerNames = {}, QString defaultPrinter = {})
      : printers(std::move(printerNames), std::move(defaultPrinter)) {}
  // A window a test left open holds the settings file: it goes first.
  ~PrintingDesk() { deleteWindowsLeft(); }
  PrintingDesk(const PrintingDesk&) = delete;
  PrintingDesk& operator=(const PrintingDesk&) = delete;

  QString iniPath() const { return dirs.root() + QStringLiteral("Corvane.ini"); }

  TestDirs dirs;
  ScriptedMessages msgs;
  ScriptedPrinters printers;
  nr4::ProfileFile settings{iniPath()};
};

} // namespace nr4test
