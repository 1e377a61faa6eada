/*
 * Runs a menu bar with one pull-down window at a time, on a single Engine whose state carries over
 * from run to run. RunMenu parses the definition, draws the bar and loops: item hook, wait, read a
 * key, key hook, act on the key. While it waits, WaitForKey follows the mouse, Alt, Ctrl and the
 * idle time, so releasing a button can choose an entry without a key. Setting done ends the loop,
 * and current and entry are then the result. Menus and entries count from 1; entry 0 means none.
 */
#include "tui/menu.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "platform/halt.h"
#include "tui/hotletter.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/screen.h"

namespace tui {

namespace {

constexpr unsigned char kMarkLeft = 16;   // ►
constexpr unsigned char kMarkRight = 17;  // ◄
constexpr unsigned char kBarMark = 179;   // │
constexpr int kBarMarkColumn = 72;
constexpr int kMouseRestMs = 75;
constexpr int kBlinkMs = 1000;

struct MenuColours {
  int normal, background, hot, titleBack, highlight, entryBack, frame;
};
constexpr MenuColours kColourDefaults{7, 4, 15, 2, 14, 2, 3};
constexpr MenuColours kMonochromeSet{0, 7, 0, 0, 15, 0, 0};

struct MenuLayout {
  int barRow = 1;
  int startColumn = 1;
  int gap = 2;
  FrameStyle frame = FrameStyle::kSingle;
  bool shadow = false;
  bool escapeQuits = true;
  bool noFill = false;
  bool separatorMark = false;
  int idleSeconds = 5;
};

// One menu as parsed. The width is that of the longest entry with its "|" still counted, and
// separators are flagged here because the padded text no longer equals "-".
struct ParsedMenu {
  std::string title;
  std::array<std::string, kMaxMenuEntries> entries;
  std::array<bool, kMaxMenuEntries> separator{};
  int count = 0;
  int width = 0;
};

enum class Press { kNone, kLeft, kRight };

struct Engine {
  std::array<ParsedMenu, kMaxMenus> menus;
  // The last highlighted entry of each menu, so that a menu opens again where the user left it.
  std::array<int, kMaxMenus> remembered{};
  int count = 0;
  int current = 1;
  int entry = 0;
  bool done = false;
  bool pulledDown = false;
  bool hidden = false;  // HideMenu closed a shown window
  bool altHeld = false;
  bool ctrlHeld = false;
  bool idleShown = false;
  bool hotVisible = true;    // the bar's hot letters, off during a blink phase
  int drawnTitle = 0;        // the title highlighted at the last bar drawing
  bool titlesDrawn = false;  // the last bar drawing showed the titles of a parsed menu
  Window window;

  Press press = Press::kNone;  // a button went down over an entry
  int restEntry = 0;           // the entry under a held button, and since when
  std::int64_t restSinceMs = 0;

  MenuKeyHook keyHook;
  MenuItemHook itemHook;
  MenuActionHook altHook, ctrlHook, idleHook;
  MenuLayout layout;
  MenuColours colours = kColourDefaults;
  bool monochrome = false;
};

// Lives for the whole run and is never destroyed, so the window does not try to give
// its area back to a screen that is already gone at exit.
Engine& E() {
  static Engine& engine = *new Engine;
  return engine;
}

// A malformed definition cannot be worked with: the line goes to the normal screen
// after the terminal was given back.
[[noreturn]] void Stop(int number) {
  platform::RunCleanups();
  std::printf("\nPullDown-Error %d\n", number);
  platform::Halt(0);
}

unsigned char Upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// The text as shown: without the "|" but as long as before.
std::string Displayed(const std::string& text) {
  // Removing "|" shortens the text, but column sums use the raw length. "|Open" is shown as "Open"
  // and one blank, still 5 cells, so nothing after it shifts.
  std::string shown = ShownText(text);
  shown.resize(text.size(), ' ');
  return shown;
}

unsigned char NormalAttr() {
  return Attr(E().colours.normal, E().colours.background);
}
unsigned char HotAttr() {
  return Attr(E().colours.hot, E().colours.background);
}
unsigned char TitleSelectedAttr() {
  return Attr(E().colours.highlight, E().colours.titleBack);
}
unsigned char EntrySelectedAttr() {
  return Attr(E().colours.highlight, E().colours.entryBack);
}
unsigned char FrameAttr() {
  return Attr(E().colours.frame, E().colours.background);
}

ParsedMenu& Menu(int m) {
  return E().menus[m - 1];
}
ParsedMenu& CurrentParsed() {
  return Menu(E().current);
}
bool HasMenus() {
  return E().count > 0;
}

// ---- parsing ----

void FinishParsedMenu(ParsedMenu& menu) {
  // Without padding the highlight bar is only as long as the entry's own text and the right mark
  // follows it directly.
  if (E().layout.noFill) return;
  for (int k = 0; k < menu.count; ++k) menu.entries[k].resize(menu.width, ' ');
}

void AddEntry(ParsedMenu& menu, const std::string& text) {
  if (menu.count == kMaxMenuEntries) Stop(4);
  menu.entries[menu.count] = text;
  menu.separator[menu.count] = text == "-";
  ++menu.count;
  menu.width = std::max(menu.width, static_cast<int>(text.size()));
}

// ---- bar ----

int TitleLength(int m) {
  return static_cast<int>(Menu(m).title.size());
}

int TitleColumn(int m) {
  const MenuLayout& l = E().layout;
  // With the defaults the first title starts at column 1 + 1 + 2 = 4. If it is "|File", 5
  // characters long, the second starts at 4 + 5 + 2 = 11. Drawing, mouse hits and window places
  // all use this sum, so they agree.
  int col = l.startColumn + 1 + l.gap;
  for (int i = 1; i < m; ++i) col += TitleLength(i) + l.gap;
  return col;
}

int BarWidth() {
  int total = 2;
  for (int m = 1; m <= E().count; ++m) total += E().layout.gap + TitleLength(m);
  return total;
}

void DrawTitle(int m) {
  const ParsedMenu& menu = Menu(m);
  const int row = E().layout.barRow;
  const int col = TitleColumn(m);
  const bool selected = m == E().current;
  Scr().Write(col, row, Displayed(menu.title), selected ? TitleSelectedAttr() : NormalAttr());
  const int hot = HotLetterIndex(menu.title);
  if (!selected && hot >= 0 && E().hotVisible) Scr().SetAttr(col + hot, row, HotAttr());
}

void DrawBar() {
  const MenuLayout& l = E().layout;
  const int end = BarWidth() + l.startColumn;
  if (end > 81) Stop(7);
  Scr().Fill(l.startColumn, l.barRow, end, l.barRow, ' ', FrameAttr());
  for (int m = 1; m <= E().count; ++m) DrawTitle(m);
  if (end <= 73) Scr().Fill(end, l.barRow, kBarMarkColumn, l.barRow, ' ', FrameAttr());
  if (l.separatorMark) Scr().Put(kBarMarkColumn, l.barRow, kBarMark, FrameAttr());
  E().drawnTitle = E().current;
  E().titlesDrawn = E().count > 0;
}

void SetHotVisible(bool visible) {
  // Called on every pass of the wait while Alt is held; the early return keeps the titles from
  // being redrawn until the phase changes.
  if (E().hotVisible == visible) return;
  E().hotVisible = visible;
  for (int m = 1; m <= E().count; ++m) DrawTitle(m);
}

int TitleAt(int col, int row) {
  if (row != E().layout.barRow) return 0;
  for (int m = 1; m <= E().count; ++m) {
    if (col >= TitleColumn(m) && col < TitleColumn(m) + TitleLength(m)) return m;
  }
  return 0;
}

// ---- window ----

struct Box {
  int left, top, right, bottom;
};

Box WindowBox(int m) {
  const ParsedMenu& menu = Menu(m);
  const MenuLayout& l = E().layout;
  Box box;
  box.left = m == 1 ? l.startColumn + 1 : TitleColumn(m) - 3;
  // The 3 covers the mark or blank on each side of the text and the right frame. With left 2 and
  // width 10 the text takes columns 4 to 13 and the right frame is at 15.
  box.right = box.left + menu.width + 3;
  // A wide menu at the right end is moved left rather than cut off by the screen edge.
  const int overflow = box.right + (l.shadow ? 2 : 0) - kCols;
  if (overflow > 0) {
    // An overflow of 5 moves a window from column 60 to 55. The left edge stops at column 1, and
    // the right edge is then worked out again from the width.
    box.left = std::max(1, box.left - overflow);
    box.right = box.left + menu.width + 3;
  }
  box.top = l.barRow + 1;
  box.bottom = box.top + menu.count + 1;
  return box;
}

void DrawSeparator(int row, const Box& box) {
  const bool doubled = E().layout.frame == FrameStyle::kDouble;
  Scr().Put(box.left, row, doubled ? 199 : 195, FrameAttr());
  Scr().Fill(box.left + 1, row, box.right - 1, row, 196, FrameAttr());
  Scr().Put(box.right, row, doubled ? 182 : 180, FrameAttr());
}

void DrawEntry(int k, bool highlighted) {
  // Entry 0, nothing highlighted, is let through quietly, so Highlight can unmark the old entry
  // without asking whether there was one.
  if (k < 1 || !E().window.IsOpen()) return;
  const ParsedMenu& menu = CurrentParsed();
  const Box box = WindowBox(E().current);
  const int row = E().layout.barRow + 1 + k;
  if (menu.separator[k - 1]) {
    DrawSeparator(row, box);
    return;
  }
  const std::string& text = menu.entries[k - 1];
  if (highlighted) {
    const std::string line = char(kMarkLeft) + Displayed(text) + char(kMarkRight);
    Scr().Write(box.left + 1, row, line, EntrySelectedAttr());
    return;
  }
  Scr().Write(box.left + 1, row, ' ' + Displayed(text) + ' ', NormalAttr());
  const int hot = HotLetterIndex(text);
  if (hot >= 0) Scr().SetAttr(box.left + 2 + hot, row, HotAttr());
}

bool IsSeparator(int k) {
  return CurrentParsed().separator[k - 1];
}

// The next entry in direction dir that is not a separator; from itself when none.
int StepEntry(int from, int dir, bool wrap) {
  const int count = CurrentParsed().count;
  // k moves before it is read, so 0 and count + 1 are valid starting points, as HomeOrEnd uses
  // them. With A, "-", B, down from 1 gives 3; down from 3 gives 1 with wrap and stays at 3
  // without.
  int k = from;
  for (int n = 0; n < count; ++n) {
    k += dir;
    if (k > count || k < 1) {
      if (!wrap) return from;
      k = k > count ? 1 : count;
    }
    if (!IsSeparator(k)) return k;
  }
  return from;
}

// The remembered entry, or the first one that can be highlighted.
int EntryToHighlight(int remembered) {
  const int count = CurrentParsed().count;
  if (remembered < 1 || remembered > count) remembered = 1;
  if (!IsSeparator(remembered)) return remembered;
  const int next = StepEntry(remembered, 1, true);
  // In a menu of separators only, StepEntry hands back its starting point, itself a separator, and
  // the result is 0.
  return IsSeparator(next) ? 0 : next;
}

void OpenWindow() {
  Engine& e = E();
  // Set before the test for entries: a menu without any still counts as pulled down, which is how
  // MenuOpen recognises it although no window exists.
  e.pulledDown = true;
  const ParsedMenu& menu = CurrentParsed();
  if (menu.count == 0) {
    e.entry = 0;
    return;
  }
  const Box box = WindowBox(e.current);
  WindowSpec spec;
  spec.left = box.left;
  spec.top = box.top;
  spec.right = box.right;
  spec.bottom = box.bottom;
  spec.frame = e.layout.frame;
  spec.frameAttr = FrameAttr();
  spec.textAttr = NormalAttr();
  spec.shadow = e.layout.shadow;
  e.window.Open(spec);
  e.entry = EntryToHighlight(e.remembered[e.current - 1]);
  for (int k = 1; k <= menu.count; ++k) DrawEntry(k, k == e.entry);
}

// Takes the window off the screen; the entry stays the one to highlight next time.
void CloseWindow() {
  Engine& e = E();
  if (!e.window.IsOpen()) return;
  e.window.Close();
  // Stores under current, so current must still be the menu of the closing window. pulledDown and
  // entry stay as they are; a caller that wants the menu shut for good clears them, as CloseByUser
  // does.
  if (e.entry != 0) e.remembered[e.current - 1] = e.entry;
}

// Whether the keys act on an open menu; a menu without entries is pulled down
// without a window.
bool MenuOpen() {
  return E().window.IsOpen() || (E().pulledDown && HasMenus() && CurrentParsed().count == 0);
}

int ShownEntry() {
  // entry can be set while no window is up, for example after SelectMenuItem; hooks are told only
  // of an entry the user can see.
  return E().window.IsOpen() ? E().entry : 0;
}

int EntryAt(int col, int row) {
  if (!E().window.IsOpen()) return 0;
  const Box box = WindowBox(E().current);
  // The frame itself does not count. The row below the top frame is entry 1, and the mark columns
  // beside the text belong to the entry.
  if (col <= box.left || col >= box.right || row <= box.top || row >= box.bottom) return 0;
  const int k = row - box.top;
  return IsSeparator(k) ? 0 : k;
}

// ---- actions ----

void CallItemHook() {
  if (E().itemHook) E().itemHook(E().current, ShownEntry());
}

void Highlight(int k) {
  Engine& e = E();
  // The range test also absorbs a StepEntry that found nothing and returned its starting point, 0
  // or count + 1.
  if (k == e.entry || k < 1 || k > CurrentParsed().count) return;
  DrawEntry(e.entry, false);
  e.entry = k;
  DrawEntry(k, true);
}

void Choose(int k) {
  Engine& e = E();
  Highlight(k);
  // Highlight ignores 0, so the entry is set here as well. Choosing 0 means the title itself, for
  // a menu without entries.
  e.entry = k;
  if (k != 0) e.remembered[e.current - 1] = k;
  e.done = true;
}

void SwitchTo(int m, bool open) {
  Engine& e = E();
  // Closing comes before the change of current, otherwise the old menu's entry would be remembered
  // for the new menu.
  CloseWindow();
  e.current = m;
  e.entry = 0;
  DrawBar();
  if (open) OpenWindow();
}

void CloseByUser() {
  CloseWindow();
  E().pulledDown = false;
  E().entry = 0;
}

int MenuWithHotLetter(unsigned char letter) {
  for (int m = 1; m <= E().count; ++m) {
    if (HotLetter(Menu(m).title) == letter) return m;
  }
  return 0;
}

void ChooseByHotLetter(unsigned char letter) {
  const ParsedMenu& menu = CurrentParsed();
  for (int k = 1; k <= menu.count; ++k) {
    if (!menu.separator[k - 1] && HotLetter(menu.entries[k - 1]) == letter) {
      // As moving there and pressing Enter: the entry's help line is up first.
      if (k != E().entry) {
        Highlight(k);
        CallItemHook();
      }
      Choose(k);
      return;
    }
  }
}

void OpenByHotLetter(unsigned char letter) {
  const int m = MenuWithHotLetter(letter);
  if (m != 0) SwitchTo(m, true);
}

void AltLetter(char letter) {
  const int m = MenuWithHotLetter(static_cast<unsigned char>(letter));
  if (m == 0) return;
  // The same Alt-letter a second time shuts its menu again; a different one switches over.
  if (m == E().current && MenuOpen()) {
    CloseByUser();
  } else {
    SwitchTo(m, true);
  }
}

void StepMenu(int dir, bool wrap) {
  const int count = E().count;
  int m = E().current + dir;
  if (m < 1 || m > count) {
    if (!wrap) return;
    m = m < 1 ? count : 1;
  }
  // MenuOpen is evaluated before SwitchTo closes the window, so an open menu leads to an open
  // neighbour and a closed one to a closed one.
  SwitchTo(m, MenuOpen());
}

void Enter() {
  if (MenuOpen()) {
    Choose(ShownEntry());
  } else if (CurrentParsed().count == 0) {
    // A menu without entries acts as a command: Enter on its title takes it at once.
    Choose(0);
  } else {
    OpenWindow();
  }
}

void Escape(bool& quit) {
  // Esc works in two steps: the first closes the open menu, the next one ends the run if the
  // layout allows it.
  if (MenuOpen()) {
    CloseByUser();
  } else if (E().layout.escapeQuits) {
    quit = true;
    E().done = true;
  }
}

void MoveEntry(int dir, bool wrap) {
  if (MenuOpen()) {
    // With the menu closed, a step down opens it and a step up does nothing.
    Highlight(StepEntry(E().entry, dir, wrap));
  } else if (dir > 0) {
    OpenWindow();
  }
}

void HomeOrEnd(bool home) {
  if (MenuOpen()) {
    const int count = CurrentParsed().count;
    if (count > 0) Highlight(StepEntry(home ? 0 : count + 1, home ? 1 : -1, false));
  } else {
    SwitchTo(home ? 1 : E().count, false);
  }
}

bool MouseButtonHeld() {
  return Keys().Mouse().left || Keys().Mouse().right;
}
bool MousePlaced() {
  return Keys().Mouse().col != 0;
}
bool PointerOverMenu() {
  const MouseState& mouse = Keys().Mouse();
  if (mouse.row == E().layout.barRow) return true;
  if (!E().window.IsOpen()) return false;
  const Box box = WindowBox(E().current);
  return mouse.col >= box.left && mouse.col <= box.right && mouse.row >= box.top &&
         mouse.row <= box.bottom;
}

// A button went down: over a title it opens that menu, over an entry it highlights
// it; the release over an entry chooses (see WatchMouse). A click elsewhere means
// nothing, but the right button still closes the window as Esc does. Without a pointer
// position (a pushed key) the buttons are Enter and Esc.
void MouseButton(bool left, bool& quit) {
  if (!MousePlaced()) {
    left ? Enter() : Escape(quit);
    return;
  }
  const MouseState& mouse = Keys().Mouse();
  const int title = TitleAt(mouse.col, mouse.row);
  const int entry = EntryAt(mouse.col, mouse.row);
  if (title == 0 && entry == 0) {
    if (!left) Escape(quit);
    return;
  }
  // Also noted for a press on a title, so the user can press there, slide down and release over an
  // entry to choose it.
  E().press = left ? Press::kLeft : Press::kRight;
  if (entry != 0) {
    Highlight(entry);
    return;
  }
  if (title != E().current || !MenuOpen()) SwitchTo(title, true);
  if (left && CurrentParsed().count == 0) Choose(0);
}

void ActOnKey(unsigned char k, bool& quit) {
  // RunMenu has already raised small letters to capitals, so these two ranges cover all plain
  // letters and digits.
  if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) {
    MenuOpen() ? ChooseByHotLetter(k) : OpenByHotLetter(k);
    return;
  }
  if (const char letter = key::LetterOfAlt(k)) {
    AltLetter(letter);
    return;
  }
  // Over the menu and while a button is held the pointer's place counts, not its moves:
  // the highlight must not run away from where the user points.
  const bool pointerGoverns = MousePlaced() && (MouseButtonHeld() || PointerOverMenu());
  switch (k) {
    case key::kDown:
    case key::kTab:
      MoveEntry(1, true);
      break;
    case key::kUp:
      MoveEntry(-1, true);
      break;
    case key::kEnter:
      Enter();
      break;
    case key::kEsc:
      Escape(quit);
      break;
    case ' ':
      MenuOpen() ? CloseByUser() : OpenWindow();
      break;
    case key::kLeft:
      StepMenu(-1, true);
      break;
    case key::kRight:
      StepMenu(1, true);
      break;
    case key::kHome:
      HomeOrEnd(true);
      break;
    case key::kEnd:
      HomeOrEnd(false);
      break;
    case key::kMouseDown:
      // Mouse moves stop at the first and last entry, while the arrow keys wrap.
      if (!pointerGoverns) MoveEntry(1, false);
      break;
    case key::kMouseUp:
      if (!pointerGoverns) MoveEntry(-1, false);
      break;
    case key::kMouseLeft:
      if (!pointerGoverns) StepMenu(-1, false);
      break;
    case key::kMouseRight:
      if (!pointerGoverns) StepMenu(1, false);
      break;
    case key::kMouseLeftButton:
      MouseButton(true, quit);
      break;
    case key::kMouseRightButton:
      MouseButton(false, quit);
      break;
    default:
      break;
  }
}

// ---- waiting ----

// Follows a held button over titles and entries; a release over an entry chooses it
// (left) or asks for its help (right, delivered as F1).
void WatchMouse() {
  Engine& e = E();
  const MouseState& mouse = Keys().Mouse();
  if (!MousePlaced()) return;
  if (MouseButtonHeld()) {
    const int m = TitleAt(mouse.col, mouse.row);
    if (m != 0 && (m != e.current || !MenuOpen())) SwitchTo(m, true);
    const int k = EntryAt(mouse.col, mouse.row);
    const std::int64_t now = Keys().Clock().NowMs();
    // An entry reached with the button down is highlighted only after the pointer has rested on it
    // for 75 ms, so sliding quickly across the list does not flicker. Moving to another entry
    // starts the time again.
    if (k != e.restEntry) {
      e.restEntry = k;
      e.restSinceMs = now;
    } else if (k != 0 && now - e.restSinceMs >= kMouseRestMs) {
      Highlight(k);
    }
    return;
  }
  e.restEntry = 0;
  const Press released = e.press;
  // Cleared before the entry is looked up, so one press acts at most once and a release beside the
  // entries drops it.
  e.press = Press::kNone;
  if (released == Press::kNone) return;
  const int k = EntryAt(mouse.col, mouse.row);
  if (k == 0) return;
  if (released == Press::kLeft) {
    Choose(k);
  } else {
    Highlight(k);
    // The pushed key ends the wait and reaches the key hook through RunMenu like a typed one.
    // ActOnKey does nothing with F1, so the help is up to that hook.
    Keys().PushKey(key::kF1);
  }
}

struct WaitState {
  std::int64_t idleSinceMs = 0;
  std::int64_t altSinceMs = 0;
};

void WatchAlt(bool alt, std::int64_t now, WaitState& wait) {
  Engine& e = E();
  if (alt != e.altHeld) {
    e.altHeld = alt;
    wait.altSinceMs = now;
    wait.idleSinceMs = now;
    if (alt) {
      if (e.altHook) e.altHook();
    } else {
      // Alt may be let go during a dark phase, so the hot letters are brought back. The item hook
      // then replaces what the Alt hook showed.
      SetHotVisible(true);
      CallItemHook();
    }
  }
  // Even phases are visible: 700 ms after the press gives phase 0, shown; 1500 ms gives 1, hidden;
  // 2300 ms gives 2, shown.
  if (alt) SetHotVisible((now - wait.altSinceMs) / kBlinkMs % 2 == 0);
}

void WatchCtrl(bool ctrl, std::int64_t now, WaitState& wait) {
  Engine& e = E();
  if (ctrl == e.ctrlHeld) return;
  e.ctrlHeld = ctrl;
  wait.idleSinceMs = now;
  if (ctrl) {
    if (e.ctrlHook) e.ctrlHook();
  } else {
    CallItemHook();
  }
}

void WatchIdle(std::int64_t now, WaitState& wait) {
  Engine& e = E();
  if (e.altHeld || e.ctrlHeld) return;
  if (now - wait.idleSinceMs < e.layout.idleSeconds * 1000) return;
  // Starting the period again makes the two hooks alternate: with 5 seconds the idle hook runs at
  // 5, the item hook at 10, the idle hook at 15, until a key or a modifier change starts over.
  wait.idleSinceMs = now;
  e.idleShown = !e.idleShown;
  if (e.idleShown) {
    if (e.idleHook) e.idleHook();
  } else {
    CallItemHook();
  }
}

// Milliseconds until the wait has something to do without input: the footer's idle
// hint, the next blink of the hot letters, an entry under a resting mouse.
int MsUntilDue(std::int64_t now, const WaitState& wait) {
  const Engine& e = E();
  std::int64_t due = INT_MAX;
  if (!e.altHeld && !e.ctrlHeld) due = wait.idleSinceMs + e.layout.idleSeconds * 1000 - now;
  // With Alt down for 1300 ms the next change is 1000 - 300 = 700 ms away.
  if (e.altHeld) due = kBlinkMs - (now - wait.altSinceMs) % kBlinkMs;
  // Once the resting entry is highlighted nothing more is due for it. Without the last test its
  // time would stay in the past and the wait would spin instead of sleeping.
  if (MouseButtonHeld() && e.restEntry != 0 && e.restEntry != e.entry) {
    due = std::min(due, e.restSinceMs + kMouseRestMs - now);
  }
  return static_cast<int>(std::clamp<std::int64_t>(due, 0, INT_MAX));
}

// Waits until a key is there or the mouse chose an entry, keeping the footer hints
// and the blinking hot letters going meanwhile. Between those it sleeps.
void WaitForKey() {
  WaitState wait;
  wait.idleSinceMs = Keys().Clock().NowMs();
  E().idleShown = false;
  for (;;) {
    WatchMouse();
    // A mouse release may have chosen an entry. No key is waiting then, so going on would leave
    // the finished menu waiting.
    if (E().done) return;
    const platform::Modifiers held = Keys().HeldModifiers();
    const std::int64_t now = Keys().Clock().NowMs();
    WatchAlt(held.known && held.alt, now, wait);
    WatchCtrl(held.known && held.ctrl, now, wait);
    WatchIdle(now, wait);
    Keys().CheckScreenSaver();
    // A false result means that time ran out or that something other than a key was reported, so
    // every watcher gets another look. The clock is read again because the hooks called above may
    // have taken time.
    if (Keys().WaitForEvent(MsUntilDue(Keys().Clock().NowMs(), wait))) return;
  }
}

void StartRun() {
  Engine& e = E();
  e.done = false;
  e.hidden = false;
  e.press = Press::kNone;
  // The new definition may have fewer menus than the one current was set for.
  if (e.current > e.count) e.current = 1;
  DrawBar();
  if (!HasMenus()) return;
  // Worked out before CloseWindow and the reset of entry destroy what it depends on. A menu left
  // open or an entry set by SelectMenuItem makes the run start with the window down.
  const bool reopen = e.entry != 0 || (e.pulledDown && CurrentParsed().count > 0);
  // Needed besides CloseWindow, which stores nothing when no window is open.
  if (e.entry != 0) e.remembered[e.current - 1] = e.entry;
  CloseWindow();
  e.entry = 0;
  if (reopen) {
    OpenWindow();
  } else {
    e.pulledDown = false;
  }
}

}  // namespace

void ResetMenu() {
  Engine& e = E();
  // The window must go first: its closing still writes to the remembered entries, which are
  // refilled with 1 below.
  CloseWindow();
  e.menus = {};
  e.count = 0;
  e.keyHook = nullptr;
  e.itemHook = nullptr;
  e.altHook = e.ctrlHook = e.idleHook = nullptr;
  e.layout = MenuLayout{};
  // The monochrome setting itself outlives the reset and decides which set is the default.
  e.colours = e.monochrome ? kMonochromeSet : kColourDefaults;
  e.current = 1;
  e.entry = 0;
  e.remembered.fill(1);
  e.pulledDown = false;
  e.hidden = false;
  e.hotVisible = true;
  e.drawnTitle = 0;
  e.titlesDrawn = false;
}

void SetMenuColours(int normal, int background, int hot, int titleBack, int highlight,
                    int entryBack, int frame) {
  E().colours = E().monochrome
                    ? kMonochromeSet
                    : MenuColours{normal, background, hot, titleBack, highlight, entryBack, frame};
}

void SetMenuMonochrome(bool monochrome) {
  // The colours in use do not change here; the flag counts from the next SetMenuColours or
  // ResetMenu.
  E().monochrome = monochrome;
}

void ParseMenu(const MenuDefinition& definition) {
  // The first slot must start with a backslash. That guarantees a menu, or the end mark, before
  // any entry, so menus[count - 1] below is always valid. Slots such as "\File", "|Open", "-",
  // "\\" give one menu with two entries, the second a separator.
  if (definition.Slot(1).empty() || definition.Slot(1)[0] != '\\') Stop(1);
  std::array<ParsedMenu, kMaxMenus> menus;
  int count = 0;
  for (int n = 1; n <= kMenuSlots; ++n) {
    const std::string text = definition.Slot(n).substr(0, kMenuSlotWidth);
    if (text.empty() || text[0] != '\\') {
      // An empty slot is an entry too; only the end mark stops the parsing.
      AddEntry(menus[count - 1], text);
      continue;
    }
    if (count > 0) FinishParsedMenu(menus[count - 1]);
    if (text == "\\") Stop(2);
    if (text == "\\\\") {
      // The engine takes over the result only at the end mark, so until then it holds the previous
      // menus.
      E().menus = menus;
      E().count = count;
      return;
    }
    if (count == kMaxMenus) Stop(3);
    menus[count++].title = text.substr(1);
  }
  Stop(5);
}

// quit is only ever set to true here, so the caller has to pass it in as false.
MenuChoice RunMenu(const MenuDefinition& definition, bool& quit) {
  ParseMenu(definition);
  StartRun();
  Engine& e = E();
  while (!e.done) {
    CallItemHook();
    WaitForKey();
    // Must stand before ReadKey: after a choice by mouse there may be no key, and ReadKey would
    // block.
    if (e.done) break;
    const unsigned char k = Upper(Keys().ReadKey());
    // A national letter typed on the menu means nothing; its code may also be an
    // Alt-letter (ö is Alt-T), which only the key itself may trigger.
    if (k >= 128 && Keys().LastKeyTyped()) continue;
    if (e.keyHook) e.keyHook(k, e.current, ShownEntry());
    // The key hook may have called FinishRun or SelectMenuItem; the key must not act on the menu
    // after that.
    if (e.done) break;
    if (HasMenus()) {
      ActOnKey(k, quit);
    } else if (k == key::kEsc) {
      Escape(quit);
    }
  }
  return {e.current, e.entry};
}

void FinishRun() {
  // Meant for hooks during a run. StartRun clears the flag, so a call between runs does not stop
  // the next one.
  E().done = true;
}

void SelectMenuItem(int menu, int entry) {
  Engine& e = E();
  // Checked against the fixed maximum, not the current count, so an item can be selected before
  // its menu is parsed. The window is opened only when the menu exists already.
  if (menu < 1 || menu > kMaxMenus) return;
  CloseWindow();
  e.current = menu;
  e.remembered[menu - 1] = entry;
  e.entry = entry;
  DrawMenuBar(false);
  if (e.pulledDown && menu <= e.count) OpenWindow();
  e.done = true;
}

void CloseMenuWindow() {
  CloseWindow();
}

void HideMenu() {
  if (!E().window.IsOpen()) return;
  // pulledDown stays set, unlike after CloseByUser, and the entry is remembered, so ShowMenuAgain
  // brings back the same picture.
  CloseWindow();
  E().hidden = true;
}

void ShowMenuAgain() {
  Engine& e = E();
  // Opens only what HideMenu closed; if no window was up then, nothing appears.
  if (!e.hidden) return;
  e.hidden = false;
  if (e.current <= e.count) OpenWindow();
}

void DrawMenuBar(bool force) {
  if (force || E().drawnTitle != E().current) DrawBar();
}

bool MenuBarDrawn() {
  return E().titlesDrawn;
}

void FinishMenu() {
  CloseWindow();
}

int CurrentMenu() {
  return E().current;
}
int CurrentMenuEntry() {
  return E().entry;
}
bool MenuPulledDown() {
  return E().pulledDown;
}
bool MenuWindowShown() {
  return E().window.IsOpen();
}
int MenuCount() {
  return E().count;
}

void SetMenuKeyHook(MenuKeyHook hook) {
  // ResetMenu drops all hooks, so they have to be set after it.
  E().keyHook = std::move(hook);
}
void SetMenuItemHook(MenuItemHook hook) {
  E().itemHook = std::move(hook);
}
void SetMenuAltHook(MenuActionHook hook) {
  E().altHook = std::move(hook);
}
void SetMenuCtrlHook(MenuActionHook hook) {
  E().ctrlHook = std::move(hook);
}
void SetMenuIdleHook(MenuActionHook hook) {
  E().idleHook = std::move(hook);
}

void SetMenuBarRow(int row) {
  // Change the place, gap or frame only while no window is open: WindowBox works from the present
  // layout at each call, and entries would be drawn apart from a window opened under the old one.
  E().layout.barRow = row;
}
void SetMenuStartColumn(int column) {
  E().layout.startColumn = column;
}
void SetMenuGap(int gap) {
  E().layout.gap = gap;
}
void SetMenuFrameStyle(FrameStyle style) {
  E().layout.frame = style;
}
void SetMenuShadow(bool on) {
  E().layout.shadow = on;
}
void SetMenuEscapeQuits(bool on) {
  E().layout.escapeQuits = on;
}
void SetMenuNoFill(bool on) {
  E().layout.noFill = on;
}
void SetMenuSeparatorMark(bool on) {
  E().layout.separatorMark = on;
}
void SetMenuIdlePeriod(int seconds) {
  // Has to be at least 1; with 0 the period is over at every pass and the wait keeps switching
  // hints instead of sleeping.
  E().layout.idleSeconds = seconds;
}

}  // namespace tui
