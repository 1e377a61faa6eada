// Key codes as the key reader delivers them: plain keys give their code-page code,
// extended keys 128 + the PC scan code, the mouse a few pseudo-keys.
#pragma once

namespace tui::key {

constexpr unsigned char kCtrlA = 1;
constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kCtrlF = 6;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kCtrlEnter = 10;  // also Ctrl-J
constexpr unsigned char kEnter = 13;
constexpr unsigned char kCtrlK = 11;
constexpr unsigned char kCtrlN = 14;
constexpr unsigned char kCtrlS = 19;
constexpr unsigned char kCtrlT = 20;
constexpr unsigned char kCtrlX = 24;
constexpr unsigned char kCtrlY = 25;
constexpr unsigned char kEsc = 27;
constexpr unsigned char kCtrlMinus = 31;

// Mouse pseudo-keys.
constexpr unsigned char kMouseDown = 127;
constexpr unsigned char kMouseUp = 128;
constexpr unsigned char kMouseLeft = 130;
constexpr unsigned char kMouseRight = 131;
constexpr unsigned char kMouseLeftButton = 133;   // acts as Enter
constexpr unsigned char kMouseRightButton = 134;  // acts as Esc

constexpr unsigned char kF1 = 187;
constexpr unsigned char kF2 = 188;
constexpr unsigned char kF3 = 189;
constexpr unsigned char kF4 = 190;
constexpr unsigned char kF5 = 191;
constexpr unsigned char kF6 = 192;
constexpr unsigned char kF7 = 193;
constexpr unsigned char kF8 = 194;
constexpr unsigned char kF9 = 195;
constexpr unsigned char kF10 = 196;
constexpr unsigned char kHome = 199;
constexpr unsigned char kUp = 200;
constexpr unsigned char kPgUp = 201;
constexpr unsigned char kLeft = 203;
constexpr unsigned char kRight = 205;
constexpr unsigned char kEnd = 207;
constexpr unsigned char kDown = 208;
constexpr unsigned char kPgDn = 209;
constexpr unsigned char kIns = 210;
constexpr unsigned char kDel = 211;
constexpr unsigned char kShiftF10 = 221;
constexpr unsigned char kCtrlF6 = 227;
constexpr unsigned char kAltF4 = 235;
constexpr unsigned char kAltF8 = 239;
constexpr unsigned char kAltF9 = 240;
constexpr unsigned char kAltF10 = 241;
constexpr unsigned char kCtrlLeft = 243;
constexpr unsigned char kCtrlRight = 244;
constexpr unsigned char kCtrlPgDn = 246;
constexpr unsigned char kCtrlPgUp = 254;  // also the start of a macro
constexpr unsigned char kMacroStart = 254;

// Alt-letters by keyboard position: Q..P 144..153, A..L 158..166, Z..M 172..178.
// Returns 0 for characters that have no Alt code.
constexpr unsigned char AltLetter(char letter) {
  constexpr const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  constexpr unsigned char starts[] = {144, 158, 172};
  const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 32) : letter;
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; rows[r][i]; ++i) {
      if (rows[r][i] == upper) return static_cast<unsigned char>(starts[r] + i);
    }
  }
  return 0;
}

// The letter of an Alt code, or 0.
constexpr char LetterOfAlt(unsigned char code) {
  constexpr const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  constexpr unsigned char starts[] = {144, 158, 172};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; rows[r][i]; ++i) {
      if (starts[r] + i == code) return rows[r][i];
    }
  }
  return 0;
}

// The keys with which a user ends the program from anywhere: Alt-X, and Ctrl-C as on
// every other terminal program (the terminal runs raw, so Ctrl-C arrives as a key).
constexpr bool IsEndKey(unsigned char k) {
  return k == kCtrlC || k == AltLetter('X');
}

}  // namespace tui::key
