/*
 * Checks windows by the cells they leave on a patterned screen: frame, title, shadow and clipped
 * text while open, the background after closing. Each test starts from the same fill, and after
 * the last Close the whole screen must equal it again, whatever the closing order.
 */
#include "tui/window.h"

#include <gtest/gtest.h>

#include "tui/testing/scripted_terminal.h"

namespace {

using tui::testing::ScreenAttr;
using tui::testing::ScreenRow;
using tui::testing::ScreenRowSlice;

class WindowTest : public ::testing::Test {
 protected:
  // Character 176 is the ░ expected in the rows below.
  void SetUp() override { tui::Scr().Fill(1, 1, tui::kCols, tui::kRows, 176, tui::Attr(9, 1)); }
  tui::testing::ScreenTest screen_;
};

TEST_F(WindowTest, FramedWindowWithTitleAndShadow) {
  tui::Window w;
  w.Open({10, 5, 20, 8, tui::FrameStyle::kDouble, tui::Attr(15, 3), tui::Attr(0, 3), true, "Ab"});
  // Both corners belong to the window, so columns 10 to 20 leave 9 inside; the title takes 2 and
  // the other 7 split into 3 left and 4 right.
  EXPECT_EQ(ScreenRowSlice(5, 9, 13), "░╔═══Ab════╗░");
  EXPECT_EQ(ScreenRowSlice(6, 9, 14), "░║         ║░░");
  EXPECT_EQ(ScreenRowSlice(8, 9, 14), "░╚═════════╝░░");
  // The shadow keeps the characters and shows them dark: two columns right, one row below.
  EXPECT_EQ(ScreenAttr(21, 5), tui::Attr(9, 1));
  EXPECT_EQ(ScreenAttr(21, 6), tui::kShadowAttr);
  EXPECT_EQ(ScreenAttr(22, 9), tui::kShadowAttr);
  EXPECT_EQ(ScreenAttr(12, 9), tui::kShadowAttr);
  EXPECT_EQ(ScreenAttr(11, 9), tui::Attr(9, 1));
  EXPECT_EQ(ScreenAttr(23, 6), tui::Attr(9, 1));
  // Positions count from 1 inside the frame, and text past the 9 inner columns is cut off.
  w.Write(1, 1, "Haus und Hof");
  EXPECT_EQ(ScreenRowSlice(6, 10, 11), "║Haus und ║");
  w.Close();
  for (int row = 1; row <= tui::kRows; ++row) {
    for (int col = 1; col <= tui::kCols; ++col) {
      ASSERT_EQ(tui::Scr().Get(col, row), (tui::Cell{176, tui::Attr(9, 1)})) << col << "," << row;
    }
  }
}

TEST_F(WindowTest, WindowsCloseInAnyOrder) {
  const auto before = tui::Scr().Image();
  tui::Window lower, upper, top;
  lower.Open({5, 5, 30, 12, tui::FrameStyle::kSingle, 0x70, 0x70, true, ""});
  lower.Write(1, 1, "lower");
  upper.Open({20, 8, 50, 15, tui::FrameStyle::kSingle, 0x1F, 0x1F, true, ""});
  upper.Write(1, 1, "upper");
  top.Open({45, 2, 60, 10, tui::FrameStyle::kDouble, 0x4F, 0x4F, false, ""});
  // Closing the lowest window first must not tear holes into the ones above.
  lower.Close();
  // These cells lay in both windows, so simply putting back what was under lower would wipe the
  // text.
  EXPECT_EQ(ScreenRowSlice(9, 21, 5), "upper");
  EXPECT_EQ(ScreenRowSlice(6, 6, 5), "░░░░░");
  EXPECT_EQ(ScreenRowSlice(8, 20, 1), "┌");
  upper.Close();
  EXPECT_EQ(ScreenRowSlice(3, 45, 1), "║");
  top.Close();
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
}

TEST_F(WindowTest, LifoCloseRestoresExactly) {
  const auto before = tui::Scr().Image();
  {
    tui::Window a, b;
    a.Open({1, 1, 80, 25, tui::FrameStyle::kSingle, 0x07, 0x07, false, "x"});
    b.Open({70, 20, 80, 25, tui::FrameStyle::kSingle, 0x07, 0x07, true, ""});  // shadow clipped
    b.Close();
    a.Close();
  }
  // Compared after the scope ends, so destroying the closed windows must not change the screen
  // either.
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
}

}  // namespace
