// The Einst. commands that change the look of the program, the macros, the clock, the
// screen saver and the extras of the Datei menu, run as the menu runs them.
#include <gtest/gtest.h>

#include <string>

#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "session/statusline.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/menutree.h"
#include "shell/shell.h"
#include "shell_test_support.h"
#include "tui/colors.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/palettes.h"

namespace {

using session::EntryId;

namespace key = tui::key;
using shelltest::Captured;
using tui::testing::ScreenAttr;
using tui::testing::ScreenRowSlice;

constexpr int kLook = 200;

class AppearanceTest : public shelltest::ShellScreenTest {
 public:
  AppearanceTest() {
    shell::InstallGlobalKeys();
    shelltest::CaptureWhileWaiting();
  }
  ~AppearanceTest() {
    if (cardform::CardFormOpen()) cardform::CloseCardForm();
    tui::Colors() = tui::ColorSettings{};
  }

  void RunTheMenu() { tui::RunMenu(shell::MainMenu(), session.quit); }
};

TEST(Appearance, BlueGreyPaletteSetsPaletteFourAndRebuildsTheScreen) {
  AppearanceTest test;
  cardform::DrawCardForm(test.session);
  test.Term().Keys({'B'}).Wait(kLook).Key(key::kEsc);
  shell::DispatchCommand(test.session, EntryId::kPalettes);
  const tui::ColorSettings& blueGrey = tui::PaletteColours(4);
  EXPECT_EQ(tui::Colors().backFore, blueGrey.backFore);
  EXPECT_EQ(tui::Colors().kartBack, blueGrey.kartBack);
  // Desktop, card, footer, menu bar and the date in the corner, all in the new colours.
  EXPECT_EQ(ScreenAttr(1, 24), tui::Attr(1, 7));
  EXPECT_EQ(ScreenAttr(cardform::kFormLeft, cardform::kFormTop), tui::Attr(1, 7));
  EXPECT_EQ(ScreenAttr(2, 25), tui::Attr(14, 1));
  EXPECT_EQ(ScreenAttr(40, 1), tui::Attr(14, 1));  // a title that is not highlighted
  EXPECT_EQ(ScreenAttr(75, 1), tui::Attr(14, 1));
  // The list came back after the change, in the new colours.
  const std::string list = shelltest::CapturedScreenWith("Blau-graue Palette");
  EXPECT_NE(list.find("Farben der Nova-Serie"), std::string::npos) << Captured();
}

TEST(Appearance, AScreenElementGetsTheColoursOfTheChooser) {
  AppearanceTest test;
  // Hintergrund: foreground one up, accepted; then the list closes.
  test.Term().Keys({'H', key::kRight, 'E'}).Wait(kLook).Key(key::kEsc);
  shell::DispatchCommand(test.session, EntryId::kScreenColours);
  EXPECT_EQ(tui::Colors().backFore, 10);
  EXPECT_EQ(ScreenAttr(1, 24), tui::Attr(10, 1));
  EXPECT_NE(Captured().find("Nachrichtenfenster..."), std::string::npos);
}

TEST(Appearance, PastelColoursWhereTheTerminalCannotShowThemSaySo) {
  AppearanceTest test;
  test.Term().SetPaletteShown(false);
  test.Term().Wait(kLook).Key(key::kEnter);
  shell::DispatchCommand(test.session, EntryId::kSwitchPastel);
  EXPECT_NE(Captured().find("Pastellfarben sind auf diesem Terminal nicht möglich!"),
            std::string::npos);
  EXPECT_FALSE(test.session.settings.pastel);
  EXPECT_FALSE(shell::HasCheckMark(EntryId::kSwitchPastel));
  EXPECT_EQ(test.Term().Palette()[1].b, platform::StandardPalette()[1].b);
}

TEST(Appearance, MacrosAreEditedWithTheEditorsFooter) {
  AppearanceTest test;
  test.Term().Type("Müßiggang").Wait(kLook).Key(key::kEsc);
  shell::DispatchCommand(test.session, EntryId::kMacros);
  EXPECT_NE(Captured().find("25|F1 Hilfe │ Strg-A Ascii │ Strg-S Sonderz. │ESC Editorende"),
            std::string::npos)
      << Captured();
  EXPECT_EQ(tui::Keys().Macros()[0], Cp("Müßiggang"));
  // Alt-1 now types it after the start code; Alt-2 is empty and gives only that code.
  test.Term().Macro(1).Macro(2).Key('z');
  std::string played;
  for (int i = 0; i < 1 + 9 + 2; ++i) played.push_back(static_cast<char>(tui::Keys().ReadKey()));
  EXPECT_EQ(played, "\xFE" + Cp("Müßiggang") + "\xFE" + "z");
}

TEST(Appearance, TheClockShowsFiveSecondsAfterMidnight) {
  AppearanceTest test;
  test.Term().Clock().SetNow({2025, 1, 1, 0, 0, 0});
  shell::DispatchCommand(test.session, EntryId::kSwitchClock);
  EXPECT_EQ(ScreenRowSlice(1, 73, 8), "00:00:00");
  test.Term().Wait(5000).Key(key::kEnter);
  tui::Keys().ReadKey();
  EXPECT_EQ(ScreenRowSlice(1, 73, 8), "00:00:05");
  shell::DispatchCommand(test.session, EntryId::kSwitchClock);
  EXPECT_EQ(ScreenRowSlice(1, 73, 8), "01.01.25");
}

// Opens Einst., lets a minute and more pass, then presses Down, looks and ends.
void WaitAMinuteInTheEinstMenu(AppearanceTest& test) {
  test.Term().Key(key::AltLetter('E')).Wait(kLook).Wait(60000).Key(key::kDown).Wait(kLook);
  test.Term().Key(key::AltLetter('X'));
  test.RunTheMenu();
}

TEST(Appearance, TheSaverStartsWithAMenuOpenAndGivesItBackUntouched) {
  {
    AppearanceTest test;
    WaitAMinuteInTheEinstMenu(test);
    // Down would highlight "Farben setzen..."; here it only woke the screen, and the menu
    // came back as it was (the footer alternates with the idle hints meanwhile).
    EXPECT_NE(Captured().find("►Farbpaletten..."), std::string::npos) << Captured();
    EXPECT_EQ(Captured().find("►Farben setzen..."), std::string::npos) << Captured();
  }
  AppearanceTest test;
  shell::DispatchCommand(test.session, EntryId::kSwitchScreenSaver);  // the saver switched off
  WaitAMinuteInTheEinstMenu(test);
  EXPECT_NE(Captured().find("►Farben setzen..."), std::string::npos) << Captured();
}

TEST(Appearance, CtrlXAndTheMenuEntryRunTheSaverAndRestoreTheScreen) {
  AppearanceTest test;
  cardform::DrawCardForm(test.session);
  const platform::ScreenImage before = tui::Scr().Image();
  test.Term().Wait(kLook).Key('x');
  shell::DispatchCommand(test.session, EntryId::kScreenSaverNow);
  EXPECT_TRUE(test.Term().ScriptEmpty());
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
  test.Term().Key(key::kCtrlX).Wait(kLook).Key('x').Key('y');
  EXPECT_EQ(tui::Keys().ReadKey(), 'y');
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
}

TEST(Appearance, TheCalendarOpensFromTheMenuAndOnCtrlF6) {
  AppearanceTest test;
  const platform::ScreenImage before = tui::Scr().Image();
  test.Term().Wait(kLook).Key(key::kEsc);
  shell::DispatchCommand(test.session, EntryId::kCalendar);
  EXPECT_NE(Captured().find(" Dezember 2024 "), std::string::npos) << Captured();
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
  test.Term().Key(key::kCtrlF6).Wait(kLook).Key(key::kRight).Wait(kLook).Key(key::kEsc);
  test.Term().Key(key::AltLetter('X'));
  test.RunTheMenu();
  EXPECT_NE(Captured().find(" Januar 2025 "), std::string::npos) << Captured();
}

TEST(Appearance, ThePauseGameChangesNothingAndGivesTheScreenBack) {
  AppearanceTest test;
  cardform::DrawCardForm(test.session);
  const platform::ScreenImage before = tui::Scr().Image();
  const std::string word = test.session.card.Vokabel;
  test.Term().Wait(kLook).Keys({key::kLeft, key::kUp, key::kDown}).Wait(kLook).Key(key::kEsc);
  shell::DispatchCommand(test.session, EntryId::kNovaTris);
  EXPECT_NE(Captured().find("25|NovaTris!│←→ Bewegen │ ↑ Rotieren │ ↓ Loslassen │ ESC Ende"),
            std::string::npos)
      << Captured();
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
  EXPECT_EQ(test.session.card.Vokabel, word);
  EXPECT_EQ(tui::Colors().backFore, tui::ColorSettings{}.backFore);
  EXPECT_TRUE(test.session.settings.screenSaverAuto);
}

}  // namespace
