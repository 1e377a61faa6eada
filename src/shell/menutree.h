// The program's menu: eight pull-down menus, the one-line help of every entry, and the
// entries whose texts show a setting (check marks, numbers, outputs).
#pragma once

#include <array>
#include <string>

#include "session/session.h"
#include "session/settings.h"
#include "tui/menu.h"

namespace shell {

using enum session::MenuNumber;
using session::TrainingSwitch;
using enum session::TrainingSwitch;
using session::Settings;

constexpr int kMenuCount = 8;
constexpr int kMenuHelpWidth = 59;
// The slot of each menu's title; entry k lies in the title's slot + k.
constexpr std::array<int, kMenuCount> kMenuTitleSlots = {1, 17, 34, 46, 65, 74, 95, 109};
constexpr int kMenuEndSlot = 129;
constexpr unsigned char kCheckMark = 251;  // √

// Help lines: row = menu 1..8, column = entry 0..20 (0 = the title's line), CP437.
using MenuHelpTable = std::array<std::array<std::string, 21>, kMenuCount>;

tui::MenuDefinition& MainMenu();
const MenuHelpTable& MenuHelp();
// The help line of an entry; empty for separators and entries that do not exist.
const std::string& MenuHelpLine(int menu, int entry);

int MenuSlot(int menu, int entry);
// The entry's text as the definition holds it (hot-letter mark included).
const std::string& MenuEntryText(int menu, int entry);
// Number of entries of a menu (separators included).
int MenuEntryCount(int menu);
bool IsSeparator(int menu, int entry);

// Fills the definition and the help table, then the setting-dependent texts.
void BuildMenu(const Settings& settings);
// Rewrites every text that shows a setting and every check mark from the settings.
void UpdateMenuTexts(const Settings& settings);

// The hint lines shown while Alt or Ctrl is held and when the program idles (CP437).
const std::string& AltHintLine();
const std::string& CtrlHintLine();
const std::string& IdleHintLine();

// Check marks: the last character of a switch entry is "√" while it is on.
void SetCheckMark(int menu, int entry, bool on);
bool HasCheckMark(int menu, int entry);

}  // namespace shell
