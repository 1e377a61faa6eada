// A list of lines to choose from, drawn like a menu window: the palette list, the list
// of screen elements of the colour dialog. Lines use the menu's text format: "-" is a
// separator, "|" marks the hot letter (tui/hotletter.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tui {

// Opens the list centred on the screen in the menu colours, with the line selected
// (1-based; a separator or a line out of range selects the first line that can be
// chosen), and waits. Up/Down (and mouse moves) walk the lines and wrap, Home/End and
// PgUp/PgDn go to the first/last line, Enter or the left button take the selected
// line, a hot letter takes its line at once; Esc or the right button end with 0. The
// window is closed again before the call returns; selected keeps the last selection, so
// a caller that stays in its list opens it again where the user was.
int ChooseLine(const std::vector<std::string>& lines, int& selected, std::string_view title = {});

}  // namespace tui
