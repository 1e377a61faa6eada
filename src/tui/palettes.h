// The predefined colour sets and the two lists of the colour commands: the palette list
// and the list of screen elements whose colours the colour chooser sets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tui/colors.h"

namespace tui {

constexpr int kPaletteCount = 12;

// Palette 1..12.
const ColorSettings& PaletteColours(int palette);

// The lines of the palette list (CP437, menu text format).
const std::vector<std::string>& PaletteListLines();
// The palette that a line of the palette list sets (1-based line), 0 for the others.
int PaletteOfLine(int line);

// The palette list: every chosen palette line becomes the colours in force and then
// changed runs (the caller rebuilds the screen; the list is closed meanwhile). The list
// stays until Esc or its first line ("Zurück").
void RunPaletteList(const std::function<void()>& changed);

// The lines of the screen element list (CP437, menu text format).
const std::vector<std::string>& ScreenElementLines();
// The foreground and background setting that an element line (1-based) stands for.
struct ColourPair {
  int ColorSettings::*fore;
  int ColorSettings::*back;
};
ColourPair ColoursOfElement(int line);

// The screen element list: every chosen element opens the colour chooser for its pair;
// when the chooser is left accepting, changed runs. The list stays until Esc.
void RunScreenColourList(const std::function<void()>& changed);

}  // namespace tui
