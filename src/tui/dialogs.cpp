/*
 * Runs the modal windows: messages, choice bars, text and number entries and the colour chooser.
 * The usual path measures the lines, makes a centred WindowSpec, opens a Window, writes the lines
 * and then reads from the shared Keys() until a key or click ends the dialog; a Notice opens
 * without waiting. Typed keys and mouse events come through the same ReadKey, so LastKeyFromMouse
 * and Mouse have to be asked before the next read.
 */
#include "tui/dialogs.h"

#include <algorithm>

#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/help.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace tui {

using platform::cp437::UpperLetter;

namespace {

constexpr unsigned char kCloseMarkChar = 254;  // ■
constexpr int kMaxChoices = 12;
constexpr int kMaxChoiceLength = 20;
constexpr int kChoiceLingerMs = 50;

// Looked up on each call, so a changed setting shows at the next drawing.
unsigned char MessageAttr() {
  return Attr(Colors().msgwFore, Colors().msgwBack);
}
// The menus' hot letter colour on the message background, so the letter blends into the window
// around it.
unsigned char HotAttr() {
  return Attr(Colors().pullChar, Colors().msgwBack);
}
unsigned char SelectionAttr() {
  return Attr(Colors().abarFore, Colors().abarBack);
}

// Bytes count as columns, which holds for CP437 but not for UTF-8: "Für" is 3 here and would be 4
// there. No lines give 0.
int WidestLine(const std::vector<std::string>& lines) {
  int widest = 0;
  for (const auto& line : lines) widest = std::max(widest, static_cast<int>(line.size()));
  return widest;
}

// Text starts in inner column 2; the callers add 2 to the widest line for the blank margin on both
// sides.
void WriteLines(const Window& window, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    window.Write(2, static_cast<int>(i) + 1, lines[i]);
  }
}

// The close mark and the OK button of a message box, and whether a click hit them.
struct MessageButtons {
  // Screen coordinates, not window ones, because both buttons sit on the frame and are compared
  // with the mouse position.
  int closeCol = 0, okCol = 0, top = 0, bottom = 0;

  explicit MessageButtons(const Window& window) {
    const WindowSpec& spec = window.Spec();
    top = spec.top;
    bottom = spec.bottom;
    closeCol = spec.left + 1;
    // Centres the four cells of " OK ": a window from column 31 to 50 is 20 wide, so the button
    // covers 39 to 42.
    okCol = spec.left + (spec.right - spec.left + 1 - 4) / 2;
  }
  void Draw() const {
    const std::string mark = {'[', static_cast<char>(kCloseMarkChar), ']'};
    Scr().Write(closeCol, top, mark, MessageAttr());
    Scr().Write(okCol, bottom, " OK ", SelectionAttr());
  }
  bool Hit(const MouseState& m) const {
    return (m.row == top && m.col >= closeCol && m.col < closeCol + 3) ||
           (m.row == bottom && m.col >= okCol && m.col < okCol + 4);
  }
};

void WaitForMessageEnd(const MessageButtons& buttons) {
  for (;;) {
    const unsigned char k = Keys().ReadKey();
    // Any key ends it; of the mouse, the right button and a click on the buttons.
    if (!Keys().LastKeyFromMouse() || k == key::kMouseRightButton) return;
    // A click elsewhere is swallowed and the message stays.
    if (k == key::kMouseLeftButton && buttons.Hit(Keys().Mouse())) return;
  }
}

// The labels of a choice list: each ended by "/", at most 12, each cut to 20 characters.
std::vector<std::string> ParseChoices(std::string_view choices) {
  std::vector<std::string> labels;
  std::size_t start = 0;
  // A closing "/" adds no empty label, as start has then reached the end: "Ja/Nein/" gives two
  // labels. An empty part in the middle does count as a label.
  while (start < choices.size() && static_cast<int>(labels.size()) < kMaxChoices) {
    std::size_t end = choices.find('/', start);
    if (end == std::string_view::npos) end = choices.size();
    labels.emplace_back(
        choices.substr(start, std::min<std::size_t>(end - start, kMaxChoiceLength)));
    // Goes on from the slash and not from the cut, so the rest of an overlong label is dropped
    // instead of becoming the next one.
    start = end + 1;
  }
  return labels;
}

// The labels of a choice line and which one is highlighted. Indexes are 0-based in here; the
// functions that run the bar hand out 1-based numbers.
class ChoiceBar {
 public:
  explicit ChoiceBar(std::vector<std::string> labels) : labels_(std::move(labels)) {}

  // A blank on both sides of a label and one column between labels: "Ja", "Nein" and "Zurück
  // [ESC]" take 4 + 6 + 14 + 2 = 26 columns. LabelAt and Draw step by the same measure and must
  // change together with this.
  int Width() const {
    int width = 0;
    for (const auto& label : labels_) width += static_cast<int>(label.size()) + 2;
    return width + std::max(0, static_cast<int>(labels_.size()) - 1);
  }
  int Count() const { return static_cast<int>(labels_.size()); }
  int Selected() const { return selected_; }
  // The inner max keeps the upper bound at 0 for a bar without labels; std::clamp is undefined
  // when the upper bound lies below the lower one.
  void Select(int index) { selected_ = std::clamp(index, 0, std::max(Count() - 1, 0)); }
  void Next(bool wrap) { Select(selected_ + 1 < Count() ? selected_ + 1 : (wrap ? 0 : selected_)); }
  void Previous(bool wrap) {
    Select(selected_ > 0 ? selected_ - 1 : (wrap ? Count() - 1 : selected_));
  }
  // The label whose hot letter is c, or -1.
  int WithHotLetter(unsigned char c) const {
    // The first match wins, so of two labels with the same initial the later one is reached by
    // arrow keys or mouse.
    for (int i = 0; i < Count(); ++i) {
      if (!labels_[i].empty() &&
          UpperLetter(static_cast<unsigned char>(labels_[i][0])) == UpperLetter(c)) {
        return i;
      }
    }
    return -1;
  }
  // The label drawn at screen column mouseCol when the bar starts at col, or -1.
  int LabelAt(int mouseCol, int col) const {
    for (int i = 0; i < Count(); ++i) {
      const int width = static_cast<int>(labels_[i].size()) + 2;
      if (mouseCol >= col && mouseCol < col + width) return i;
      // The column between two labels belongs to neither, so a click there finds no label.
      col += width + 1;
    }
    return -1;
  }
  void Draw(int col, int row) const {
    for (int i = 0; i < Count(); ++i) {
      const std::string& label = labels_[i];
      const bool selected = i == selected_;
      const unsigned char attr = selected ? SelectionAttr() : MessageAttr();
      Scr().Write(col, row, " " + label + " ", attr);
      if (!label.empty()) {
        // Drawn over the label just written, in upper case; on the highlighted label it keeps the
        // selection colours.
        Scr().Put(col + 1, row, UpperLetter(static_cast<unsigned char>(label[0])),
                  selected ? attr : HotAttr());
      }
      col += static_cast<int>(label.size()) + 3;
    }
  }

 private:
  std::vector<std::string> labels_;
  int selected_ = 0;
};

bool IsPrintable(unsigned char k) {
  // Codes from 128 up pass, since CP437 has its umlauts there.
  return k >= 32 && k != 127;
}

// Mouse moves sideways walk the bar without wrapping; the left button takes the label
// it points at (or the highlighted one), the right one leaves without a choice. True
// when the bar ended, with the choice in result.
bool HandleChoiceMouse(ChoiceBar& bar, int col, int row, unsigned char k,
                       std::optional<int>& result) {
  const MouseState& mouse = Keys().Mouse();
  // Moves the highlight first, because the left button case below returns whatever is selected.
  if (k == key::kMouseLeftButton && mouse.row == row && bar.LabelAt(mouse.col, col) >= 0) {
    bar.Select(bar.LabelAt(mouse.col, col));
  }
  switch (k) {
    case key::kMouseRight:
      bar.Next(false);
      return false;
    case key::kMouseLeft:
      bar.Previous(false);
      return false;
    case key::kMouseRightButton:
      result = std::nullopt;
      return true;
    case key::kMouseLeftButton:
      result = bar.Selected() + 1;
      return true;
    default:
      return false;
  }
}

// Runs the keys of an open choice bar until it is left; returns the 1-based index of
// the label chosen, or nothing when it was left without a choice (Esc, Up, Down).
std::optional<int> RunChoiceBar(ChoiceBar& bar, int col, int row) {
  for (;;) {
    bar.Draw(col, row);
    const unsigned char k = Keys().ReadKey();
    // Asked before the switch, so that a mouse code is not taken for a typed key.
    if (Keys().LastKeyFromMouse()) {
      std::optional<int> result;
      if (HandleChoiceMouse(bar, col, row, k, result)) return result;
      continue;
    }
    switch (k) {
      case key::kF1:
        ShowHelp(CurrentHelp());
        continue;
      case key::kTab:
      case key::kRight:
        bar.Next(true);
        continue;
      case key::kLeft:
        bar.Previous(true);
        continue;
      case key::kEnter:
        return bar.Selected() + 1;
      case key::kEsc:
      case key::kUp:
      case key::kDown:
        return std::nullopt;
      default:
        break;
    }
    if (!IsPrintable(k)) continue;
    const int hot = bar.WithHotLetter(k);
    if (hot >= 0) {
      bar.Select(hot);
      // The loop does not come round to its own Draw again, so the new highlight is painted here.
      bar.Draw(col, row);
      return hot + 1;
    }
    // Reached by printable keys that match no label; other unknown keys are ignored silently.
    Keys().Bell();
  }
}

// The colour chooser's window: one line for the foreground, one for the background and
// the line that accepts, each with its hot letter; the colours as a row of cells.
class ColourChooser {
 public:
  // Holds references to the caller's two values, so each step changes them at once. If they are
  // fields of Colors(), the chooser itself is redrawn in the new colours.
  ColourChooser(int& fore, int& back, int backgrounds)
      : fore_(fore), back_(back), backgrounds_(backgrounds) {}

  bool Run() {
    // Kept to undo the steps already written through the references when the user leaves without
    // accepting.
    const int initialFore = fore_, initialBack = back_;
    Window window;
    // 16 cells of 3 columns from column 14 end at column 61; the inner width is 63. The five rows
    // are three lines, a blank and the sample.
    window.Open(CentredBox(kCellsCol + 16 * 3 + 1, 5, Cp("Farben")));
    for (;;) {
      Draw(window);
      const unsigned char k = Keys().ReadKey();
      const bool fromMouse = Keys().LastKeyFromMouse();
      if (k == key::kEsc || (fromMouse && k == key::kMouseRightButton)) {
        fore_ = initialFore;
        back_ = initialBack;
        return false;
      }
      if (!fromMouse && k == key::kF1) {
        ShowHelp(CurrentHelp());
        continue;
      }
      // A left click accepts while the last line is highlighted, wherever the mouse points; other
      // mouse events change nothing. Typed keys go to Handle.
      if (fromMouse ? k == key::kMouseLeftButton && line_ == kEndLine : Handle(k)) return true;
    }
  }

 private:
  static constexpr int kCellsCol = 14;
  static constexpr int kEndLine = 2;

  // Applies one key; true when the colours are accepted.
  bool Handle(unsigned char k) {
    switch (UpperLetter(k)) {
      case key::kLeft:
        Change(-1);
        return false;
      case key::kRight:
        Change(+1);
        return false;
      case key::kTab:
      case key::kDown:
        line_ = (line_ + 1) % 3;
        return false;
      case key::kUp:
        line_ = (line_ + 2) % 3;
        return false;
      case 'V':
        line_ = 0;
        return false;
      case 'H':
        line_ = 1;
        return false;
      case 'E':
        return true;
      case key::kEnter:
        // Enter walks down the lines before it accepts, so three of them from the opening state
        // take the colours as they are.
        if (line_ == kEndLine) return true;
        ++line_;
        return false;
      default:
        return false;
    }
  }

  void Change(int step) {
    // Adding 16 keeps the remainder from going negative: 0 with step -1 becomes 15.
    if (line_ == 0) fore_ = (fore_ + step + 16) % 16;
    // The first remainder folds a background the terminal cannot show into its range: with 8
    // backgrounds, 12 counts as 4 and a step right gives 5. The count is a divisor and must be at
    // least 1.
    if (line_ == 1) back_ = (back_ % backgrounds_ + step + backgrounds_) % backgrounds_;
  }

  void DrawLabel(const Window& window, int line, const std::string& label) const {
    const unsigned char attr = line == line_ ? SelectionAttr() : MessageAttr();
    window.Write(2, line + 1, label, attr);
    if (line != line_) window.Write(2, line + 1, label.substr(0, 1), HotAttr());
  }

  // Paints count cells of marker, block, marker and puts pointers around the current one. A
  // current value beyond the count marks no cell, which happens for a high background until its
  // first step.
  void DrawCells(const Window& window, int line, int count, int current) const {
    for (int colour = 0; colour < count; ++colour) {
      const bool marked = colour == current;
      const std::string cell = {static_cast<char>(marked ? 16 : ' '), static_cast<char>(219),
                                static_cast<char>(marked ? 17 : ' ')};
      window.Write(kCellsCol + colour * 3, line + 1, cell, Attr(colour, Colors().msgwBack));
      if (marked) {
        // The pointers are painted again in the message colours; in the cell's own colour they
        // would vanish when it equals the window's background.
        window.Write(kCellsCol + colour * 3, line + 1, cell.substr(0, 1), MessageAttr());
        window.Write(kCellsCol + colour * 3 + 2, line + 1, cell.substr(2, 1), MessageAttr());
      }
    }
  }

  void Draw(const Window& window) const {
    DrawLabel(window, 0, Cp("Vordergrund "));
    DrawLabel(window, 1, Cp("Hintergrund "));
    DrawLabel(window, kEndLine, Cp("Ende & Farben übernehmen    "));
    DrawCells(window, 0, 16, fore_);
    DrawCells(window, 1, backgrounds_, back_);
    window.Write(2, 5, Cp(" Beispieltext in diesen Farben "), Attr(fore_, back_));
  }

  int& fore_;
  int& back_;
  int backgrounds_;  // as many as the terminal tells apart
  int line_ = 0;
};

// Parses the digits of a number field; false when it does not fit 16 bits.
bool ParseWord(const std::string& text, std::uint16_t& value) {
  unsigned long number = 0;
  for (unsigned char c : text) {
    // Anything but a digit is skipped, so blanks in the field do no harm; a text without digits
    // gives 0.
    if (c < '0' || c > '9') continue;
    number = number * 10 + (c - '0');
    // Checked after each digit, so number stays below 655360 and cannot overflow however long the
    // text is. 65535 passes, 65536 fails and leaves value untouched.
    if (number > 65535) return false;
  }
  value = static_cast<std::uint16_t>(number);
  return true;
}

// Runs a number entry until the value fits 16 bits or the user leaves with Esc.
template <typename Read>
FieldExit ReadWordWith(std::uint16_t& value, const std::string& tooLarge, Read read) {
  // Lives outside the loop, so after the warning the user goes on from the rejected entry and not
  // from the old value.
  std::string text = std::to_string(value);
  for (;;) {
    const FieldExit exit = read(text);
    // Esc leaves value as it was, whatever has been typed.
    if (exit == FieldExit::kEscape) return exit;
    std::uint16_t parsed = 0;
    if (ParseWord(text, parsed)) {
      value = parsed;
      return exit;
    }
    ShowMessage(tooLarge);
  }
}

}  // namespace

// Returns at least one line: an empty text gives one empty line, and a newline at the end adds an
// empty last line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// Adds the frame to the inner size and caps the box at the screen. On 80 columns an inner width of
// 38 gives a box from 21 to 60; an odd column or row left over goes to the right or bottom.
WindowSpec CentredBox(int innerWidth, int innerHeight, std::string_view title) {
  const int width = std::min(innerWidth + 2, kCols);
  const int height = std::min(innerHeight + 2, kRows);
  const int left = (kCols - width) / 2 + 1;
  const int top = (kRows - height) / 2 + 1;
  return PlacedWindow(left, top, left + width - 1, top + height - 1, FrameStyle::kDouble,
                      MessageAttr(), title);
}

WindowSpec PlacedWindow(int left, int top, int right, int bottom, FrameStyle frame,
                        unsigned char attr, std::string_view title) {
  WindowSpec spec;
  spec.left = left;
  spec.top = top;
  spec.right = right;
  spec.bottom = bottom;
  spec.frame = frame;
  spec.frameAttr = attr;
  spec.textAttr = attr;
  spec.shadow = ShadowsOn();
  spec.title = std::string(title);
  return spec;
}

void ShowMessage(const std::vector<std::string>& lines, std::string_view title) {
  // Room for the margins, for the title with 8 cells beside it, and at least 12 columns. A
  // 10-character title over a 5-character line gives max(7, 18, 12) = 18.
  const int innerWidth = std::max({WidestLine(lines) + 2, static_cast<int>(title.size()) + 8, 12});
  Window window;
  window.Open(CentredBox(innerWidth, std::max(static_cast<int>(lines.size()), 1), title));
  WriteLines(window, lines);
  const MessageButtons buttons(window);
  // The buttons replace cells of the frame, so they are drawn after the window is open.
  buttons.Draw();
  WaitForMessageEnd(buttons);
}

void ShowMessage(std::string_view text) {
  ShowMessage(SplitLines(text));
}

std::optional<int> AskChoice(const std::vector<std::string>& lines, std::string_view choices) {
  ChoiceBar bar(ParseChoices(choices));
  const int innerWidth = std::max(WidestLine(lines), bar.Width()) + 2;
  // Leaves a blank row between text and bar: two lines of text put the bar in inner row 4, which
  // is also the height of the box.
  const int barRow = static_cast<int>(lines.size()) + 2;
  Window window;
  window.Open(CentredBox(innerWidth, barRow));
  WriteLines(window, lines);
  const int barCol = window.InnerLeft() + (window.InnerWidth() - bar.Width()) / 2;
  const std::optional<int> label = RunChoiceBar(bar, barCol, window.InnerTop() + barRow - 1);
  // The window is still open here, so a label picked by its hot letter is seen highlighted for a
  // moment.
  Keys().Sleep(kChoiceLingerMs);
  return label;
}

std::optional<int> AskChoice(std::string_view text, std::string_view choices) {
  return AskChoice(SplitLines(text), choices);
}

// Three outcomes out of four: the third label and leaving without a choice both become kZurueck,
// because an empty optional equals neither 1 nor 2. Callers that test for kJa treat a no and a
// retreat alike.
Answer AskYesNo(const std::vector<std::string>& lines) {
  const std::optional<int> label = AskChoice(lines, Cp("Ja/Nein/Zurück [ESC]/"));
  if (label == 1) return Answer::kJa;
  if (label == 2) return Answer::kNein;
  return Answer::kZurueck;
}

Answer AskYesNo(std::string_view text) {
  return AskYesNo(SplitLines(text));
}

unsigned char WaitKey() {
  // Paired with the PopFooter below; a return added in between would leave this line on the footer
  // stack.
  PushFooter(Cp("Mit einer [Taste] bestätigen"));
  unsigned char k = Keys().ReadKey();
  // Moving the mouse is no answer; a button is.
  while (Keys().LastKeyFromMouse() && k != key::kMouseLeftButton && k != key::kMouseRightButton) {
    k = Keys().ReadKey();
  }
  PopFooter();
  return k;
}

// Opens the window and returns at once. It stays until the object is destroyed, so the caller must
// keep the Notice in a named variable; a temporary would be gone at the end of its statement.
Notice::Notice(const std::vector<std::string>& lines) {
  window_.Open(CentredBox(WidestLine(lines) + 2, std::max(static_cast<int>(lines.size()), 1)));
  WriteLines(window_, lines);
}

Notice::Notice(std::string_view text) : Notice(SplitLines(text)) {}

Notice::~Notice() {
  window_.Close();
}

bool ChooseColours(int& fore, int& back) {
  // Done before the chooser notes its initial values, so an out-of-range colour stays clamped even
  // when the user cancels.
  fore = std::clamp(fore, 0, 15);
  back = std::clamp(back, 0, 15);
  return ColourChooser(fore, back, Keys().Terminal().BackgroundColours()).Run();
}

FieldExit ReadWordField(int col, int row, std::uint16_t& value, std::string_view mask,
                        const FieldOptions& options) {
  return ReadWordWith(value, Cp("ACHTUNG: Word-Wert zu Groß"),
                      [&](std::string& text) { return ReadField(col, row, text, mask, options); });
}

// The prompt is in inner row 1 and the field in row 3, with the box wide enough for the longer of
// the two.
FieldExit AskField(std::string_view prompt, std::string& value, std::string_view mask,
                   const FieldOptions& options) {
  const int innerWidth = static_cast<int>(std::max(prompt.size(), mask.size())) + 2;
  Window window;
  window.Open(CentredBox(innerWidth, 3));
  window.Write(2, 1, prompt);
  return ReadField(window.InnerLeft() + 1, window.InnerTop() + 2, value, mask, options);
}

FieldExit AskFieldTitled(std::string_view title, std::string& value, std::string_view mask) {
  Window window;
  window.Open(CentredBox(static_cast<int>(mask.size()) + 2, 1, title));
  return ReadField(window.InnerLeft() + 1, window.InnerTop(), value, mask);
}

// Each try calls AskField and so opens a new box, unlike ReadWordField, which reads again in the
// same place.
FieldExit AskWord(std::string_view prompt, std::uint16_t& value, std::string_view mask) {
  return ReadWordWith(value, Cp("ACHTUNG: Word-Wert zu groß"),
                      [&](std::string& text) { return AskField(prompt, text, mask); });
}

// Just reports; trying the disk access again is up to the caller.
void ShowDiskError() {
  ShowMessage({Cp(" o Diskette ist schreibgeschützt"), Cp(" o Diskette / Platte ist voll   "),
               Cp(" o Laufwerk ist nicht geschlossen"), Cp("o Diskette / Platte ist defekt  "), "",
               Cp("Fehler beheben und noch einmal versuchen")},
              Cp("ACHTUNG: Fehler beim Zugriff auf Disk/Platte"));
}

}  // namespace tui
