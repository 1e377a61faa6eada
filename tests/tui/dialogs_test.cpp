/*
 * Drives the dialogs with scripted keys and mouse events and checks their results, the screen and
 * the footer row. The dialog calls block until they are answered, so a test queues its whole
 * script first, then calls the dialog, then looks at what came back. What was open in the meantime
 * is gone by then; it survives only in the snapshots that the tick hook takes at a Wait step. An
 * empty script after the call shows that the dialog used up every step and did not close early.
 */
#include "tui/dialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "dialog_snapshots.h"
#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::LastSnapshot;
using tui::testing::ScreenAttr;
using tui::testing::ScreenRow;

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A patterned background instead of a blank one: a box that leaves blanks behind when it
    // closes makes the before/after comparison of cells fail.
    tui::Scr().Fill(1, 1, tui::kCols, tui::kRows, 176, tui::Attr(9, 1));
    while (tui::FooterDepth() > 0) tui::PopFooter();
    // Clears the snapshots too. They live in a static vector shared by all tests, so without this
    // LastSnapshot could return a screen from an earlier test.
    dialog_test::RecordScreens();
  }
  // Must stay declared before term_, whose initializer calls screen_.Term(); members are
  // initialised in declaration order.
  tui::testing::ScreenTest screen_;
  tui::testing::ScriptedTerminal& term_ = screen_.Term();
};

TEST_F(DialogTest, FooterStackKeepsFiveAndIgnoresTheSixthPush) {
  tui::WriteFooter("Grundzeile");
  const std::vector<std::string> texts = {"eins", "zwei", "drei", "vier", "fuenf", "sechs"};
  for (const auto& text : texts) tui::PushFooter(text);
  // Five pushes saved Grundzeile, eins, zwei, drei and vier. The sixth saves and draws nothing, so
  // row 25 still reads "fuenf" and the first pop brings back "vier".
  EXPECT_EQ(tui::FooterDepth(), 5);
  EXPECT_EQ(ScreenRow(25).substr(0, 6), "fuenf ");
  // Column 80 lies far right of the text, so this shows that the footer colour fills the row to
  // its end.
  EXPECT_EQ(ScreenAttr(80, 25), tui::Attr(tui::Colors().fussFore, tui::Colors().fussBack));
  tui::PopFooter();
  // The blank after "vier" matters: it proves that the last letter of the longer "fuenf" was
  // wiped.
  EXPECT_EQ(ScreenRow(25).substr(0, 5), "vier ");
  for (int i = 0; i < 4; ++i) tui::PopFooter();
  EXPECT_EQ(ScreenRow(25).substr(0, 11), "Grundzeile ");
  tui::PopFooter();  // nothing saved: no change
  EXPECT_EQ(ScreenRow(25).substr(0, 11), "Grundzeile ");
  EXPECT_EQ(tui::FooterDepth(), 0);
}

TEST_F(DialogTest, MessageShowsOkAndCloseMarkAndWaitsForAKey) {
  // Taken before the box opens, to compare cell by cell, characters and colours, once it has
  // closed.
  const auto before = tui::Scr().Image().cells;
  term_.Wait(kLook).Key('x');
  tui::ShowMessage(Cp("Vokabel nicht vorhanden!\nzweite Zeile"));
  const std::string shown = LastSnapshot();
  EXPECT_NE(shown.find("Vokabel nicht vorhanden!"), std::string::npos) << shown;
  EXPECT_NE(shown.find("zweite Zeile"), std::string::npos);
  EXPECT_NE(shown.find("═ OK ═"), std::string::npos) << shown;
  EXPECT_NE(shown.find("╔[■]"), std::string::npos) << shown;
  EXPECT_EQ(tui::Scr().Image().cells, before);
}

TEST_F(DialogTest, MessageClosesOnAClickOnOkButNotElsewhere) {
  // The box of one 10-character line is 14 wide and 3 high, centred: columns 34..47, rows
  // 12..14, " OK " at columns 39..42 of row 14.
  term_.Mouse(5, 5, true).Mouse(5, 5).Wait(kLook).Mouse(40, 14, true);
  tui::ShowMessage(std::vector<std::string>{"Zehn Zeich"});
  EXPECT_NE(LastSnapshot().find("Zehn Zeich"), std::string::npos);
  // Had the click at 5,5 closed the box, the Wait and the click on OK would still be in the
  // script.
  EXPECT_TRUE(term_.ScriptEmpty());
}

// The choice made, or none (0) when the bar was left without one.
struct ChoiceCase {
  const char* name;
  std::vector<unsigned char> keys;
  // Counted from 1, which leaves 0 free for "none".
  int choice;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.name;
}

class AskChoiceKeys : public DialogTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AskChoiceKeys, EndWithTheChoiceOrNone) {
  const ChoiceCase& c = GetParam();
  for (unsigned char k : c.keys) term_.Key(k);
  const std::optional<int> choice =
      tui::AskChoice(std::string("Weiter?"), "Weitersuchen/Abbrechen/Drucken/");
  EXPECT_EQ(choice.value_or(0), c.choice);
  EXPECT_TRUE(term_.ScriptEmpty());
}

// With three labels, Tab goes 1, 2, 3 and back to 1, while Left from 1 goes to 3. A hot letter
// such as 'd' for Drucken decides at once without Enter; a letter that fits no label leaves the
// bar on 1 for the Enter after it. The names become part of the test names, so they must be unique
// and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Keys, AskChoiceKeys,
    ::testing::Values(ChoiceCase{"Enter", {key::kEnter}, 1},
                      ChoiceCase{"RightEnter", {key::kRight, key::kEnter}, 2},
                      ChoiceCase{"TabWraps", {key::kTab, key::kTab, key::kTab, key::kEnter}, 1},
                      ChoiceCase{"LeftWraps", {key::kLeft, key::kEnter}, 3},
                      ChoiceCase{"EscChoosesNothing", {key::kRight, key::kEsc}, 0},
                      ChoiceCase{"UpChoosesNothing", {key::kUp}, 0},
                      ChoiceCase{"DownChoosesNothing", {key::kRight, key::kDown}, 0},
                      ChoiceCase{"HotLetter", {'d'}, 3},
                      ChoiceCase{"OtherLetterClicks", {'x', key::kEnter}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

std::optional<int> AskWeiter() {
  return tui::AskChoice(std::string("Weiter?"), "Weitersuchen/Abbrechen/Drucken/");
}

TEST_F(DialogTest, MouseMovesWalkTheChoiceBarWithoutWrapping) {
  // Moving left first stays on the first label; three moves right stop on the last one.
  term_.Mouse(40, 10).Mouse(39, 10).Mouse(40, 10).Mouse(41, 10).Mouse(42, 10).Mouse(43, 10);
  term_.Mouse(43, 10, true);
  // The click fell on row 10, not on the bar in row 14, so it took the label highlighted at that
  // moment.
  EXPECT_EQ(AskWeiter(), 3);
  // The right button leaves without a choice, wherever the bar stands.
  term_.Mouse(43, 10).Mouse(44, 10).Mouse(44, 10, false, true);
  EXPECT_EQ(AskWeiter(), std::nullopt);
  // A click on a label takes that one: the bar " Weitersuchen   Abbrechen   Drucken "
  // starts at column 23 of row 14, " Abbrechen " at column 38.
  term_.Mouse(40, 14).Mouse(40, 14, true);
  EXPECT_EQ(AskWeiter(), 2);
  // The same codes typed are letters ("é"): only a click sounds.
  term_.Keys({key::kMouseRight, key::kEnter});
  // The typed code neither moves the bar nor ends the dialog, so Enter takes the first label.
  EXPECT_EQ(AskWeiter(), 1);
  EXPECT_EQ(term_.Bells(), 1);
}

TEST_F(DialogTest, ChoiceBarDrawsHotLettersAndTheSelection) {
  term_.Wait(kLook).Key(key::kEnter);
  tui::AskChoice(std::string("Frage"), "ab/cd/");
  const std::string shown = LastSnapshot();
  // The labels are passed in small letters and drawn with a capital. Each has a blank on both
  // sides, and one more separates them, which makes three between "Ab" and "Cd".
  EXPECT_NE(shown.find("  Ab   Cd  "), std::string::npos) << shown;
  EXPECT_EQ(term_.Bells(), 0);
}

TEST_F(DialogTest, ChoiceBarColours) {
  // Look at the bar on the screen through a tick while it waits.
  static unsigned char selectedAttr, hotAttr;
  // Takes the place of the snapshot hook for this test; the next SetUp installs that one again.
  // The two attributes are static so that the lambda can write them without a capture.
  tui::Keys().SetTickHook([] {
    for (int row = 1; row <= tui::kRows; ++row) {
      for (int col = 1; col <= tui::kCols; ++col) {
        const tui::Cell cell = tui::Scr().Get(col, row);
        // Neither the question nor the background contains a capital J or N, so these hits are the
        // first letters of "Ja" and "Nein".
        if (cell.ch == 'J') selectedAttr = cell.attr;
        if (cell.ch == 'N') hotAttr = cell.attr;
      }
    }
  });
  term_.Wait(kLook).Key(key::kEnter);
  tui::AskYesNo(std::string("Karte löschen ?"));
  // The bar opens on "Ja", so its J has the selection colours, while the N of the unselected
  // "Nein" shows the hot letter colour on the box background.
  EXPECT_EQ(selectedAttr, tui::Attr(tui::Colors().abarFore, tui::Colors().abarBack));
  EXPECT_EQ(hotAttr, tui::Attr(tui::Colors().pullChar, tui::Colors().msgwBack));
}

struct YesNoCase {
  const char* name;
  std::vector<unsigned char> keys;
  tui::Answer answer;
};

void PrintTo(const YesNoCase& c, std::ostream* os) {
  *os << c.name;
}

class YesNoKeys : public DialogTest, public ::testing::WithParamInterface<YesNoCase> {};

// Only "Ja" itself says yes: Esc, Up and Down on the highlighted "Ja" are Zurück.
TEST_P(YesNoKeys, AnswerIsJaOnlyWhenJaIsChosen) {
  const YesNoCase& c = GetParam();
  for (unsigned char k : c.keys) term_.Key(k);
  EXPECT_EQ(tui::AskYesNo(Cp("Karte löschen ?")), c.answer);
  EXPECT_TRUE(term_.ScriptEmpty());
}

// Hot letters work in either case. Left from "Ja" wraps to "Zurück", the last label, and Esc gives
// kZurueck from "Nein" as well.
INSTANTIATE_TEST_SUITE_P(
    Keys, YesNoKeys,
    ::testing::Values(YesNoCase{"J", {'J'}, tui::Answer::kJa},
                      YesNoCase{"Enter", {key::kEnter}, tui::Answer::kJa},
                      YesNoCase{"N", {'n'}, tui::Answer::kNein},
                      YesNoCase{"Z", {'z'}, tui::Answer::kZurueck},
                      YesNoCase{
                          "LeftEnterOnZurueck", {key::kLeft, key::kEnter}, tui::Answer::kZurueck},
                      YesNoCase{"EscOnJa", {key::kEsc}, tui::Answer::kZurueck},
                      YesNoCase{"EscOnNein", {key::kRight, key::kEsc}, tui::Answer::kZurueck},
                      YesNoCase{"UpOnJa", {key::kUp}, tui::Answer::kZurueck},
                      YesNoCase{"DownOnJa", {key::kDown}, tui::Answer::kZurueck}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, RightButtonOnJaIsZurueck) {
  term_.Mouse(40, 14).Mouse(40, 14, false, true);
  // Leaving the bar without a choice, nullopt in AskChoice, arrives here as kZurueck.
  EXPECT_EQ(tui::AskYesNo(Cp("Karte löschen ?")), tui::Answer::kZurueck);
}

TEST_F(DialogTest, WaitKeyShowsItsFooterWhileWaiting) {
  tui::WriteFooter("vorher");
  term_.Mouse(5, 5).Mouse(6, 5).Wait(kLook).Key('q');
  // The two mouse moves before it do not count as a key; the wait goes on until 'q'.
  EXPECT_EQ(tui::WaitKey(), 'q');
  // The dump puts the row number before each row, so "25|" pins the text to the start of the
  // footer row.
  EXPECT_NE(LastSnapshot().find("25|Mit einer [Taste] bestätigen"), std::string::npos);
  EXPECT_EQ(ScreenRow(25).substr(0, 7), "vorher ");
}

TEST_F(DialogTest, DiskErrorBoxShowsTitleAndHints) {
  term_.Wait(kLook).Key(key::kEnter);
  tui::ShowDiskError();
  const std::string shown = LastSnapshot();
  EXPECT_NE(shown.find("ACHTUNG: Fehler beim Zugriff auf Disk/Platte"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" o Laufwerk ist nicht geschlossen"), std::string::npos);
  EXPECT_NE(shown.find("Fehler beheben und noch einmal versuchen"), std::string::npos);
}

TEST_F(DialogTest, NoticeStaysUntilDestroyed) {
  const auto before = tui::Scr().Image().cells;
  {
    // A notice waits for no key, so the screen can be read directly while the object lives; the
    // end of the block destroys it and must restore the cells.
    tui::Notice notice("Moment...");
    EXPECT_NE(tui::testing::ScreenDump().find("Moment..."), std::string::npos);
  }
  EXPECT_EQ(tui::Scr().Image().cells, before);
}

TEST_F(DialogTest, ColourChooserChangesAndAccepts) {
  int fore = 15, back = 3;
  // Right from 15 wraps to 0, then 1; Tab to the background, Left to 2; E accepts.
  term_.Keys({key::kRight, key::kRight, key::kTab, key::kLeft}).Wait(kLook).Key('e');
  EXPECT_TRUE(tui::ChooseColours(fore, back));
  EXPECT_EQ(fore, 1);
  EXPECT_EQ(back, 2);
  EXPECT_NE(LastSnapshot().find("Ende & Farben übernehmen"), std::string::npos);
  // Enter walks down the lines and accepts on the last one.
  term_.Keys({key::kRight, key::kEnter, key::kRight, key::kEnter, key::kEnter});
  // Starts from the 1 and 2 accepted above: Right makes the foreground 2, Enter goes to the
  // background, Right makes it 3, and the last two Enters reach the final line and accept.
  EXPECT_TRUE(tui::ChooseColours(fore, back));
  EXPECT_EQ(fore, 2);
  EXPECT_EQ(back, 3);
}

// A palette may use the bright backgrounds 8..15: the chooser offers them, and accepting
// without a change keeps the colour.
TEST_F(DialogTest, ColourChooserKeepsAndOffersBrightBackgrounds) {
  int fore = 0, back = 12;
  term_.Key('e');
  EXPECT_TRUE(tui::ChooseColours(fore, back));
  EXPECT_EQ(back, 12);
  // Down reaches the background line, then three steps go 12, 13, 14, 15. The next run starts from
  // that 15.
  term_.Keys({key::kDown, key::kRight, key::kRight, key::kRight}).Wait(kLook).Key('e');
  EXPECT_TRUE(tui::ChooseColours(fore, back));
  EXPECT_EQ(back, 15);
  term_.Keys({key::kDown, key::kRight}).Key('e');
  EXPECT_TRUE(tui::ChooseColours(fore, back));
  EXPECT_EQ(back, 0);  // after 15 comes 0 again
}

TEST_F(DialogTest, ColourChooserEscGivesTheColoursBack) {
  int fore = 4, back = 6;
  // Both colours are changed before Esc, 4 to 5 and 6 to 7, so the checks below prove that both
  // are given back, not just the one being edited.
  term_.Keys({key::kRight, key::kDown, key::kRight, key::kEsc});
  EXPECT_FALSE(tui::ChooseColours(fore, back));
  EXPECT_EQ(fore, 4);
  EXPECT_EQ(back, 6);
}

}  // namespace
