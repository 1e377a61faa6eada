/*
 * Runs a modal list: each turn draws all lines, waits for one key and then either moves the
 * selection or returns. The selection lives in the caller's variable, so it also outlasts a
 * cancelled run. Lines count from 1, which leaves 0 free to mean that nothing was taken. Stepping,
 * hot letters and the mouse all pass over separators, so a returned line can always be chosen.
 */
#include "tui/linelist.h"

#include <algorithm>

#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/help.h"
#include "tui/hotletter.h"
#include "tui/keyreader.h"
#include "tui/keys.h"

namespace tui {

using platform::cp437::UpperLetter;

namespace {

constexpr unsigned char kTeeLeft = 195;   // ├
constexpr unsigned char kTeeRight = 180;  // ┤
constexpr unsigned char kLineChar = 196;  // ─

bool IsSeparator(std::string_view line) {
  return line == "-";
}

class LineList {
 public:
  LineList(const std::vector<std::string>& lines, int& selected)
      : lines_(lines), selected_(selected) {}

  int Run(std::string_view title) {
    if (!HasChoice()) return 0;
    // The range tests must stand before IsSeparator, because Line indexes the vector unchecked.
    if (selected_ < 1 || selected_ > Count() || IsSeparator(Line(selected_))) {
      selected_ = Step(0, 1);
    }
    Open(title);
    for (;;) {
      Draw();
      const unsigned char k = Keys().ReadKey();
      if (k == key::kEsc || k == key::kMouseRightButton) return 0;
      if (k == key::kEnter) return selected_;
      if (k == key::kF1 && !Keys().LastKeyFromMouse()) {
        ShowHelp(CurrentHelp());
        continue;
      }
      if (k == key::kMouseLeftButton) {
        // A click beside the lines or on a separator is ignored; a click on a line selects and
        // takes it in one go.
        if (Keys().LastKeyFromMouse() && !SelectUnderMouse()) continue;
        return selected_;
      }
      if (const int hot = LineWithHotLetter(k)) {
        selected_ = hot;
        return hot;
      }
      Move(k);
    }
  }

 private:
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int n) const { return lines_[n - 1]; }

  bool HasChoice() const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [](const std::string& l) { return !IsSeparator(l); });
  }

  // The next line in direction dir that can be chosen, wrapping.
  int Step(int from, int dir) const {
    // n moves before it is read, so from may lie just outside the list: Step(0, 1) finds the first
    // line that can be chosen, Step(Count() + 1, -1) the last. With A, "-", B, a step down from 1
    // passes 2 and returns 3; the next one wraps to 1.
    int n = from;
    for (int i = 0; i < Count(); ++i) {
      n += dir;
      if (n > Count()) n = 1;
      if (n < 1) n = Count();
      if (!IsSeparator(Line(n))) return n;
    }
    return from;
  }

  void Move(unsigned char k) {
    switch (k) {
      case key::kUp:
      case key::kMouseUp:
        selected_ = Step(selected_, -1);
        break;
      case key::kDown:
      case key::kMouseDown:
        selected_ = Step(selected_, 1);
        break;
      case key::kHome:
      case key::kPgUp:
        selected_ = Step(0, 1);
        break;
      case key::kEnd:
      case key::kPgDn:
        selected_ = Step(Count() + 1, -1);
        break;
      default:
        break;
    }
  }

  int LineWithHotLetter(unsigned char k) const {
    if (Keys().LastKeyFromMouse() || k < ' ') return 0;
    const unsigned char wanted = UpperLetter(k);
    for (int n = 1; n <= Count(); ++n) {
      if (IsSeparator(Line(n))) continue;
      // When two lines share a hot letter, the upper one wins.
      if (HotLetter(Line(n)) == wanted) return n;
    }
    return 0;
  }

  bool SelectUnderMouse() {
    const MouseState& m = Keys().Mouse();
    const int n = m.row - window_.InnerTop() + 1;
    if (m.col < window_.InnerLeft() || m.col > window_.InnerRight() || n < 1 || n > Count() ||
        IsSeparator(Line(n))) {
      return false;
    }
    selected_ = n;
    return true;
  }

  void Open(std::string_view title) {
    int width = static_cast<int>(title.size());
    for (const std::string& line : lines_) {
      // The 2 is for the blank that Draw puts before the text and one after it.
      width = std::max(width, static_cast<int>(ShownText(line).size()) + 2);
    }
    WindowSpec spec = CentredBox(width, Count(), title);
    spec.frame = FrameStyle::kSingle;  // drawn like a menu, separators included
    spec.frameAttr = NormalAttr();
    spec.textAttr = NormalAttr();
    window_.Open(spec);
  }

  static unsigned char NormalAttr() { return Attr(Colors().pullFore, Colors().pullBack); }

  void Draw() const {
    Screen& s = Scr();
    for (int n = 1; n <= Count(); ++n) {
      const int row = window_.InnerTop() + n - 1;
      if (IsSeparator(Line(n))) {
        const WindowSpec& spec = window_.Spec();
        // The tees go on the frame's own columns, so the separator joins both sides of the window.
        s.Put(spec.left, row, kTeeLeft, spec.frameAttr);
        s.Fill(spec.left + 1, row, spec.right - 1, row, kLineChar, spec.frameAttr);
        s.Put(spec.right, row, kTeeRight, spec.frameAttr);
        continue;
      }
      std::string text = " " + ShownText(Line(n));
      // Padding to the full inner width makes the selection bar reach from side to side.
      text.resize(window_.InnerWidth(), ' ');
      if (n == selected_) {
        s.Write(window_.InnerLeft(), row, text, Attr(Colors().abarFore, Colors().abarBack));
        continue;
      }
      s.Write(window_.InnerLeft(), row, text, NormalAttr());
      const int hot = HotLetterIndex(Line(n));
      if (hot >= 0) {
        // The 1 skips the leading blank. The selected line never gets here, so its hot letter
        // keeps the bar's colour.
        s.SetAttr(window_.InnerLeft() + 1 + hot, row, Attr(Colors().pullChar, Colors().pullBack));
      }
    }
  }

  const std::vector<std::string>& lines_;
  // Both references belong to the caller and must outlive the list, which lasts for one ChooseLine
  // call.
  int& selected_;
  Window window_;
};

}  // namespace

int ChooseLine(const std::vector<std::string>& lines, int& selected, std::string_view title) {
  return LineList(lines, selected).Run(title);
}

}  // namespace tui
