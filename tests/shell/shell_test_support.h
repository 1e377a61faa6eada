// Helpers for the shell's screen tests.
#pragma once

#include <string>

#include "shell/settings.h"
#include "shell/shell.h"
#include "tui/colors.h"
#include "tui/keyreader.h"
#include "tui/testing/scripted_terminal.h"

namespace shelltest {

// Every screen shown while the program waited for keys, one after the other (taken by
// the key reader's tick hook, so boxes that are closed again afterwards can be checked).
inline std::string& Captured() {
  static std::string screens;
  return screens;
}

inline std::string& LastCaptured() {
  static std::string screen;
  return screen;
}

inline void CaptureWhileWaiting() {
  Captured().clear();
  LastCaptured().clear();
  tui::Keys().SetTickHook([] {
    const std::string screen = tui::testing::ScreenDump();
    if (screen != LastCaptured()) Captured() += screen;
    LastCaptured() = screen;
  });
}

// A screen test with the program's menu set up from default settings.
class ShellScreenTest : public tui::testing::ScreenTest {
 public:
  ShellScreenTest() {
    shell::Config() = shell::Settings{};
    tui::Colors() = tui::ColorSettings{};
    shell::State() = shell::RunState{};
    shell::SetUpMenu();
  }
};

}  // namespace shelltest
