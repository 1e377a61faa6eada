// From a menu choice or a direct key to the command that owns it.
#pragma once

#include "session/session.h"

namespace shell {

using session::Session;
using Command = void (*)(Session&);

// The command of a menu entry; nullptr for titles, separators and entries that do not
// exist.
Command CommandOf(int menu, int entry);

// Runs the command of the entry and checkpoints the box (cardbox::Checkpoint); titles
// and separators do nothing.
void DispatchCommand(Session& session, int menu, int entry);

struct MenuEntryRef {
  int menu = 0;
  int entry = 0;
  bool operator==(const MenuEntryRef&) const = default;
};

// The menu entry whose command a direct key runs; {0, 0} for keys with a procedure of
// their own (F1, F3, F5, Alt-X, Alt-F4, "!", """) and for keys that are none.
MenuEntryRef DirectKeyEntry(unsigned char key);

// The key hook of the menu: runs the command of a direct key (F2, PgDn, Alt-V, ...)
// whatever entry is highlighted.
void HandleDirectKey(Session& session, unsigned char key, int menu, int entry);

}  // namespace shell
