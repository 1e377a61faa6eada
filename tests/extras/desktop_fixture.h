// Screen tests that open something over the desktop: a desktop and a footer line to
// come back to, and the screen recorded while the program waits.
#pragma once

#include <gtest/gtest.h>

#include "tui/dialog_snapshots.h"
#include "tui/footer.h"
#include "tui/screen.h"
#include "tui/testing/scripted_terminal.h"

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tui::Scr().Fill(1, 1, tui::kCols, tui::kRows - 1, 176, tui::Attr(9, 1));
    tui::WriteFooter("Fusszeile");
    dialog_test::RecordScreens();
  }
  tui::testing::ScreenTest screen_;
  tui::testing::ScriptedTerminal& term_ = screen_.Term();
};
