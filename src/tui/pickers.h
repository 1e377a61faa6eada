// The pickers the key reader opens on Ctrl-A (ASCII table) and Ctrl-S (special
// characters) anywhere in the program; the chosen character arrives as if typed.
#pragma once

#include <array>

namespace tui {

// Both return the chosen code, or 0 when cancelled. Each refuses to open over itself
// (returns 0). The ASCII picker opens on the code chosen last.
unsigned char PickAscii();
unsigned char PickSpecial();

// Connects both pickers to the key reader (call after the terminal is installed).
void InstallPickers();

// The special characters in the order the picker offers them (CP437 codes).
inline constexpr std::array<unsigned char, 38> kSpecialChars = {
    132, 148, 131, 147, 133, 149, 160, 162, 134, 237, 142, 153, 143, 129, 145, 150, 146, 151, 137,
    163, 136, 154, 138, 135, 130, 128, 144, 164, 139, 165, 140, 152, 141, 155, 161, 225, 173, 168};

// The ASCII picker's state: the selected code and the first code of the visible 8 x 8
// block (a multiple of 8, 0..192). AsciiGridMove applies one key to it (exposed for
// tests); unknown keys leave it unchanged.
struct AsciiGrid {
  int selected = 65;
  int blockStart = 64;
};
void AsciiGridMove(AsciiGrid& grid, unsigned char key);

}  // namespace tui
