/*
 * Feeds the program from a queue of steps that the chained calls of a test fill and Poll empties
 * from the front. A wait step advances the fake clock instead of sleeping, and a hold step changes
 * the modifiers. The functions that return rows and attributes read the program's own screen, not
 * the copy last presented, so a test sees drawing that was not sent yet. Poll compares the two and
 * counts waits on an unsent screen, which ScreenTest checks at its end.
 */
#include "tui/testing/scripted_terminal.h"

#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "tui/keyreader.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace tui::testing {

ScriptedTerminal& ScriptedTerminal::Keys(std::initializer_list<unsigned char> keys) {
  for (unsigned char k : keys) Key(k);
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Key(unsigned char key) {
  Step step;
  step.event.type = platform::InputEvent::Type::kKey;
  step.event.key = key;
  script_.push_back(step);
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Type(std::string_view utf8) {
  for (char c : platform::cp437::FromUtf8(utf8)) {
    Key(static_cast<unsigned char>(c));
    script_.back().event.typed = true;
  }
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Mouse(int col, int row, bool left, bool right) {
  Step step;
  step.event.type = platform::InputEvent::Type::kMouse;
  step.event.col = col;
  step.event.row = row;
  step.event.left = left;
  step.event.right = right;
  script_.push_back(step);
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Macro(int number) {
  Step step;
  step.event.type = platform::InputEvent::Type::kMacro;
  step.event.key = static_cast<unsigned char>(number);
  script_.push_back(step);
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Wait(int ms) {
  Step step;
  step.kind = Step::Kind::kWait;
  step.waitMs = ms;
  script_.push_back(step);
  return *this;
}

ScriptedTerminal& ScriptedTerminal::Hold(bool alt, bool ctrl) {
  Step step;
  step.kind = Step::Kind::kHold;
  step.hold = {true, alt, ctrl};
  script_.push_back(step);
  return *this;
}

void ScriptedTerminal::Present(const platform::ScreenImage& image) {
  ++presents_;
  presented_ = image;
}

bool ScriptedTerminal::Poll(int timeoutMs, platform::InputEvent& event) {
  if (timeoutMs > 0) {
    ++waits_;
    // Just the cells are compared; a cursor that moved without being sent does not count.
    if (Scr().Image().cells != presented_.cells) ++unsentWaits_;
  }
  // As a real terminal does, a wait ends when a modifier key changes.
  if (!script_.empty() && script_.front().kind == Step::Kind::kHold) {
    // Hold steps in a row are taken together and the last one stands, so Hold(true, false)
    // followed by Hold(false, false) shows the program just the release.
    while (!script_.empty() && script_.front().kind == Step::Kind::kHold) {
      modifiers_ = script_.front().hold;
      script_.pop_front();
    }
    return false;
  }
  if (script_.empty()) {
    // A poll without a timeout is not a wait, so an empty script is no error there.
    if (timeoutMs <= 0) return false;
    throw ScriptExhausted("the key script ran out while the program waited for input:\n" +
                          ScreenDump());
  }
  Step& next = script_.front();
  if (next.kind == Step::Kind::kWait) {
    if (timeoutMs <= 0) return false;
    // A wait may span several polls: 250 ms polled with a timeout of 100 passes as 100, 100 and
    // 50, and the third poll removes the step.
    const int step = std::min(timeoutMs, next.waitMs);
    clock_.Advance(step);
    next.waitMs -= step;
    if (next.waitMs <= 0) {
      script_.pop_front();
      // The step is already off the queue, so the hook sees what remains, and next must not be
      // used from here on.
      if (waitPassed_) waitPassed_();
    }
    return false;
  }
  event = next.event;
  script_.pop_front();
  return true;
}

std::string ScreenRow(int row) {
  return ScreenRowSlice(row, 1, kCols);
}

std::string ScreenRowSlice(int row, int col, int len) {
  return platform::cp437::ToUtf8(Scr().ReadText(col, row, len));
}

std::string ScreenDump() {
  std::string dump;
  for (int row = 1; row <= kRows; ++row) {
    char number[8];
    std::snprintf(number, sizeof number, "%2d|", row);
    dump += number + ScreenRow(row) + "|\n";
  }
  return dump;
}

unsigned char ScreenAttr(int col, int row) {
  return Scr().Get(col, row).attr;
}

ScreenTest::ScreenTest() {
  // The screen is shared by the whole program, so what an earlier test drew has to go first.
  Scr().Clear();
  Scr().ShowCursor(false);
  InstallTerminal(terminal_, terminal_.Clock());
}

ScreenTest::~ScreenTest() {
  UninstallTerminal();
  // A box the program waits on must be on the terminal: the user cannot answer it else.
  if (terminal_.UnsentWaits() > 0) {
    std::fprintf(stderr, "The program waited %d times for input with a screen it had not sent.\n",
                 terminal_.UnsentWaits());
    std::abort();
  }
}

}  // namespace tui::testing
