// The virtual 80 x 25 text screen: the one truth of what is shown. Everything the
// program draws goes here; the key reader hands it to the terminal while it waits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace tui {

using platform::Cell;
constexpr int kCols = platform::kScreenCols;
constexpr int kRows = platform::kScreenRows;

// A DOS attribute from foreground 0..15 and background 0..15.
constexpr unsigned char Attr(int fore, int back) {
  return static_cast<unsigned char>((fore & 15) + 16 * (back & 15));
}
constexpr int ForeOf(unsigned char attr) {
  return attr & 15;
}
constexpr int BackOf(unsigned char attr) {
  return attr >> 4;
}

// A rectangle of cells copied off the screen.
struct SavedArea {
  int left = 0, top = 0, right = -1, bottom = -1;
  std::vector<Cell> cells;
  bool Contains(int col, int row) const {
    return col >= left && col <= right && row >= top && row <= bottom;
  }
  Cell& At(int col, int row) { return cells[(row - top) * (right - left + 1) + (col - left)]; }
};

// Coordinates are 1-based (column, row); everything outside the screen is clipped.
class Screen {
 public:
  Screen();

  Cell Get(int col, int row) const;
  void Put(int col, int row, unsigned char ch, unsigned char attr);
  void PutChar(int col, int row, unsigned char ch);  // keeps the attribute
  void SetAttr(int col, int row, unsigned char attr);
  // Writes text from (col, row) to the right, cut at the screen edge.
  void Write(int col, int row, std::string_view text, unsigned char attr);
  // Writes text keeping the attributes that stand there.
  void WriteChars(int col, int row, std::string_view text);
  void Fill(int left, int top, int right, int bottom, unsigned char ch, unsigned char attr);
  void FillAttr(int left, int top, int right, int bottom, unsigned char attr);
  void Clear(unsigned char attr = 0x07);
  // The characters of one row from col, len cells long.
  std::string ReadText(int col, int row, int len) const;

  SavedArea Save(int left, int top, int right, int bottom) const;
  void Restore(const SavedArea& area);

  void SetCursor(int col, int row);
  int CursorCol() const { return image_.cursorCol; }
  int CursorRow() const { return image_.cursorRow; }
  void ShowCursor(bool visible);
  bool CursorVisible() const { return image_.cursorVisible; }
  void SetCursorShape(platform::CursorShape shape);

  const platform::ScreenImage& Image() const { return image_; }
  // Grows with every change, so a presenter can tell whether to send the screen.
  unsigned long Generation() const { return generation_; }

 private:
  static bool Inside(int col, int row) {
    return col >= 1 && col <= kCols && row >= 1 && row <= kRows;
  }
  Cell& At(int col, int row) { return image_.cells[row - 1][col - 1]; }

  platform::ScreenImage image_;
  unsigned long generation_ = 1;
};

// The program's screen.
Screen& Scr();

}  // namespace tui
