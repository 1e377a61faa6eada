// The hot letter of a menu text, one rule for the menu bar, the menu windows and the
// line lists: "|" marks the next character as the hot letter and is not shown; a "|"
// before a blank or at the end marks none. Without "|" the hot letter is the first
// upper-case letter A..Z of the text; a text without either has none.
#pragma once

#include <string>
#include <string_view>

namespace tui {

// Where the hot letter stands in the shown text, or -1.
int HotLetterIndex(std::string_view text);
// The text without its "|".
std::string ShownText(std::string_view text);
// The hot letter upper-cased (code page 437), 0 for none.
unsigned char HotLetter(std::string_view text);

}  // namespace tui
