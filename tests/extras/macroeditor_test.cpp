/*
 * Drives the macro editor with scripted keys, then checks the stored macros, the screen and the
 * playback. Each script is queued before EditMacros runs, so a test relies on the editor taking
 * the keys in order and returning at Esc or F10. Alt-1 is index 0 and Alt-0 is index 9.
 */
#include "tui/macroeditor.h"

#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "platform/cp437.h"
#include "tui/dialog_snapshots.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::LastSnapshot;

using MacroTest = DesktopTest;

TEST_F(MacroTest, EditedMacrosWithUmlautsPlayBackExactly) {
  const platform::ScreenImage before = tui::Scr().Image();
  tui::Keys().Macros()[9] = "alt";
  // Two Downs lead from index 0 to index 2, so index 1 stays empty for the playback below.
  term_.Type("Grüße, Straße").Key(key::kDown).Key(key::kDown).Key(key::kHome).Type("é à ç");
  term_.Key(key::kPgDn).Key(key::kCtrlY).Wait(kLook).Key(key::kEsc);  // Alt-0 emptied
  tui::EditMacros();
  const std::string shown = LastSnapshot();
  EXPECT_NE(shown.find("Alt-1:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Alt-0:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("25|F1 Hilfe │ Strg-A Ascii"), std::string::npos) << shown;
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
  EXPECT_EQ(tui::Keys().Macros()[0], Cp("Grüße, Straße"));
  EXPECT_EQ(tui::Keys().Macros()[1], "");
  EXPECT_EQ(tui::Keys().Macros()[2], Cp("é à ç"));
  EXPECT_EQ(tui::Keys().Macros()[9], "");

  term_.Macro(1).Macro(2).Key('z');
  std::string played;
  // Sixteen reads: a start code, 13 characters, the second start code and "z". The length is taken
  // after Cp, where an umlaut is one byte.
  for (std::size_t i = 0; i < 1 + Cp("Grüße, Straße").size() + 2; ++i) {
    played.push_back(static_cast<char>(tui::Keys().ReadKey()));
  }
  // Alt-2 is empty: only the start code.
  EXPECT_EQ(played, "\xFE" + Cp("Grüße, Straße") + "\xFE" + "z");
}

TEST_F(MacroTest, MacroKeysTypeNothingWhileTheMacrosAreEdited) {
  tui::Keys().Macros()[0] = "ab";
  // Had the macro key played, "ab" would have been typed into the field as well.
  term_.Macro(1).Key(key::kEnd).Type("c").Key(key::kF10);
  tui::EditMacros();
  EXPECT_EQ(tui::Keys().Macros()[0], "abc");
  EXPECT_TRUE(tui::Keys().MacrosEnabled());
}

TEST_F(MacroTest, UpAtTheFirstAndDownAtTheLastMacroStayInTheEditor) {
  term_.Key(key::kUp).Type("a").Key(key::kPgDn).Key(key::kDown).Key(key::kEnter).Type("z");
  term_.Key(key::kEsc);
  tui::EditMacros();
  // Keys would be left over if Up, Down or Enter had closed the editor before Esc.
  EXPECT_TRUE(term_.ScriptEmpty());
  EXPECT_EQ(tui::Keys().Macros()[0], "a");
  EXPECT_EQ(tui::Keys().Macros()[9], "z");
}

}  // namespace
