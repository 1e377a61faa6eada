// Helpers for the shell's screen tests.
#pragma once

#include <string>

#include "session/session.h"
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

// The captured screen that shows text ("" when none did).
inline std::string CapturedScreenWith(const std::string& text) {
  const std::string& all = Captured();
  const std::size_t at = all.find(text);
  if (at == std::string::npos) return {};
  const std::size_t begin = all.rfind(" 1|", at);
  const std::size_t end = all.find(" 1|", at);
  return all.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// A screen test with a fresh run and the program's menu set up from default settings.
class ShellScreenTest : public tui::testing::ScreenTest {
 public:
  ShellScreenTest() {
    tui::Colors() = tui::ColorSettings{};
    shell::SetUpMenu(session);
  }

  session::Session session;
};

}  // namespace shelltest
