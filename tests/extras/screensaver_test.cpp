/*
 * Checks the screen saver in two layers. The SaverParts tests call the window movement and the
 * restore effects directly, without a terminal. The SaverTest cases run the saver through the key
 * reader, the menu or a direct call: a script supplies keys and simulated time, while a recorder
 * keeps the presented frames. Whether the saver appeared is judged from those frames, and whether
 * it cleaned up from comparing the screen cells before and after.
 */
#include "tui/screensaver.h"

#include <gtest/gtest.h>

#include <vector>

#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/screen.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;

TEST(SaverParts, WindowsTurnBackAtTheEdges) {
  struct Case {
    tui::SaverWindow from, to;
  };
  // Values are column, row, column step, row step. A window 12 wide and 5 high can start no
  // further than column 69 and row 21. In the second case 67 + 4 = 71 is held at 69 and the step
  // turns to -4; in the third both directions turn at once, -1 becoming 1 and 23 becoming 21.
  const Case cases[] = {
      {{10, 10, 3, 2}, {13, 12, 3, 2}},
      {{67, 10, 4, 1}, {69, 11, -4, 1}},
      {{2, 20, -3, 3}, {1, 21, 3, -3}},
      {{69, 1, -1, -1}, {68, 1, -1, 1}},
  };
  for (const Case& c : cases) {
    tui::SaverWindow w = c.from;
    tui::MoveSaverWindow(w);
    EXPECT_EQ(w.col, c.to.col);
    EXPECT_EQ(w.row, c.to.row);
    EXPECT_EQ(w.stepCol, c.to.stepCol);
    EXPECT_EQ(w.stepRow, c.to.stepRow);
  }
  // However long it runs, a window stays on the screen.
  tui::SaverWindow w{30, 5, 4, 3};
  // The steps 4 and 3 do not divide the way to the edges evenly, so the window also meets them in
  // mid-step.
  for (int i = 0; i < 1000; ++i) {
    tui::MoveSaverWindow(w);
    ASSERT_GE(w.col, 1);
    ASSERT_LE(w.col + tui::kSaverWindowWidth - 1, tui::kCols);
    ASSERT_GE(w.row, 1);
    ASSERT_LE(w.row + tui::kSaverWindowHeight - 1, tui::kRows);
  }
}

TEST(SaverParts, EveryRestoreEffectGrowsStepByStepToTheWholeScreen) {
  for (int effect = 1; effect <= tui::kRestoreEffects; ++effect) {
    SCOPED_TRACE("effect " + std::to_string(effect));
    const int steps = tui::RestoreEffectSteps(effect);
    int before = 0;
    for (int step = 1; step <= steps; ++step) {
      int shown = 0;
      for (int row = 1; row <= tui::kRows; ++row) {
        for (int col = 1; col <= tui::kCols; ++col) {
          const bool now = tui::RestoredAt(effect, step, col, row);
          const bool earlier = step > 1 && tui::RestoredAt(effect, step - 1, col, row);
          ASSERT_TRUE(now || !earlier);  // what is back stays back
          shown += now;
        }
      }
      // The first step must bring back fewer than 500 of the 2000 cells, so an effect that
      // restores everything at once fails.
      if (step == 1) {
        EXPECT_LT(shown, tui::kCols * tui::kRows / 4);
      }
      // After the loop this holds the count of the last step, which has to cover every cell.
      before = shown;
    }
    EXPECT_EQ(before, tui::kCols * tui::kRows);
  }
  EXPECT_EQ(tui::RestoreEffectSteps(5), 40);
  EXPECT_EQ(tui::RestoreEffectPauseMs(5), 10);
  EXPECT_EQ(tui::RestoreEffectSteps(6), 40);
  EXPECT_EQ(tui::RestoreEffectPauseMs(6), 15);
}

// Keeps every frame the key reader sends, to see what the saver showed.
class RecordingTerminal final : public platform::Terminal {
 public:
  explicit RecordingTerminal(tui::testing::ScriptedTerminal& script) : script_(script) {}
  void Present(const platform::ScreenImage& image) override { frames.push_back(image); }
  // Input and the passing of time still come from the script; just the output is diverted into
  // frames.
  bool Poll(int timeoutMs, platform::InputEvent& event) override {
    return script_.Poll(timeoutMs, event);
  }
  void Bell() override {}
  platform::Modifiers HeldModifiers() override { return {}; }
  bool SetPalette(const std::array<platform::Rgb, 16>&) override { return true; }
  void SetRoundedCorners(bool) override {}
  bool ShowPicture(const platform::Picture&) override { return false; }

  std::vector<platform::ScreenImage> frames;

 private:
  tui::testing::ScriptedTerminal& script_;
};

// Dark cells of a frame: the saver shows at most three windows of 12 x 5 cells.
int DarkCells(const platform::ScreenImage& image) {
  int dark = 0;
  for (const auto& row : image.cells) {
    // A blank with any other attribute does not count, so ordinary empty areas in colour are not
    // taken for the saver.
    for (const platform::Cell& cell : row) dark += cell.ch == ' ' && cell.attr == 0;
  }
  return dark;
}

int ticks = 0;
void CountTick() {
  ++ticks;
}

class SaverTest : public ::testing::Test {
 protected:
  // Fills the screen with letters in attributes 0x11 to 0x1F, so the starting screen has no dark
  // cell and neighbours in a row differ. A cell restored to the wrong place therefore shows up in
  // the comparison.
  void SetUp() override {
    tui::InstallTerminal(recorder_, script_.Clock());
    for (int row = 1; row <= tui::kRows; ++row) {
      for (int col = 1; col <= tui::kCols; ++col) {
        tui::Scr().Put(col, row, static_cast<unsigned char>('A' + (col + row) % 26),
                       static_cast<unsigned char>(0x10 + col % 15 + 1));
      }
    }
    tui::Scr().SetCursor(12, 7);
    tui::Scr().ShowCursor(true);
    tui::InstallScreenSaver();
    tui::Keys().SetScreenSaverAuto(true);
    ticks = 0;
    tui::Keys().SetTickHook(CountTick);
  }
  // Runs before the fixture's members are destroyed, so the terminal is uninstalled while the
  // recorder and the script's clock still exist.
  void TearDown() override { tui::UninstallTerminal(); }

  bool SaverWasShown() const {
    for (const platform::ScreenImage& frame : recorder_.frames) {
      // The threshold is 2000 - 180 = 1820 dark cells. Overlapping windows cover less and leave
      // more dark, so they pass too.
      if (DarkCells(frame) >= tui::kCols * tui::kRows - 3 * 60) return true;
    }
    return false;
  }

  // Must stay declared before recorder_, which is constructed with a reference to it.
  tui::testing::ScriptedTerminal script_;
  RecordingTerminal recorder_{script_};
};

TEST_F(SaverTest, StartsAfterAMinuteWithoutKeysAndTheWakingKeyRestoresExactly) {
  const platform::ScreenImage before = tui::Scr().Image();
  // The key at 59 seconds has to restart the idle minute. The next wait then splits into 60
  // seconds of idling and 5 seconds of saver.
  script_.Wait(59000).Key('a').Wait(60000 + 5000).Key('x').Key('y');
  EXPECT_EQ(tui::Keys().ReadKey(), 'a');
  EXPECT_FALSE(SaverWasShown());
  const int ticksBefore = ticks;
  EXPECT_EQ(tui::Keys().ReadKey(), 'y');  // "x" only woke the screen
  EXPECT_TRUE(SaverWasShown());
  // The clock stood still for the five seconds of the saver.
  EXPECT_LE(ticks - ticksBefore, 600 + 2);
  // A minute of idling gives about 600 ticks, one per 100 ms. Ticks running on through the saver
  // would make about 650, and an idle time not restarted by "a" would leave far fewer than 590.
  EXPECT_GE(ticks - ticksBefore, 590);
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
  EXPECT_EQ(tui::Scr().CursorCol(), 12);
  EXPECT_EQ(tui::Scr().CursorRow(), 7);
  EXPECT_TRUE(tui::Scr().CursorVisible());
}

TEST_F(SaverTest, EveryEffectInTurnRestoresTheScreenExactly) {
  const platform::ScreenImage before = tui::Scr().Image();
  // Each round starts the saver with Ctrl-X and ends it with a space that is swallowed, so the
  // single ReadKey below passes through all rounds and returns "z".
  for (int run = 0; run < tui::kRestoreEffects; ++run) {
    script_.Key(key::kCtrlX).Wait(300).Key(' ');
  }
  script_.Key('z');
  EXPECT_EQ(tui::Keys().ReadKey(), 'z');
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
  EXPECT_TRUE(SaverWasShown());
}

TEST_F(SaverTest, OnlyAKeyOrAButtonEndsItAndNoGlobalKeyActsInside) {
  static int calendars;
  // The counter is static because the hook captures nothing, so it is set back here in case the
  // test is repeated in one process.
  calendars = 0;
  tui::Keys().SetCalendar([] { ++calendars; });
  tui::Keys().Macros()[0] = "ab";
  // A mouse that moves does not wake the screen; Ctrl-F6 wakes it without a calendar.
  script_.Key(key::kCtrlX).Mouse(5, 5).Mouse(6, 6).Wait(300).Key(key::kCtrlF6).Key('1');
  // The macro key wakes it and plays nothing.
  script_.Key(key::kCtrlX).Wait(200).Macro(1).Key('2');
  // A mouse button wakes it too.
  script_.Key(key::kCtrlX).Mouse(7, 7, true).Key('3');
  // Had the moving mouse ended the saver, Ctrl-F6 would have reached the key reader as a global
  // key and raised the calendar count.
  EXPECT_EQ(tui::Keys().ReadKey(), '1');
  EXPECT_EQ(calendars, 0);
  // A macro that played would put its own characters ahead of "2".
  EXPECT_EQ(tui::Keys().ReadKey(), '2');
  EXPECT_EQ(tui::Keys().ReadKey(), '3');
}

TEST_F(SaverTest, RunsFromTheMenuEntryAndNeverInsideItself) {
  const platform::ScreenImage before = tui::Scr().Image();
  // Another minute and more inside the saver starts no second one.
  script_.Wait(61000).Wait(61000).Key('x');
  // Called directly, without waiting for the idle minute, so both waits of 61 seconds pass inside
  // the saver.
  tui::RunScreenSaver();
  EXPECT_TRUE(script_.ScriptEmpty());
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
  tui::Keys().SetScreenSaverAuto(false);
  script_.Wait(61000).Key('q');
  EXPECT_EQ(tui::Keys().ReadKey(), 'q');  // switched off: nothing took the key
}

TEST_F(SaverTest, StartsWhileAMenuIsOpenAndGivesTheMenuBack) {
  tui::MenuDefinition def;
  def.SetSlot(1, "\\ Datei ");
  def.SetSlot(2, "Eins");
  def.SetSlot(3, "Zwei");
  def.SetSlot(4, "\\\\");
  tui::ResetMenu();
  static std::vector<platform::ScreenImage> seen;
  seen.clear();
  // The hook sees the typed "p" and "q" as capitals and takes a picture at each, one before the
  // saver and one after. The waking "x" would add none.
  tui::SetMenuKeyHook([](unsigned char k, int, int) {
    if (k == 'P' || k == 'Q') {
      EXPECT_TRUE(tui::MenuWindowShown());
      seen.push_back(tui::Scr().Image());
    }
  });
  // Open the menu, look, a minute and more without a key, the waking key, look again.
  script_.Key(key::kDown).Key('p').Wait(61000).Key('x').Key('q').Key(key::kDown);
  script_.Key(key::kEnter);
  bool quit = false;
  const tui::MenuChoice choice = tui::RunMenu(def, quit);
  EXPECT_EQ(choice.entry, 2);
  EXPECT_TRUE(SaverWasShown());
  // Must stop the test here if a picture is missing, since the next line indexes both.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].cells, seen[1].cells);
  // Closes the menu and resets its state, so that a later test does not start from this one's
  // selection.
  tui::FinishMenu();
  tui::ResetMenu();
}

}  // namespace
