// The program's menu as the menu engine runs it: the definition and the help lines
// built from the menu table (shell/menutable.h), the texts that show a setting (check
// marks, numbers, outputs) and the footer's hint lines.
#pragma once

#include <string>

#include "session/session.h"
#include "session/settings.h"
#include "shell/menutable.h"
#include "tui/menu.h"

namespace shell {

using session::TrainingSwitch;
using enum session::TrainingSwitch;

constexpr int kMenuHelpWidth = 59;
constexpr unsigned char kCheckMark = 251;  // √

tui::MenuDefinition& MainMenu();
// The help line of a place (entry 0: the title's); empty for separators and places that
// do not exist.
const std::string& MenuHelpLine(int menu, int entry);
const std::string& MenuHelpLine(EntryId id);

int MenuSlot(int menu, int entry);
// The text as the definition holds it (hot-letter mark included); empty outside.
const std::string& MenuEntryText(int menu, int entry);
const std::string& MenuEntryText(EntryId id);
bool IsSeparator(int menu, int entry);

// Fills the definition and the help lines, then the setting-dependent texts.
void BuildMenu(const Settings& settings);
// Rewrites every text that shows a setting and every check mark from the settings.
void UpdateMenuTexts(const Settings& settings);

// The hint lines shown while Alt or Ctrl is held and when the program idles (CP437).
const std::string& AltHintLine();
const std::string& CtrlHintLine();
const std::string& IdleHintLine();

// Whether a switch entry shows its check mark ("√" as its last character).
bool HasCheckMark(EntryId id);

}  // namespace shell
