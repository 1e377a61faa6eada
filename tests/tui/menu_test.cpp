#include "tui/menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "tui/hotletter.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using tui::MenuDefinition;
using tui::testing::ScreenAttr;
using tui::testing::ScreenRow;
using tui::testing::ScreenRowSlice;

// The program's real titles, all of "Datei" and a few entries of the other menus.
MenuDefinition ProgramMenus() {
  const std::vector<std::string> slots = {
      "\\ Datei ",
      "Auswählen...       F3",
      "Neue Datei anlegen...",
      "Verzeichnis...",
      "Löschen...",
      "Umbenennen...",
      "Hinzuladen...",
      "Importieren...",
      "Exportieren...",
      "S|tatistik löschen...",
      "-",
      "Pausenspiel",
      "Kalender     Strg-F6",
      "Bildschoner   Strg-X",
      "-",
      "Ende           Alt-|X",
      "\\ Karte ",
      "Editieren          F2",
      "Ne|u         Einfg, F4",
      "Löschen...  Entf,  F8",
      "\\ Suchen ",
      "Nach exakter |Vokabel...",
      "\\ Markieren ",
      "|Markiere Karte              +",
      "\\ D|rucken",
      "Aktuelle |Karte",
      "\\ Lernen ",
      "Training |starten...    F5",
      "\\ S|prache",
      "Sample an|hören       F9",
      "\\ Einst.",
      "Farb|paletten...",
      "\\\\",
  };
  MenuDefinition def;
  for (std::size_t i = 0; i < slots.size(); ++i) def.SetSlot(static_cast<int>(i) + 1, Cp(slots[i]));
  return def;
}

constexpr const char* kBarTitles =
    " Datei  Karte  Suchen  Markieren  Drucken  Lernen  Sprache  Einst.";

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tui::SetMenuMonochrome(false);
    Reset();
    tui::SetMenuKeyHook([this](unsigned char k, int menu, int entry) {
      keys_.push_back({k, menu * 100 + entry});
      if (k == key::kF10) {
        snapshot_ = tui::testing::ScreenDump();
        tui::FinishRun();
      }
    });
    tui::SetMenuItemHook([this](int menu, int entry) { items_.push_back({menu, entry}); });
  }
  void TearDown() override {
    tui::FinishMenu();
    tui::ResetMenu();
  }

  // The program's own layout: no gap (the eight titles do not fit otherwise), the mark
  // before the clock.
  static void Reset() {
    tui::ResetMenu();
    tui::SetMenuGap(0);
    tui::SetMenuSeparatorMark(true);
  }
  tui::MenuChoice Run() { return tui::RunMenu(def_, quit_); }
  std::pair<int, int> RunChoice() {
    const tui::MenuChoice c = Run();
    return {c.menu, c.entry};
  }

  tui::testing::ScreenTest screen_;
  tui::testing::ScriptedTerminal& term_ = screen_.Term();
  MenuDefinition def_ = ProgramMenus();
  bool quit_ = false;
  std::vector<std::pair<unsigned char, int>> keys_;  // key, menu * 100 + entry
  std::vector<std::pair<int, int>> items_;
  std::string snapshot_;  // the screen when F10 ended the run
};

// ---- definition errors ----

// The error line goes to standard output; the death test reads standard error.
void ParseToStderr(const MenuDefinition& def) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  tui::ParseMenu(def);
}

MenuDefinition Filled(int menus, int entriesEach) {
  MenuDefinition def;
  int slot = 1;
  for (int m = 0; m < menus; ++m) {
    def.SetSlot(slot++, "\\Menu");
    for (int k = 0; k < entriesEach; ++k) def.SetSlot(slot++, "Entry");
  }
  def.SetSlot(slot, "\\\\");
  return def;
}

TEST(MenuDeathTest, MalformedDefinitionsStopWithTheirNumber) {
  MenuDefinition noTitleFirst = ProgramMenus();
  noTitleFirst.SetSlot(1, " Datei ");
  MenuDefinition bareBackslash = ProgramMenus();
  bareBackslash.SetSlot(17, "\\");
  // Eight menus of 18 entries fill all slots without the end mark.
  MenuDefinition noEnd;
  for (int n = 1; n <= tui::kMenuSlots; ++n) noEnd.SetSlot(n, (n - 1) % 19 == 0 ? "\\M" : "x");
  const std::vector<std::pair<MenuDefinition, const char*>> cases = {
      {noTitleFirst, "\nPullDown-Error 1\n"}, {bareBackslash, "\nPullDown-Error 2\n"},
      {Filled(9, 1), "\nPullDown-Error 3\n"}, {Filled(1, 21), "\nPullDown-Error 4\n"},
      {noEnd, "\nPullDown-Error 5\n"},
  };
  for (const auto& [def, message] : cases) {
    EXPECT_EXIT(ParseToStderr(def), ::testing::ExitedWithCode(0), message);
  }
  // Limits that are just kept are fine.
  tui::ParseMenu(Filled(8, 1));
  tui::ParseMenu(Filled(1, 20));
  EXPECT_EQ(tui::MenuCount(), 1);
}

TEST(MenuDeathTest, BarWiderThanTheScreenStopsWithSeven) {
  MenuDefinition def;
  for (int m = 1; m <= 3; ++m) def.SetSlot(m, "\\" + std::string(25, 'T'));
  def.SetSlot(4, "\\\\");
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        tui::ResetMenu();
        tui::ParseMenu(def);
        tui::DrawMenuBar(true);
      },
      ::testing::ExitedWithCode(0), "\nPullDown-Error 7\n");
  // 2 + 3 * (2 + 24) + 1 = 81 still fits.
  for (int m = 1; m <= 3; ++m) def.SetSlot(m, "\\" + std::string(24, 'T'));
  tui::ResetMenu();
  tui::ParseMenu(def);
  tui::DrawMenuBar(true);
  EXPECT_EQ(ScreenRowSlice(1, 78, 3), "TT ");
}

// ---- drawing ----

TEST_F(MenuTest, BarWithoutGapAndTheWindowOfTheFirstMenu) {
  term_.Keys({key::kEnter, key::kF10});
  Run();
  std::string bar = std::string(" ") + kBarTitles;
  bar.resize(71, ' ');
  EXPECT_EQ(ScreenRowSlice(1, 1, 72), bar + "│");
  // Current title highlighted, the others with their hot letter.
  EXPECT_EQ(ScreenAttr(2, 1), tui::Attr(14, 2));
  EXPECT_EQ(ScreenAttr(10, 1), tui::Attr(15, 4));  // K of Karte
  EXPECT_EQ(ScreenAttr(11, 1), tui::Attr(7, 4));   // a
  EXPECT_EQ(ScreenAttr(37, 1), tui::Attr(15, 4));  // r of Drucken
  EXPECT_EQ(ScreenAttr(36, 1), tui::Attr(7, 4));   // D
  EXPECT_EQ(ScreenAttr(72, 1), tui::Attr(3, 4));
  EXPECT_EQ(ScreenRowSlice(2, 1, 27), " ┌───────────────────────┐ ");
  EXPECT_EQ(ScreenRowSlice(3, 2, 25), "│►Auswählen...       F3◄│");
  EXPECT_EQ(ScreenRowSlice(4, 2, 25), "│ Neue Datei anlegen... │");
  EXPECT_EQ(ScreenRowSlice(11, 2, 25), "│ Statistik löschen...  │");
  EXPECT_EQ(ScreenRowSlice(12, 2, 25), "├───────────────────────┤");
  EXPECT_EQ(ScreenRowSlice(17, 2, 25), "│ Ende           Alt-X  │");
  EXPECT_EQ(ScreenRowSlice(18, 2, 25), "└───────────────────────┘");
  EXPECT_EQ(ScreenAttr(4, 3), tui::Attr(14, 2));
  EXPECT_EQ(ScreenAttr(4, 4), tui::Attr(15, 4));   // N
  EXPECT_EQ(ScreenAttr(5, 11), tui::Attr(15, 4));  // t
  EXPECT_EQ(ScreenAttr(4, 11), tui::Attr(7, 4));
  EXPECT_EQ(ScreenAttr(23, 17), tui::Attr(15, 4));  // X
  EXPECT_EQ(ScreenAttr(2, 12), tui::Attr(3, 4));
}

TEST_F(MenuTest, WindowsOfLaterMenusStandThreeColumnsLeftOfTheirTitle) {
  term_.Keys({key::kRight, key::kDown, key::kF10});
  Run();
  // Karte's title starts at column 9.
  EXPECT_EQ(ScreenRowSlice(2, 6, 1), "┌");
  EXPECT_EQ(ScreenRowSlice(3, 6, 26), "│►Editieren          F2 ◄│");
  EXPECT_EQ(ScreenRowSlice(4, 6, 26), "│ Neu         Einfg, F4  │");
  EXPECT_EQ(ScreenAttr(10, 4), tui::Attr(15, 4));  // u
}

TEST_F(MenuTest, ClosingTheWindowGivesBackTheScreen) {
  tui::SetMenuShadow(true);
  tui::Scr().Fill(1, 2, tui::kCols, 24, 176, tui::Attr(9, 1));
  const auto before = tui::Scr().Image();
  term_.Keys({key::kEnter, key::kF9, key::kEsc, key::kF10});
  tui::SetMenuKeyHook([](unsigned char k, int, int) {
    if (k == key::kF9) {
      EXPECT_EQ(ScreenAttr(27, 3), tui::kShadowAttr);
    }
    if (k == key::kF10) tui::FinishRun();
  });
  Run();
  EXPECT_FALSE(tui::MenuWindowShown());
  EXPECT_FALSE(tui::MenuPulledDown());
  EXPECT_EQ(tui::CurrentMenu(), 1);
  for (int row = 2; row <= tui::kRows; ++row) {
    for (int col = 1; col <= tui::kCols; ++col) {
      ASSERT_EQ(tui::Scr().Get(col, row), before.cells[row - 1][col - 1]) << col << "," << row;
    }
  }
}

// ---- keys ----

// One rule for the menu and the line lists: where the hot letter stands in the shown text.
TEST(HotLetterRule, MarkFirstCapitalOrNone) {
  const struct {
    const char* text;
    const char* shown;
    int index;
    unsigned char letter;
  } cases[] = {
      {"Ende           Alt-|X", "Ende           Alt-X", 19, 'X'},
      {"S|tatistik löschen...", "Statistik löschen...", 1, 'T'},
      {"Auswählen...       F3", "Auswählen...       F3", 0, 'A'},
      {"Alle Karten markieren...|", "Alle Karten markieren...", -1, 0},
      {"Zeile |ohne", "Zeile ohne", 6, 'O'},
      {"nur klein", "nur klein", -1, 0},
      {"vor | blank", "vor  blank", -1, 0},
  };
  for (const auto& c : cases) {
    const std::string text = Cp(c.text);
    EXPECT_EQ(tui::ShownText(text), Cp(c.shown)) << c.text;
    EXPECT_EQ(tui::HotLetterIndex(text), c.index) << c.text;
    EXPECT_EQ(tui::HotLetter(text), c.letter) << c.text;
  }
}

TEST_F(MenuTest, HotLettersChooseTheirEntry) {
  const std::vector<std::pair<unsigned char, int>> cases = {
      {'x', 15}, {'T', 9}, {'a', 1}, {'p', 11}, {'k', 12}};
  for (const auto& [letter, entry] : cases) {
    Reset();
    items_.clear();
    tui::SetMenuItemHook([this](int menu, int entry) { items_.push_back({menu, entry}); });
    term_.Keys({key::kEnter, letter});
    EXPECT_EQ(RunChoice(), std::make_pair(1, entry)) << letter;
    // The command runs with the chosen entry's help line, as after moving there.
    ASSERT_FALSE(items_.empty());
    EXPECT_EQ(items_.back(), std::make_pair(1, entry)) << letter;
  }
}

TEST_F(MenuTest, LetterOnTheBareBarOpensTheMenuWithThatHotLetter) {
  term_.Keys({'r', key::kEnter});  // D|rucken
  EXPECT_EQ(RunChoice(), std::make_pair(5, 1));
  Reset();
  term_.Keys({'q', 'p', 'h'});  // Q: no menu; S|prache; then its entry an|hören
  EXPECT_EQ(RunChoice(), std::make_pair(7, 1));
}

TEST_F(MenuTest, LetterWithoutEntryDoesNothing) {
  term_.Keys({key::kEnter, key::kDown, 'q', 'z', '7', key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 2));
}

TEST_F(MenuTest, ArrowsSkipSeparatorsAndWrap) {
  // Down from the last entry comes back to the first; Up from the first to the last.
  term_.Keys({key::kEnter, key::kEnd, key::kDown, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 1));
  term_.Keys({key::kHome, key::kUp, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 15));
  // Over the separators at 14 and 10, Tab as Down.
  term_.Keys({key::kEnd, key::kUp, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 13));
  term_.Keys({key::kUp, key::kUp, key::kUp, key::kTab, key::kTab, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 12));
}

TEST_F(MenuTest, MouseMovesStopAtTheEnds) {
  term_.Keys({key::kEnter, key::kMouseUp, key::kMouseDown, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 2));
  term_.Keys({key::kEnd, key::kMouseDown, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 15));
  // Mouse left stops at the first menu, Left wraps to the last.
  term_.Keys({key::kMouseLeft, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 15));
  term_.Keys({key::kLeft, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(8, 1));
  term_.Keys({key::kRight, key::kMouseRight, key::kEnd, key::kMouseRight, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(3, 1));
}

TEST_F(MenuTest, BareBarMovesWithoutOpening) {
  term_.Keys({key::kRight, key::kRight, key::kUp, key::kF10});
  Run();
  EXPECT_EQ(tui::CurrentMenu(), 3);
  EXPECT_FALSE(tui::MenuWindowShown());
  term_.Keys({key::kEnd, key::kF10});
  Run();
  EXPECT_EQ(tui::CurrentMenu(), 8);
  term_.Keys({key::kHome, ' ', key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 1));
}

TEST_F(MenuTest, EscapeClosesTheWindowAndQuitsOnlyFromTheBareBar) {
  term_.Keys({key::kDown, key::kEsc, key::kF10});
  Run();
  EXPECT_FALSE(quit_);
  EXPECT_FALSE(tui::MenuWindowShown());
  EXPECT_EQ(tui::CurrentMenu(), 1);
  term_.Keys({key::kEsc});
  const tui::MenuChoice c = Run();
  EXPECT_TRUE(quit_);
  EXPECT_EQ(c.entry, 0);
  // The program's bar: Esc on the bare bar does nothing.
  quit_ = false;
  tui::SetMenuEscapeQuits(false);
  term_.Keys({key::kEsc, key::kF10});
  Run();
  EXPECT_FALSE(quit_);
}

TEST_F(MenuTest, AltLetterOpensAndClosesMenus) {
  term_.Keys({tui::key::AltLetter('K'), key::kF10});
  Run();
  EXPECT_EQ(tui::CurrentMenu(), 2);
  EXPECT_TRUE(tui::MenuWindowShown());
  term_.Keys({tui::key::AltLetter('K'), key::kF10});
  Run();
  EXPECT_FALSE(tui::MenuWindowShown());
  EXPECT_EQ(tui::CurrentMenu(), 2);
  // From an open menu straight to another; a letter no title has is ignored.
  term_.Keys(
      {tui::key::AltLetter('K'), tui::key::AltLetter('Q'), tui::key::AltLetter('E'), key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(8, 1));
}

TEST_F(MenuTest, ChosenEntryIsRememberedAndReopenedNextRun) {
  term_.Keys({key::kEnter, 'l'});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 4));
  EXPECT_TRUE(tui::MenuPulledDown());
  // The next run opens the same menu with the same entry.
  term_.Keys({key::kF10});
  Run();
  EXPECT_EQ(ScreenRowSlice(6, 3, 12), "►Löschen... ");
  // Leaving a menu and coming back keeps its entry too.
  term_.Keys({key::kRight, key::kLeft, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 4));
  // Closed by Esc, the bar stays bare; opened again, the entry is still there.
  term_.Keys({key::kEsc, key::kF10});
  Run();
  term_.Keys({key::kF10});
  Run();
  EXPECT_FALSE(tui::MenuWindowShown());
  term_.Keys({key::kDown, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 4));
}

TEST_F(MenuTest, ItemHookFollowsTheHighlight) {
  term_.Keys({key::kDown, key::kDown, key::kRight, key::kEsc, key::kF10});
  Run();
  const std::vector<std::pair<int, int>> expected = {{1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 0}};
  EXPECT_EQ(items_, expected);
  // The key hook sees every key with the menu and entry before the menu acts on it.
  ASSERT_EQ(keys_.size(), 5u);
  EXPECT_EQ(keys_[1], std::make_pair(key::kDown, 101));
  EXPECT_EQ(keys_[3], std::make_pair(key::kEsc, 201));
  EXPECT_EQ(keys_[4], std::make_pair(key::kF10, 200));
}

TEST_F(MenuTest, KeysAreUpperCasedForTheHook) {
  term_.Keys({'a', key::kF10});
  Run();
  EXPECT_EQ(keys_[0].first, 'A');
}

TEST_F(MenuTest, TypedNationalLettersAreIgnoredButTheirAltKeysAreNot) {
  // "ö" shares its code with Alt-T; only the key itself reaches the hook and opens Lernen.
  term_.Type("ö");
  term_.Keys({tui::key::AltLetter('L'), key::kF10});
  Run();
  ASSERT_EQ(keys_.size(), 2u);
  EXPECT_EQ(keys_[0].first, tui::key::AltLetter('L'));
  EXPECT_EQ(tui::CurrentMenu(), 6);
}

TEST_F(MenuTest, KeyHookEndsTheRunOrSelectsAnEntry) {
  tui::SetMenuKeyHook([](unsigned char k, int, int) {
    if (k == key::kF3) tui::SelectMenuItem(1, 1);
    if (k == key::kF5) tui::SelectMenuItem(6, 1);
    if (k == tui::key::AltLetter('X')) tui::FinishRun();
  });
  term_.Keys({key::kF5});
  EXPECT_EQ(RunChoice(), std::make_pair(6, 1));
  // Alt-X ends the run also with a menu open, before the menu acts on the key.
  term_.Keys({key::kRight, tui::key::AltLetter('X')});
  EXPECT_EQ(RunChoice().first, 7);
  EXPECT_TRUE(tui::MenuWindowShown());
  term_.Keys({key::kF3});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 1));
  EXPECT_EQ(ScreenRowSlice(3, 3, 12), "►Auswählen..");
}

TEST_F(MenuTest, IdleHookAlternatesWithTheHelpLine) {
  int idle = 0;
  tui::SetMenuIdleHook([&] { ++idle; });
  term_.Wait(4900).Key(key::kDown).Wait(5000).Wait(5100).Key(key::kF10);
  Run();
  EXPECT_EQ(idle, 1);
  // Start, Down, then after 5 s the idle hook and after 10 s the help line again.
  const std::vector<std::pair<int, int>> expected = {{1, 0}, {1, 1}, {1, 1}};
  EXPECT_EQ(items_, expected);
}

TEST_F(MenuTest, AltAndCtrlHeldCallTheirHooksAndBlinkTheHotLetters) {
  int alt = 0, ctrl = 0;
  tui::SetMenuAltHook([&] { ++alt; });
  tui::SetMenuCtrlHook([&] { ++ctrl; });
  std::vector<unsigned char> hotAttr;  // of K in Karte at each F9
  tui::SetMenuKeyHook([&](unsigned char k, int, int) {
    if (k == key::kF9) hotAttr.push_back(ScreenAttr(10, 1));
    if (k == key::kF10) tui::FinishRun();
  });
  term_.Hold(true, false).Wait(500).Key(key::kF9).Wait(1000).Key(key::kF9);
  term_.Hold(false, false).Wait(100).Key(key::kF9);
  term_.Hold(false, true).Wait(100).Hold(false, false).Wait(100).Key(key::kF10);
  Run();
  EXPECT_EQ(alt, 1);
  EXPECT_EQ(ctrl, 1);
  const std::vector<unsigned char> expected = {tui::Attr(15, 4), tui::Attr(7, 4), tui::Attr(15, 4)};
  EXPECT_EQ(hotAttr, expected);
  // Each release shows the help line again.
  EXPECT_EQ(std::count(items_.begin(), items_.end(), std::make_pair(1, 0)), 6);
}

// Waiting costs nothing: the program looks at the terminal when something came or is
// due (the idle hint every five seconds, the clock's next second), never in between.
TEST_F(MenuTest, AnIdleMenuWakesOnlyWhenSomethingIsDue) {
  struct Case {
    const char* name;
    bool clock;
    int mostWaits;
  } cases[] = {
      {"date shown", false, 2 * 60 / 5 + 4},     // the idle hint and the help line
      {"clock running", true, 60 + 60 / 5 + 4},  // and once a second the clock
  };
  for (const Case& c : cases) {
    static int ticks;
    ticks = 0;
    if (c.clock) {
      tui::Keys().SetTickHook([] { ++ticks; }, tui::KeyReader::TickPace::kEverySecond);
    }
    const int before = term_.Waits();
    term_.Wait(60000).Key(key::kF10);
    Run();
    tui::Keys().SetTickHook(nullptr);
    EXPECT_LE(term_.Waits() - before, c.mostWaits) << c.name;
    if (c.clock) {
      EXPECT_GE(ticks, 60) << c.name;
    }
  }
}

TEST_F(MenuTest, WithoutModifierReportsNothingBlinks) {
  int alt = 0;
  tui::SetMenuAltHook([&] { ++alt; });
  term_.Wait(3000).Key(key::kF10);
  Run();
  EXPECT_EQ(alt, 0);
}

// ---- mouse ----

TEST_F(MenuTest, MouseClickOnTitleAndEntry) {
  // Press and release on "Suchen" (columns 16..23) opens it.
  term_.Mouse(18, 1, true).Mouse(18, 1).Wait(300).Key(key::kF10);
  Run();
  EXPECT_EQ(tui::CurrentMenu(), 3);
  EXPECT_TRUE(tui::MenuWindowShown());
  // A click on Datei's entry 4 (row 6) chooses it.
  term_.Mouse(3, 1, true).Mouse(3, 1).Wait(300).Mouse(8, 6, true).Mouse(8, 6);
  EXPECT_EQ(RunChoice(), std::make_pair(1, 4));
}

TEST_F(MenuTest, MouseDragAndReleaseElsewhere) {
  // Held down over the bar, dragged into the window and released outside it: highlighted,
  // not chosen; a click on a separator does nothing.
  term_.Mouse(3, 1, true).Wait(100).Mouse(8, 5, true).Wait(100).Mouse(40, 20, true).Wait(100);
  term_.Mouse(40, 20).Wait(100);
  term_.Mouse(8, 12, true).Mouse(8, 12).Key(key::kF10);
  Run();
  EXPECT_EQ(tui::CurrentMenuEntry(), 3);
  EXPECT_EQ(ScreenRowSlice(5, 3, 12), "►Verzeichnis");
  // Pressed on a title, dragged down and released over an entry: chosen.
  term_.Mouse(10, 1, true).Wait(100).Mouse(10, 3, true).Wait(100).Mouse(10, 4, true).Wait(100);
  term_.Mouse(10, 4);
  EXPECT_EQ(RunChoice(), std::make_pair(2, 2));
  // The right button over an entry asks for its help (F1).
  term_.Mouse(8, 4, false, true).Mouse(8, 4).Key(key::kF10);
  Run();
  ASSERT_GE(keys_.size(), 3u);
  EXPECT_EQ(keys_[keys_.size() - 2], std::make_pair(key::kF1, 202));
  // The right button elsewhere closes the window.
  term_.Mouse(60, 20, false, true).Mouse(60, 20).Key(key::kF10);
  Run();
  EXPECT_FALSE(tui::MenuWindowShown());
}

TEST_F(MenuTest, PointerMovesCountOnlyAwayFromTheMenu) {
  // Over the window and the bar the pointer's moves leave the highlight alone; on the
  // desktop they move it like the arrow keys.
  term_.Keys({key::kEnter}).Mouse(5, 3).Wait(50).Mouse(5, 4).Wait(50).Mouse(9, 4).Wait(50);
  term_.Mouse(9, 1).Wait(50).Mouse(12, 1).Wait(50);
  term_.Mouse(40, 20).Wait(50).Mouse(40, 21).Wait(50).Key(key::kEnter);
  EXPECT_EQ(RunChoice(), std::make_pair(1, 3));
}

// ---- hide, close, select ----

TEST_F(MenuTest, HideAndShowAgainAndCloseMenuWindow) {
  term_.Keys({key::kEnter, key::kDown, key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(1, 2));
  const std::string withWindow = tui::testing::ScreenDump();
  tui::HideMenu();
  EXPECT_FALSE(tui::MenuWindowShown());
  EXPECT_EQ(ScreenRowSlice(4, 2, 3), "   ");
  tui::ShowMenuAgain();
  EXPECT_EQ(tui::testing::ScreenDump(), withWindow);
  // Closed by a command, the menu stays pulled down and comes back next run.
  tui::CloseMenuWindow();
  EXPECT_TRUE(tui::MenuPulledDown());
  EXPECT_EQ(ScreenRowSlice(4, 2, 3), "   ");
  term_.Keys({key::kF10});
  Run();
  EXPECT_EQ(ScreenRowSlice(4, 3, 6), "►Neue ");
  tui::FinishMenu();
  EXPECT_FALSE(tui::MenuWindowShown());
}

TEST_F(MenuTest, RunShowsEditedDefinition) {
  term_.Keys({'r', key::kEnter});
  EXPECT_EQ(RunChoice(), std::make_pair(5, 1));
  def_.SetSlot(26, "Aktuelle |Karte \xFB");
  term_.Keys({key::kF10});
  Run();
  EXPECT_EQ(ScreenRowSlice(3, 33, 19), "►Aktuelle Karte √ ◄");
}

TEST_F(MenuTest, MonochromeColours) {
  tui::SetMenuMonochrome(true);
  tui::SetMenuColours(1, 2, 3, 4, 5, 6, 7);
  term_.Keys({key::kF10});
  Run();
  EXPECT_EQ(ScreenAttr(2, 1), tui::Attr(15, 0));
  EXPECT_EQ(ScreenAttr(9, 1), tui::Attr(0, 7));
  tui::SetMenuMonochrome(false);
  tui::SetMenuColours(1, 2, 3, 4, 5, 6, 7);
  tui::DrawMenuBar(true);
  EXPECT_EQ(ScreenAttr(2, 1), tui::Attr(5, 4));
  EXPECT_EQ(ScreenAttr(9, 1), tui::Attr(1, 2));
  EXPECT_EQ(ScreenAttr(10, 1), tui::Attr(3, 2));
}

}  // namespace
