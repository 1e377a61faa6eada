// The pull-down menu bar: up to 8 menus of up to 20 entries, built from a flat text
// definition and driven by keyboard and mouse. The program edits the definition's
// slots (check marks, texts with values) and calls RunMenu in its main loop; every run
// parses the definition again.
//
// Definition format, one slot per string (CP437, up to 30 characters):
//   "\Title"  opens a new menu (the rest of the slot, blanks included, is its title)
//   "\\"      ends the definition
//   "-"       a separator line
//   other     an entry of the menu opened last
// "|" marks the next character as the hot letter and is not shown; without it the hot
// letter is the first upper-case letter A..Z.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "tui/window.h"

namespace tui {

constexpr int kMenuSlots = 150;
constexpr int kMenuSlotWidth = 30;
constexpr int kMaxMenus = 8;
constexpr int kMaxMenuEntries = 20;

// The 150 definition slots; Slot(1) .. Slot(150).
struct MenuDefinition {
  std::array<std::string, kMenuSlots> slots;

  std::string& Slot(int n) { return slots[n - 1]; }
  const std::string& Slot(int n) const { return slots[n - 1]; }
  // Stores text cut to the slot width.
  void SetSlot(int n, std::string_view text) {
    Slot(n) = std::string(text.substr(0, kMenuSlotWidth));
  }
};

// What a run ended with: the current menu (1..) and entry (0 = none chosen).
struct MenuChoice {
  int menu = 1;
  int entry = 0;
};

// Hooks; each may be empty.
using MenuKeyHook = std::function<void(unsigned char key, int menu, int entry)>;
using MenuItemHook = std::function<void(int menu, int entry)>;  // entry 0: no window open
using MenuActionHook = std::function<void()>;

// Forgets the parsed menu, empties the hooks and sets the layout and colour defaults,
// current menu 1, entry 0, every remembered entry to 1 and the pulled-down state off.
void ResetMenu();

// The seven menu colours (DOS colours 0..15): normal text, background, hot letter,
// selected title background, highlight text, selected entry background, frame. On a
// monochrome screen the fixed monochrome set is used instead.
void SetMenuColours(int normal, int background, int hot, int titleBack, int highlight,
                    int entryBack, int frame);
// Whether the screen is monochrome (default: colour); ResetMenu picks the default set by it.
void SetMenuMonochrome(bool monochrome);

// Builds the menus from the definition. A malformed definition ends the program with
// "PullDown-Error " and a number on standard output (exit code 0).
void ParseMenu(const MenuDefinition& definition);

// Parses, draws the bar and runs until an entry is chosen, a key hook calls FinishRun,
// or Esc on the bare bar quits (then quit becomes true, when Escape-quits is on; it is
// never cleared here).
MenuChoice RunMenu(const MenuDefinition& definition, bool& quit);
// For key hooks: ends the running RunMenu after the hook returns (Alt-X, F3, F5).
void FinishRun();

// Makes that entry current and remembered, redraws the bar, opens the window if menus
// are pulled down and ends the running loop as if Enter had been pressed.
void SelectMenuItem(int menu, int entry);
// Removes the open window (restoring what lay under it) and remembers the current
// entry; the pulled-down state stays, so the next run reopens it.
void CloseMenuWindow();
// Close the window if one is shown and remember that it was / reopen it. For commands
// that redraw the screen under an open menu (also after editing the definition and
// calling ParseMenu, to show the changed texts).
void HideMenu();
void ShowMenuAgain();
// Draws the bar; without force only when the highlighted title changed since the last
// drawing.
void DrawMenuBar(bool force);
// Whether the bar with its titles has been drawn since the engine was reset: its row
// then is the bar's.
bool MenuBarDrawn();
// Closes the window if shown (at the end of the program).
void FinishMenu();

// The current menu (1..) and entry (0 = no window open) as the shell's dispatch and
// F1 help read them.
int CurrentMenu();
int CurrentMenuEntry();
// Whether a menu window is wanted; survives between runs.
bool MenuPulledDown();
bool MenuWindowShown();
// Number of menus of the last parse.
int MenuCount();

void SetMenuKeyHook(MenuKeyHook hook);      // every key, before the menu acts on it
void SetMenuItemHook(MenuItemHook hook);    // highlighted entry changed (footer help line)
void SetMenuAltHook(MenuActionHook hook);   // Alt went down
void SetMenuCtrlHook(MenuActionHook hook);  // Ctrl went down
void SetMenuIdleHook(MenuActionHook hook);  // every idle period, alternating with the item hook

// Layout (ResetMenu sets the defaults in brackets).
void SetMenuBarRow(int row);               // [1]
void SetMenuStartColumn(int column);       // [1]
void SetMenuGap(int gap);                  // [2] blanks between titles
void SetMenuFrameStyle(FrameStyle style);  // [single]
void SetMenuShadow(bool on);               // [off] set it from the shadow setting
void SetMenuEscapeQuits(bool on);          // [on] Esc on the bare bar ends the run with quit
void SetMenuNoFill(bool on);               // [off] on: entries are not padded to the width
void SetMenuSeparatorMark(bool on);        // [off] "│" at column 72
void SetMenuIdlePeriod(int seconds);       // [5]

}  // namespace tui
