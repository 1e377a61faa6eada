// Opening boxes: the empty-box procedure through OpenBox, choosing and creating boxes,
// the user layout kept with the box, the profile's last card at start.
#include "cardform/boxselect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "box_fixture.h"
#include "cardbox/cardbox.h"
#include "cardform/userlayout.h"
#include "platform/cp437.h"
#include "session/statusline.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace cardform {
namespace {

namespace key = tui::key;
using tui::testing::ScreenRowSlice;

using BoxSelectTest = BoxFixture;

// The same open runs twice. The first has no keys scripted, so it stops at the notice and its
// screen can be read there; the second gets the keys that lead through the notice to a stored
// card.
TEST_F(BoxSelectTest, AnEmptyBoxShowsItsTitleAndLeadsToTheFirstCard) {
  cardbox::CloseBox(session_.box);
  const std::string dump = ScreenWhereItWaits([this] { OpenCurrentBox(session_); });
  EXPECT_TRUE(Contains(dump, "A C H T U N G !"));
  EXPECT_EQ(ScreenRowSlice(1, 30, 12), "Wortlux 2.01");

  // The open above was cut off while it waited, so box and form are both closed to let the next
  // open start from the beginning.
  cardbox::CloseBox(session_.box);
  CloseCardForm();
  // Enter leaves the notice, the second Enter moves from the word to the first translation, and
  // Esc ends the entry. Rows 5 and 6 below show the two texts in their fields.
  Term().Key(key::kEnter).Type("Erste").Key(key::kEnter).Type("first").Key(key::kEsc);
  ASSERT_TRUE(OpenCurrentBox(session_));
  EXPECT_EQ(Words(), (std::vector<std::string>{"Erste"}));
  EXPECT_EQ(session_.box.files.cardCount, 1);
  EXPECT_EQ(session_.card.Vokabel, "Erste");
  EXPECT_EQ(ScreenRowSlice(5, 17, 6), "Erste ");
  EXPECT_EQ(ScreenRowSlice(6, 17, 6), "first ");
  CardRecord placeholder;
  std::string empty;
  // Looks for a card under the empty word: once the first real card is in, none may be found
  // there. StoreOK tells how this lookup ended, so it is checked before anything else touches the
  // box.
  cardbox::ReadCard(session_.box.files, placeholder, empty, true);
  EXPECT_FALSE(store::StoreOK);
}

// NAME.OPN as a run killed inside a command leaves it.
void LeaveMarker(const char* state) {
  // The temporary stream closes at the end of the statement, so the state is in the file before
  // the next open reads it. The tests use "1" for a run stopped inside a command and "0" for one
  // stopped between two.
  std::ofstream("TEST.OPN") << state;
}

// Each round closes the box first and then writes the marker anew, because an open that goes
// through does not leave the "1" standing. TEST.BAK is the sign that a repair ran: missing after
// Nein, there after Ja.
TEST_F(BoxSelectTest, ABoxLeftInACommandIsOfferedForRepair) {
  Fill({"Apfel", "Birne"});
  cardbox::MarkCard(session_.box.files, "Apfel");
  cardbox::CloseBox(session_.box);
  LeaveMarker("1");
  const std::string asked = ScreenWhereItWaits([this] { OpenCurrentBox(session_); });
  EXPECT_TRUE(Contains(asked, "mitten in einer")) << asked;
  EXPECT_TRUE(Contains(asked, "Kartfix"));

  // Nein: the box opens as it is.
  LeaveMarker("1");
  Term().Type("n");
  ASSERT_TRUE(OpenCurrentBox(session_));
  EXPECT_FALSE(fs::exists(dir_ / "TEST.BAK"));
  EXPECT_EQ(session_.box.files.markedCount, 1);
  cardbox::CloseBox(session_.box);

  // Ja: rebuilt as by Kartfix, opened, and the marks set again on the cards kept.
  LeaveMarker("1");
  Term().Type("j");
  // Only the answer is scripted, not the Enter for the message that follows, so the open stops
  // with the message on screen. One card was marked and it is kept, hence 1 of 1.
  const std::string told = ScreenWhereItWaits([this] { OpenCurrentBox(session_); });
  EXPECT_TRUE(Contains(told, "1 von 1 Markierungen sind erhalten.")) << told;
  cardbox::CloseBox(session_.box);
  LeaveMarker("1");
  Term().Type("j").Key(key::kEnter);
  ASSERT_TRUE(OpenCurrentBox(session_));
  EXPECT_TRUE(fs::exists(dir_ / "TEST.BAK"));
  EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", "Birne"}));
  EXPECT_EQ(session_.box.files.markedCount, 1);
  EXPECT_TRUE(cardbox::IsMarked(session_.box.files, "Apfel"));
  EXPECT_EQ(session_.card.Markierung, "*") << "the card shown is Apfel, marked";
  EXPECT_FALSE(cardbox::StoppedInCommand("TEST"));
  cardbox::CloseBox(session_.box);

  // A mark index that cannot be trusted is dropped, and the message says so.
  std::ofstream(dir_ / "TEST.TAG", std::ios::binary) << std::string(3000, '\x7f');
  LeaveMarker("1");
  Term().Type("j");
  const std::string dropped = ScreenWhereItWaits([this] { OpenCurrentBox(session_); });
  EXPECT_TRUE(Contains(dropped, "Die Markierungen waren nicht lesbar und sind entfallen."))
      << dropped;
  // The count falls from 1 to 0 here: an unreadable mark index costs the marks but does not keep
  // the box from being repaired.
  EXPECT_EQ(session_.box.files.markedCount, 0);
  cardbox::CloseBox(session_.box);

  // Killed between two commands: no question at all.
  LeaveMarker("0");
  // No key is scripted, so the open can only come back true if it asks nothing.
  ASSERT_TRUE(OpenCurrentBox(session_));
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(BoxSelectTest, TheProfilesLastCardIsShownAtStart) {
  Fill({"Apfel", "Birne", "Haus"});
  cardbox::CloseBox(session_.box);
  session_.settings.cardKey = "Birne";
  ASSERT_TRUE(OpenCurrentBox(session_));
  EXPECT_EQ(session_.card.Vokabel, "Birne");
  EXPECT_EQ(ScreenRowSlice(5, 17, 6), "Birne ");
  cardbox::CloseBox(session_.box);
  // This word is not in the box and would sort between Birne and Haus. Landing on Apfel shows that
  // a missing word leads to the first card, not to the nearest one.
  session_.settings.cardKey = "Fehlt";
  ASSERT_TRUE(OpenCurrentBox(session_));
  EXPECT_EQ(session_.card.Vokabel, "Apfel");
}

TEST_F(BoxSelectTest, ChoosingABoxOpensItAndEscOrTheCurrentBoxChangeNothing) {
  Fill({"Apfel"});
  MakeBox("ZWEI", {"Zebra", "Ziege"});
  Term().Key(key::kEsc);
  SelectBox(session_);
  EXPECT_EQ(session_.box.name, "TEST");
  Term().Type("t").Key(key::kEnter);  // TEST.WLX, the open box
  SelectBox(session_);
  EXPECT_EQ(session_.box.name, "TEST");
  EXPECT_EQ(session_.card.Vokabel, "Apfel");

  Term().Type("z").Key(key::kEnter);  // ZWEI.WLX
  SelectBox(session_);
  EXPECT_EQ(session_.box.name, "ZWEI");
  EXPECT_EQ(session_.card.Vokabel, "Zebra");
  EXPECT_EQ(session_.box.files.cardCount, 2);
  EXPECT_EQ(ScreenRowSlice(5, 17, 6), "Zebra ");
  // Changing boxes closes the old one, and closing writes its layout file, so TEST.INF shows that
  // TEST was closed and not just dropped.
  EXPECT_TRUE(fs::exists("TEST.INF"));
  session::ShowMenuStatus(session_);
  EXPECT_EQ(ScreenRowSlice(25, 60, 12), "│ ZWEI     2");
}

// TAB in the picker switches the setting the profile keeps, and the next picker opens in
// the layout the user left.
TEST_F(BoxSelectTest, TabInThePickerSwitchesTheLayoutSetting) {
  Fill({"Apfel"});
  // Both commands share the one setting. Each pass takes it from false to true, keeps it, and
  // switches it back to false, so the second command starts from the same state as the first.
  for (void (*command)(Session&) : {SelectBox, ShowDirectory}) {
    ASSERT_FALSE(session_.settings.narrowFilePicker);
    Term().Key(key::kTab).Key(key::kEsc);
    command(session_);
    EXPECT_TRUE(session_.settings.narrowFilePicker);
    Term().Key(key::kEsc);
    command(session_);
    EXPECT_TRUE(session_.settings.narrowFilePicker) << "kept without TAB";
    Term().Key(key::kTab).Key(key::kEsc);
    command(session_);
    EXPECT_FALSE(session_.settings.narrowFilePicker);
  }
}

// Names of new boxes have at most 8 characters; a box made elsewhere may have more.
TEST_F(BoxSelectTest, ABoxWithALongerNameOpensUnderItsOwnName) {
  Fill({"Apfel"});
  // The name has nine characters; cut to eight it would be VOKABELN, which is why the test looks
  // for VOKABELN.DAT at the end.
  MakeBox("VOKABELN2", {"Zebra"});
  Term().Type("v").Key(key::kEnter);
  SelectBox(session_);
  EXPECT_EQ(session_.box.name, "VOKABELN2");
  EXPECT_EQ(session_.card.Vokabel, "Zebra");
  EXPECT_FALSE(fs::exists("VOKABELN.DAT")) << "no box of the cut name was made";
}

TEST_F(BoxSelectTest, ABoxChosenInAnotherDirectoryIsOpenedThereAndTheOldOneClosedAtHome) {
  Fill({"Apfel"});
  const fs::path home = fs::current_path();
  fs::create_directory("sub");
  // MakeBox puts its files into the current directory, so the test steps into sub to make the box
  // there and goes home again before the picker opens.
  fs::current_path("sub");
  MakeBox("ZWEI", {"Zebra"});
  fs::current_path(home);

  Term().Type("s").Key(key::kEnter).Key(key::kEsc);  // into sub, then cancelled
  SelectBox(session_);
  EXPECT_EQ(fs::current_path(), home);
  EXPECT_EQ(session_.box.name, "TEST");

  Term().Type("s").Key(key::kEnter).Type("z").Key(key::kEnter);
  SelectBox(session_);
  EXPECT_EQ(fs::current_path(), home / "sub");
  EXPECT_EQ(session_.box.name, "ZWEI");
  EXPECT_EQ(session_.card.Vokabel, "Zebra");
  // The layout file of TEST has to land beside its other files. Finding it at home and not in sub
  // shows that TEST was closed before the program's directory changed.
  EXPECT_TRUE(fs::exists(home / "TEST.INF"));
  EXPECT_FALSE(fs::exists(home / "sub" / "TEST.INF"));
}

// The directory display lists every file and lets the user look into subdirectories,
// but the program stays where it was.
TEST_F(BoxSelectTest, TheDirectoryDisplayShowsEveryFileAndChangesNothing) {
  Fill({"Apfel"});
  fs::create_directory("sub");
  std::ofstream("sub/notizen") << "x";
  std::ofstream("LIESMICH.TXT") << "x";
  const fs::path home = fs::current_path();
  const std::string dump = ScreenWhereItWaits([this] { ShowDirectory(session_); });
  EXPECT_TRUE(Contains(dump, "DOS Verzeichnis ║ F1 Hilfe │ TAB Boxenformat")) << dump;
  EXPECT_TRUE(Contains(dump, "LIESMICH.TXT")) << dump;
  EXPECT_TRUE(Contains(dump, "TEST.DAT")) << dump;

  Term().Type("s").Key(key::kEnter);  // into sub
  const std::string inside = ScreenWhereItWaits([this] { ShowDirectory(session_); });
  EXPECT_TRUE(Contains(inside, "notizen")) << inside;
  // The display moves the program's real directory while the user looks around and goes back only
  // when it ends. Here it was cut off while waiting, so the test has to return home itself.
  EXPECT_EQ(fs::current_path(), home / "sub");
  fs::current_path(home);

  Term().Type("s").Key(key::kEnter).Type("n").Key(key::kEnter);  // a file ends the display
  ShowDirectory(session_);
  EXPECT_EQ(fs::current_path(), home);
  Term().Key(key::kEsc);
  ShowDirectory(session_);
  EXPECT_EQ(fs::current_path(), home);
  EXPECT_EQ(session_.box.name, "TEST");
  EXPECT_EQ(ScreenRowSlice(5, 17, 6), "Apfel ");
}

TEST_F(BoxSelectTest, ADamagedBoxGivesWayToTheBoxOpenBefore) {
  Fill({"Apfel"});
  MakeBox("ZWEI", {"Zebra"});
  fs::remove("ZWEI.VO2");
  std::vector<std::string> reported;
  // The hook takes the report in place of a message on screen, so the script needs no key for it.
  // It must be set before SelectBox runs.
  session_.box.hooks.reportDamagedBox = [&](const std::vector<std::string>& lines) {
    reported = lines;
  };
  Term().Type("z").Key(key::kEnter);
  SelectBox(session_);
  EXPECT_FALSE(reported.empty());
  EXPECT_EQ(session_.box.name, "TEST");
  EXPECT_EQ(session_.card.Vokabel, "Apfel");
  // The missing file must still be missing: opening a damaged box may not fill the gap with a new,
  // empty file.
  EXPECT_FALSE(fs::exists("ZWEI.VO2"));
}

TEST_F(BoxSelectTest, NewBoxAsksAnUpperCaseNameAndLeadsToItsFirstCard) {
  Fill({"Apfel"});
  Term().Type("neu.1").Key(key::kEnter);  // the name; "." is swallowed
  Term().Key(key::kEnter);                // A C H T U N G
  // Enter leaves the word field and Esc ends the entry with no translation typed; the card is
  // stored all the same.
  Term().Type("Anfang").Key(key::kEnter).Key(key::kEsc);
  NewBox(session_);
  EXPECT_EQ(session_.box.name, "NEU1");
  session::ShowMenuStatus(session_);
  EXPECT_EQ(ScreenRowSlice(25, 60, 12), "│ NEU1     1");
  EXPECT_TRUE(fs::exists("NEU1.DAT"));
  EXPECT_EQ(Words(), (std::vector<std::string>{"Anfang"}));
  EXPECT_EQ(session_.card.Vokabel, "Anfang");
}

TEST_F(BoxSelectTest, AskNewBoxNameRefusesAnExistingBoxAndEsc) {
  Fill({"Apfel"});
  Term().Type("test");
  Term().Key(key::kEnter);
  const std::string dump = ScreenWhereItWaits([] { AskNewBoxName(); });
  EXPECT_TRUE(Contains(dump, "Datei existiert bereits!"));
  // The second Enter answers the message about the existing box. The call then returns an empty
  // name instead of asking again, the same result as Esc gives.
  Term().Type("test").Key(key::kEnter).Key(key::kEnter);
  EXPECT_EQ(AskNewBoxName(), "");
  Term().Type("anders").Key(key::kEsc);
  EXPECT_EQ(AskNewBoxName(), "");
  Term().Type("anders").Key(key::kEnter);
  EXPECT_EQ(AskNewBoxName(), "ANDERS");
  EXPECT_EQ(session_.box.name, "TEST");
}

TEST_F(BoxSelectTest, TheUserLayoutIsEditedKeptWithTheBoxAndClearedOnRequest) {
  Fill({"Haus"});
  // Area 1, then Down out of its last line into area 2; Up goes back into area 1.
  Term().Type("Plural").Keys({key::kDown, key::kDown, key::kDown, key::kDown});
  Term().Type("Genus").Key(key::kUp).Key(key::kHome).Type("Die ").Key(key::kEsc);
  EditUserLayout(session_);
  EXPECT_EQ(session_.box.layout.labels[0], "Die Plural");
  EXPECT_EQ(session_.box.layout.labels[4], "Genus");
  EXPECT_EQ(ScreenRowSlice(7, 3, 14), "Die Plural    ");
  EXPECT_EQ(ScreenRowSlice(12, 3, 14), "Genus         ");

  cardbox::CloseBox(session_.box);
  // With the layout in memory emptied and the form closed, the labels seen after the next open can
  // only come from the file kept with the box.
  session_.box.layout = cardbox::LayoutRecord{};
  CloseCardForm();
  ASSERT_TRUE(OpenCurrentBox(session_));
  EXPECT_EQ(session_.box.layout.labels[0], "Die Plural");
  EXPECT_EQ(ScreenRowSlice(12, 3, 14), "Genus         ");

  Term().Type("n");
  UseStandardLayout(session_);
  EXPECT_EQ(session_.box.layout.labels[0], "Die Plural");
  Term().Type("j");
  UseStandardLayout(session_);
  for (const std::string& label : session_.box.layout.labels) EXPECT_EQ(label, "");
  EXPECT_EQ(ScreenRowSlice(7, 3, 14), std::string(14, ' '));
  EXPECT_EQ(ScreenRowSlice(12, 3, 14), std::string(14, ' '));
  // This caption is part of the form and not one of the user's labels, so clearing the layout
  // leaves it standing.
  EXPECT_EQ(ScreenRowSlice(6, 3, 14), "Übersetzungen.");
}

}  // namespace
}  // namespace cardform
