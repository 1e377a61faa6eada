// From a menu choice or a direct key to the command that owns it.
#pragma once

#include <vector>

namespace shell {

using Command = void (*)();

// The command of a menu entry; nullptr for titles, separators and entries that do not
// exist.
Command CommandOf(int menu, int entry);

// Runs the command of the entry; titles and separators do nothing.
void DispatchCommand(int menu, int entry);

// The command of entries whose module is not there yet:
// "Diese Funktion ist noch nicht verfügbar."
void NotYetAvailable();

struct MenuEntryRef {
  int menu = 0;
  int entry = 0;
  bool operator==(const MenuEntryRef&) const = default;
};
// Every entry that still runs NotYetAvailable, in menu order.
std::vector<MenuEntryRef> UnavailableEntries();

// The key hook of the menu: runs the command of a direct key (F2, PgDn, Alt-V, ...)
// whatever entry is highlighted.
void HandleDirectKey(unsigned char key, int menu, int entry);

}  // namespace shell
