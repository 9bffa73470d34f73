#pragma once
// The menu bar of the main window, as one table in the order of the menu: each entry's control
// name, texts and hint, and for an item the command it runs, which names the window it opens.
// The main window builds its menu from the table and so needs to know none of the windows.
#include <span>

namespace nr4 {

class AppFrame;

enum class MenuKind { Menu, Item, Separator, End };

// Control name, English text, hint (always English), French text (null: the English text
// stays), and the command of an item: null while the command's window does not exist yet, which
// leaves the item shown and unable to be chosen.
struct MenuEntry {
  MenuKind kind;
  const char* object;
  const char* english;
  const char* hint;
  const char* french;
  void (*run)(AppFrame& frame);
};

std::span<const MenuEntry> menuTable();

} // namespace nr4
