#include "tui/editor.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "platform/textlines.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace tui {

using platform::cp437::UpperLetter;

namespace {

constexpr unsigned char kLineChar = 196;  // ─
constexpr int kTabStep = 10;
constexpr char kBlockFileMask[] = "AXXXXXXXXXXX";

// Insert or overwrite stays as the user left it, from one field to the next.
bool insertMode = true;
// The rows of the block taken last by copy or move.
std::vector<std::string> blockBuffer;

// Codes of keys that are no characters; anything else at 32 and above is typed.
bool IsCommandKeyCode(unsigned char k) {
  if (k >= key::kF1 && k <= key::kF10) return true;
  switch (k) {
    case key::kHome:
    case key::kUp:
    case key::kPgUp:
    case key::kLeft:
    case key::kRight:
    case key::kEnd:
    case key::kDown:
    case key::kPgDn:
    case key::kIns:
    case key::kDel:
    case key::kShiftF10:
    case key::kCtrlF6:
    case key::kAltF4:
    case key::kAltF8:
    case key::kAltF9:
    case key::kAltF10:
    case key::kCtrlLeft:
    case key::kCtrlRight:
    case key::kCtrlPgDn:
    case key::kMacroStart:
      return true;
    default:
      return false;
  }
}

// An Alt-letter code is also a letter of code page 437 (Alt-T is "ö", Alt-D "á"): typed
// as text it is the letter.
bool IsAltCommand(unsigned char k) {
  return key::LetterOfAlt(k) && !Keys().LastKeyTyped();
}

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

bool IsBlankText(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while ((pos = line.find_first_not_of(' ', pos)) != std::string::npos) {
    const std::size_t end = std::min(line.find(' ', pos), line.size());
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

std::string Padded(std::string text, int width) {
  text.resize(width, ' ');
  return text;
}

std::string JoinWords(const std::vector<std::string>& words) {
  std::string joined;
  for (const auto& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

std::string Compacted(const std::string& line) {
  return Padded(JoinWords(Words(line)), static_cast<int>(line.size()));
}

std::string Centred(const std::string& line) {
  const int width = static_cast<int>(line.size());
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return line;
  std::string text = line.substr(first, line.find_last_not_of(' ') - first + 1);
  // Blanks go alternately to the end and the front, the end first.
  bool atEnd = true;
  while (static_cast<int>(text.size()) < width) {
    text = atEnd ? text + ' ' : ' ' + text;
    atEnd = !atEnd;
  }
  return text.substr(0, width);
}

std::string Justified(const std::string& line) {
  const int width = static_cast<int>(line.size());
  const std::vector<std::string> words = Words(line);
  const auto longWords =
      std::count_if(words.begin(), words.end(), [](const std::string& w) { return w.size() >= 2; });
  if (longWords < 3) return Compacted(line);
  std::vector<int> gaps(words.size() - 1, 1);
  int length = static_cast<int>(JoinWords(words).size());
  // Widen the gaps one blank at a time from the right end towards the left, again and again.
  while (length < width) {
    for (int g = static_cast<int>(gaps.size()) - 1; g >= 0 && length < width; --g) {
      ++gaps[g];
      ++length;
    }
  }
  std::string text = words[0];
  for (std::size_t i = 1; i < words.size(); ++i) text += std::string(gaps[i - 1], ' ') + words[i];
  return Padded(text, width);
}

struct Block {
  bool marked = false;
  int firstCol = 0, lastCol = 0, firstLine = 0, lastLine = 0;
  bool Contains(int col, int line) const {
    return marked && col >= firstCol && col <= lastCol && line >= firstLine && line <= lastLine;
  }
};

class Editor {
 public:
  Editor(std::vector<std::string>& lines, const EditorSpec& spec) : lines_(lines), spec_(spec) {
    for (auto& line : lines_) line = Padded(line, spec_.width);
  }

  EditExit Run() {
    for (;;) {
      Draw();
      const unsigned char k = Keys().ReadKey();
      if (Keys().LastKeyFromMouse()) {
        // The mouse codes are also letters ("é", "à", ...); only a mouse report makes them
        // mouse actions. A left click moves the cursor, the right button leaves as Esc.
        if (k == key::kMouseRightButton) return Leave(EditExit::kEscape);
        if (k == key::kMouseLeftButton) ClickAt(Keys().Mouse());
        continue;
      }
      if (spec_.swallow && k == spec_.swallow) continue;
      if (spec_.hotKey.Matches(k, Keys().LastKeyTyped())) {
        spec_.hotKey.action();
        continue;
      }
      if (IsText(k)) {
        Type(k);
        continue;
      }
      EditExit exit;
      if (HandleExit(k, exit)) return Leave(exit);
      if (IsAltCommand(k)) {
        HandleAlt(key::LetterOfAlt(k));
      } else if (!HandleControl(k) && k >= ' ' && !IsCommandKeyCode(k)) {
        Type(k);
      }
    }
  }

 private:
  // A character typed as text (or picked) is text even where its code is also a key's
  // ("╚" 200 is Up); a comma that ends the editor is not.
  bool IsText(unsigned char k) const {
    return Keys().LastKeyTyped() && k >= ' ' && !(spec_.commaEnds && k == ',');
  }
  int LastLine() const { return static_cast<int>(lines_.size()) - 1; }
  int LastCol() const { return spec_.width - 1; }
  std::string& Line() { return lines_[line_]; }

  EditExit Leave(EditExit exit) {
    Scr().ShowCursor(false);
    Scr().SetCursorShape(platform::CursorShape::kUnderline);
    Draw(false);
    return exit;
  }

  void Draw(bool withCursor = true) const {
    const unsigned char blockAttr = Attr(15, BackOf(spec_.textAttr));
    for (int i = 0; i <= LastLine(); ++i) {
      for (int c = 0; c < spec_.width; ++c) {
        const bool inBlock = withCursor && block_.Contains(c, i);
        Scr().Put(spec_.left + c, spec_.top + i, static_cast<unsigned char>(lines_[i][c]),
                  inBlock ? blockAttr : spec_.textAttr);
      }
    }
    if (!withCursor) return;
    Scr().SetCursor(spec_.left + col_, spec_.top + line_);
    Scr().SetCursorShape(insertMode ? platform::CursorShape::kUnderline
                                    : platform::CursorShape::kBlock);
    Scr().ShowCursor(true);
  }

  bool HandleExit(unsigned char k, EditExit& exit) {
    switch (k) {
      case key::kEsc:
        exit = EditExit::kEscape;
        return true;
      case key::kF10:
        exit = EditExit::kF10;
        return true;
      case key::kUp:
        if (line_ > 0) {
          --line_;
          return false;
        }
        exit = EditExit::kUp;
        return !spec_.standalone;
      case key::kDown:
        if (line_ < LastLine()) {
          ++line_;
          return false;
        }
        exit = EditExit::kDown;
        return !spec_.standalone;
      case key::kEnter:
        if (line_ < LastLine() || spec_.standalone) {
          line_ = std::min(line_ + 1, LastLine());
          col_ = 0;
          return false;
        }
        exit = EditExit::kEnter;
        return true;
      case ',':
        if (!spec_.commaEnds) return false;
        exit = EditExit::kComma;
        return true;
      default:
        if (!spec_.endKeysLeave || !key::IsEndKey(k)) return false;
        exit = EditExit::kEnd;
        return true;
    }
  }

  void ClickAt(const MouseState& m) {
    const int col = m.col - spec_.left, line = m.row - spec_.top;
    if (col < 0 || col > LastCol() || line < 0 || line > LastLine()) return;
    col_ = col;
    line_ = line;
  }

  // The column after the last character of the line (the last column when it is full).
  int EndOfText() const {
    const std::size_t last = lines_[line_].find_last_not_of(' ');
    return last == std::string::npos ? 0 : std::min(static_cast<int>(last) + 1, LastCol());
  }

  void DeleteAt(int col, int count = 1) {
    Line().erase(col, count);
    Line() = Padded(Line(), spec_.width);
  }

  void Type(unsigned char c) {
    if (insertMode) {
      if (Line().back() != ' ') {
        Keys().Bell();  // the line is full: nothing may fall off its end
        return;
      }
      Line().insert(Line().begin() + col_, static_cast<char>(c));
      Line().pop_back();
    } else {
      Line()[col_] = static_cast<char>(c);
    }
    col_ = std::min(col_ + 1, LastCol());
  }

  // Inserts text at the cursor; what passes the line's end is cut off.
  void InsertText(const std::string& text) {
    Line().insert(col_, text);
    Line().resize(spec_.width);
    col_ = std::min(col_ + static_cast<int>(text.size()), LastCol());
  }

  void WordLeft() {
    int c = col_;
    while (c > 0 && Line()[c - 1] == ' ') --c;
    while (c > 0 && Line()[c - 1] != ' ') --c;
    col_ = c;
  }
  void WordRight() {
    int c = col_;
    while (c < spec_.width && Line()[c] != ' ') ++c;
    while (c < spec_.width && Line()[c] == ' ') ++c;
    col_ = std::min(c, LastCol());
  }
  void DeleteWord() {
    int n = 0;
    while (col_ + n < spec_.width && Line()[col_ + n] != ' ') ++n;
    while (col_ + n < spec_.width && Line()[col_ + n] == ' ') ++n;
    DeleteAt(col_, n);
  }
  void InsertLine() {
    if (!IsBlankText(lines_.back())) {
      Keys().Bell();  // the last line would be lost
      return;
    }
    lines_.pop_back();
    lines_.insert(lines_.begin() + line_, std::string(spec_.width, ' '));
  }
  void DeleteLine() {
    lines_.erase(lines_.begin() + line_);
    lines_.push_back(std::string(spec_.width, ' '));
  }

  bool HandleControl(unsigned char k) {
    switch (k) {
      case key::kLeft:
        col_ = std::max(col_ - 1, 0);
        return true;
      case key::kRight:
        col_ = std::min(col_ + 1, LastCol());
        return true;
      case key::kPgUp:
        line_ = 0;
        return true;
      case key::kPgDn:
        line_ = LastLine();
        return true;
      case key::kTab:
        col_ = std::min((col_ / kTabStep + 1) * kTabStep, LastCol());
        return true;
      case key::kIns:
        insertMode = !insertMode;
        return true;
      case key::kDel:
        DeleteAt(col_);
        return true;
      case key::kBackspace:
        if (col_ > 0) DeleteAt(--col_);
        return true;
      case key::kHome:
        col_ = 0;
        return true;
      case key::kEnd:
        col_ = EndOfText();
        return true;
      case key::kCtrlLeft:
        WordLeft();
        return true;
      case key::kCtrlRight:
        WordRight();
        return true;
      case key::kCtrlN:
        InsertLine();
        return true;
      case key::kCtrlY:
        DeleteLine();
        return true;
      case key::kCtrlT:
        DeleteWord();
        return true;
      case key::kCtrlK:
        BlockPrefix();
        return true;
      case key::kCtrlMinus:
        Line() = std::string(spec_.width, static_cast<char>(kLineChar));
        return true;
      case key::kF1:
        ShowHelp(HasTopic(spec_.help) ? spec_.help : kHelpEditor);
        return true;
      default:
        return k < ' ';  // other control codes are no characters
    }
  }

  void HandleAlt(char letter) {
    const platform::LocalTime now = Keys().Clock().Now();
    switch (letter) {
      case 'D':
        InsertText(TwoDigits(now.day) + "." + TwoDigits(now.month) + "." + TwoDigits(now.year));
        break;
      case 'T':
        InsertText(TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second));
        break;
      case 'C':
        Line() = Centred(Line());
        break;
      case 'F':
        Line() = Justified(Line());
        break;
      case 'R':
        Line() = Compacted(Line());
        break;
      case 'B':
        MarkBegin();
        break;
      case 'E':
        MarkEnd();
        break;
      case 'H':
        block_.marked = false;
        break;
      case 'S':
        WriteBlockFile();
        break;
      case 'L':
        ReadBlockFile();
        break;
      case 'U':
        FrameBlock();
        break;
      case 'Y':
        BlankBlock();
        break;
      case 'K':
        CopyBlock(false);
        break;
      case 'V':
        CopyBlock(true);
        break;
      default:
        break;
    }
  }

  // Ctrl-K and a second key (plain or with Ctrl) for the block commands.
  void BlockPrefix() {
    const unsigned char k = Keys().ReadKey();
    const unsigned char letter = k < ' ' ? static_cast<unsigned char>(k + '@') : UpperLetter(k);
    static const std::string prefixLetters = "BKHCVYURW";
    static const std::string altLetters = "BEHKVYULS";
    const std::size_t i = prefixLetters.find(static_cast<char>(letter));
    if (i != std::string::npos) HandleAlt(altLetters[i]);
  }

  void MarkBegin() {
    block_.firstCol = col_;
    block_.firstLine = line_;
    if (!block_.marked) {
      block_.lastCol = col_;
      block_.lastLine = line_;
    }
    block_.lastCol = std::max(block_.lastCol, col_);
    block_.lastLine = std::max(block_.lastLine, line_);
    block_.marked = true;
  }
  void MarkEnd() {
    block_.lastCol = col_;
    block_.lastLine = line_;
    if (!block_.marked) {
      block_.firstCol = col_;
      block_.firstLine = line_;
    }
    block_.firstCol = std::min(block_.firstCol, col_);
    block_.firstLine = std::min(block_.firstLine, line_);
    block_.marked = true;
  }

  std::vector<std::string> BlockRows() const {
    std::vector<std::string> rows;
    for (int i = block_.firstLine; i <= block_.lastLine; ++i) {
      rows.push_back(lines_[i].substr(block_.firstCol, block_.lastCol - block_.firstCol + 1));
    }
    return rows;
  }

  void FillBlock(unsigned char ch) {
    for (int i = block_.firstLine; i <= block_.lastLine; ++i) {
      for (int c = block_.firstCol; c <= block_.lastCol; ++c) lines_[i][c] = static_cast<char>(ch);
    }
  }

  // Writes rows over the text from the cursor on; what passes the text's edges is dropped.
  void OverwriteAtCursor(const std::vector<std::string>& rows) {
    for (std::size_t r = 0; r < rows.size() && line_ + static_cast<int>(r) <= LastLine(); ++r) {
      std::string& target = lines_[line_ + r];
      for (std::size_t c = 0; c < rows[r].size() && col_ + static_cast<int>(c) < spec_.width; ++c) {
        target[col_ + c] = rows[r][c];
      }
    }
  }

  void BlankBlock() {
    if (block_.marked) FillBlock(' ');
  }

  void FrameBlock() {
    if (!block_.marked) return;
    const Block& b = block_;
    for (int c = b.firstCol; c <= b.lastCol; ++c) {
      lines_[b.firstLine][c] = lines_[b.lastLine][c] = static_cast<char>(196);  // ─
    }
    for (int i = b.firstLine; i <= b.lastLine; ++i) {
      lines_[i][b.firstCol] = lines_[i][b.lastCol] = static_cast<char>(179);  // │
    }
    lines_[b.firstLine][b.firstCol] = static_cast<char>(218);  // ┌
    lines_[b.firstLine][b.lastCol] = static_cast<char>(191);   // ┐
    lines_[b.lastLine][b.firstCol] = static_cast<char>(192);   // └
    lines_[b.lastLine][b.lastCol] = static_cast<char>(217);    // ┘
  }

  void CopyBlock(bool move) {
    if (block_.marked) {
      blockBuffer = BlockRows();
      if (move) FillBlock(' ');
    }
    if (blockBuffer.empty()) return;
    OverwriteAtCursor(blockBuffer);
    block_.firstCol = col_;
    block_.firstLine = line_;
    block_.lastCol = std::min(col_ + static_cast<int>(blockBuffer[0].size()) - 1, LastCol());
    block_.lastLine = std::min(line_ + static_cast<int>(blockBuffer.size()) - 1, LastLine());
    block_.marked = true;
  }

  // Asks for the block file's name; false when the user left with Esc or gave none.
  static bool AskBlockFileName(const std::string& prompt, std::string& name) {
    name = kDefaultBlockFile;
    if (AskField(prompt, name, kBlockFileMask) == FieldExit::kEscape) return false;
    return !name.empty();
  }

  void WriteBlockFile() {
    if (!block_.marked) return;
    std::string name;
    if (!AskBlockFileName(Cp("Block speichern unter..."), name)) return;
    std::string data;
    for (const auto& row : BlockRows()) data += row + "\r\n";
    platform::FileSystem& fs = platform::Fs();
    platform::FileHandle h = platform::kNoHandle;
    bool written = fs.CreateFresh(name, h) == platform::kOk;
    if (written) {
      const platform::IoResult result = fs.Write(h, data.data(), data.size());
      written = result.error == platform::kOk && result.bytes == data.size();
      written = fs.Close(h) == platform::kOk && written;
    }
    if (!written) ShowMessage(Cp("Block nicht gespeichert!"));
  }

  void ReadBlockFile() {
    std::string name;
    if (!AskBlockFileName(Cp("Block laden..."), name)) return;
    std::vector<std::string> rows;
    if (!platform::ReadTextLines(name, rows)) {
      ShowMessage(Cp("Block nicht gefunden"));
      return;
    }
    OverwriteAtCursor(rows);
  }

  std::vector<std::string>& lines_;
  EditorSpec spec_;
  int line_ = 0;
  int col_ = 0;
  Block block_;
};

}  // namespace

EditExit EditText(std::vector<std::string>& lines, const EditorSpec& spec) {
  if (lines.empty() || spec.width < 1) return EditExit::kEnter;
  return Editor(lines, spec).Run();
}

}  // namespace tui
