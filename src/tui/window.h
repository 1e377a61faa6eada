// Framed windows that save the screen area under them (and under their shadow) when
// they open and give it back when they close, in whatever order they are closed.
#pragma once

#include <string>
#include <string_view>

#include "tui/screen.h"

namespace tui {

enum class FrameStyle { kNone, kSingle, kDouble };

// Frame characters in code page 437.
struct FrameChars {
  unsigned char topLeft, top, topRight, side, bottomLeft, bottomRight;
};
const FrameChars& FrameCharsOf(FrameStyle style);

// Draws a frame on the screen (no save, no shadow).
void DrawFrame(int left, int top, int right, int bottom, FrameStyle style, unsigned char attr);

// The attribute of cells under a shadow: what was there shows dark.
constexpr unsigned char kShadowAttr = 0x08;

// The shadow switch of windows and menus.
bool ShadowsOn();
void SetShadowsOn(bool on);

struct WindowSpec {
  int left = 1, top = 1, right = kCols, bottom = kRows;  // outer corners, frame included
  FrameStyle frame = FrameStyle::kSingle;
  unsigned char frameAttr = 0x07;
  unsigned char textAttr = 0x07;
  bool shadow = false;          // two columns right, one row below
  std::string title;            // centred in the top frame line, CP437
  unsigned char titleAttr = 0;  // 0: the frame attribute
};

class Window {
 public:
  Window() = default;
  ~Window() { Close(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Saves what lies under the window and its shadow, then draws it cleared.
  void Open(const WindowSpec& spec);
  // Gives the saved area back; windows opened later keep showing above it.
  void Close();
  bool IsOpen() const { return open_; }

  const WindowSpec& Spec() const { return spec_; }
  // The area inside the frame, in screen coordinates.
  int InnerLeft() const { return spec_.left + Border(); }
  int InnerTop() const { return spec_.top + Border(); }
  int InnerRight() const { return spec_.right - Border(); }
  int InnerBottom() const { return spec_.bottom - Border(); }
  int InnerWidth() const { return InnerRight() - InnerLeft() + 1; }
  int InnerHeight() const { return InnerBottom() - InnerTop() + 1; }

  // Writes inside the frame; (1, 1) is the first inner cell; cut at the frame.
  void Write(int col, int row, std::string_view text, unsigned char attr) const;
  void Write(int col, int row, std::string_view text) const {
    Write(col, row, text, spec_.textAttr);
  }
  void ClearInside() const;
  void DrawFrame() const;
  void SetTitle(std::string_view title);

 private:
  int Border() const { return spec_.frame == FrameStyle::kNone ? 0 : 1; }
  void DrawShadow() const;

  WindowSpec spec_;
  SavedArea under_;
  bool open_ = false;
  friend void GiveBackArea(Window& closing);
};

}  // namespace tui
