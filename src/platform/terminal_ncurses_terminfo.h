// A thin layer over the terminfo database (ncurses' setupterm and friends); <term.h>
// defines a macro for every capability name, so it is included in one file only.
#pragma once

#include <string>

namespace platform::terminfo {

// Loads the description of terminal type `term` for output on fd; false with a reason
// when the type is unknown.
bool Load(const char* term, int fd, std::string& error);
void Unload();

// A string capability, with parameters filled in and padding removed; "" when absent.
std::string Str(const char* cap);
std::string Str(const char* cap, int p1, int p2 = 0, int p3 = 0, int p4 = 0);
// A numeric capability, -1 when absent.
int Num(const char* cap);
bool Flag(const char* cap);

}  // namespace platform::terminfo
