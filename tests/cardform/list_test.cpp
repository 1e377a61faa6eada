// The sorted list window as scripted runs on a real box.
#include "cardform/list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "box_fixture.h"
#include "cardbox/boxfiles.h"
#include "platform/cp437.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace cardform {
namespace {

namespace key = tui::key;
using WordList = std::vector<std::string>;

constexpr int kFirstRow = 4;  // the screen row of the top slot
// The 19 slots take rows 4 to 22, so the lower frame with its end marker is on row 23.
constexpr int kBottomFrame = 23;

// ---- Row text, quick search comparison and letter case ----

TEST(ListRowTextTest, MarkSampleWordAndTranslations) {
  CardRecord card;
  // Runs of blanks are reduced to one, here in the word and below in the third translation.
  card.Vokabel = "das   Haus";
  card.Uebersetzung1 = "house";
  // Uebersetzung2 is left empty. The translations are joined with "; " and empty ones are skipped,
  // so no double separator appears.
  card.Uebersetzung3 = "home  sweet home";
  card.Markierung = "*";
  // A sample name alone is enough for the note sign, character 0E, in the second column.
  card.Voicemaker = "HAUS";
  const std::string row = ListRowText(card, 12);
  EXPECT_EQ(row.size(), 72u);
  EXPECT_EQ(row.substr(0, 33), Cp("*\x0E das Haus    │ house; home sweet home").substr(0, 33));
  // The last character that is not blank must be the end of the text, so the remainder of the 72
  // columns is padding only. The strings are CP437 with one byte per column, so positions and
  // columns agree.
  EXPECT_EQ(row.find_last_not_of(' '), Cp("*\x0E das Haus    │ house; home sweet home").size() - 1);
  card.Uebersetzung1 = std::string(80, 't');
  // Mark, note sign, blank, 12 columns of word and the separator with its blank take 17 columns.
  // That leaves 55 of the 80 letters.
  EXPECT_EQ(ListRowText(card, 12).size(), 72u) << "cut to the window";
  card.Vokabel = std::string(20, 'w');
  // A word longer than the column is cut to its width, so the separator stands at the same place
  // in every row.
  EXPECT_EQ(ListRowText(card, 10).substr(3, 12), std::string(10, 'w') + Cp("│ "));
}

// Both strings are written in UTF-8 and converted in the test. The typed text matches when the
// word begins with it, so it must not be longer than the word.
struct MatchCase {
  const char* word;
  const char* typed;
  bool match;
};

class QuickSearchMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(QuickSearchMatchTest, ComparesInKeyForm) {
  EXPECT_EQ(QuickSearchMatches(Cp(GetParam().word), Cp(GetParam().typed)), GetParam().match)
      << GetParam().word << " / " << GetParam().typed;
}

// The first seven letters are compared without regard to case and accents, with umlauts spelled
// out, so "bae" fits Bär. From the eighth letter on the characters must be equal: "verbinde" fits
// verbinden, "verbindE" does not.
INSTANTIATE_TEST_SUITE_P(
    Table, QuickSearchMatchTest,
    testing::Values(MatchCase{"Verb", "ver", true}, MatchCase{"verb", "VER", true},
                    MatchCase{"Haus", "hax", false}, MatchCase{"Ha", "Haus", false},
                    MatchCase{"Äpfel", "äpf", true}, MatchCase{"café", "CAFE", true},
                    MatchCase{"verbinden", "VERBIND", true},
                    MatchCase{"verbinden", "verbinde", true},
                    MatchCase{"verbinden", "verbindE", false},
                    MatchCase{"Verbindung", "verbindu", true},
                    MatchCase{"verbinden", "verbindung", false},
                    // Lower case typed over capitals, accents and umlauts, both sides folded.
                    MatchCase{"Café", "cafe", true}, MatchCase{"Aalsuppe", "aalsuppe", true},
                    MatchCase{"Baeolophus", "bae", true}, MatchCase{"Bär", "bae", true},
                    MatchCase{"Bär", "bä", true}, MatchCase{"Bach", "bae", false},
                    MatchCase{"Aalsuppe", "aalsuppE", false}));

TEST(SwapLetterCaseTest, LettersAndUmlautsOnly) {
  const std::string from = Cp("aZäÖüß1 é");
  const std::string to = Cp("Azäöüß1 é");
  std::string swapped;
  // The umlauts lie above 127 in CP437, where a signed char is negative. The cast passes them on
  // as their real codes.
  for (char c : from) swapped += static_cast<char>(SwapLetterCase(static_cast<unsigned char>(c)));
  // ä, Ö and ü change their case like plain letters, while ß, the digit, the blank and é stay as
  // they are.
  EXPECT_EQ(swapped, Cp("AzÄöÜß1 é"));
  (void)to;
}

// ---- The window ----

class ListTest : public BoxFixture {
 protected:
  // The list remembers its position from one call to the next, outside the session, so the
  // position left by an earlier test has to be dropped. The width of 10 is what RowWord relies on.
  void SetUp() override {
    BoxFixture::SetUp();
    ForgetListPosition();
    session_.settings.listWordWidth = 10;
  }

  // The last screen taken by ListWhereItWaits. Shown, RowWord and CursorOn read it, so they
  // describe that run and not the present state of the terminal.
  std::string dump_;

  // Runs the list until the script ends while it waits; the screen then is kept for the
  // checks below.
  std::string ListWhereItWaits(bool marked = false) {
    dump_ = ScreenWhereItWaits([this, marked] { ShowList(session_, marked); });
    return dump_;
  }

  // Characters col.. of a row of that screen (1-based, as shown). The dump holds a line a
  // row: its number in two places, "|", the 80 cells and "|".
  std::string Shown(int row, int col, int len) const {
    // The line break in front ties the number to the start of a line, so the same digits inside a
    // card's text cannot match. Row 4 is searched as a line break and " 4|", row 23 as a line
    // break and "23|".
    const std::string label = (row < 10 ? "\n " : "\n") + std::to_string(row) + "|";
    const std::size_t start = dump_.find(label) + label.size();
    const std::string line = dump_.substr(start, dump_.find('\n', start) - start);
    // The dump is UTF-8, where a cell can take several bytes, so the line is split into cells
    // before columns are counted.
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < line.size();) {
      const auto c = static_cast<unsigned char>(line[i]);
      // The first byte of a UTF-8 sequence tells its length. The cursor bracket ► begins with E2
      // and so takes 3 bytes, while ä begins with C3 and takes 2.
      const std::size_t bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      cells.push_back(line.substr(i, bytes));
      i += bytes;
    }
    std::string text;
    // Columns beyond the end of the line are left out, so the result can be shorter than len.
    for (int i = col - 1; i < col - 1 + len && i < static_cast<int>(cells.size()); ++i) {
      text += cells[static_cast<std::size_t>(i)];
    }
    return text;
  }
  // The word on a list row (1..19), the word column being 10 wide.
  std::string RowWord(int row) const {
    // A row's text begins in column 4 with the mark, the note sign and a blank, so the word starts
    // in column 7.
    std::string word = Shown(kFirstRow + row - 1, 7, 10);
    // In an empty row nothing but blanks is found. The search then gives npos, and npos + 1 is 0,
    // so the word comes back empty.
    return word.substr(0, word.find_last_not_of(' ') + 1);
  }
  // Whether the row is the cursor row (its bracket is shown).
  bool CursorOn(int row) const { return Shown(kFirstRow + row - 1, 3, 1) == "►"; }

  static WordList Numbered(const char* prefix, int count) {
    WordList words;
    // Counting from 100 keeps every number at three digits, so the key order of the words is also
    // their numeric order.
    for (int n = 0; n < count; ++n) words.push_back(prefix + std::to_string(100 + n));
    return words;
  }
};

TEST_F(ListTest, FewerCardsThanRowsShowsThemAllAndEndStopsAtTheLast) {
  // The cards are entered out of order on purpose of the check below: the list must show drei,
  // eins, zwei.
  Fill({"eins", "zwei", "drei"});
  Show("eins");
  Term().Key(key::kEnd);
  const std::string screen = ListWhereItWaits();
  EXPECT_NE(screen.find(" Liste aller Karten "), std::string::npos) << screen;
  EXPECT_EQ(RowWord(1), "drei");
  EXPECT_EQ(RowWord(2), "eins");
  EXPECT_EQ(RowWord(3), "zwei");
  EXPECT_EQ(Shown(kFirstRow + 3, 4, 72), std::string(72, ' ')) << "an empty row";
  EXPECT_TRUE(CursorOn(3)) << "End: the last filled row";
  EXPECT_EQ(Shown(kBottomFrame, 7, 6), "┤Ende├");
  EXPECT_NE(screen.find("│ t-drei"), std::string::npos);
}

TEST_F(ListTest, OpensWithTheCursorOnTheCurrentCard) {
  Fill(Numbered("w", 40));
  Show("w125");
  const std::string screen = ListWhereItWaits();
  // From w125 to w139 there are only 15 cards for 19 rows. The window goes back by the missing 4,
  // so w121 is on top and w125 on row 5.
  EXPECT_EQ(RowWord(1), "w121") << "not in the first page: filled from the current card, "
                                   "scrolled back to fill the window";
  EXPECT_EQ(RowWord(5), "w125");
  EXPECT_TRUE(CursorOn(5));
}

TEST_F(ListTest, PgDnOnTheLastPageShowsTheEnd) {
  Fill(Numbered("w", 30));
  Term().Key(key::kPgDn).Key(key::kPgDn);
  ListWhereItWaits();
  // The last window is a full one: 19 rows ending at w129 begin at w111, with no blank rows below
  // the last card.
  EXPECT_EQ(RowWord(19), "w129");
  EXPECT_EQ(RowWord(1), "w111");
  EXPECT_TRUE(CursorOn(19));
  EXPECT_EQ(Shown(kBottomFrame, 7, 6), "┤Ende├");
}

TEST_F(ListTest, UpOnTheFirstRowShowsTheBeginningAndTheMarkerGoesAtTheNextKey) {
  Fill(Numbered("w", 5));
  Term().Key(key::kUp);
  ListWhereItWaits();
  EXPECT_EQ(Shown(3, 7, 8), "┤Anfang├");
  // A new run shows the marker with the first key and must remove it with the second, which also
  // moves the cursor from row 1 to row 2.
  Term().Key(key::kUp).Key(key::kDown);
  ListWhereItWaits();
  EXPECT_NE(Shown(3, 7, 8), "┤Anfang├");
  EXPECT_TRUE(CursorOn(2));
}

TEST_F(ListTest, DownScrollsAtTheBottomAndEnterChooses) {
  Fill(Numbered("w", 25));
  // 18 steps take the cursor from w100 to w118 on the bottom row. The 19th scrolls the window and
  // reaches w119.
  for (int i = 0; i < 19; ++i) Term().Key(key::kDown);
  Term().Key(key::kEnter);
  ShowList(session_, false);
  EXPECT_EQ(session_.card.Vokabel, "w119");
  EXPECT_EQ(WordOnForm().substr(0, 5), "w119 ") << "the chosen card is drawn";
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(ListTest, TheNextListOpensWhereTheLastOneWasLeft) {
  Fill(Numbered("w", 40));
  // PgDn turns from w100 to w119 as the top row, and Down moves on to w120, which Enter chooses.
  Term().Key(key::kPgDn).Key(key::kDown).Key(key::kEnter);
  ShowList(session_, false);
  EXPECT_EQ(session_.card.Vokabel, "w120");
  ListWhereItWaits();
  EXPECT_EQ(RowWord(1), "w119") << "the top row when the list was left";
  EXPECT_TRUE(CursorOn(2)) << "on the current card";
  // The cursor moves to w121, but Esc does not choose it.
  Term().Key(key::kDown).Key(key::kEsc);
  ShowList(session_, false);
  EXPECT_EQ(session_.card.Vokabel, "w120") << "Esc keeps the card current before";
}

TEST_F(ListTest, WordColumnWidthStaysWithinItsBounds) {
  Fill({"eins"});
  // The width is already at its lower bound of 10, so these keys must change nothing.
  for (int i = 0; i < 5; ++i) Term().Key(key::kLeft);
  Term().Key(key::kEsc);
  ShowList(session_, false);
  EXPECT_EQ(session_.settings.listWordWidth, 10);
  // There are more presses than the range from 10 to 55 needs, so the width must stop at its upper
  // bound.
  for (int i = 0; i < 60; ++i) Term().Key(key::kRight);
  ListWhereItWaits();
  EXPECT_EQ(session_.settings.listWordWidth, 55);
  // The row starts in column 4, and mark, note sign and blank take 3 columns. The word takes 55,
  // so the separator is in column 62, followed by the t of "t-eins".
  EXPECT_EQ(Shown(kFirstRow, 4 + 3 + 55, 3), "│ t") << "the rows follow the width";
}

TEST_F(ListTest, DeletingTheOnlyCardIsRefused) {
  Fill({"eins"});
  // The refusal comes at once. No question is asked, and the script needs no answer for it.
  Term().Key(key::kDel);
  const std::string screen = ListWhereItWaits();
  EXPECT_NE(screen.find("Letzte Karte kann nicht aus der Liste gelöscht werden!"),
            std::string::npos)
      << screen;
  EXPECT_EQ(session_.box.files.cardCount, 1);
}

TEST_F(ListTest, EscRestoresTheCardCurrentBeforeAlsoWhenItWasDeleted) {
  Fill({"eins", "zwei", "drei"});
  Show("eins");
  // Deletion asks first, and a capital J is accepted as yes. Esc then leaves the list while the
  // card that was current before is no longer in the box.
  Term().Key(key::kDel).Key('J').Key(key::kEsc);  // the cursor stands on eins
  ShowList(session_, false);
  EXPECT_EQ(Words(), (std::vector<std::string>{"drei", "zwei"}));
  EXPECT_EQ(session_.card.Vokabel, "eins") << "the copy of the card current before";
  EXPECT_EQ(session_.card.Uebersetzung1, "t-eins");
  EXPECT_TRUE(Term().ScriptEmpty());

  Show("zwei");
  // Here another card is deleted and the current one remains, so Esc returns to a card that still
  // exists.
  Term().Key(key::kUp).Key(key::kDel).Key('J').Key(key::kEsc);  // drei, on row 1, goes
  ShowList(session_, false);
  EXPECT_EQ(session_.card.Vokabel, "zwei");
  EXPECT_EQ(Words(), std::vector<std::string>{"zwei"});
}

TEST_F(ListTest, DeletionRefillsTheWindowFromItsTopCard) {
  Fill(Numbered("w", 30));
  // Down goes to w101, which is deleted. The top card w100 stays in place, and w102 to w119 fill
  // the 18 rows below it.
  Term().Key(key::kDown).Key(key::kDel).Key('J');
  ListWhereItWaits();
  EXPECT_EQ(RowWord(1), "w100");
  EXPECT_EQ(RowWord(2), "w102") << "the following cards move up";
  EXPECT_EQ(RowWord(19), "w119");
  EXPECT_TRUE(CursorOn(2));
}

TEST_F(ListTest, PlusMarksAndCtrlPgDnJumpsToTheNextMarkedCard) {
  Fill(Numbered("w", 30));
  cardbox::MarkCard(session_.box.files, "w125");
  // Plus marks the cursor card w100. The first jump goes to w125, and the second finds no later
  // mark and rings, leaving the cursor where it is.
  Term().Key('+').Key(key::kCtrlPgDn).Key(key::kCtrlPgDn);
  ListWhereItWaits();
  EXPECT_TRUE(cardbox::IsMarked(session_.box.files, "w100"));
  // The last window shows w111 to w129, which puts w125 on row 15.
  EXPECT_EQ(RowWord(15), "w125") << "near the end: the window scrolled back";
  EXPECT_TRUE(CursorOn(15));
  EXPECT_EQ(Shown(kFirstRow + 14, 4, 1), "*");
  EXPECT_EQ(Term().Bells(), 1) << "no marked card after it";
  EXPECT_EQ(Shown(kBottomFrame, 7, 6), "┤Ende├");
}

TEST_F(ListTest, MarkedListShowsOnlyMarkedCardsAndClosesWithTheLastMark) {
  Fill({"a", "b", "c", "d"});
  cardbox::MarkCard(session_.box.files, "b");
  cardbox::MarkCard(session_.box.files, "d");
  // Minus takes the mark off the cursor card b. Since this list holds marked cards only, b
  // disappears and d moves up to row 1.
  Term().Key('-');
  const std::string screen = ListWhereItWaits(true);
  EXPECT_NE(screen.find(" Liste der markierten Karten "), std::string::npos);
  EXPECT_EQ(RowWord(1), "d") << "b left the list";
  EXPECT_EQ(RowWord(2), "");
  // Taking away the last mark leaves nothing to list. The list closes by itself, so the script
  // needs no Esc.
  Term().Key('-');
  ShowList(session_, true);
  EXPECT_EQ(session_.box.files.markedCount, 0);
  EXPECT_EQ(session_.card.Vokabel, "d") << "the cursor card is chosen";
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(ListTest, MarkedListIsRefusedWithoutMarks) {
  Fill({"a"});
  const std::string screen = ListWhereItWaits(true);
  EXPECT_NE(screen.find("Es sind keine Karten markiert!"), std::string::npos);
}

TEST_F(ListTest, QuickSearchFindsTheWordAndBeepsAtANonMatchingCharacter) {
  // The 25 extra words make the box larger than one window, since the quick search does not run in
  // a very small box.
  WordList words = Numbered("a", 25);
  words.insert(words.end(), {"verb", "Verdacht", "vorn"});
  Fill(words);
  // "ver" fits a word, but no word begins with "verx". The x rings the bell and is not added to
  // the search text.
  Term().Type("verx");
  const std::string screen = ListWhereItWaits();
  EXPECT_EQ(Term().Bells(), 1);
  EXPECT_EQ(Shown(25, 1, 5), "ver_ ") << screen;
  // verb is the 26th of 28 cards. The last window starts at the 10th, so verb is on row 17.
  EXPECT_EQ(RowWord(17), "verb") << "near the end: the window scrolled back";
  EXPECT_TRUE(CursorOn(17));
  Term().Key(key::kBackspace);
  ListWhereItWaits();
  EXPECT_EQ(Shown(25, 1, 9), " F1 Hilfe") << "the key line is back";
}

TEST_F(ListTest, QuickSearchSwapsTheCaseOfTheLastLetterAfterSixLetters) {
  WordList words = Numbered("a", 25);
  words.push_back("abcdefgHij");
  Fill(words);
  // The eighth letter is compared exactly, and h does not fit the H of the card. The search then
  // tries the other case, finds the word and shows the H without ringing.
  Term().Type("abcdefgh");
  ListWhereItWaits();
  EXPECT_EQ(Shown(25, 1, 9), "abcdefgH_");
  EXPECT_EQ(Term().Bells(), 0);
}

// Typed in lower case, a word lands on the first word that begins with it whatever the
// case and accents of its first seven letters: the search starts before all of them.
TEST_F(ListTest, QuickSearchInLowerCaseFindsCapitalisedAndAccentedWords) {
  WordList words = Numbered("w", 25);
  for (const char* word : {"Café", "Café (Betreuungsangebot)", "Aalsuppe", "Aalsuppen", "Bach",
                           "Baeolophus", "Zebra"}) {
    words.push_back(Cp(word));
  }
  Fill(words);
  const struct {
    const char* typed;
    const char* chosen;
  } cases[] = {
      {"cafe", "Café"},         {"café (", "Café (Betreuungsangebot)"},
      {"aalsuppe", "Aalsuppe"}, {"aalsuppen", "Aalsuppen"},
      {"bae", "Baeolophus"},    {"BAEOLOPHUS", "Baeolophus"},
  };
  // The list reopens where the previous search ended, so a case such as "bae" after "aalsuppen",
  // or "aalsuppe" after "café (", also shows that words before and after that place are found.
  for (const auto& c : cases) {
    Term().Type(c.typed).Key(key::kEnter);
    ShowList(session_, false);
    EXPECT_EQ(session_.card.Vokabel, Cp(c.chosen)) << c.typed;
    // The count covers all the cases so far. A wrong first try with the other case of a letter
    // must not ring either.
    EXPECT_EQ(Term().Bells(), 0) << c.typed;
    EXPECT_TRUE(Term().ScriptEmpty());
  }
}

TEST_F(ListTest, QuickSearchIsQuietInSmallBoxes) {
  Fill({"eins", "zwei"});
  // With two cards the letter starts no search: the footer keeps its key line and the bell stays
  // silent.
  Term().Type("z");
  ListWhereItWaits();
  EXPECT_EQ(Term().Bells(), 0);
  EXPECT_EQ(Shown(25, 1, 9), " F1 Hilfe");
}

TEST_F(ListTest, MouseClicksMoveTheCursorAndChoose) {
  Fill(Numbered("w", 5));
  // A click is a press, given by true, and a release at the same place. One click on another row
  // only moves the cursor there.
  Term().Mouse(20, kFirstRow + 2, true).Mouse(20, kFirstRow + 2);
  ListWhereItWaits();
  EXPECT_TRUE(CursorOn(3));
  Term().Mouse(20, kFirstRow + 2, true).Mouse(20, kFirstRow + 2);
  Term().Mouse(20, kFirstRow + 2, true).Mouse(20, kFirstRow + 2);
  ShowList(session_, false);
  EXPECT_EQ(session_.card.Vokabel, "w102") << "the second click on the cursor row chooses";
  // A click on the square in the upper frame closes the list without choosing, so the current card
  // stays.
  Term().Mouse(4, 3, true).Mouse(4, 3);  // the close square
  ShowList(session_, false);
  EXPECT_EQ(session_.card.Vokabel, "w102");
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(ListTest, SampleKeysRunTheSpeechEntriesOnTheCursorCard) {
  Fill(Numbered("w", 5));
  using enum session::EntryId;
  std::vector<std::pair<session::EntryId, std::string>> runs;
  // The callback stands in for the speech entries and notes the entry and the card it is given. It
  // holds runs by reference, so it may be called only while this test body runs.
  session_.services.runEntryOnCard = [&runs](Session&, session::EntryId entry,
                                             cardbox::CardRecord& card) {
    runs.emplace_back(entry, card.Vokabel);
  };
  // F9 and Ctrl-Enter both play the sample, Alt-F8 deletes and Alt-F9 records. All of them work on
  // the cursor card w101, and the list stays open between them.
  Term().Key(key::kDown).Key(key::kF9).Key(key::kCtrlEnter).Key(key::kAltF8).Key(key::kAltF9);
  Term().Key(key::kEsc);
  ShowList(session_, false);
  EXPECT_EQ(runs, (std::vector<std::pair<session::EntryId, std::string>>{{kPlaySample, "w101"},
                                                                         {kPlaySample, "w101"},
                                                                         {kDeleteSamples, "w101"},
                                                                         {kRecordSample, "w101"}}));
  EXPECT_EQ(session_.card.Vokabel, "w100") << "the current card stays what it was";
}

TEST_F(ListTest, AltXLeavesLikeEscAndTildeIsACharacterInBothLists) {
  WordList words = Numbered("w", 25);
  Fill(words);
  cardbox::MarkCard(session_.box.files, "w103");
  Term().Key(key::kDown).Key(key::AltLetter('X'));
  ShowList(session_, false);
  EXPECT_EQ(session_.card.Vokabel, "w100");
  // This runs in the marked list, which holds only w103, so the character has no word to fit.
  Term().Key('~');
  ListWhereItWaits(true);
  EXPECT_EQ(Term().Bells(), 1) << "a character that fits no word, not the end of the list";
  EXPECT_NE(dump_.find(" Liste der markierten Karten "), std::string::npos);
}

// F1 shows the list's topic of the help file, which lists its keys.
TEST_F(ListTest, F1ShowsTheListsHelpTopic) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the list reads it. Binary mode keeps the line ends exactly as written.
  std::ofstream("WORTLUX.HLP", std::ios::binary)
      << "* 9 5\r\n.Vokabel-Liste\r\nBuchstaben: Schnellsuche\r\n";
  Fill({"eins"});
  Term().Key(key::kF1);
  const std::string screen = ListWhereItWaits();
  EXPECT_NE(screen.find("M/ Vokabel-Liste "), std::string::npos) << screen;
  EXPECT_NE(screen.find("Buchstaben: Schnellsuche"), std::string::npos) << screen;
}

}  // namespace
}  // namespace cardform
