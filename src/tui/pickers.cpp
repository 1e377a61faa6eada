/*
 * Runs two modal character pickers, one over a grid of all 256 codes and one over the list in
 * kSpecialChars. Each public function keeps its selection and an open flag in statics and lends
 * the selection by reference to a short-lived picker object, whose Run loop draws, reads a key and
 * then either moves the selection or returns a code. The key reader is given both functions and is
 * also what the loops read from, so a picker can be asked for again while it is still running; the
 * flag stops that. Grid movement is kept apart from drawing in AsciiGridMove.
 */
#include "tui/pickers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace tui {

namespace {

constexpr int kGridSide = 8;
constexpr int kBlockSize = kGridSide * kGridSide;
// 256 - 64 = 192, the block that shows codes 192 to 255.
constexpr int kLastBlockStart = 256 - kBlockSize;
// Each character is drawn with a blank on either side.
constexpr int kCellWidth = 3;
// Both the number of visible rows and the step of a page key.
constexpr int kSpecialRows = 10;

// Marks a picker as open for as long as it runs, however it is left.
class OpenGuard {
 public:
  // The flag must outlive the guard; the callers pass a static. A copy would clear the flag as
  // soon as the first of the two was destroyed, hence no copying.
  explicit OpenGuard(bool& open) : open_(open) { open_ = true; }
  ~OpenGuard() { open_ = false; }
  OpenGuard(const OpenGuard&) = delete;
  OpenGuard& operator=(const OpenGuard&) = delete;

 private:
  bool& open_;
};

unsigned char SelectionAttr() {
  return Attr(Colors().abarFore, Colors().abarBack);
}

// Shows the block that holds the selection again after a move of the selection.
void FollowSelection(AsciiGrid& grid) {
  while (grid.selected < grid.blockStart) grid.blockStart -= kGridSide;
  while (grid.selected >= grid.blockStart + kBlockSize) grid.blockStart += kGridSide;
}

// Block and selection move by the same amount, so the selection keeps its place in the window.
// With less than a full page above, both move by what is left: block 40 with code 50 becomes block
// 0 with code 10. At block 0 nothing moves.
void PageUp(AsciiGrid& grid) {
  if (grid.blockStart < kBlockSize) {
    grid.selected -= grid.blockStart;
    grid.blockStart = 0;
  } else {
    grid.selected -= kBlockSize;
    grid.blockStart -= kBlockSize;
  }
}

void PageDown(AsciiGrid& grid) {
  // Past 128 a full page would overshoot the last block. Block 160 with code 170 moves by only 32,
  // to block 192 with code 202.
  if (grid.blockStart > kLastBlockStart - kBlockSize) {
    grid.selected += kLastBlockStart - grid.blockStart;
    grid.blockStart = kLastBlockStart;
  } else {
    grid.selected += kBlockSize;
    grid.blockStart += kBlockSize;
  }
}

std::string AsciiTitle(int code) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", code);
  return "M/ ASCII #" + std::string(number);
}

class AsciiPicker {
 public:
  explicit AsciiPicker(AsciiGrid& grid) : grid_(grid) {}

  unsigned char Run() {
    // Moves act directly on the caller's grid, so a copy is needed to undo them on cancel; the
    // next opening then starts from the code chosen last.
    const AsciiGrid before = grid_;
    window_.Open(CentredBox(kGridSide * kCellWidth + 2, kGridSide, AsciiTitle(grid_.selected)));
    for (;;) {
      Draw();
      const unsigned char k = Keys().ReadKey();
      switch (k) {
        case key::kEnter:
          // Choosing code 0 returns the same value as a cancel.
          return static_cast<unsigned char>(grid_.selected);
        case key::kMouseLeftButton:
          // A click on a cell selects and accepts it in one step; a click elsewhere is ignored.
          if (SelectUnderMouse()) return static_cast<unsigned char>(grid_.selected);
          break;
        case key::kEsc:
        case key::kMouseRightButton:
          grid_ = before;
          return 0;
        case key::kF1:
          ShowHelp();
          break;
        default:
          AsciiGridMove(grid_, k);
          break;
      }
    }
  }

 private:
  int CellCol(int column) const { return window_.InnerLeft() + 1 + column * kCellWidth; }

  bool SelectUnderMouse() {
    const MouseState& m = Keys().Mouse();
    const int column = (m.col - CellCol(0)) / kCellWidth;
    const int row = m.row - window_.InnerTop();
    // The division rounds towards zero, so a click one or two columns left of the first cell would
    // also give column 0; the test on m.col itself rules that out.
    if (m.col < CellCol(0) || column >= kGridSide || row < 0 || row >= kGridSide) return false;
    // In block 64, a click on row 3, column 2 selects 64 + 3 * 8 + 2 = 90.
    grid_.selected = grid_.blockStart + row * kGridSide + column;
    return true;
  }

  void Draw() {
    window_.SetTitle(AsciiTitle(grid_.selected));
    for (int i = 0; i < kBlockSize; ++i) {
      const int code = grid_.blockStart + i;
      const unsigned char attr = code == grid_.selected ? SelectionAttr() : window_.Spec().textAttr;
      // Code 0 is drawn as a blank.
      const std::string cell = {' ', static_cast<char>(code == 0 ? ' ' : code), ' '};
      Scr().Write(CellCol(i % kGridSide), window_.InnerTop() + i / kGridSide, cell, attr);
    }
  }

  static void ShowHelp() {
    ShowMessage({Cp("→←↓↑......: Zeichen auswählen"), Cp("Tab.......: nächstes Zeichen"),
                 Cp("Bild ↑/↓..: 64 Zeichen zurück/weiter"), Cp("Pos1/Ende.: Zeichen 0/255"),
                 Cp("Enter.....: Zeichen übernehmen"), Cp("ESC.......: ohne Zeichen zurück")},
                Cp("Hilfe zur ASCII-Zeichen-Auswahl"));
  }

  AsciiGrid& grid_;
  Window window_;
};

// Unlike the grid picker it keeps no copy of the selection, so a selection moved before a cancel
// is still there at the next opening.
class SpecialPicker {
 public:
  explicit SpecialPicker(int& selected) : selected_(selected) {}

  unsigned char Run() {
    window_.Open(CentredBox(36, kSpecialRows, Cp("Sonderzeichen")));
    const WindowSpec& spec = window_.Spec();
    // The hints overwrite the bottom frame line, so they are written after the window is opened.
    // The second is 14 characters long and ends at right - 2, mirroring the offset on the left.
    Scr().Write(spec.left + 2, spec.bottom, Cp(" Enter = Übernehmen "), spec.frameAttr);
    Scr().Write(spec.right - 15, spec.bottom, Cp(" ESC = Zurück "), spec.frameAttr);
    for (;;) {
      Draw();
      const unsigned char k = Keys().ReadKey();
      switch (k) {
        case key::kEnter:
        // A left click accepts the highlighted entry wherever the mouse stands; the position is
        // not looked at.
        case key::kMouseLeftButton:
          return kSpecialChars[selected_];
        case key::kEsc:
        case key::kMouseRightButton:
          return 0;
        case key::kF1:
          ShowHelp();
          break;
        default:
          Move(k);
          break;
      }
    }
  }

 private:
  static constexpr int kCount = static_cast<int>(kSpecialChars.size());

  void Move(unsigned char k) {
    switch (k) {
      case key::kUp:
      case key::kMouseUp:
        selected_ = std::max(selected_ - 1, 0);
        break;
      case key::kDown:
      case key::kMouseDown:
        selected_ = std::min(selected_ + 1, kCount - 1);
        break;
      case key::kPgUp:
        selected_ = std::max(selected_ - kSpecialRows, 0);
        break;
      case key::kPgDn:
        selected_ = std::min(selected_ + kSpecialRows, kCount - 1);
        break;
      case key::kHome:
        selected_ = 0;
        break;
      case key::kEnd:
        selected_ = kCount - 1;
        break;
      default:
        break;
    }
    top_ = std::clamp(top_, selected_ - kSpecialRows + 1, selected_);
  }

  void Draw() {
    // top_ starts at 0 in each new picker while the selection is remembered, so it has to be
    // brought into view before the first drawing: with entry 20 selected, top_ becomes 11 and the
    // entry is on the last row. The lower bound may be negative, but top_ never is.
    top_ = std::clamp(top_, selected_ - kSpecialRows + 1, selected_);
    for (int row = 0; row < kSpecialRows; ++row) {
      const int index = top_ + row;
      std::string text(window_.InnerWidth(), ' ');
      if (index < kCount) {
        char code[16];
        std::snprintf(code, sizeof code, "Code %3d", kSpecialChars[index]);
        text = Cp("     ") + static_cast<char>(kSpecialChars[index]) + "     " + code;
        // Padding to the full width lets the selection bar span the whole row and overwrites what
        // stood there.
        text.resize(window_.InnerWidth(), ' ');
      }
      const unsigned char attr = index == selected_ ? SelectionAttr() : window_.Spec().textAttr;
      Scr().Write(window_.InnerLeft(), window_.InnerTop() + row, text, attr);
    }
  }

  static void ShowHelp() {
    ShowMessage({Cp("↓↑........: Zeichen auswählen"), Cp("Bild ↑/↓..: eine Seite blättern"),
                 Cp("Pos1/Ende.: erstes/letztes Zeichen"), Cp("Enter.....: Zeichen übernehmen"),
                 Cp("ESC.......: ohne Zeichen zurück")},
                Cp("Hilfe zur Sonderzeichen-Auswahl"));
  }

  int& selected_;
  int top_ = 0;
  Window window_;
};

}  // namespace

// Single steps stop at 0 and 255 instead of wrapping and then let the block follow. Home, End and
// the page keys set the block themselves and return early.
void AsciiGridMove(AsciiGrid& grid, unsigned char k) {
  switch (k) {
    case key::kRight:
    case key::kTab:
      grid.selected = std::min(grid.selected + 1, 255);
      break;
    case key::kLeft:
      grid.selected = std::max(grid.selected - 1, 0);
      break;
    case key::kDown:
      // Near the end this can leave the column: from 250 it goes to 255.
      grid.selected = std::min(grid.selected + kGridSide, 255);
      break;
    case key::kUp:
      grid.selected = std::max(grid.selected - kGridSide, 0);
      break;
    case key::kHome:
      grid = {0, 0};
      return;
    case key::kEnd:
      grid = {255, kLastBlockStart};
      return;
    case key::kPgUp:
      PageUp(grid);
      return;
    case key::kPgDn:
      PageDown(grid);
      return;
    default:
      return;
  }
  // The block shifts by whole rows, so its start stays a multiple of 8: Right from 127 to 128
  // moves block 64 to 72.
  FollowSelection(grid);
}

unsigned char PickAscii() {
  static AsciiGrid grid;
  static bool open = false;
  // The test has to come before the guard, or the refused inner call would clear the flag of the
  // picker still running.
  if (open) return 0;
  const OpenGuard guard(open);
  return AsciiPicker(grid).Run();
}

unsigned char PickSpecial() {
  static int selected = 0;
  // This flag is separate from the one in PickAscii, so either picker may open over the other.
  static bool open = false;
  if (open) return 0;
  const OpenGuard guard(open);
  return SpecialPicker(selected).Run();
}

void InstallPickers() {
  Keys().SetAsciiPicker(&PickAscii);
  Keys().SetSpecialPicker(&PickSpecial);
}

}  // namespace tui
