/*
 * Turns terminal events into a queue of keys and hands them out one by one. Pump shows the changed
 * screen and collects events, Take translates them, and ReadKey plays a running macro, then
 * empties the queue, then waits. Waits are cut to the next due time, so that the tick callback and
 * the screen saver run in between. The program shares one reader, set up by InstallTerminal.
 */
#include "tui/keyreader.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "tui/keys.h"
#include "tui/screen.h"

namespace tui {

namespace {
constexpr int kTickMs = 100;
// A wait with nothing due lasts until the terminal reports something.
constexpr int kNothingDue = INT_MAX;
std::unique_ptr<KeyReader> reader;

bool SameSecond(const platform::LocalTime& a, const platform::LocalTime& b) {
  return a.second == b.second && a.minute == b.minute && a.hour == b.hour && a.day == b.day;
}
}  // namespace

KeyReader::KeyReader(platform::Terminal& terminal, platform::Clock& clock)
    : terminal_(terminal), clock_(clock), lastInputMs_(clock.NowMs()) {}

void KeyReader::Present() {
  // The generation tells whether the screen changed since the last output, so repeated polling
  // does not send the same image again.
  if (Scr().Generation() == presented_) return;
  presented_ = Scr().Generation();
  terminal_.Present(Scr().Image());
}

void KeyReader::Sleep(int ms) {
  Present();
  clock_.SleepMs(ms);
}

// Only the first Poll may wait; the rest fetch what has already arrived. True means that some
// event came, even one that put no key in the queue.
bool KeyReader::Pump(int timeoutMs) {
  Present();
  platform::InputEvent event;
  if (!terminal_.Poll(timeoutMs, event)) return false;
  Take(event);
  while (terminal_.Poll(0, event)) Take(event);
  return true;
}

void KeyReader::Take(const platform::InputEvent& event) {
  // Events of every type count as input here, including a mouse movement or an ignored macro key.
  lastInputMs_ = clock_.NowMs();
  switch (event.type) {
    case platform::InputEvent::Type::kKey:
      queue_.push_back({event.key, -1, false, event.typed});
      break;
    case platform::InputEvent::Type::kMacro:
      // Macro keys 1..10 become the indices 0..9; an index of -1 marks an ordinary key.
      if (macrosEnabled_ && event.key >= 1 && event.key <= 10) {
        queue_.push_back({key::kMacroStart, event.key - 1});
      }
      break;
    case platform::InputEvent::Type::kMouse:
      TakeMouse(event);
      break;
  }
}

// One report yields at most one key, with a press before a movement and rows before columns. A
// jump from row 5 to row 9 is a single kMouseDown. A previous row or column of 0 means no known
// position, so the first report gives no movement.
void KeyReader::TakeMouse(const platform::InputEvent& event) {
  const MouseState before = mouse_;
  mouse_ = {event.col, event.row, event.left, event.right};
  if (event.left && !before.left) {
    queue_.push_back({key::kMouseLeftButton, -1, true});
  } else if (event.right && !before.right) {
    queue_.push_back({key::kMouseRightButton, -1, true});
  } else if (before.row != 0 && event.row != before.row) {
    queue_.push_back({event.row > before.row ? key::kMouseDown : key::kMouseUp, -1, true});
  } else if (before.col != 0 && event.col != before.col) {
    queue_.push_back({event.col > before.col ? key::kMouseRight : key::kMouseLeft, -1, true});
  }
}

void KeyReader::WhileWaiting() {
  if (tick_ && !inSaver_) {
    const std::int64_t now = clock_.NowMs();
    if (tickPace_ == TickPace::kEverySecond) {
      const platform::LocalTime time = clock_.Now();
      // Comparing clock times instead of counting milliseconds ties the callback to the change of
      // the second.
      if (!SameSecond(time, lastTickTime_)) {
        lastTickTime_ = time;
        tick_();
      }
    } else if (now - lastTickMs_ >= kTickMs) {
      lastTickMs_ = now;
      tick_();
    }
  }
  CheckScreenSaver();
}

// The wait until the tick or the saver is due, whichever comes first. With the last tick at 1000
// and the clock at 1030 that is 70 ms; an overdue one gives 0.
int KeyReader::MsUntilDue() {
  std::int64_t due = kNothingDue;
  if (tick_ && !inSaver_) {
    due = tickPace_ == TickPace::kEverySecond ? clock_.MsToNextSecond()
                                              : lastTickMs_ + kTickMs - clock_.NowMs();
  }
  if (saverAuto_ && screenSaver_ && !inSaver_) {
    due = std::min(due, saverTimeoutMs_ - IdleMs());
  }
  return static_cast<int>(std::clamp<std::int64_t>(due, 0, kNothingDue));
}

void KeyReader::CheckScreenSaver() {
  if (saverAuto_ && IdleMs() >= saverTimeoutMs_) StartScreenSaver();
}

void KeyReader::StartScreenSaver() {
  if (!screenSaver_ || inSaver_) return;
  // The flag stops ticks, global keys and a second start while the callback runs, as it may read
  // keys itself.
  inSaver_ = true;
  screenSaver_();
  inSaver_ = false;
  ResetIdle();
}

// True means the key is used up. typed then holds the character chosen in a picker, or 0 when
// there is none to deliver.
bool KeyReader::HandleGlobal(unsigned char k, unsigned char& typed) {
  typed = 0;
  if (inSaver_) return false;  // the key that wakes the screen does nothing else
  PickerHook picker = nullptr;
  if (k == key::kCtrlA) picker = asciiPicker_;
  if (k == key::kCtrlS) picker = specialPicker_;
  if (picker) {
    if (inPicker_) return true;  // a picker does not open over itself
    inPicker_ = true;
    typed = picker();
    inPicker_ = false;
    return true;
  }
  if (k == key::kCtrlX && screenSaver_) {
    StartScreenSaver();
    return true;
  }
  if (k == key::kCtrlF6 && calendar_) {
    // Pressed again inside the calendar, the key is swallowed rather than opening a second one.
    if (!inCalendar_) {
      inCalendar_ = true;
      calendar_();
      inCalendar_ = false;
    }
    return true;
  }
  return false;
}

unsigned char KeyReader::ReadKey() {
  lastFromMouse_ = false;
  lastTyped_ = false;
  for (;;) {
    if (playing_) {
      if (playPos_ < playing_->size()) {
        lastTyped_ = true;  // a macro is text
        return static_cast<unsigned char>((*playing_)[playPos_++]);
      }
      playing_ = nullptr;
    }
    if (!queue_.empty()) {
      const Pending next = queue_.front();
      queue_.pop_front();
      // The caller first gets kMacroStart, and the text follows on the next calls. During the
      // screen saver the macro only wakes the screen and is not played.
      if (next.macro >= 0) {
        if (inSaver_) return key::kMacroStart;
        playing_ = &macros_[next.macro];
        playPos_ = 0;
        return key::kMacroStart;
      }
      unsigned char typed = 0;
      if (HandleGlobal(next.key, typed)) {
        lastFromMouse_ = false;  // a picker read keys of its own
        lastTyped_ = typed != 0;
        if (typed) return typed;
        continue;
      }
      lastFromMouse_ = next.mouse;
      lastTyped_ = next.typed;
      return next.key;
    }
    Pump(MsUntilDue());
    // Checked by the queue and not by Pump's result, because an event may have produced no key.
    if (queue_.empty()) WhileWaiting();
  }
}

bool KeyReader::KeyPressed() {
  if (playing_ && playPos_ < playing_->size()) return true;
  Pump(0);
  return !queue_.empty();
}

bool KeyReader::WaitForInput(int ms) {
  // A fixed end time keeps the total wait at ms, however often ticks or keyless events interrupt
  // it.
  const std::int64_t end = clock_.NowMs() + ms;
  for (;;) {
    if (KeyPressed()) return true;
    const std::int64_t left = end - clock_.NowMs();
    if (left <= 0) return false;
    Pump(static_cast<int>(std::min<std::int64_t>(left, MsUntilDue())));
    if (!queue_.empty()) return true;
    WhileWaiting();
  }
}

bool KeyReader::WaitForEvent(int ms) {
  if (!queue_.empty() || (playing_ && playPos_ < playing_->size())) return true;
  // What came already (a mouse report too) is news: the caller looks before it sleeps.
  if (!Pump(0)) Pump(std::clamp(MsUntilDue(), 0, std::max(ms, 0)));
  if (!queue_.empty()) return true;
  WhileWaiting();
  return false;
}

// Takes out only the first Esc or right click, wherever it stands in the queue; the other keys
// keep their order for ReadKey.
bool KeyReader::EscapePending() {
  Pump(0);
  const auto it = std::find_if(queue_.begin(), queue_.end(), [](const Pending& p) {
    return p.macro < 0 && (p.key == key::kEsc || p.key == key::kMouseRightButton);
  });
  if (it == queue_.end()) return false;
  queue_.erase(it);
  return true;
}

void KeyReader::PushKey(unsigned char k) {
  // Goes to the front, ahead of keys already waiting, but the rest of a macro being played still
  // comes first.
  queue_.push_front({k, -1});
}

KeyReader& Keys() {
  // Needs an installed terminal: before InstallTerminal or after UninstallTerminal there is no
  // reader to refer to.
  return *reader;
}

void InstallTerminal(platform::Terminal& terminal, platform::Clock& clock) {
  // Installing again replaces the reader, and its queued keys and settings go with it.
  reader = std::make_unique<KeyReader>(terminal, clock);
}

bool TerminalInstalled() {
  return reader != nullptr;
}

void UninstallTerminal() {
  reader.reset();
}

}  // namespace tui
