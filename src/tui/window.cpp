/*
 * Keeps windows on the one shared screen apart by letting each hold the cells it covered. Open
 * saves the area, enters the window in the list of open windows and draws it; Close hands the
 * cells back through GiveBackArea, which uses the order of that list to tell which windows lie
 * above. The order of opening is thus the stacking order, and the list must match the windows
 * whose open_ is set. Window::Write and ClearInside draw straight to the screen without regard to
 * windows above.
 */
#include "tui/window.h"

#include <algorithm>
#include <vector>

namespace tui {

namespace {

bool shadowsOn = true;

// Open windows from the bottom up. Never destroyed: a window that lives as long as the
// program (the card form's, a notice held at a halt) closes after exit has begun
// destroying statics, and must still find the list.
std::vector<Window*>& OpenWindows() {
  static auto& windows = *new std::vector<Window*>;
  return windows;
}

}  // namespace

bool ShadowsOn() {
  return shadowsOn;
}
void SetShadowsOn(bool on) {
  shadowsOn = on;
}

const FrameChars& FrameCharsOf(FrameStyle style) {
  static const FrameChars single{218, 196, 191, 179, 192, 217};
  static const FrameChars doubled{201, 205, 187, 186, 200, 188};
  static const FrameChars none{' ', ' ', ' ', ' ', ' ', ' '};
  switch (style) {
    case FrameStyle::kSingle:
      return single;
    case FrameStyle::kDouble:
      return doubled;
    case FrameStyle::kNone:
      break;
  }
  return none;
}

void DrawFrame(int left, int top, int right, int bottom, FrameStyle style, unsigned char attr) {
  if (style == FrameStyle::kNone) return;
  const FrameChars& f = FrameCharsOf(style);
  Screen& s = Scr();
  const unsigned char horizontal = f.top;
  s.Put(left, top, f.topLeft, attr);
  s.Put(right, top, f.topRight, attr);
  s.Put(left, bottom, f.bottomLeft, attr);
  s.Put(right, bottom, f.bottomRight, attr);
  for (int col = left + 1; col < right; ++col) {
    s.Put(col, top, horizontal, attr);
    s.Put(col, bottom, horizontal, attr);
  }
  for (int row = top + 1; row < bottom; ++row) {
    s.Put(left, row, f.side, attr);
    s.Put(right, row, f.side, attr);
  }
}

// Puts the area under a closing window back. A cell that a later window covers goes
// into that window's saved area instead, so the later window stays intact and gives
// the right cell back when it closes.
void GiveBackArea(Window& closing) {
  auto& windows = OpenWindows();
  const auto self = std::find(windows.begin(), windows.end(), &closing);
  const auto above = self == windows.end() ? windows.end() : self + 1;
  SavedArea& under = closing.under_;
  for (int row = under.top; row <= under.bottom; ++row) {
    for (int col = under.left; col <= under.right; ++col) {
      const Cell cell = under.At(col, row);
      // The search runs upwards, so it finds the lowest later window over the cell. With A, B and
      // C stacked, closing A hands the cell to B; C keeps the cell of B that it saved, which is
      // what must show when C closes first.
      auto cover = std::find_if(above, windows.end(),
                                [&](Window* w) { return w->under_.Contains(col, row); });
      if (cover == windows.end()) {
        Scr().Put(col, row, cell.ch, cell.attr);
      } else {
        (*cover)->under_.At(col, row) = cell;
      }
    }
  }
  // Erased after the loop, since above points into the same vector.
  if (self != windows.end()) windows.erase(self);
}

void Window::Open(const WindowSpec& spec) {
  Close();
  spec_ = spec;
  const int shadowRight = spec_.shadow ? spec_.right + 2 : spec_.right;
  const int shadowBottom = spec_.shadow ? spec_.bottom + 1 : spec_.bottom;
  // Saved before anything is drawn. The area takes in the shadow: right 40 and bottom 10 save up
  // to column 42 and row 11.
  under_ = Scr().Save(spec_.left, spec_.top, shadowRight, shadowBottom);
  open_ = true;
  OpenWindows().push_back(this);
  Scr().Fill(spec_.left, spec_.top, spec_.right, spec_.bottom, ' ', spec_.textAttr);
  DrawFrame();
  if (spec_.shadow) DrawShadow();
}

void Window::Close() {
  if (!open_) return;
  GiveBackArea(*this);
  open_ = false;
}

// Changes attributes alone, so the characters under the shadow stay. A window from (10, 5) to (30,
// 10) darkens columns 31 and 32 in rows 6 to 11, then columns 12 to 30 in row 11.
void Window::DrawShadow() const {
  Screen& s = Scr();
  for (int row = spec_.top + 1; row <= spec_.bottom + 1; ++row) {
    for (int col = spec_.right + 1; col <= spec_.right + 2; ++col) s.SetAttr(col, row, kShadowAttr);
  }
  for (int col = spec_.left + 2; col <= spec_.right; ++col) {
    s.SetAttr(col, spec_.bottom + 1, kShadowAttr);
  }
}

void Window::DrawFrame() const {
  tui::DrawFrame(spec_.left, spec_.top, spec_.right, spec_.bottom, spec_.frame, spec_.frameAttr);
  if (spec_.frame == FrameStyle::kNone || spec_.title.empty()) return;
  const int width = spec_.right - spec_.left - 1;
  const std::string title = spec_.title.substr(0, std::max(width, 0));
  // Between left 1 and right 20 there are 18 columns; a title of 5 starts at 2 + 13 / 2 = 8, the
  // odd column falling to the right.
  const int col = spec_.left + 1 + (width - static_cast<int>(title.size())) / 2;
  Scr().Write(col, spec_.top, title, spec_.titleAttr ? spec_.titleAttr : spec_.frameAttr);
}

void Window::SetTitle(std::string_view title) {
  spec_.title = std::string(title);
  // The whole frame is drawn again, so a shorter title leaves nothing of a longer one.
  if (open_) DrawFrame();
}

void Window::Write(int col, int row, std::string_view text, unsigned char attr) const {
  const int screenRow = InnerTop() + row - 1;
  if (row < 1 || screenRow > InnerBottom()) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int screenCol = InnerLeft() + col - 1 + static_cast<int>(i);
    // Text that starts left of the inner area loses its first characters: with col 0 the first one
    // is skipped and the second lands in inner column 1.
    if (screenCol < InnerLeft()) continue;
    if (screenCol > InnerRight()) break;
    Scr().Put(screenCol, screenRow, static_cast<unsigned char>(text[i]), attr);
  }
}

void Window::ClearInside() const {
  Scr().Fill(InnerLeft(), InnerTop(), InnerRight(), InnerBottom(), ' ', spec_.textAttr);
}

}  // namespace tui
