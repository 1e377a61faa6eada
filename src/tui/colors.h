// The colour settings of the screen elements (the profile keeps them; palettes and
// the colour dialog change them). Values are DOS colours 0..15.
#pragma once

namespace tui {

struct ColorSettings {
  int backFore = 9, backBack = 1;   // desktop
  int pullChar = 4;                 // hot letters of menus and choice bars
  int pullFore = 0, pullBack = 7;   // menus
  int abarFore = 15, abarBack = 0;  // selection bar
  int fussFore = 0, fussBack = 7;   // footer line
  int helpFore = 15, helpBack = 3;  // help window
  int msgwFore = 15, msgwBack = 3;  // message windows
  int editFore = 0, editBack = 7;   // input fields
  int kartFore = 0, kartBack = 3;   // card form
};

// The colours in force.
ColorSettings& Colors();

}  // namespace tui
