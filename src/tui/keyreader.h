// The key reader: every key the program reads comes through here. While it waits it
// shows the screen, keeps the clock running and starts the screen saver; it handles
// the keys that work everywhere (pickers, screen saver, calendar, macros).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/terminal.h"

namespace tui {

struct MouseState {
  int col = 0;  // 1-based cell, 0 before the first report
  int row = 0;
  bool left = false;
  bool right = false;
};

class KeyReader {
 public:
  using PickerHook = unsigned char (*)();  // the chosen character, 0 when cancelled
  using ActionHook = void (*)();

  KeyReader(platform::Terminal& terminal, platform::Clock& clock);

  // Waits for the next key.
  unsigned char ReadKey();
  // Whether a key is waiting; never blocks.
  bool KeyPressed();
  // Waits up to ms for input; true when a key is waiting then.
  bool WaitForInput(int ms);
  // Waits up to ms, or less when the terminal reports anything (a key, the mouse, a
  // modifier key pressed or let go); true when a key is waiting then. For loops that
  // watch more than keys, so that they sleep until something happens or is due.
  bool WaitForEvent(int ms);
  // For long walks over all cards: true when Esc or the right button is waiting (that
  // key is taken); other waiting keys stay queued.
  bool EscapePending();
  // Puts a key in front of the queue, as if typed next.
  void PushKey(unsigned char key);

  const MouseState& Mouse() const { return mouse_; }
  // Whether the key ReadKey returned last was made from a mouse report (133 is also "à").
  bool LastKeyFromMouse() const { return lastFromMouse_; }
  // Whether it was a character typed as text (also a macro's or a picker's character)
  // rather than a key: typed "á" and Alt-D are both 160.
  bool LastKeyTyped() const { return lastTyped_; }
  platform::Modifiers HeldModifiers() { return terminal_.HeldModifiers(); }
  void Bell() { terminal_.Bell(); }
  // Sends the screen to the terminal when it changed.
  void Present();
  // Shows the screen, then lets ms pass.
  void Sleep(int ms);

  // Milliseconds since the last key or mouse action.
  std::int64_t IdleMs() const { return clock_.NowMs() - lastInputMs_; }
  void ResetIdle() { lastInputMs_ = clock_.NowMs(); }
  // Runs the screen saver when it is on and the program has waited long enough.
  void CheckScreenSaver();
  // Runs the screen saver now (Ctrl-X, the menu); never over itself. While it runs the
  // clock stands still and every key is an ordinary key (a macro key does not play).
  void StartScreenSaver();
  bool ScreenSaverRunning() const { return inSaver_; }

  // Global keys; an empty hook lets the key through as an ordinary key.
  void SetAsciiPicker(PickerHook hook) { asciiPicker_ = hook; }      // Ctrl-A
  void SetSpecialPicker(PickerHook hook) { specialPicker_ = hook; }  // Ctrl-S
  void SetScreenSaver(ActionHook hook) { screenSaver_ = hook; }      // Ctrl-X, idle
  void SetCalendar(ActionHook hook) { calendar_ = hook; }            // Ctrl-F6
  // Called while waiting, every tenth of a second or as each second of the wall clock
  // begins (the clock at the top right); between the calls the program sleeps.
  enum class TickPace { kTenPerSecond, kEverySecond };
  void SetTickHook(ActionHook hook, TickPace pace = TickPace::kTenPerSecond) {
    tick_ = hook;
    tickPace_ = pace;
  }
  void SetScreenSaverAuto(bool on) { saverAuto_ = on; }
  void SetScreenSaverTimeoutMs(int ms) { saverTimeoutMs_ = ms; }

  // Alt-1..Alt-0 play these texts (CP437, up to 65 characters) after the code 254.
  std::array<std::string, 10>& Macros() { return macros_; }
  void SetMacrosEnabled(bool on) { macrosEnabled_ = on; }
  bool MacrosEnabled() const { return macrosEnabled_; }

  platform::Clock& Clock() { return clock_; }
  platform::Terminal& Terminal() { return terminal_; }

 private:
  struct Pending {
    unsigned char key;
    int macro;           // for the 254 of a macro start: its number 0..9, else -1
    bool mouse = false;  // a pseudo-key made from a mouse report
    bool typed = false;  // a character typed as text
  };
  // Reads what the terminal has within timeoutMs into the queue; true when it had any.
  bool Pump(int timeoutMs);
  void Take(const platform::InputEvent& event);
  void TakeMouse(const platform::InputEvent& event);
  // Handles a key that works everywhere; true when it was used up. A picker's choice
  // comes back through typed.
  bool HandleGlobal(unsigned char key, unsigned char& typed);
  void WhileWaiting();
  // Milliseconds until the tick or the screen saver is due; kNothingDue when neither is.
  int MsUntilDue();

  platform::Terminal& terminal_;
  platform::Clock& clock_;
  std::deque<Pending> queue_;
  MouseState mouse_;
  bool lastFromMouse_ = false;
  bool lastTyped_ = false;
  std::int64_t lastInputMs_ = 0;
  std::int64_t lastTickMs_ = 0;
  platform::LocalTime lastTickTime_;
  TickPace tickPace_ = TickPace::kTenPerSecond;
  unsigned long presented_ = 0;

  PickerHook asciiPicker_ = nullptr;
  PickerHook specialPicker_ = nullptr;
  ActionHook screenSaver_ = nullptr;
  ActionHook calendar_ = nullptr;
  ActionHook tick_ = nullptr;
  bool inPicker_ = false;
  bool inCalendar_ = false;
  bool inSaver_ = false;
  bool saverAuto_ = false;
  int saverTimeoutMs_ = 60000;

  std::array<std::string, 10> macros_;
  bool macrosEnabled_ = true;
  const std::string* playing_ = nullptr;
  std::size_t playPos_ = 0;
};

// The program's key reader; InstallTerminal must have run.
KeyReader& Keys();
// Connects the screen and the key reader to a terminal and clock (tests install a
// scripted terminal); the reader starts without hooks.
void InstallTerminal(platform::Terminal& terminal, platform::Clock& clock);
bool TerminalInstalled();
void UninstallTerminal();

}  // namespace tui
