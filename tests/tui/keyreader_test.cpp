/*
 * Checks how the shared key reader turns terminal events into single key codes. Each test installs
 * its hooks, queues events and then reads, so the hooks run inside ReadKey as the script is
 * played.
 */
#include "tui/keyreader.h"

#include <gtest/gtest.h>

#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;

class KeyReaderTest : public ::testing::Test {
 protected:
  tui::testing::ScreenTest screen_;
  tui::testing::ScriptedTerminal& term_ = screen_.Term();
};

// The functions below take no arguments, so the tests steer and observe them through these
// variables, which keep their values between tests and must be set first.
unsigned char chosen = 0;
int saverRuns = 0;
unsigned char PickChosen() {
  return chosen;
}
void CountSaver() {
  ++saverRuns;
}

TEST_F(KeyReaderTest, PickersDeliverTheirChoiceAsTypedKey) {
  tui::Keys().SetAsciiPicker(PickChosen);
  tui::Keys().SetSpecialPicker(PickChosen);
  chosen = 0x84;
  term_.Keys({key::kCtrlA, key::kCtrlS, 'x'});
  EXPECT_EQ(tui::Keys().ReadKey(), 0x84);
  chosen = 0;  // cancelled: the picker's key vanishes
  EXPECT_EQ(tui::Keys().ReadKey(), 'x');
  tui::Keys().SetAsciiPicker(nullptr);
  // With the picker removed, Ctrl-A comes through as an ordinary key.
  term_.Key(key::kCtrlA);
  EXPECT_EQ(tui::Keys().ReadKey(), key::kCtrlA);
}

TEST_F(KeyReaderTest, MacroPlaysAfterTheCode254) {
  tui::Keys().Macros()[0] = "ab";
  term_.Macro(1).Macro(2).Key('z');
  std::string got;
  for (int i = 0; i < 5; ++i) got.push_back(static_cast<char>(tui::Keys().ReadKey()));
  // Alt-2 is empty: only the start code.
  EXPECT_EQ(got,
            "\xFE"
            "ab\xFE"
            "z");
}

TEST_F(KeyReaderTest, EscapePendingTakesEscAndKeepsOtherKeys) {
  term_.Keys({'a', key::kEsc, 'b'});
  // The Esc is found behind the waiting a and taken out, so the second call finds none.
  EXPECT_TRUE(tui::Keys().EscapePending());
  EXPECT_FALSE(tui::Keys().EscapePending());
  EXPECT_EQ(tui::Keys().ReadKey(), 'a');
  EXPECT_EQ(tui::Keys().ReadKey(), 'b');
  // A press of the right button counts as Esc.
  term_.Mouse(10, 10).Mouse(10, 10, false, true);
  EXPECT_TRUE(tui::Keys().EscapePending());
}

TEST_F(KeyReaderTest, MouseBecomesPseudoKeys) {
  // Six events give five keys, because the first only sets the starting position.
  term_.Mouse(10, 10).Mouse(10, 11).Mouse(10, 10).Mouse(9, 10).Mouse(10, 10).Mouse(10, 10, true);
  const unsigned char expected[] = {key::kMouseDown, key::kMouseUp, key::kMouseLeft,
                                    key::kMouseRight, key::kMouseLeftButton};
  for (unsigned char e : expected) EXPECT_EQ(tui::Keys().ReadKey(), e);
  EXPECT_EQ(tui::Keys().Mouse().col, 10);
  EXPECT_TRUE(tui::Keys().Mouse().left);
}

TEST_F(KeyReaderTest, ScreenSaverStartsAfterAMinuteWithoutKeys) {
  saverRuns = 0;
  tui::Keys().SetScreenSaver(CountSaver);
  tui::Keys().SetScreenSaverAuto(true);
  // 59 seconds are too short and 61 long enough. Ctrl-X starts the saver at once and is not
  // delivered, so c follows b.
  term_.Wait(59000).Key('a').Wait(61000).Key('b').Key(key::kCtrlX).Key('c');
  EXPECT_EQ(tui::Keys().ReadKey(), 'a');
  EXPECT_EQ(saverRuns, 0);
  EXPECT_EQ(tui::Keys().ReadKey(), 'b');
  EXPECT_EQ(saverRuns, 1);
  EXPECT_EQ(tui::Keys().ReadKey(), 'c');
  EXPECT_EQ(saverRuns, 2);
}

TEST_F(KeyReaderTest, RunningOutOfKeysFailsAtOnce) {
  EXPECT_THROW(tui::Keys().ReadKey(), tui::testing::ScriptExhausted);
  EXPECT_FALSE(tui::Keys().KeyPressed());
}

}  // namespace
