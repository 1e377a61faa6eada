/*
 * Finds a help topic, pages through it in a window and keeps the stack of contexts that dialogs
 * fall back on. ShowHelp reads the topic completely, closes the file and hands the lines to a
 * viewer, whose loop draws a page, waits for a key and scrolls or ends. ShowHelpOr picks between a
 * dialog's own context and the innermost scope before it calls ShowHelp.
 */
#include "tui/help.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/datadir.h"
#include "platform/filesystem.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/helpfile.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/runtimeerror.h"
#include "tui/window.h"

namespace tui {

namespace {

constexpr int kPageLines = 10;
// The window: the text from column 12, the scroll marks at column 62, "┤F1├" on the
// bottom frame from column 15.
constexpr int kLeft = 10, kTop = 7, kRight = 64;
constexpr int kTextCol = 12;
constexpr int kMarkCol = 62;
constexpr int kF1MarkCol = 15;
constexpr unsigned char kUpMark = 24;    // ↑
constexpr unsigned char kDownMark = 25;  // ↓

// The help file read in pieces through the program's file system; a read error is fatal.
class HelpFileLines final : public HelpLineSource {
 public:
  // The handle is open once the constructor is through, so the destructor can close it without a
  // check.
  explicit HelpFileLines(const std::string& path) {
    if (const int error = platform::Fs().Open(path, platform::OpenMode::kRead, handle_)) {
      RuntimeErrorExit(error);
    }
  }
  ~HelpFileLines() override { platform::Fs().Close(handle_); }
  HelpFileLines(const HelpFileLines&) = delete;
  HelpFileLines& operator=(const HelpFileLines&) = delete;

 private:
  bool Refill(std::string_view& piece) override {
    const platform::IoResult read = platform::Fs().Read(handle_, buffer_.data(), buffer_.size());
    if (read.error != platform::kOk) RuntimeErrorExit(read.error);
    // The piece points into buffer_ and holds only until the next Refill. HelpLineSource::Next
    // asks for another one only when the current piece is used up.
    piece = std::string_view(buffer_.data(), read.bytes);
    return read.bytes > 0;
  }

  platform::FileHandle handle_ = platform::kNoHandle;
  std::array<char, 4096> buffer_{};
};

void ShowHelpOnHelp() {
  const std::string heading = "Hilfe zur Hilfe";
  const int rule = 40;
  // The heading is centred over the rule: 15 characters in 40 leave (40 - 15) / 2 = 12 blanks
  // before it.
  ShowMessage(
      {std::string((rule - heading.size()) / 2, ' ') + heading,
       std::string(rule, static_cast<char>(196)), Cp("↑......: Hilfetext nach oben rollen"),
       Cp("↓......: Hilfetext nach unten rollen"), Cp("Bild↑..: Eine Seite nach oben blättern"),
       Cp("Bild↓..: Eine Seite nach unten blättern"), Cp("Pos1...: An den Anfang springen"),
       Cp("Ende...: An das Ende springen"), Cp("◄┘, ESC: Anzeige des Hilfetextes beenden")});
}

// Owns the topic, the window and the scroll position. first_ is the index of the top line shown
// and stays within 0..LastFirst(), so Draw can read kPageLines lines without a bounds check.
class HelpViewer {
 public:
  explicit HelpViewer(HelpTopic topic) : topic_(std::move(topic)) {
    // The last page is filled with blank lines.
    const int count = static_cast<int>(topic_.lines.size());
    // Rounds up to whole pages: 23 lines become (23 + 9) / 10 * 10 = 30. An empty topic would give
    // 0, so max keeps one blank page.
    topic_.lines.resize(std::max(kPageLines, (count + kPageLines - 1) / kPageLines * kPageLines));
  }

  void Run() {
    OpenWindow();
    for (;;) {
      // Drawing anew on each turn shows the new position after a scroll.
      Draw();
      const unsigned char k = Keys().ReadKey();
      // The code alone is not enough: only a press that came from the mouse has a position worth
      // testing in Click.
      if (Keys().LastKeyFromMouse() && k == key::kMouseLeftButton) {
        if (!Click(Keys().Mouse())) return;
        continue;
      }
      if (!Handle(k)) return;
    }
  }

 private:
  int Count() const { return static_cast<int>(topic_.lines.size()); }
  int LastFirst() const { return Count() - kPageLines; }
  int TextTop() const { return kTop + 1; }
  int TextBottom() const { return kTop + kPageLines; }

  void OpenWindow() {
    const WindowSpec spec =
        PlacedWindow(kLeft, kTop, kRight, kTop + kPageLines + 1, FrameStyle::kSingle,
                     Attr(Colors().helpFore, Colors().helpBack),
                     topic_.title.empty() ? std::string() : "M/ " + topic_.title + " ");
    window_.Open(spec);
    // Written after Open, because the mark lies over the bottom frame line.
    Scr().Write(kF1MarkCol, spec.bottom, Cp("┤F1├"), spec.frameAttr);
  }

  void Draw() const {
    const unsigned char attr = window_.Spec().textAttr;
    for (int i = 0; i < kPageLines; ++i) {
      // A copy is padded to 50 characters, so a short line also wipes what a longer one left in
      // that row.
      std::string text = topic_.lines[first_ + i];
      text.resize(kHelpLineWidth, ' ');
      Scr().Write(kTextCol, TextTop() + i, text, attr);
    }
    // A blank is put where there is nothing to scroll to, which removes a mark drawn earlier.
    Scr().Put(kMarkCol, TextTop(), first_ > 0 ? kUpMark : ' ', attr);
    Scr().Put(kMarkCol, TextBottom(), first_ < LastFirst() ? kDownMark : ' ', attr);
  }

  void ScrollTo(int first) { first_ = std::clamp(first, 0, LastFirst()); }

  // Applies a key; false when it closes the viewer.
  bool Handle(unsigned char k) {
    switch (k) {
      case key::kUp:
      case key::kMouseUp:
        ScrollTo(first_ - 1);
        return true;
      case key::kDown:
      case key::kMouseDown:
        ScrollTo(first_ + 1);
        return true;
      case key::kPgUp:
        ScrollTo(first_ - kPageLines);
        return true;
      case key::kPgDn:
        ScrollTo(first_ + kPageLines);
        return true;
      case key::kHome:
        ScrollTo(0);
        return true;
      case key::kEnd:
        ScrollTo(LastFirst());
        return true;
      case key::kF1:
        ShowHelpOnHelp();
        return true;
      case key::kEnter:
      case key::kEsc:
      case key::kF10:
      case key::kMouseLeftButton:
      case key::kMouseRightButton:
        return false;
      default:
        return true;
    }
  }

  // A left click: on a mark it scrolls, on "F1" it shows the help on help, elsewhere it
  // closes the viewer (false).
  bool Click(const MouseState& m) {
    // A click here counts even while the mark is blank; ScrollTo then leaves the position at the
    // limit.
    if (m.col == kMarkCol && m.row == TextTop()) return Handle(key::kUp);
    if (m.col == kMarkCol && m.row == TextBottom()) return Handle(key::kDown);
    // "┤F1├" takes four cells, columns 15..18.
    if (m.row == window_.Spec().bottom && m.col >= kF1MarkCol && m.col < kF1MarkCol + 4) {
      return Handle(key::kF1);
    }
    return false;
  }

  HelpTopic topic_;
  Window window_;
  int first_ = 0;
};

// The scopes in force, innermost last: the program runs in one terminal, and a dialog
// asks this without being handed the command it serves.
std::vector<HelpContext>& Scopes() {
  static std::vector<HelpContext> scopes;
  return scopes;
}

}  // namespace

void ShowHelp(int first, int second) {
  // The context without help ends here silently, with no file search and no message.
  if (first == 0 && second == 0) return;
  const std::string path = platform::FindShippedFile(kHelpFileName);
  if (path.empty()) {
    ShowMessage(Cp("Hilfedatei kann nicht gefunden werden!"));
  } else {
    // The topic outlives the inner block, while the reader does not: the help file is closed
    // before the viewer starts waiting for keys.
    std::optional<HelpTopic> topic;
    {
      HelpFileLines lines(path);
      topic = ReadHelpTopic(lines, first, second);
    }
    if (topic) {
      HelpViewer(std::move(*topic)).Run();
    } else {
      ShowMessage(Cp("Es ist kein Hilfetext definiert!"));
    }
  }
}

// The context is copied onto the stack. Scopes must end in the reverse order of their start, since
// the destructor removes the last entry without checking whose it is.
HelpScope::HelpScope(HelpContext context) {
  Scopes().push_back(context);
}

HelpScope::~HelpScope() {
  Scopes().pop_back();
}

HelpContext CurrentHelp() {
  return Scopes().empty() ? HelpContext{} : Scopes().back();
}

void ShowHelpOr(HelpContext own) {
  ShowHelp(HasTopic(own) ? own : CurrentHelp());
}

}  // namespace tui
