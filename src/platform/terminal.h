// The seam between the program's 80 x 25 text screen and a real terminal.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

// One screen cell as in video memory: a code-page-437 character and a DOS attribute
// (foreground 0..15 + 16 x background 0..15; backgrounds 8..15 are bright, never blinking).
struct Cell {
  unsigned char ch = ' ';
  unsigned char attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { kUnderline, kBlock };

struct ScreenImage {
  std::array<std::array<Cell, kScreenCols>, kScreenRows> cells{};
  int cursorCol = 1;  // 1-based
  int cursorRow = 1;
  bool cursorVisible = false;
  CursorShape cursorShape = CursorShape::kUnderline;
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// The 16 DOS colours in DOS order (1 blue, 4 red, 6 brown, ...), VGA values.
const std::array<Rgb, 16>& StandardPalette();

struct InputEvent {
  enum class Type { kKey, kMouse, kMacro };
  Type type = Type::kKey;
  // kKey: the key code (plain code-page code, or 128 + scan code);
  // kMacro: Alt-1..Alt-9 as 1..9, Alt-0 as 10.
  unsigned char key = 0;
  // kMouse: the pointer cell (1-based) and the buttons held after the event.
  int col = 0;
  int row = 0;
  bool left = false;
  bool right = false;
  // kKey: the code is a character typed as text, not a key (typed "ö" is 148 like Alt-T).
  bool typed = false;
};

struct Modifiers {
  bool known = false;  // whether the terminal reports modifier keys held alone
  bool alt = false;
  bool ctrl = false;
};

// A 320 x 200 picture with a palette of 256 entries (6 bits per channel).
struct Picture {
  std::array<Rgb, 256> palette{};
  std::vector<std::uint8_t> pixels;  // 64000 bytes, row by row
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the image; only what changed since the last call needs to be sent.
  virtual void Present(const ScreenImage& image) = 0;
  // Waits up to timeoutMs (0 = only look) for one input event.
  virtual bool Poll(int timeoutMs, InputEvent& event) = 0;
  virtual void Bell() = 0;
  virtual Modifiers HeldModifiers() = 0;

  // Colours 0..15 are shown with these values where the terminal can set colours; false
  // where it cannot (it then keeps showing its own colours).
  virtual bool SetPalette(const std::array<Rgb, 16>& palette) = 0;
  // How many background colours the terminal can tell apart: 16, or 8 where the bright
  // backgrounds 8..15 show as their dark colours.
  virtual int BackgroundColours() const { return 16; }
  // Frame corners shown rounded (the cells keep their codes).
  virtual void SetRoundedCorners(bool on) = 0;
  // Shows a picture in place of the text screen until the next Present; false when the
  // terminal cannot show one (fewer than 256 colours).
  virtual bool ShowPicture(const Picture& picture) = 0;
};

}  // namespace platform
