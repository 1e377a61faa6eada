/*
 * Checks that menu entries, direct keys and the commands behind them fit together, and that the
 * screen is redrawn properly afterwards. A test queues its keys in the scripted terminal first,
 * then runs the menu loop or dispatches one command, which takes its input from that script.
 * Afterwards it looks at the session, at the final screen, or at the screens captured during the
 * waits, where windows closed since then can still be found. Scripts that choose no entry end with
 * Alt-X, which sets the quit flag and so ends the menu loop.
 */
#include "shell/dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/boxhooks.h"
#include "cardbox/sortkey.h"
#include "cardform/boxselect.h"
#include "cardform/cardform.h"
#include "session/statusline.h"
#include "shell/commands.h"
#include "shell/menutree.h"
#include "shell_test_support.h"
#include "store/recordfile.h"
#include "support/box_layer.h"
#include "support/scratch_directory.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/window.h"

namespace {

using session::EntryId;

namespace key = tui::key;
using tui::testing::ScreenRowSlice;

// Menus and entries count from 1. The positions just outside a menu, 0 and one past its last
// entry, must give no command, like the separators within it.
TEST(Dispatch, EveryEntryHasACommandAndSeparatorsHaveNone) {
  shell::BuildMenu(session::Settings{});
  for (int m = 1; m <= shell::MenuCount(); ++m) {
    EXPECT_EQ(shell::EntryAt(m, 0), std::nullopt);
    for (int e = 1; e <= shell::MenuEntryCount(m); ++e) {
      const std::optional<EntryId> id = shell::EntryAt(m, e);
      EXPECT_EQ(id.has_value(), !shell::IsSeparator(m, e)) << m << "/" << e;
      // A failed EXPECT_EQ does not end the test, so the optional is checked again before it is
      // dereferenced.
      if (id) {
        EXPECT_NE(shell::RecordOf(*id).run, nullptr) << m << "/" << e;
      }
    }
    EXPECT_EQ(shell::EntryAt(m, shell::MenuEntryCount(m) + 1), std::nullopt);
  }
}

TEST(Dispatch, EndSetsTheQuitFlag) {
  shelltest::ShellScreenTest test;
  shell::DispatchCommand(test.session, EntryId::kEnd);
  EXPECT_TRUE(test.session.quit);
}

// Comes back either with a chosen entry, as after F3, or because the quit flag was set, as after
// Alt-X.
tui::MenuChoice RunTheMenu(session::Session& session) {
  return tui::RunMenu(shell::MainMenu(), session.quit);
}

// The direct keys by their codes and the menu entries whose commands they run.
TEST(DirectKeys, EachKeyRunsTheCommandOfItsEntry) {
  using enum session::EntryId;
  // Several codes may lead to one entry, as 1, 201 and 243 do to kPrevCard. An empty entry means
  // only that no menu entry belongs to the code: 33 and 34, the characters ! and ", still switch
  // the busy indicator in the menu loop.
  struct Case {
    unsigned char code;
    std::optional<EntryId> entry;
  } cases[] = {
      {1, kPrevCard},
      {201, kPrevCard},
      {243, kPrevCard},
      {6, kNextCard},
      {209, kNextCard},
      {244, kNextCard},
      {10, kEditCard},
      {188, kEditCard},
      {43, kMarkCard},
      {45, kUnmarkCard},
      {148, kEditTranslations},
      {151, kEditVoicemakerName},
      {161, kEditCardStatistics},
      {163, kEditHelpTexts},
      {175, kChangeWord},
      {176, kEditDescriptions},
      {177, kEditSoundblasterName},
      {190, kNewCard},
      {210, kNewCard},
      {194, kDeleteCard},
      {211, kDeleteCard},
      {195, kPlaySample},
      {196, kWordList},
      {221, kInfo},
      {239, kDeleteSamples},
      {240, kRecordSample},
      {241, kMarkedWordList},
      {246, kNextMarkedCard},
      {254, kPrevMarkedCard},
      {33, std::nullopt},
      {34, std::nullopt},
      {173, std::nullopt},
      {235, std::nullopt},
      {187, std::nullopt},
      {189, std::nullopt},
      {191, std::nullopt},
      {'A', std::nullopt},
      {200, std::nullopt},
  };
  for (const Case& c : cases) {
    // The code is cast for the message because an unsigned char would be printed as a character,
    // not as its number.
    EXPECT_EQ(shell::DirectKeyEntry(c.code), c.entry) << static_cast<int>(c.code);
  }
}

TEST(DirectKeys, F3AndF5ChooseTheirEntries) {
  {
    shelltest::ShellScreenTest test;
    test.Term().Key(key::kF3);
    const tui::MenuChoice choice = RunTheMenu(test.session);
    EXPECT_EQ(choice.menu, 1);
    EXPECT_EQ(choice.entry, 1);
    EXPECT_FALSE(test.session.quit);
  }
  {
    shelltest::ShellScreenTest test;
    // The Datei menu is open when F5 arrives, yet the choice is entry 1 of menu 6: a direct key is
    // not bound to the menu on the screen.
    test.Term().Keys({key::AltLetter('D'), key::kF5});
    const tui::MenuChoice choice = RunTheMenu(test.session);
    EXPECT_EQ(choice.menu, 6);
    EXPECT_EQ(choice.entry, 1);
  }
}

TEST(DirectKeys, AltXAndAltF4EndAlsoWithAMenuOpen) {
  for (unsigned char end : {key::AltLetter('X'), key::kAltF4}) {
    shelltest::ShellScreenTest test;
    // The end key comes while the list of another menu is open with its second entry highlighted.
    // An empty script shows that the key was read and not left over.
    test.Term().Keys({key::AltLetter('L'), key::kDown, end});
    RunTheMenu(test.session);
    EXPECT_TRUE(test.session.quit);
    EXPECT_TRUE(test.Term().ScriptEmpty());
  }
}

// F10 and Alt-F10 open the lists; a run without cards has nothing to list.
TEST(DirectKeys, ListKeysReachTheLists) {
  shelltest::ShellScreenTest test;
  shelltest::CaptureWhileWaiting();
  // F10 only rings the bell here and opens no window, so the next key, Alt-F10, reaches the menu
  // loop again. Enter then closes the message that Alt-F10 brought up, and Alt-X ends the run.
  test.Term().Key(key::kF10).Key(key::kAltF10).Wait(200).Keys({key::kEnter, key::AltLetter('X')});
  RunTheMenu(test.session);
  EXPECT_EQ(test.Term().Bells(), 1) << "F10 without cards";
  EXPECT_NE(shelltest::Captured().find("Es sind keine Karten markiert!"), std::string::npos);
}

TEST(DirectKeys, F1ShowsTheHelpOfTheHighlightedEntryOrOfTheMenu) {
  struct Case {
    std::vector<unsigned char> keys;
    const char* title;
  };
  // The keys are those pressed before F1. Without any, the help is that of the Datei menu; Alt-L
  // opens a list on its first entry, and Down moves to the second. After Alt-E and Esc the list is
  // closed again, so the help is about the menu and not about an entry.
  const Case cases[] = {
      {{}, "M/ Wortlux - Menü Datei "},
      {{key::AltLetter('L')}, "M/ Training starten "},
      {{key::AltLetter('L'), key::kDown}, "M/ Vergleichsoptionen "},
      {{key::AltLetter('E'), key::kEsc}, "M/ Menü Einstellungen "},
  };
  for (const Case& c : cases) {
    shelltest::ShellScreenTest test;
    shelltest::CaptureWhileWaiting();
    for (unsigned char k : c.keys) test.Term().Key(k);
    // The first key after the wait closes the help window, the second ends the run. By then the
    // title is gone from the screen, so it is looked for among the captured screens.
    test.Term().Key(key::kF1).Wait(200).Keys({key::kEsc, key::AltLetter('X')});
    RunTheMenu(test.session);
    EXPECT_NE(shelltest::Captured().find(c.title), std::string::npos) << c.title;
    EXPECT_TRUE(test.Term().ScriptEmpty()) << c.title;
  }
}

// The sample keys reach the speech commands: a card without samples, no sound device.
TEST(DirectKeys, SampleKeysReachTheSampleCommands) {
  const struct {
    unsigned char key;
    const char* message;
  } cases[] = {
      {key::kF9, "Es ist keine Sample-Datei angegeben"},
      {key::kAltF8, "Es sind keine Samples in der Karte eingetragen"},
      {key::kAltF9, "Keine Tonausgabe: PortAudio fand kein Audiogerät, oder es ist belegt."}};
  for (const auto& c : cases) {
    shelltest::ShellScreenTest test;
    shelltest::CaptureWhileWaiting();
    // Enter answers the message and Alt-X ends the loop. The wait between them is what gets the
    // message captured.
    test.Term().Key(c.key).Wait(200).Keys({key::kEnter, key::AltLetter('X')});
    RunTheMenu(test.session);
    EXPECT_NE(shelltest::Captured().find(c.message), std::string::npos) << c.message;
  }
}

// A run whose box TEST holds the card "Haus", shown on the card form.
class BoxShellTest : public testing::Test {
 protected:
  // The order matters: the box layer is made fresh before the box is opened, and the card is
  // written before it is read back into the session. The form drawn last therefore shows the card
  // as the box holds it.
  BoxShellTest() {
    testsupport::FreshBoxLayer();
    Session().box.name = "TEST";
    cardform::OpenCurrentBox(Session());
    cardbox::CardRecord card;
    card.Vokabel = "Haus";
    cardbox::WriteCard(Session().box.files, card, card.Vokabel, true);
    std::string word = "Haus";
    cardbox::ReadCard(Session().box.files, Session().card, word, true);
    cardform::DrawCardForm(Session());
  }
  // The body runs before the members are destroyed, so the box and the form are closed while the
  // directory and the screen still exist. After that screen_ goes first and scratch_ last.
  ~BoxShellTest() override {
    cardbox::CloseBox(Session().box);
    cardform::CloseCardForm();
  }

  session::Session& Session() { return screen_.session; }
  tui::testing::ScriptedTerminal& Term() { return screen_.Term(); }
  // The mark sign at the top left of the card form.
  std::string MarkSign() { return ScreenRowSlice(cardform::kInnerTop, cardform::kInnerLeft, 1); }

  testsupport::ScratchDirectory scratch_{"wl_shell"};
  shelltest::ShellScreenTest screen_;
};

// "+" and "-" redraw the card, which an open Datei or Karte window would cover: the
// window goes away meanwhile and comes back over the card with its new sign.
TEST_F(BoxShellTest, MarkKeysTakeTheDateiWindowAwayMeanwhile) {
  shelltest::CaptureWhileWaiting();
  // The wait after + captures the screen with the window back in place; Esc then closes the window
  // so that the card under it can be looked at.
  Term().Key(key::AltLetter('D')).Wait(200).Key('+').Wait(200);
  Term().Key(key::kEsc).Wait(200).Key(key::AltLetter('X'));
  RunTheMenu(Session());
  EXPECT_TRUE(cardbox::IsMarked(Session().box.files, "Haus"));
  // The footer shows cards and marks, so " 1/1" is one card, marked. It picks a screen from after
  // the key, on which the Datei window must be seen again.
  const std::string afterMark = shelltest::CapturedScreenWith(" 1/1");
  EXPECT_NE(afterMark.find("│►Auswählen...       F3◄│"), std::string::npos) << afterMark;
  EXPECT_EQ(MarkSign(), "*") << "drawn under the window, shown once it closed";
}

TEST_F(BoxShellTest, MarkKeysLeaveOtherWindowsOpen) {
  // The mark is set directly in the box, so that the - key has one to take away. The footer then
  // goes to " 1/0", and the open window must be on that same screen.
  cardbox::MarkCard(Session().box.files, "Haus");
  shelltest::CaptureWhileWaiting();
  Term().Key(key::AltLetter('S')).Wait(200).Key('-').Wait(200);
  Term().Key(key::kEsc).Wait(200).Key(key::AltLetter('X'));
  RunTheMenu(Session());
  EXPECT_FALSE(cardbox::IsMarked(Session().box.files, "Haus"));
  EXPECT_NE(shelltest::CapturedScreenWith(" 1/0").find("Nach exakter Vokabel"), std::string::npos)
      << shelltest::Captured();
  EXPECT_EQ(MarkSign(), " ");
}

// After a command of the Markieren menu the shell redraws the card with its mark sign
// and the footer with the counts, whatever lay over them: here after a command that is
// refused (no card is marked) on a screen written over meanwhile.
TEST_F(BoxShellTest, AfterAMarkingCommandTheCardAndTheFooterAreRedrawn) {
  // Spoils the whole footer row and the cell of the mark sign, so that the blank sign and " 1/0"
  // found later can only come from a redraw. Write takes the column first and then the row, while
  // ScreenRowSlice takes the row first.
  tui::Scr().Write(1, 25, std::string(80, 'x'), 7);
  tui::Scr().Write(cardform::kInnerLeft, cardform::kInnerTop, "x", 7);
  // Queued before the dispatch because the command waits for this key at its message before it
  // returns.
  Term().Wait(200).Key(key::kEnter);
  shell::DispatchCommand(Session(), EntryId::kNextMarkedCard);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(MarkSign(), " ");
  EXPECT_NE(tui::testing::ScreenRow(25).find(" 1/0"), std::string::npos)
      << tui::testing::ScreenRow(25);
}

// The list and the trainer hand their card to the sample commands: the command works
// on that card (here without samples), not on the current one (which has both).
TEST_F(BoxShellTest, CardCommandsWorkOnTheCardHandedToThem) {
  // With both names set on the current card, a command that worked on that card by mistake would
  // not give the messages expected below.
  Session().card.Soundblaster = "HAUS";
  Session().card.Voicemaker = "HAUS";
  const struct {
    EntryId id;
    const char* message;
  } cases[] = {
      {EntryId::kPlaySample, "Es ist keine Sample-Datei angegeben"},
      {EntryId::kDeleteSamples, "Es sind keine Samples in der Karte eingetragen"},
  };
  for (const auto& c : cases) {
    cardbox::CardRecord other;
    other.Vokabel = "Baum";
    shelltest::CaptureWhileWaiting();
    Term().Wait(200).Key(key::kEnter);
    shell::DispatchCommandOnCard(Session(), c.id, other);
    EXPECT_TRUE(Term().ScriptEmpty());
    EXPECT_NE(shelltest::Captured().find(c.message), std::string::npos) << c.message;
    // Matters most for kDeleteSamples: the current card must keep its word and its sample name
    // when another card is handed over.
    EXPECT_EQ(Session().card.Vokabel, "Haus");
    EXPECT_EQ(Session().card.Soundblaster, "HAUS");
  }
}

TEST(DirectKeys, ShiftF10ShowsTheInformation) {
  shelltest::ShellScreenTest test;
  shelltest::CaptureWhileWaiting();
  test.Term().Key(key::kShiftF10).Wait(200).Keys({key::kEnter, key::AltLetter('X')});
  RunTheMenu(test.session);
  EXPECT_NE(shelltest::Captured().find("Wortlux 2.01"), std::string::npos);
  EXPECT_NE(shelltest::Captured().find("Mit einer [Taste] bestätigen"), std::string::npos)
      << shelltest::Captured();
}

TEST(DirectKeys, QuotesSwitchTheBusyIndicator) {
  shelltest::ShellScreenTest test;
  test.Term().Keys({'"', key::AltLetter('X')});
  RunTheMenu(test.session);
  EXPECT_FALSE(test.session.busy.on);
  // The same session is used again, so this run starts with the indicator off and the ! key has
  // something to change.
  test.Term().Keys({'!', key::AltLetter('X')});
  RunTheMenu(test.session);
  EXPECT_TRUE(test.session.busy.on);
}

TEST(BusyIndicator, MovesEveryTwoThousandCalls) {
  shelltest::ShellScreenTest test;
  // One call short of the first move: after 1999 calls the place is still blank, and call 2000
  // draws the notes in columns 30 and 31 of row 25. Another 2000 calls move them one column on, to
  // 31 and 32, which is why the later slices are four wide.
  for (int i = 0; i < 1999; ++i) session::BusyTick(test.session);
  EXPECT_EQ(ScreenRowSlice(25, 29, 3), "   ");
  session::BusyTick(test.session);
  EXPECT_EQ(ScreenRowSlice(25, 29, 3), " ♪♫");
  for (int i = 0; i < 2000; ++i) session::BusyTick(test.session);
  EXPECT_EQ(ScreenRowSlice(25, 29, 4), "  ♪♫");
  test.session.busy.on = false;
  // Enough calls for two moves if the indicator were on. Switched off, it stays where it was and
  // is not erased.
  for (int i = 0; i < 4000; ++i) session::BusyTick(test.session);
  EXPECT_EQ(ScreenRowSlice(25, 29, 4), "  ♪♫");
}

// The shadow switch redraws the screen: the card form comes back with its shadow as the
// switch now says, and the desktop under it is the redrawn one.
TEST(Redraw, TheCardFormShadowFollowsTheSwitch) {
  shelltest::ShellScreenTest test;
  cardform::DrawCardForm(test.session);
  // Looks at one cell to the right of the form and one below it; both must have the shadow's
  // colour, so half a shadow does not count.
  const auto shadowed = [] {
    return tui::Scr().Get(cardform::kFormRight + 1, 10).attr == tui::kShadowAttr &&
           tui::Scr().Get(40, cardform::kFormBottom + 1).attr == tui::kShadowAttr;
  };
  ASSERT_TRUE(shadowed());
  shell::ToggleShadows(test.session);
  EXPECT_FALSE(shadowed());
  shell::ToggleShadows(test.session);
  EXPECT_TRUE(shadowed());
  // Taken while the shadow lies on the cell. Closing the form must bring back the same character
  // without the shadow's colour, which shows that the desktop kept under the form was the redrawn
  // one and had no old shadow in it.
  const tui::Cell under = tui::Scr().Get(cardform::kFormRight + 1, 10);
  cardform::CloseCardForm();
  EXPECT_EQ(tui::Scr().Get(cardform::kFormRight + 1, 10).ch, under.ch);
  EXPECT_NE(tui::Scr().Get(cardform::kFormRight + 1, 10).attr, tui::kShadowAttr);
}

}  // namespace
