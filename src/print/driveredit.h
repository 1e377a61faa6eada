// The driver editor's three forms (settings, control codes, translation table) and
// the choice of a driver file. The commands ChooseDriver and EditDriver (print.h) run them.
#pragma once

#include <string>
#include <string_view>

#include "print/driver.h"

namespace print {

// The footer text with hint (such as "│ ESC=weiter") at its right end, CP437.
std::string FooterWithHint(std::string_view text, std::string_view hint);

// The settings form drawn from the driver. With nameOnly only the name is edited and
// false means Esc; otherwise every field is edited in turn (Up goes back) until the last
// is left or Esc, and the result is true.
bool EditDriverSettings(Driver& driver, bool nameOnly);

// The control-code grid: description, dot code and the nine code bytes of each entry.
void EditControlCodes(Driver& driver);

// The 16 x 16 translation table.
void EditTranslationTable(Driver& driver);

}  // namespace print
