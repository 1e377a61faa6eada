// The macro editor: the ten texts that Alt-1..Alt-0 type, edited together in one window.
#pragma once

namespace tui {

constexpr int kMacroCount = 10;
constexpr int kMacroWidth = 65;

// Shows the ten macros of the key reader beside their keys and edits them with the text
// editor (its footer hint meanwhile) until Esc or F10; what was typed is kept, without
// trailing blanks. Macros do not play while they are edited.
void EditMacros();

}  // namespace tui
