#include <gtest/gtest.h>

#include <array>

#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialog_snapshots.h"
#include "tui/dialogs.h"
#include "tui/keys.h"
#include "tui/linelist.h"
#include "tui/palettes.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::LastSnapshot;

// All 17 colour settings in the order of the palette table.
std::array<int, 17> Values(const tui::ColorSettings& c) {
  return {c.backFore, c.backBack, c.pullFore, c.pullBack, c.pullChar, c.abarFore,
          c.abarBack, c.fussFore, c.fussBack, c.helpFore, c.helpBack, c.msgwFore,
          c.msgwBack, c.editFore, c.editBack, c.kartFore, c.kartBack};
}

TEST(Palettes, EveryLineOfTheListSetsItsPalette) {
  // Line -> palette; the list does not follow the table's order.
  const std::array<int, 18> expected = {0, 0, 0, 1, 2, 0, 4, 5, 0, 3, 6, 7, 8, 9, 10, 0, 11, 12};
  ASSERT_EQ(tui::PaletteListLines().size(), 17u);
  for (int line = 1; line <= 17; ++line) {
    EXPECT_EQ(tui::PaletteOfLine(line), expected[line]) << "line " << line;
    EXPECT_EQ(tui::PaletteListLines()[line - 1] == "-", expected[line] == 0 && line != 1);
  }
  EXPECT_EQ(tui::PaletteListLines()[5], "Blau-graue Palette");
  EXPECT_EQ(tui::PaletteOfLine(0), 0);
  EXPECT_EQ(tui::PaletteOfLine(18), 0);
}

TEST(Palettes, TableRowsAsTheProgramKeepsThem) {
  // The first palette is the program's default look.
  EXPECT_EQ(Values(tui::PaletteColours(1)), Values(tui::ColorSettings{}));
  const std::array<int, 17> blueGrey = {1, 7, 14, 1, 11, 15, 6, 14, 1, 0, 3, 7, 1, 0, 7, 1, 7};
  EXPECT_EQ(Values(tui::PaletteColours(4)), blueGrey);
  const std::array<int, 17> pizza = {4, 5, 0, 12, 15, 15, 4, 0, 12, 15, 3, 15, 2, 0, 7, 0, 13};
  EXPECT_EQ(Values(tui::PaletteColours(12)), pizza);
  const std::array<int, 17> albino = {0, 15, 0, 15, 6, 15, 0, 0, 15, 0, 15, 0, 15, 15, 7, 0, 15};
  EXPECT_EQ(Values(tui::PaletteColours(9)), albino);
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tui::Colors() = tui::ColorSettings{};
    tui::Scr().Fill(1, 1, tui::kCols, tui::kRows - 1, 176, tui::Attr(9, 1));
    dialog_test::RecordScreens();
    changes_ = 0;
  }
  void TearDown() override { tui::Colors() = tui::ColorSettings{}; }

  static inline int changes_ = 0;
  static void Changed() { ++changes_; }

  tui::testing::ScreenTest screen_;
  tui::testing::ScriptedTerminal& term_ = screen_.Term();
};

TEST_F(ListTest, LinesSkipSeparatorsWrapAndChooseByKeyLetterOrMouse) {
  const std::vector<std::string> lines = {"|Eins", "-", "Zwei", "d|rei", "-"};
  const platform::ScreenImage before = tui::Scr().Image();
  struct Case {
    std::vector<unsigned char> keys;
    int chosen;
  };
  const Case cases[] = {
      {{key::kDown, key::kEnter}, 3},                 // over the separator
      {{key::kUp, key::kEnter}, 4},                   // wraps to the last line that counts
      {{key::kEnd, key::kDown, key::kEnter}, 1},      // and back to the first
      {{'R'}, 4},                                     // the marked letter, any case
      {{'z'}, 3},                                     // without a mark: the first capital
      {{key::kMouseDown, key::kMouseLeftButton}, 3},  // keys made of mouse moves
      {{'x', key::kEsc}, 0},
  };
  for (const Case& c : cases) {
    for (unsigned char k : c.keys) term_.Key(k);
    int selected = 1;
    EXPECT_EQ(tui::ChooseLine(lines, selected), c.chosen);
    EXPECT_EQ(tui::Scr().Image().cells, before.cells);
  }
}

TEST_F(ListTest, AClickTakesTheLineUnderThePointerButNotASeparator) {
  // Inner width 6, three lines, centred: the frame spans columns 37..44 and rows 11..15.
  const std::vector<std::string> lines = {"Eins", "-", "Zwei"};
  term_.Wait(kLook).Mouse(40, 13, true).Mouse(40, 13).Mouse(60, 5, true).Mouse(60, 5);
  term_.Mouse(40, 14, true);
  int selected = 1;
  EXPECT_EQ(tui::ChooseLine(lines, selected), 3);
  const std::string shown = LastSnapshot();
  std::string desktop;
  for (int i = 0; i < 36; ++i) desktop += "░";
  EXPECT_NE(shown.find("13|" + desktop + "├──────┤"), std::string::npos) << shown;
  EXPECT_NE(shown.find("│ Eins │"), std::string::npos) << shown;
}

TEST_F(ListTest, BlueGreyPaletteSetsPaletteFourAndTheListStaysOpen) {
  // "B" is the first capital of "Blau-graue Palette" (line 6); "B|unt" is chosen by "u".
  term_.Keys({'B'});
  term_.Wait(kLook).Key(key::kEsc);
  tui::RunPaletteList(Changed);
  EXPECT_EQ(Values(tui::Colors()), Values(tui::PaletteColours(4)));
  EXPECT_EQ(changes_, 1);
  // The list came back in the new colours, on the line chosen.
  const std::string shown = LastSnapshot();
  EXPECT_NE(shown.find("Blau-graue Palette"), std::string::npos) << shown;

  term_.Keys({'u', 'R', 'Z'});  // Bunt, Rot, then Zurück closes
  tui::RunPaletteList(Changed);
  EXPECT_EQ(Values(tui::Colors()), Values(tui::PaletteColours(12)));
  EXPECT_EQ(changes_, 3);
  term_.Keys({key::kEnter});  // opens on "Zurück"
  tui::RunPaletteList(Changed);
  EXPECT_EQ(changes_, 3);
}

TEST_F(ListTest, AnElementsColoursComeFromTheChooserAndEscChangesNothing) {
  // Fußzeile: foreground one up, background one up, accepted with E.
  term_.Keys({'F', key::kRight, key::kTab, key::kRight, 'E'});
  // Direktbuchstabe: the hot letter on the menu background; left with Esc.
  term_.Keys({'D', key::kRight, key::kEsc});
  term_.Key(key::kEsc);
  tui::RunScreenColourList(Changed);
  EXPECT_EQ(tui::Colors().fussFore, 1);
  EXPECT_EQ(tui::Colors().fussBack, 8);  // after 7 come the bright backgrounds
  EXPECT_EQ(tui::Colors().pullChar, 4);
  EXPECT_EQ(changes_, 1);
  const std::array<std::pair<int, int tui::ColorSettings::*>, 9> firsts = {{
      {1, &tui::ColorSettings::pullFore},
      {2, &tui::ColorSettings::pullChar},
      {3, &tui::ColorSettings::abarFore},
      {4, &tui::ColorSettings::backFore},
      {5, &tui::ColorSettings::kartFore},
      {6, &tui::ColorSettings::fussFore},
      {7, &tui::ColorSettings::helpFore},
      {8, &tui::ColorSettings::msgwFore},
      {9, &tui::ColorSettings::editFore},
  }};
  for (const auto& [line, fore] : firsts) EXPECT_EQ(tui::ColoursOfElement(line).fore, fore);
}

}  // namespace
