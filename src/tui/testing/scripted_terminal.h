// A terminal for screen tests: keys and mouse events come from a script, time from a
// fake clock, and the screen can be read back as text. A script that runs out while
// the program waits for input ends the test at once with the screen printed.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/terminal.h"

namespace tui::testing {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScriptedTerminal final : public platform::Terminal {
 public:
  ScriptedTerminal() = default;

  // Queues key codes.
  ScriptedTerminal& Keys(std::initializer_list<unsigned char> keys);
  ScriptedTerminal& Key(unsigned char key);
  // Queues the characters of a UTF-8 text as typed keys (CP437 codes).
  ScriptedTerminal& Type(std::string_view utf8);
  // Queues a mouse report: pointer cell and buttons held afterwards.
  ScriptedTerminal& Mouse(int col, int row, bool left = false, bool right = false);
  // Queues Alt-1..Alt-0 (1..10).
  ScriptedTerminal& Macro(int number);
  // Lets time pass (on the fake clock) before the next event.
  ScriptedTerminal& Wait(int ms);
  // Sets modifier keys as held (for Alt and Ctrl hooks) from the next poll on.
  ScriptedTerminal& Hold(bool alt, bool ctrl);
  // Called whenever a Wait has passed in full. A wait passes only while the program waits
  // for input with nothing queued, so a wait after the keys of a command tells that the
  // program has done everything those keys asked.
  void OnWaitPassed(std::function<void()> hook) { waitPassed_ = std::move(hook); }

  bool ScriptEmpty() const { return script_.empty(); }
  std::size_t Remaining() const { return script_.size(); }
  int Bells() const { return bells_; }
  bool RoundedCorners() const { return rounded_; }
  const std::array<platform::Rgb, 16>& Palette() const { return palette_; }
  int Presents() const { return presents_; }
  // How often the program waited for input (a poll with a timeout): each wait ends in
  // a wake-up, so an idle program should wait seldom.
  int Waits() const { return waits_; }
  // Waits during which the program's screen held something it had not sent: a message
  // box the user could not see while it waited for the key. ScreenTest aborts on any.
  int UnsentWaits() const { return unsentWaits_; }

  platform::FakeClock& Clock() { return clock_; }

  void Present(const platform::ScreenImage& image) override;
  bool Poll(int timeoutMs, platform::InputEvent& event) override;
  void Bell() override { ++bells_; }
  platform::Modifiers HeldModifiers() override { return modifiers_; }
  bool SetPalette(const std::array<platform::Rgb, 16>& palette) override {
    palette_ = palette;
    return paletteShown_;
  }
  // Whether the terminal shows palettes it is given (default yes).
  void SetPaletteShown(bool shown) { paletteShown_ = shown; }
  void SetRoundedCorners(bool on) override { rounded_ = on; }
  bool ShowPicture(const platform::Picture&) override { return false; }

 private:
  struct Step {
    enum class Kind { kEvent, kWait, kHold } kind = Kind::kEvent;
    platform::InputEvent event;
    int waitMs = 0;
    platform::Modifiers hold;
  };
  platform::FakeClock clock_;
  std::deque<Step> script_;
  platform::Modifiers modifiers_;
  std::array<platform::Rgb, 16> palette_ = platform::StandardPalette();
  std::function<void()> waitPassed_;
  int bells_ = 0;
  int presents_ = 0;
  int waits_ = 0;
  int unsentWaits_ = 0;
  platform::ScreenImage presented_;
  bool rounded_ = false;
  bool paletteShown_ = true;
};

// The program's screen as text: one row (1-based) in UTF-8, or all 25 rows.
std::string ScreenRow(int row);
std::string ScreenRowSlice(int row, int col, int len);
std::string ScreenDump();
// The attribute of one cell of the program's screen.
unsigned char ScreenAttr(int col, int row);

// Installs a scripted terminal as the program's terminal and clears the screen;
// tests own one of these for their duration.
class ScreenTest {
 public:
  ScreenTest();
  ~ScreenTest();
  ScriptedTerminal& Term() { return terminal_; }

 private:
  ScriptedTerminal terminal_;
};

}  // namespace tui::testing
