#include "shell/menutree.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio.h"
#include "platform/cp437.h"
#include "session/statusline.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell_test_support.h"
#include "speech/speech.h"
#include "store/recordfile.h"
#include "support/scratch_directory.h"
#include "tui/keys.h"
#include "tui/menu.h"

namespace {

namespace key = tui::key;
using shell::HasCheckMark;
using shell::MenuEntryText;
using tui::testing::ScreenRow;
using tui::testing::ScreenRowSlice;

constexpr char kTitleHotLetters[] = "DKSMRLPE";

std::string Utf8(const std::string& cp437) {
  return platform::cp437::ToUtf8(cp437);
}

// The entry as the window shows it: without the hot-letter mark.
std::string Shown(const std::string& cp437) {
  std::string text;
  for (char c : cp437) {
    if (c != '|') text += c;
  }
  return Utf8(text);
}

// Opens a menu with Alt and its letter, moves down, and leaves with Alt-X.
tui::MenuChoice OpenAndLeave(tui::testing::ScriptedTerminal& term, int menu, int downs) {
  term.Key(key::AltLetter(kTitleHotLetters[menu - 1]));
  for (int i = 0; i < downs; ++i) term.Key(key::kDown);
  term.Key(key::AltLetter('X'));
  bool quit = false;
  return tui::RunMenu(shell::MainMenu(), quit);
}

TEST(MenuTree, MenusLieInTheirSlots) {
  const session::Settings settings;
  shell::BuildMenu(settings);
  const tui::MenuDefinition& def = shell::MainMenu();
  const char* titles[] = {"\\ Datei ",   "\\ Karte ",  "\\ Suchen ",  "\\ Markieren ",
                          "\\ D|rucken", "\\ Lernen ", "\\ S|prache", "\\ Einst."};
  for (int m = 1; m <= shell::kMenuCount; ++m) {
    EXPECT_EQ(def.Slot(shell::kMenuTitleSlots[m - 1]), titles[m - 1]);
  }
  EXPECT_EQ(def.Slot(129), "\\\\");
  const int counts[] = {15, 16, 11, 18, 8, 20, 13, 19};
  for (int m = 1; m <= shell::kMenuCount; ++m) EXPECT_EQ(shell::MenuEntryCount(m), counts[m - 1]);
  const std::pair<int, int> separators[] = {{1, 10}, {1, 14}, {2, 8},  {2, 15}, {3, 5}, {3, 10},
                                            {4, 3},  {4, 9},  {4, 17}, {5, 4},  {5, 7}, {6, 3},
                                            {6, 18}, {7, 3},  {7, 8},  {8, 12}, {8, 16}};
  for (const auto& [m, e] : separators) EXPECT_TRUE(shell::IsSeparator(m, e)) << m << "/" << e;
}

TEST(MenuTree, TextsThatCarryValues) {
  const session::Settings settings;
  shell::BuildMenu(settings);
  EXPECT_EQ(MenuEntryText(1, 15), "Ende           Alt-|X");
  EXPECT_EQ(MenuEntryText(6, 16), Cp("Anzahl Lösungsversu|che  3"));
  EXPECT_EQ(MenuEntryText(6, 17), "Zufalls|generator: ASCII  ");
  EXPECT_EQ(MenuEntryText(7, 10), "SPR-|Rate (40)...");
  EXPECT_EQ(MenuEntryText(7, 11), "SPR: nicht verwenden ");
  EXPECT_EQ(MenuEntryText(7, 12), Cp("VOC: Soundblaster   √"));
  EXPECT_EQ(MenuEntryText(7, 13), "V|OC-Rate (11000Hz)...");
  EXPECT_EQ(MenuEntryText(8, 13), "Drucker:LPT1");
  EXPECT_EQ(MenuEntryText(8, 15), Cp("Kartengröße 24 "));
  EXPECT_EQ(shell::MenuHelpLine(8, 8), "Schalter: gerundete Ecken des sogenannten \"Bio-Designs\"");
  EXPECT_EQ(shell::MenuHelpLine(1, 0), "Dateioperationen");
  session::Settings changed;
  changed.printer = "EPSON";
  changed.randomPrinciple = 2;
  shell::UpdateMenuTexts(changed);
  EXPECT_EQ(MenuEntryText(8, 13), "Drucker:EPSON");
  EXPECT_EQ(MenuEntryText(6, 17), "Zufalls|generator: Satznr.");
}

TEST(MenuTree, CheckMarksFollowTheDefaults) {
  const session::Settings settings;
  shell::BuildMenu(settings);
  struct Case {
    int menu, entry;
    bool on;
  } cases[] = {{6, 4, false}, {6, 10, true}, {6, 11, false}, {6, 12, true}, {6, 13, true},
               {6, 15, true}, {7, 9, false}, {8, 3, false},  {8, 5, true},  {8, 6, false},
               {8, 7, true},  {8, 8, false}, {8, 10, false}, {8, 11, true}};
  for (const Case& c : cases)
    EXPECT_EQ(HasCheckMark(c.menu, c.entry), c.on) << c.menu << "/" << c.entry;
}

TEST(MenuTree, HelpLinesFitTheFooter) {
  shell::BuildMenu(session::Settings{});
  for (int m = 1; m <= shell::kMenuCount; ++m) {
    for (int e = 0; e <= shell::MenuEntryCount(m); ++e) {
      EXPECT_LE(shell::MenuHelpLine(m, e).size(), 59u) << m << "/" << e;
      EXPECT_EQ(shell::MenuHelpLine(m, e).empty(), shell::IsSeparator(m, e)) << m << "/" << e;
    }
  }
}

// Every entry of every menu, highlighted in its open window, with its help line in the
// footer.
TEST(MenuScreen, EveryEntryShowsWithItsHelpLine) {
  for (int m = 1; m <= shell::kMenuCount; ++m) {
    int downs = 0;
    for (int e = 1; e <= shell::MenuEntryCount(m); ++e) {
      if (shell::IsSeparator(m, e)) continue;
      shelltest::ShellScreenTest test;
      OpenAndLeave(test.Term(), m, downs++);
      const std::string row = ScreenRow(2 + e);
      EXPECT_NE(row.find("►" + Shown(MenuEntryText(m, e))), std::string::npos)
          << m << "/" << e << "\n"
          << tui::testing::ScreenDump();
      const std::string& help = shell::MenuHelpLine(m, e);
      const int cells = static_cast<int>(help.size()) + 1;
      EXPECT_EQ(ScreenRowSlice(25, 1, cells), " " + Utf8(help)) << m << "/" << e;
      if (cells < 59) {
        EXPECT_EQ(ScreenRowSlice(25, cells + 1, 1), " ") << m << "/" << e;
      }
    }
  }
}

TEST(MenuScreen, TheBarShowsTheTitlesAndTheDate) {
  shelltest::ShellScreenTest test;
  OpenAndLeave(test.Term(), 1, 0);
  const std::string bar = ScreenRow(1);
  for (const char* title :
       {"Datei", "Karte", "Suchen", "Markieren", "Drucken", "Lernen", "Sprache", "Einst."}) {
    EXPECT_NE(bar.find(title), std::string::npos) << title;
  }
  EXPECT_EQ(ScreenRowSlice(1, 2, 6), " Datei");
  EXPECT_EQ(ScreenRowSlice(1, 72, 1), "│");
  session::ShowDateOrClock();
  EXPECT_EQ(ScreenRowSlice(1, 73, 8), "24.12.24");
}

TEST(MenuScreen, SwitchesShowAndClearTheirCheckMark) {
  shelltest::ShellScreenTest test;
  shell::DispatchCommand(test.session, 6, 4);
  OpenAndLeave(test.Term(), 6, 0);
  EXPECT_NE(ScreenRow(6).find("Nur markierte Vokabeln  √"), std::string::npos) << ScreenRow(6);
  // The next run reopens the same menu and shows the changed definition.
  shell::DispatchCommand(test.session, 6, 4);
  test.Term().Key(key::AltLetter('X'));
  tui::RunMenu(shell::MainMenu(), test.session.quit);
  EXPECT_NE(ScreenRow(6).find("Nur markierte Vokabeln   "), std::string::npos) << ScreenRow(6);
  EXPECT_EQ(ScreenRow(6).find("√"), std::string::npos);
}

TEST(MenuCommands, OneQueryDirectionStaysOn) {
  shelltest::ShellScreenTest test;
  shell::DispatchCommand(test.session, 6, 10);  // the translation query is off: no change
  EXPECT_TRUE(HasCheckMark(6, 10));
  EXPECT_TRUE(test.session.settings.Training(shell::kAskWord));
  shell::DispatchCommand(test.session, 6, 11);
  EXPECT_TRUE(HasCheckMark(6, 11));
  shell::DispatchCommand(test.session, 6, 10);
  EXPECT_FALSE(HasCheckMark(6, 10));
  shell::DispatchCommand(test.session, 6, 11);  // now the word query is off
  EXPECT_TRUE(HasCheckMark(6, 11));
  EXPECT_TRUE(test.session.settings.Training(shell::kAskTranslation));
}

TEST(MenuCommands, TrainingSwitchesFlipTheirBytes) {
  struct Case {
    int menu, entry;
    shell::TrainingSwitch which;
  } cases[] = {{6, 4, shell::kOnlyMarked},      {6, 5, shell::kUnmarkWhenRight},
               {6, 6, shell::kShowDescription}, {6, 7, shell::kShowHelp1},
               {6, 8, shell::kShowHelp2},       {6, 9, shell::kRepeatWrong},
               {6, 12, shell::kSoundSignals},   {6, 13, shell::kHideWrongAnswers},
               {6, 14, shell::kQuickTraining},  {6, 15, shell::kUseSamples},
               {7, 9, shell::kSpeakArticles}};
  for (const Case& c : cases) {
    shelltest::ShellScreenTest test;
    const bool before = test.session.settings.Training(c.which);
    shell::DispatchCommand(test.session, c.menu, c.entry);
    EXPECT_NE(test.session.settings.Training(c.which), before) << c.menu << "/" << c.entry;
    EXPECT_EQ(HasCheckMark(c.menu, c.entry), !before) << c.menu << "/" << c.entry;
  }
}

TEST(MenuCommands, ZeroAttemptsBecomeOne) {
  shelltest::ShellScreenTest test;
  test.Term().Keys({'0', key::kEnter});
  shell::DispatchCommand(test.session, 6, 16);
  EXPECT_EQ(test.session.settings.attempts, 1);
  EXPECT_EQ(MenuEntryText(6, 16).back(), '1');
  test.Term().Keys({'7', key::kEnter});
  shell::DispatchCommand(test.session, 6, 16);
  EXPECT_EQ(MenuEntryText(6, 16).back(), '7');
  test.Term().Keys({'2', key::kEsc});
  shell::DispatchCommand(test.session, 6, 16);
  EXPECT_EQ(test.session.settings.attempts, 7);
}

TEST(MenuCommands, CardSizeBelowTwentyBecomesTwenty) {
  shelltest::ShellScreenTest test;
  test.Term().Keys({key::kCtrlY, '5', key::kEnter});
  shell::DispatchCommand(test.session, 8, 15);
  EXPECT_EQ(test.session.settings.cardSize, 20);
  EXPECT_EQ(MenuEntryText(8, 15), Cp("Kartengröße 20 "));
  test.Term().Keys({key::kCtrlY, '6', '6', key::kEnter});
  shell::DispatchCommand(test.session, 8, 15);
  EXPECT_EQ(test.session.settings.cardSize, 66);
}

TEST(MenuCommands, RandomPrincipleSwitchesBetweenBoth) {
  shelltest::ShellScreenTest test;
  shell::DispatchCommand(test.session, 6, 17);
  EXPECT_EQ(test.session.settings.randomPrinciple, 2);
  EXPECT_EQ(MenuEntryText(6, 17), "Zufalls|generator: Satznr.");
  shell::DispatchCommand(test.session, 6, 17);
  EXPECT_EQ(MenuEntryText(6, 17), "Zufalls|generator: ASCII  ");
}

TEST(MenuCommands, SprCycleNeverLeavesBothOutputsUnused) {
  shelltest::ShellScreenTest test;
  test.session.settings.vocOutput = 0;
  test.session.settings.sprOutput = 1;
  for (int i = 0; i < 8; ++i) {
    shell::DispatchCommand(test.session, 7, 11);
    EXPECT_NE(MenuEntryText(7, 11), "SPR: nicht verwenden ") << i;
  }
  test.session.settings.sprOutput = 0;
  test.session.settings.vocOutput = 2;
  const char* expected[] = {"SPR: PC-Speaker     √", "SPR: VM an LPT1     √",
                            "SPR: VM an LPT2     √", "SPR: nicht verwenden "};
  for (const char* text : expected) {
    shell::DispatchCommand(test.session, 7, 11);
    EXPECT_EQ(MenuEntryText(7, 11), Cp(text));
  }
}

TEST(MenuCommands, VocCycleSkipsNoOutputWhileSprIsUnused) {
  testsupport::ScratchDirectory dir{"wortlux_voc"};
  shelltest::ShellScreenTest test;  // VOC 2, SPR 0
  const auto sound = platform::MakeWavAudioDevice("audio", test.Term().Clock());
  platform::SetAudio(sound.get());
  shell::DispatchCommand(test.session, 7, 12);
  EXPECT_EQ(MenuEntryText(7, 12), Cp("VOC: PC-Speaker     √"));
  shell::DispatchCommand(test.session, 7, 12);
  EXPECT_EQ(MenuEntryText(7, 12), Cp("VOC: Soundblaster   √"));
  test.session.settings.sprOutput = 1;
  shell::DispatchCommand(test.session, 7, 12);
  EXPECT_EQ(MenuEntryText(7, 12), "VOC: nicht verwenden ");
  platform::SetAudio(nullptr);
}

TEST(MenuCommands, VocCycleWithoutASoundDeviceShowsTheDriverBoxAndPassesTheSoundCard) {
  shelltest::ShellScreenTest test;  // VOC 2, SPR 0, no sound device
  shelltest::CaptureWhileWaiting();
  shell::DispatchCommand(test.session, 7, 12);
  EXPECT_EQ(MenuEntryText(7, 12), Cp("VOC: PC-Speaker     √"));
  test.Term().Wait(200).Key(key::kEnter);
  shell::DispatchCommand(test.session, 7, 12);
  EXPECT_NE(shelltest::Captured().find("Der Treiber CT-VOICE.DRV konnte nicht installiert werden!"),
            std::string::npos);
  EXPECT_EQ(MenuEntryText(7, 12), Cp("VOC: PC-Speaker     √"));
  EXPECT_TRUE(test.Term().ScriptEmpty());
}

TEST(MenuCommands, SampleSpeedTypedOrCalibrated) {
  shelltest::ShellScreenTest test;
  test.Term().Keys({'n'}).Keys({key::kCtrlY, '3', '0', '0', key::kEnter});
  shell::DispatchCommand(test.session, 7, 10);
  EXPECT_EQ(test.session.settings.sampleSpeed, 255);
  EXPECT_EQ(MenuEntryText(7, 10), "SPR-|Rate (255)...");
  test.Term().Keys({key::kEsc});
  shell::DispatchCommand(test.session, 7, 10);
  EXPECT_EQ(test.session.settings.sampleSpeed, 255);
  test.Term().Keys({'j', key::kEnter});
  shell::DispatchCommand(test.session, 7, 10);
  EXPECT_EQ(test.session.settings.sampleSpeed, speech::CalibratedSampleSpeed());
  EXPECT_GE(speech::CalibratedSampleSpeed(), 1);
  EXPECT_LE(speech::CalibratedSampleSpeed(), 255);
}

TEST(MenuCommands, RecordRateTypedOrStandard) {
  shelltest::ShellScreenTest test;
  shelltest::CaptureWhileWaiting();
  test.Term().Keys({'j'}).Wait(200).Keys({key::kCtrlY}).Type("50000").Key(key::kEnter);
  shell::DispatchCommand(test.session, 7, 13);
  EXPECT_EQ(test.session.settings.recordRate, 44100);
  EXPECT_EQ(MenuEntryText(7, 13), "V|OC-Rate (44100Hz)...");
  EXPECT_NE(shelltest::Captured().find("Sinnvoller Wert für Sprache  11.000 Hz"), std::string::npos)
      << shelltest::Captured();
  test.Term().Keys({key::kEsc});
  shell::DispatchCommand(test.session, 7, 13);
  EXPECT_EQ(test.session.settings.recordRate, 44100);
  test.Term().Keys({'n'});
  shell::DispatchCommand(test.session, 7, 13);
  EXPECT_EQ(test.session.settings.recordRate, 11000);
}

TEST(MenuCommands, EinstSwitchesReachTheirModules) {
  shelltest::ShellScreenTest test;
  shell::DispatchCommand(test.session, 8, 8);
  EXPECT_TRUE(test.Term().RoundedCorners());
  EXPECT_TRUE(HasCheckMark(8, 8));
  shell::DispatchCommand(test.session, 8, 5);
  EXPECT_FALSE(tui::ShadowsOn());
  EXPECT_FALSE(HasCheckMark(8, 5));
  shell::DispatchCommand(test.session, 8, 11);
  EXPECT_TRUE(store::StoreFlush());
  EXPECT_FALSE(HasCheckMark(8, 11));
  shell::DispatchCommand(test.session, 8, 11);
  EXPECT_FALSE(store::StoreFlush());
  shell::DispatchCommand(test.session, 8, 7);
  EXPECT_FALSE(test.session.settings.screenSaverAuto);
  shell::DispatchCommand(test.session, 8, 3);
  EXPECT_NE(test.Term().Palette()[1].b, platform::StandardPalette()[1].b);
  shell::DispatchCommand(test.session, 8, 3);
  EXPECT_EQ(test.Term().Palette()[1].b, platform::StandardPalette()[1].b);
}

TEST(MenuCommands, ClockSwitchRunsTheClock) {
  shelltest::ShellScreenTest test;
  shell::DispatchCommand(test.session, 8, 6);
  EXPECT_TRUE(HasCheckMark(8, 6));
  EXPECT_EQ(ScreenRowSlice(1, 73, 8), "10:00:00");
  test.Term().Wait(5000).Key(key::kEnter);
  tui::Keys().ReadKey();
  EXPECT_EQ(ScreenRowSlice(1, 73, 8), "10:00:05");
  shell::DispatchCommand(test.session, 8, 6);
  EXPECT_EQ(ScreenRowSlice(1, 73, 8), "24.12.24");
}

TEST(MenuCommands, KeyClickIsRefusedOnATerminal) {
  shelltest::ShellScreenTest test;
  shelltest::CaptureWhileWaiting();
  test.Term().Wait(200).Key(key::kEnter);
  shell::DispatchCommand(test.session, 8, 10);
  EXPECT_NE(shelltest::Captured().find("Nur bei AT möglich!"), std::string::npos);
  EXPECT_FALSE(test.session.settings.keyClick);
  EXPECT_FALSE(HasCheckMark(8, 10));
}

}  // namespace
