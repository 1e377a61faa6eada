/*
 * Checks the two character pickers, first as cursor arithmetic and a fixed table, then through
 * scripted key presses. A picker test queues keys on the terminal and calls ReadKey, which runs
 * the picker and returns the character it delivers or the next plain key. Snapshots recorded on
 * the way hold what was on screen, so they are read only after ReadKey has returned.
 */
#include "tui/pickers.h"

#include <gtest/gtest.h>

#include "dialog_snapshots.h"
#include "platform/cp437.h"
#include "tui/keys.h"
#include "tui/screen.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::LastSnapshot;

// The grid shows 64 codes in rows of 8, beginning at blockStart, which stops at 192 because 192 +
// 64 = 256.
struct GridCase {
  int selected, blockStart;
  unsigned char key;
  int wantSelected, wantBlockStart;
};

TEST(AsciiGridTest, BlockMovesAndBounds) {
  // Leaving the block scrolls it by one row: Right from 127 gives 128, and the start goes from 64
  // to 72. A page moves the selection by as much as the block itself can move, so from 150/136 the
  // block gains only 56 and the selection becomes 206.
  const GridCase cases[] = {
      {65, 64, key::kRight, 66, 64},    {65, 64, key::kTab, 66, 64},
      {127, 64, key::kRight, 128, 72},  {64, 64, key::kLeft, 63, 56},
      {0, 0, key::kLeft, 0, 0},         {255, 192, key::kRight, 255, 192},
      {250, 192, key::kDown, 255, 192}, {3, 0, key::kUp, 0, 0},
      {70, 64, key::kUp, 62, 56},       {120, 64, key::kDown, 128, 72},
      {100, 40, key::kHome, 0, 0},      {100, 40, key::kEnd, 255, 192},
      {100, 40, key::kPgUp, 60, 0},     {130, 128, key::kPgUp, 66, 64},
      {100, 64, key::kPgDn, 164, 128},  {150, 136, key::kPgDn, 206, 192},
      {140, 128, key::kPgDn, 204, 192}, {65, 64, 'x', 65, 64},
  };
  for (const GridCase& c : cases) {
    tui::AsciiGrid grid{c.selected, c.blockStart};
    tui::AsciiGridMove(grid, c.key);
    EXPECT_EQ(grid.selected, c.wantSelected)
        << c.selected << "/" << c.blockStart << " key " << int(c.key);
    EXPECT_EQ(grid.blockStart, c.wantBlockStart)
        << c.selected << "/" << c.blockStart << " key " << int(c.key);
  }
}

TEST(SpecialCharsTest, ThirtyEightInTheirOrder) {
  EXPECT_EQ(std::string(tui::kSpecialChars.begin(), tui::kSpecialChars.end()),
            Cp("äöâôàòáóåφÄÖÅüæûÆùëúêÜèçéÇÉñïÑîÿì¢íß¡¿"));
}

class PickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tui::InstallPickers();
    dialog_test::RecordScreens();
  }
  tui::testing::ScreenTest screen_;
  // Bound to screen_, which must be declared first because members are initialized in declaration
  // order.
  tui::testing::ScriptedTerminal& term_ = screen_.Term();
};

TEST_F(PickerTest, AsciiPickerDeliversTheCodeAsTypedAndOpensOnItAgain) {
  // Home, Page Down and Right lead through 0 and 64 to 65, whatever was selected before.
  term_.Keys({key::kCtrlA, key::kHome, key::kPgDn, key::kRight}).Wait(kLook).Key(key::kEnter);
  EXPECT_EQ(tui::Keys().ReadKey(), 'A');
  EXPECT_NE(LastSnapshot().find("M/ ASCII #065"), std::string::npos) << LastSnapshot();
  EXPECT_NE(LastSnapshot().find(" @  A  B  C  D  E  F  G "), std::string::npos);
  const auto before = tui::Scr().Image().cells;
  term_.Keys({key::kCtrlA, key::kEnter});
  EXPECT_EQ(tui::Keys().ReadKey(), 'A');
  // Esc gives nothing and keeps the last choice.
  term_.Keys({key::kCtrlA, key::kRight, key::kEsc, 'x', key::kCtrlA, key::kEnter});
  EXPECT_EQ(tui::Keys().ReadKey(), 'x');
  EXPECT_EQ(tui::Keys().ReadKey(), 'A');
  EXPECT_EQ(tui::Scr().Image().cells, before);
}

TEST_F(PickerTest, SpecialPickerOffersItsList) {
  term_.Keys({key::kCtrlS, key::kHome, key::kDown, key::kDown}).Wait(kLook).Key(key::kEnter);
  EXPECT_EQ(tui::Keys().ReadKey(), 131);  // â
  const std::string shown = LastSnapshot();
  EXPECT_NE(shown.find("Sonderzeichen"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" Enter = Übernehmen "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" ESC = Zurück "), std::string::npos) << shown;
  term_.Keys({key::kCtrlS, key::kEnd, key::kEnter, key::kCtrlS, key::kEsc, 'q'});
  EXPECT_EQ(tui::Keys().ReadKey(), 168);  // ¿
  EXPECT_EQ(tui::Keys().ReadKey(), 'q');
}

TEST_F(PickerTest, PickerRefusesToOpenOverItself) {
  // Static, so that the hook's lambda can set it without a capture; -1 would show that the hook
  // never ran.
  static int nested = -1;
  tui::Keys().SetTickHook([] { nested = tui::PickAscii(); });
  term_.Key(key::kCtrlA).Wait(kLook).Key(key::kEnter);
  tui::Keys().ReadKey();
  EXPECT_EQ(nested, 0);
  EXPECT_TRUE(term_.ScriptEmpty());
}

TEST_F(PickerTest, HelpWindows) {
  // Enter closes the help, Esc the picker below it, and 'a' then arrives as a plain key.
  term_.Keys({key::kCtrlA, key::kF1}).Wait(kLook).Keys({key::kEnter, key::kEsc, 'a'});
  EXPECT_EQ(tui::Keys().ReadKey(), 'a');
  EXPECT_NE(LastSnapshot().find("Hilfe zur ASCII-Zeichen-Auswahl"), std::string::npos);
  term_.Keys({key::kCtrlS, key::kF1}).Wait(kLook).Keys({key::kEnter, key::kEsc, 'a'});
  EXPECT_EQ(tui::Keys().ReadKey(), 'a');
  EXPECT_NE(LastSnapshot().find("Hilfe zur Sonderzeichen-Auswahl"), std::string::npos);
}

}  // namespace
