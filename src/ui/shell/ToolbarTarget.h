#pragma once
// What a child window of the main window does with a press of the main toolbar: it acts on
// its own list or form. Windows that have no use for the toolbar leave it alone.

namespace nr4 {

enum class ToolbarCommand {
  FirstPage,
  PriorPage,
  PriorRecord,
  Locate,
  NextRecord,
  NextPage,
  LastPage,
  Select,
  Insert,
  Change,
  Delete,
  PreviousValue,
  Help,
};

class ToolbarTarget {
public:
  virtual ~ToolbarTarget() = default;
  virtual void toolbarCommand(ToolbarCommand command) = 0;
};

} // namespace nr4
