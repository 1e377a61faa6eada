/*
 * Supplies ready-made colour sets and runs the two lists through which the user changes the
 * colours in force. Both lists work alike: ChooseLine returns a 1-based line, a table turns it
 * into a palette number or a pair of member pointers, the result is written to the shared
 * Colors(), and the caller's callback runs after that write. The line texts and the lookup tables
 * are tied only by position, so a line added or moved in one has to be changed in the other too.
 */
#include "tui/palettes.h"

#include <array>

#include "platform/cp437.h"
#include "tui/dialogs.h"
#include "tui/linelist.h"

namespace tui {

namespace {

// The values in the order desktop, menu (text, background, hot letter), selection bar,
// footer, help window, message window, input field, card.
constexpr ColorSettings Set(int backFore, int backBack, int pullFore, int pullBack, int pullChar,
                            int abarFore, int abarBack, int fussFore, int fussBack, int helpFore,
                            int helpBack, int msgwFore, int msgwBack, int editFore, int editBack,
                            int kartFore, int kartBack) {
  ColorSettings c;
  c.backFore = backFore;
  c.backBack = backBack;
  c.pullFore = pullFore;
  c.pullBack = pullBack;
  c.pullChar = pullChar;
  c.abarFore = abarFore;
  c.abarBack = abarBack;
  c.fussFore = fussFore;
  c.fussBack = fussBack;
  c.helpFore = helpFore;
  c.helpBack = helpBack;
  c.msgwFore = msgwFore;
  c.msgwBack = msgwBack;
  c.editFore = editFore;
  c.editBack = editBack;
  c.kartFore = kartFore;
  c.kartBack = kartBack;
  return c;
}

// Row n is palette n, counted from 1. In the third row the desktop is 3 on 8, the menu text 0 on 3
// and the hot letter 14.
constexpr std::array<ColorSettings, kPaletteCount> kPalettes = {
    Set(9, 1, 0, 7, 4, 15, 0, 0, 7, 15, 3, 15, 3, 0, 7, 0, 3),
    Set(15, 7, 0, 7, 4, 15, 0, 0, 7, 15, 3, 15, 3, 0, 7, 15, 1),
    Set(3, 8, 0, 3, 14, 15, 8, 3, 8, 7, 1, 15, 1, 8, 7, 7, 8),
    Set(1, 7, 14, 1, 11, 15, 6, 14, 1, 0, 3, 7, 1, 0, 7, 1, 7),
    Set(11, 7, 11, 3, 14, 15, 1, 11, 3, 15, 3, 15, 3, 0, 7, 0, 3),
    Set(1, 8, 7, 1, 15, 15, 4, 3, 1, 15, 3, 15, 1, 15, 8, 11, 1),
    Set(8, 0, 7, 8, 14, 15, 0, 7, 8, 8, 3, 8, 7, 7, 8, 8, 7),
    Set(9, 0, 1, 11, 0, 15, 5, 1, 11, 0, 13, 0, 14, 0, 3, 0, 12),
    Set(0, 15, 0, 15, 6, 15, 0, 0, 15, 0, 15, 0, 15, 15, 7, 0, 15),
    Set(13, 6, 0, 14, 4, 15, 4, 0, 12, 15, 3, 15, 3, 0, 7, 15, 1),
    Set(2, 3, 0, 10, 13, 15, 2, 0, 10, 15, 4, 15, 4, 0, 7, 10, 2),
    Set(4, 5, 0, 12, 15, 15, 4, 0, 12, 15, 3, 15, 2, 0, 7, 0, 13),
};

// The palette of each line of the list; the list does not show them in table order.
constexpr std::array<int, 18> kPaletteOfLine = {0, 0, 0, 1, 2, 0,  4, 5,  0,
                                                3, 6, 7, 8, 9, 10, 0, 11, 12};

// Both the line first selected and the one that leaves the list; it must stay the number of the
// "Zurück" line.
constexpr int kBackLine = 1;

// Entry n - 1 belongs to line n of ScreenElementLines, so both must keep the same order. The first
// two entries share pullBack: a new background for the hot letter also changes that of the menu
// text.
const std::array<ColourPair, 9> kElementColours = {{
    {&ColorSettings::pullFore, &ColorSettings::pullBack},
    // The hot letter stands on the menu background.
    {&ColorSettings::pullChar, &ColorSettings::pullBack},
    {&ColorSettings::abarFore, &ColorSettings::abarBack},
    {&ColorSettings::backFore, &ColorSettings::backBack},
    {&ColorSettings::kartFore, &ColorSettings::kartBack},
    {&ColorSettings::fussFore, &ColorSettings::fussBack},
    {&ColorSettings::helpFore, &ColorSettings::helpBack},
    {&ColorSettings::msgwFore, &ColorSettings::msgwBack},
    {&ColorSettings::editFore, &ColorSettings::editBack},
}};

}  // namespace

// There is no range check. The 0 that PaletteOfLine gives for lines without a palette must not get
// here, as it would index -1.
const ColorSettings& PaletteColours(int palette) {
  return kPalettes[palette - 1];
}

// Built on the first call and kept, so the returned reference stays valid. The marks keep lines
// with the same initial apart: of the three that begin with B, one answers to B, one to 2 and one
// to U.
const std::vector<std::string>& PaletteListLines() {
  static const std::vector<std::string> lines = {
      Cp("Zurück               [ESC] "),
      "-",
      "Farben der |Nova-Serie",
      "Farben der QX-Serie",
      "-",
      "Blau-graue Palette",
      "Cyan Palette",
      "-",
      "|Grau-cyan    (nur EGA/VGA)",
      "Blau-grau |2  (nur EGA/VGA)",
      "|Nachtdesign  (nur EGA/VGA)",
      "B|unt         (nur EGA/VGA)",
      "|Albino       (nur EGA/VGA)",
      "|Pizza        (nur EGA/VGA)",
      "-",
      Cp("Grün   (für Pas|tellfarben)"),
      Cp("|Rot    (für Pastellfarben)"),
  };
  return lines;
}

int PaletteOfLine(int line) {
  if (line < 1 || line >= static_cast<int>(kPaletteOfLine.size())) return 0;
  return kPaletteOfLine[line];
}

void RunPaletteList(const std::function<void()>& changed) {
  int selected = kBackLine;
  for (;;) {
    const int line = ChooseLine(PaletteListLines(), selected);
    // The first line has palette 0, so it has to be caught before the lookup below.
    if (line == 0 || line == kBackLine) return;
    Colors() = PaletteColours(PaletteOfLine(line));
    changed();
  }
}

const std::vector<std::string>& ScreenElementLines() {
  static const std::vector<std::string> lines = {
      Cp("Pulldownmenü..."),  "Direktbuchstabe...",    "Auswahlbalken...",
      "Hintergrund...",       "Karteikarte...",        Cp("Fußzeile..."),
      "H|ilfetextfenster...", "Nachrichtenfenster...", "Eingabefelder...",
  };
  return lines;
}

// Expects a line from 1 to 9; the index is not checked.
ColourPair ColoursOfElement(int line) {
  return kElementColours[line - 1];
}

void RunScreenColourList(const std::function<void()>& changed) {
  int selected = 1;
  while (const int line = ChooseLine(ScreenElementLines(), selected)) {
    const ColourPair pair = ColoursOfElement(line);
    // The chooser works on copies, so leaving it without accepting keeps Colors() as it was and
    // skips the callback.
    int fore = Colors().*pair.fore;
    int back = Colors().*pair.back;
    if (!ChooseColours(fore, back)) continue;
    Colors().*pair.fore = fore;
    Colors().*pair.back = back;
    changed();
  }
}

}  // namespace tui
