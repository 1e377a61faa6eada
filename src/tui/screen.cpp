/*
 * Keeps the text screen as an in-memory image of cells plus cursor state, which the rest of the
 * program draws into. Coordinates are 1-based columns and rows, and drawing outside the screen is
 * cut off silently, so callers need not clip. The methods that change the image also raise
 * generation_, a count by which a change can be noticed without comparing cells.
 */
#include "tui/screen.h"

#include <algorithm>

namespace tui {

Screen::Screen() {
  Clear();
}

Cell Screen::Get(int col, int row) const {
  // Reading outside the screen yields a default cell, so ReadText still returns its full length
  // there.
  if (!Inside(col, row)) return Cell{};
  return image_.cells[row - 1][col - 1];
}

void Screen::Put(int col, int row, unsigned char ch, unsigned char attr) {
  if (!Inside(col, row)) return;
  At(col, row) = Cell{ch, attr};
  ++generation_;
}

void Screen::PutChar(int col, int row, unsigned char ch) {
  if (!Inside(col, row)) return;
  At(col, row).ch = ch;
  ++generation_;
}

void Screen::SetAttr(int col, int row, unsigned char attr) {
  if (!Inside(col, row)) return;
  At(col, row).attr = attr;
  ++generation_;
}

void Screen::Write(int col, int row, std::string_view text, unsigned char attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Clipping is done per character: text written at column -1 loses its first two characters and
    // the third lands in column 1.
    Put(col + static_cast<int>(i), row, static_cast<unsigned char>(text[i]), attr);
  }
}

void Screen::WriteChars(int col, int row, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    PutChar(col + static_cast<int>(i), row, static_cast<unsigned char>(text[i]));
  }
}

void Screen::Fill(int left, int top, int right, int bottom, unsigned char ch, unsigned char attr) {
  // The bounds are clipped here because At is used without a check; a rectangle wholly outside
  // draws nothing.
  for (int row = std::max(top, 1); row <= std::min(bottom, kRows); ++row) {
    for (int col = std::max(left, 1); col <= std::min(right, kCols); ++col) {
      At(col, row) = Cell{ch, attr};
    }
  }
  ++generation_;
}

void Screen::FillAttr(int left, int top, int right, int bottom, unsigned char attr) {
  for (int row = std::max(top, 1); row <= std::min(bottom, kRows); ++row) {
    for (int col = std::max(left, 1); col <= std::min(right, kCols); ++col) {
      At(col, row).attr = attr;
    }
  }
  ++generation_;
}

void Screen::Clear(unsigned char attr) {
  Fill(1, 1, kCols, kRows, ' ', attr);
}

std::string Screen::ReadText(int col, int row, int len) const {
  std::string text;
  for (int i = 0; i < len; ++i) text.push_back(static_cast<char>(Get(col + i, row).ch));
  return text;
}

// Stores the clipped bounds, not the requested ones, so that Restore can walk exactly the cells
// held. An area wholly off the screen holds none.
SavedArea Screen::Save(int left, int top, int right, int bottom) const {
  SavedArea area;
  area.left = std::max(left, 1);
  area.top = std::max(top, 1);
  area.right = std::min(right, kCols);
  area.bottom = std::min(bottom, kRows);
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int col = area.left; col <= area.right; ++col) area.cells.push_back(Get(col, row));
  }
  return area;
}

// Takes an area made by Save: the cells must be in the same row-by-row order, and neither the
// bounds nor the cell count is checked.
void Screen::Restore(const SavedArea& area) {
  std::size_t i = 0;
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int col = area.left; col <= area.right; ++col) At(col, row) = area.cells[i++];
  }
  ++generation_;
}

void Screen::SetCursor(int col, int row) {
  // The cursor is pulled to the nearest edge, whereas characters outside the screen are dropped.
  image_.cursorCol = std::clamp(col, 1, kCols);
  image_.cursorRow = std::clamp(row, 1, kRows);
  ++generation_;
}

void Screen::ShowCursor(bool visible) {
  image_.cursorVisible = visible;
  ++generation_;
}

void Screen::SetCursorShape(platform::CursorShape shape) {
  image_.cursorShape = shape;
  ++generation_;
}

// Never destroyed, so that a window closing at exit gives its area back to a screen
// that is still there.
Screen& Scr() {
  static auto& screen = *new Screen;
  return screen;
}

}  // namespace tui
