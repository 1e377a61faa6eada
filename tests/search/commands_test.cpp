// The searching and marking commands as scripted runs on a real box.
#include "search/commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardform/box_fixture.h"
#include "cardform/markedcards.h"
#include "platform/cp437.h"
#include "search/screen.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace search {
namespace {

namespace key = tui::key;
using cardbox::CardRecord;
using tui::testing::ScreenAttr;
using tui::testing::ScreenDump;
using tui::testing::ScreenRowSlice;
using WordList = std::vector<std::string>;

constexpr int kWordRow = 5;   // the word on the card form
constexpr int kTextCol = 17;  // where the form's text fields begin
constexpr int kFirstTranslationRow = 6;

// Runs each command on a box from BoxFixture with scripted keys. The keys must be queued before
// the command is called, since it reads them while it runs; afterwards the test looks at the
// recorded screens, the marks and the session. An empty script at the end shows that the command
// asked for as many keys as expected.
class SearchCommandTest : public cardform::BoxFixture {
 protected:
  void SetUp() override {
    BoxFixture::SetUp();
    // The commands remember their last search terms beyond one call, so without this a term from
    // an earlier test would stand in the fields of the next.
    ForgetSearchTerms();
    // The hook runs while the key reader waits. A screen is stored when it differs from the last
    // one stored, so repeated ticks on an unchanged screen add nothing.
    tui::Keys().SetTickHook([] {
      const std::string screen = ScreenDump();
      if (Screens().empty() || Screens().back() != screen) Screens().push_back(screen);
    });
    // The list is static and outlives the fixture object; screens of the previous test would
    // otherwise be found by ScreenWith.
    Screens().clear();
  }
  void TearDown() override {
    // Taken out before the base class tears down, so the hook cannot record during that.
    tui::Keys().SetTickHook(nullptr);
    BoxFixture::TearDown();
  }

  // Every screen shown while the command waited for a key after a Wait of the script.
  static std::vector<std::string>& Screens() {
    // Static, because the tick hook captures nothing and still has to reach the list.
    static std::vector<std::string> screens;
    return screens;
  }
  // The first screen shown that holds the text.
  static std::string ScreenWith(const std::string& text) {
    // The search starts at the oldest screen and covers all commands run so far in the test, so a
    // text already shown by an earlier command matches there first. An empty result means that no
    // recorded screen held the text.
    for (const std::string& screen : Screens()) {
      if (screen.find(text) != std::string::npos) return screen;
    }
    return {};
  }

  // Sets marks directly in the box files, without a command or its questions. The session's card
  // has its own mark field, which must be brought in line afterwards.
  void Mark(const WordList& words) {
    for (const std::string& word : words) cardbox::MarkCard(session_.box.files, word);
    session_.card.Markierung =
        cardbox::IsMarked(session_.box.files, session_.card.Vokabel) ? "*" : " ";
  }

  // Follows the order of Words(), so the expected lists are written in that order and not in the
  // order of marking.
  WordList Marked() {
    WordList marked;
    for (const std::string& word : Words()) {
      if (cardbox::IsMarked(session_.box.files, word)) marked.push_back(word);
    }
    return marked;
  }

  // The mark sign at the top left of the card form and the counts in the footer.
  std::string MarkSign() { return ScreenRowSlice(4, 3, 1); }
  // The text starts with the number of cards, a slash and the number of marked ones, as in " 3/1";
  // the tests compare its first four characters.
  std::string Counts() { return ScreenRowSlice(25, 70, 10); }

  // Writes to the box files alone; the session's current card stays as it was.
  void AddCard(const std::string& word, const std::string& translation) {
    CardRecord card;
    card.Vokabel = word;
    card.Uebersetzung1 = translation;
    cardbox::WriteCard(session_.box.files, card, word, true);
  }
};

// ---- The word part, shown ----

TEST_F(SearchCommandTest, WordPartShowsEachHitWithTheFoundPartAndComesBackAtTheEnd) {
  // "Tag" is the current card and does not hold the term, so its return at the end cannot be
  // mistaken for a last hit.
  Fill({"Tag", "Abend", "Haben"});
  // The first Enter starts the search, the next two go on from Abend and from Haben, and the last
  // closes the message at the end. Each Wait gives the hook time to record the screen before the
  // next key.
  Term().Type("ab").Key(key::kEnter).Wait(200).Key(key::kEnter).Wait(200).Key(key::kEnter);
  Term().Wait(200).Key(key::kEnter);
  ShowWordPartHits(session_);
  const std::string first = ScreenWith("Karte gefunden");
  EXPECT_NE(first.find("Abend"), std::string::npos) << first;
  EXPECT_NE(first.find("Weitersuchen │ Markieren an/aus │ Abbrechen"), std::string::npos);
  const std::string second = ScreenWith("Haben");
  EXPECT_NE(second.find("Karte gefunden"), std::string::npos) << second;
  const std::string end = ScreenWith("Es wurden keine (weiteren) Karten gefunden!");
  EXPECT_NE(end.find("Bitte den Hinweis beachten!"), std::string::npos) << end;
  EXPECT_EQ(session_.card.Vokabel, "Tag") << "the card current before comes back";
  EXPECT_EQ(WordOnForm().substr(0, 4), "Tag ");
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SearchCommandTest, FoundPartOfTheWordIsHighlighted) {
  Fill({"Haben"});
  // The term is in capitals and the card has "ab", so the highlight also shows that case is
  // ignored.
  Term().Type("AB").Key(key::kEnter);
  ScreenWhereItWaits([this] { ShowWordPartHits(session_); });
  // In "Haben" the found part covers the second and third letters, columns 18 and 19. The letters
  // on either side, in columns 17 and 20, must keep their normal colour.
  EXPECT_EQ(ScreenAttr(kTextCol + 1, kWordRow), FoundAttr());
  EXPECT_EQ(ScreenAttr(kTextCol + 2, kWordRow), FoundAttr());
  EXPECT_NE(ScreenAttr(kTextCol, kWordRow), FoundAttr());
  EXPECT_NE(ScreenAttr(kTextCol + 3, kWordRow), FoundAttr());
}

TEST_F(SearchCommandTest, EndingAtAHitKeepsTheHitAndMTogglesItsMark) {
  Fill({"Abend", "Haben", "Tag"});
  Show("Tag");
  // The m at Abend toggles its mark and also moves on to the next hit, so the A is read at Haben.
  Term().Type("ab").Key(key::kEnter).Key('m').Wait(200).Key('A');
  ShowWordPartHits(session_);
  EXPECT_EQ(session_.card.Vokabel, "Haben") << "A ends at the hit: the hit stays current";
  EXPECT_EQ(Marked(), WordList{"Abend"});
  EXPECT_EQ(Counts().substr(0, 4), " 3/1") << "the counts follow the mark";
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SearchCommandTest, TheTermIsRememberedAndEscOrNothingEndsAtOnce) {
  Fill({"Abend"});
  // Esc also discards what was typed: had "xy" been kept, the Enter of the next call would start a
  // search for it instead of ending at once.
  Term().Type("xy").Key(key::kEsc);
  ShowWordPartHits(session_);
  Term().Key(key::kEnter);  // an empty term searches nothing
  ShowWordPartHits(session_);
  Term().Type("end").Key(key::kEnter).Key('a');
  ShowWordPartHits(session_);
  // Nothing is typed this time; the Wait records the field as it opens, with the term from the
  // call before.
  Term().Wait(200).Key(key::kEsc);
  ShowWordPartHits(session_);
  EXPECT_NE(Screens().back().find("Suchwort im Vokabel"), std::string::npos);
  EXPECT_NE(Screens().back().find("end"), std::string::npos) << "the field shows the term kept";
  EXPECT_TRUE(Term().ScriptEmpty());
}

// ---- The word part, marking ----

TEST_F(SearchCommandTest, MarkingByWordPartAppliesTheChosenAction) {
  Fill({"Abend", "Haben", "Tag"});
  // The s picks setting marks in the action window, then the term is asked for, and the last Enter
  // closes the message with the count.
  Term().Key('s').Type("ab").Key(key::kEnter).Wait(200).Key(key::kEnter);
  MarkWordPartHits(session_);
  EXPECT_EQ(Marked(), (WordList{"Abend", "Haben"}));
  EXPECT_EQ(session_.card.Vokabel, "Abend");
  // The current card is one of the hits, so its sign on the form has to change along with the mark
  // in the box.
  EXPECT_EQ(MarkSign(), "*");
  EXPECT_EQ(Counts().substr(0, 4), " 3/2");
  EXPECT_NE(ScreenWith("2 Karten markiert."), "");

  // Toggle, with the term kept from before.
  Term().Key('i').Key(key::kEnter).Wait(200).Key(key::kEnter);
  MarkWordPartHits(session_);
  EXPECT_TRUE(Marked().empty());
  EXPECT_NE(ScreenWith("2 Markierungen invertiert."), "");
  // Esc and z each leave from the action window. A single key is enough for either, as the term is
  // not asked for after them.
  Term().Key(key::kEsc);
  MarkWordPartHits(session_);
  Term().Key('z');  // "Zurück"
  MarkWordPartHits(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SearchCommandTest, MarkActionWindowOffersItsLines) {
  Fill({"Abend"});
  Term().Wait(200).Key(key::kEsc);
  MarkWordPartHits(session_);
  const std::string window = ScreenWith("Gefundene Karten wie Bearbeiten?");
  for (const char* line : {"Zurück                       [ESC]", "Markierungen setzen",
                           "Markierungen aufheben", "Markierungen invertieren (an↔aus)"}) {
    EXPECT_NE(window.find(line), std::string::npos) << line << "\n" << window;
  }
}

TEST_F(SearchCommandTest, EscTypedAheadStopsTheMarkingWalkBeforeItMarks) {
  std::vector<std::string> words;
  // Counting from 100 gives all numbers three digits, so ab100 is the first card and the order of
  // the words follows the numbers.
  for (int n = 0; n < 40; ++n) words.push_back("ab" + std::to_string(100 + n));
  Fill(words);
  // The Esc is queued right behind the Enter that starts the walk, so it is already waiting when
  // the walk looks for a key. All 40 cards match, yet none is marked, because the marks are set
  // after the hits have been gathered.
  Term().Key('s').Type("ab").Key(key::kEnter).Key(key::kEsc).Wait(200).Key(key::kEnter);
  MarkWordPartHits(session_);
  EXPECT_TRUE(Marked().empty()) << "the walk stopped while it looked for the hits";
  EXPECT_NE(ScreenWith("0 Karten markiert."), "");
  EXPECT_EQ(session_.card.Vokabel, "ab100");
  EXPECT_TRUE(Term().ScriptEmpty());
}

// ---- Terms ----

TEST_F(SearchCommandTest, TermSearchShowsTheHitsWithEveryFoundPart) {
  Fill({"eins", "zwei"});
  AddCard("drei", "guten Tag!");
  AddCard("vier", "Tagebuch");
  Show("eins");
  // "tag" in the first row, whole words on (the second switch), F10 starts.
  Term().Type("tag");
  // The first 24 stops are term fields; from the first of them, 24 Enters lead to the switch for
  // upper and lower case and the 25th to the one for whole words.
  for (int stop = 0; stop < 25; ++stop) Term().Key(key::kEnter);
  Term().Key(' ').Key(key::kF10);
  Term().Wait(200).Key(key::kEnter).Wait(200).Key(key::kEnter);
  ShowTranslationHits(session_);
  const std::string hit = ScreenWith("Karte gefunden");
  EXPECT_NE(hit.find("guten Tag!"), std::string::npos) << hit;
  // "Tagebuch" begins with the term but goes on with letters, while in "guten Tag!" a space and
  // the exclamation mark bound the word.
  EXPECT_EQ(ScreenWith("Tagebuch"), "") << "not a whole word";
  EXPECT_NE(ScreenWith("Keine (weiteren) Karten gefunden!"), "");
  EXPECT_EQ(session_.card.Vokabel, "eins");
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SearchCommandTest, TermFoundPartsAreHighlightedInTheirField) {
  Fill({"eins"});
  AddCard("zwei", "das Haus am See");
  // The two terms are entered against their order in the text: "see" first, although "Haus" stands
  // before it. Both must be found and highlighted all the same.
  Term().Type("see").Key(key::kEnter).Type("haus").Key(key::kF10);
  ScreenWhereItWaits([this] { ShowTranslationHits(session_); });
  const int row = kFirstTranslationRow;
  // Counted from 0, "das Haus am See" has Haus at 4 to 7 and See from 12 on. The blank at 8 and
  // the d at 0 show that the highlight does not spread.
  EXPECT_EQ(ScreenAttr(kTextCol + 4, row), FoundAttr()) << "H of Haus";
  EXPECT_EQ(ScreenAttr(kTextCol + 7, row), FoundAttr()) << "s of Haus";
  EXPECT_NE(ScreenAttr(kTextCol + 8, row), FoundAttr());
  EXPECT_EQ(ScreenAttr(kTextCol + 12, row), FoundAttr()) << "S of See";
  EXPECT_NE(ScreenAttr(kTextCol, row), FoundAttr());
}

TEST_F(SearchCommandTest, TermDialogShowsItsRowsSwitchesAndHelp) {
  Fill({"eins"});
  Term().Wait(200).Key(key::kEsc);
  ShowExplanationHits(session_);
  // Esc leaves the dialog untouched, so the recorded screen shows the initial state, with both
  // switches at "Nein".
  const std::string dialog = ScreenWith("Nach Erklärungen suchen");
  EXPECT_NE(dialog.find("Suche "), std::string::npos);
  EXPECT_NE(dialog.find(" und "), std::string::npos);
  EXPECT_NE(dialog.find(" oder"), std::string::npos);
  EXPECT_NE(dialog.find("Groß-/Kleinschreibung beachten: Nein"), std::string::npos) << dialog;
  EXPECT_NE(dialog.find("Suche nur nach ganzen Wörtern:  Nein"), std::string::npos);
  EXPECT_NE(dialog.find("Spalte zwei kann frei bleiben."), std::string::npos);
  EXPECT_NE(dialog.find("F1 Hilfe │ Strg-A Ascii │ Strg-S Sonderz. │ESC Editorende"),
            std::string::npos);
}

// F1 shows the dialog's help in a term field and on a switch; Esc goes back to the stop
// with what was typed, and the search takes the whole term.
TEST_F(SearchCommandTest, TermDialogShowsItsHelpOnF1AndKeepsTheInput) {
  // The test writes its own help file, so the title it looks for below does not depend on an
  // installed one.
  std::ofstream("WORTLUX.HLP", std::ios::binary)
      << Cp("* 9 3\r\n.Suchbegriffe eingeben\r\nText\r\n");
  Fill({"eins"});
  AddCard("zwei", "das Haus");
  // The term is typed in two halves around the help. It becomes "haus" only if Esc returns to the
  // same field with the text and the cursor position kept.
  Term().Type("ha").Key(key::kF1).Wait(200).Key(key::kEsc).Wait(200).Type("us");
  // After 24 Enters the cursor is on the first switch, where F1 is tried for the second time.
  for (int stop = 0; stop < 24; ++stop) Term().Key(key::kEnter);
  Term().Key(key::kF1).Wait(200).Key(key::kEsc).Wait(200).Key(key::kF10);
  Term().Wait(200).Key(key::kEnter).Wait(200).Key(key::kEnter);
  ShowTranslationHits(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  const std::string title = "M/ Suchbegriffe eingeben ";
  std::vector<std::string> helps;
  for (const std::string& screen : Screens()) {
    if (screen.find(title) != std::string::npos) helps.push_back(screen);
  }
  // One screen for each F1. The second was opened after the whole term had been typed, so the
  // dialog around the help must show "haus".
  ASSERT_EQ(helps.size(), 2u);
  EXPECT_NE(helps[1].find("Suche haus "), std::string::npos) << helps[1];
  EXPECT_NE(ScreenWith("Karte gefunden").find("das Haus"), std::string::npos);
}

TEST_F(SearchCommandTest, TermsInTwoFieldsAreNoHitAndAnEmptyTableSaysSo) {
  Fill({"eins"});
  CardRecord card;
  card.Vokabel = "zwei";
  // Both texts are in fields that the explanation search covers, but not in the same one. Terms
  // joined in one row must be found together in a single field.
  card.Beschreibung1 = "Haus";
  card.Hilfe2 = "Boot";
  cardbox::WriteCard(session_.box.files, card, card.Vokabel, true);
  Term().Key('s').Type("haus").Key(key::kEnter).Type("boot").Key(key::kF10).Key(key::kEnter);
  MarkExplanationHits(session_);
  EXPECT_TRUE(Marked().empty());
  // The dialog opens with the terms kept from the call before. Ctrl-Y empties the first field,
  // Enter moves to the second, and that is emptied as well; otherwise F10 would repeat the old
  // search.
  Term().Key('s').Key(key::kCtrlY).Key(key::kEnter).Key(key::kCtrlY).Key(key::kF10);
  Term().Wait(200).Key(key::kEnter);
  MarkExplanationHits(session_);
  EXPECT_NE(ScreenWith("Bitte geben Sie mindestens einen Suchbegriff ein!"), "");
  EXPECT_TRUE(Term().ScriptEmpty());
}

// ---- Marks of the current card and of all cards ----

TEST_F(SearchCommandTest, PlusAndMinusMarkTheCurrentCard) {
  Fill({"eins", "zwei"});
  // No keys are queued, because these two commands ask nothing.
  MarkCurrentCard(session_);
  EXPECT_TRUE(cardbox::IsMarked(session_.box.files, "eins"));
  EXPECT_EQ(MarkSign(), "*");
  EXPECT_EQ(Counts().substr(0, 4), " 2/1");
  MarkCurrentCard(session_);
  EXPECT_EQ(session_.box.files.markedCount, 1) << "marking a marked card leaves the count";
  // The count goes from 1 to 0, and the sign on the form and the footer have to follow without the
  // card being shown anew.
  UnmarkCurrentCard(session_);
  EXPECT_EQ(MarkSign(), " ");
  EXPECT_EQ(Counts().substr(0, 4), " 2/0");
}

TEST_F(SearchCommandTest, ClearAllAsksWithTheCountAndWantsMarks) {
  Fill({"eins", "zwei"});
  // With no marks there is no question, just a message that one Enter closes.
  Term().Wait(200).Key(key::kEnter);
  ClearAllMarksCommand(session_);
  EXPECT_NE(ScreenWith("Es sind keine Karten markiert!"), "");
  Mark({"eins", "zwei"});
  // N leaves both marks as they are, which the next call needs to have something to clear.
  Term().Wait(200).Key('N');
  ClearAllMarksCommand(session_);
  EXPECT_NE(ScreenWith("Alle 2 Markierungen entfernen?"), "");
  EXPECT_EQ(Marked().size(), 2u);
  Term().Key('J');
  ClearAllMarksCommand(session_);
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(MarkSign(), " ");
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SearchCommandTest, MarkAllAsksAndRefusesWhenAllAreMarked) {
  Fill({"eins", "zwei"});
  Term().Wait(200).Key('J');
  MarkAllCommand(session_);
  EXPECT_NE(ScreenWith("Alle Karten der Datei Markieren?"), "");
  EXPECT_EQ(Marked(), (WordList{"eins", "zwei"}));
  EXPECT_EQ(MarkSign(), "*");
  // The second call finds each card marked, so it gives a message in place of the question and
  // needs no J.
  Term().Wait(200).Key(key::kEnter);
  MarkAllCommand(session_);
  EXPECT_NE(ScreenWith("Es sind bereits alle Karten markiert!"), "");
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SearchCommandTest, InvertTurnsEveryMarkOverAlsoWithAllOrNone) {
  Fill({"a", "b", "c"});
  Mark({"b"});
  // J answers the question, and Enter closes the message with the count.
  Term().Key('J').Wait(200).Key(key::kEnter);
  InvertMarks(session_);
  EXPECT_EQ(Marked(), (WordList{"a", "c"}));
  // The current card "a" was unmarked before, so its sign on the form must turn over too.
  EXPECT_EQ(MarkSign(), "*");
  EXPECT_NE(ScreenWith("3 Markierungen invertiert."), "");
  // After the first inversion a and c are marked; adding b gives the case where all are.
  Mark({"b"});
  Term().Key('J').Key(key::kEnter);
  InvertMarks(session_);
  EXPECT_TRUE(Marked().empty()) << "all marked: all cleared";
  Term().Key('J').Key(key::kEnter);
  InvertMarks(session_);
  EXPECT_EQ(Marked(), (WordList{"a", "b", "c"})) << "none marked: all marked";
  Term().Key('N');
  InvertMarks(session_);
  EXPECT_EQ(Marked().size(), 3u);
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SearchCommandTest, StoppedInversionSaysItIsIncomplete) {
  std::vector<std::string> words;
  for (int n = 0; n < 30; ++n) words.push_back("w" + std::to_string(100 + n));
  Fill(words);
  Mark({"w100", "w105"});
  // Esc typed ahead stops the walk after its first card.
  Term().Key('J').Key(key::kEsc).Wait(200).Key(key::kEnter).Wait(200).Key(key::kEnter);
  InvertMarks(session_);
  EXPECT_NE(ScreenWith("Invertierungsvorgang abgebrochen! Markierungen zum Teil invertiert!"), "");
  // One card was turned over before the Esc was noticed, and the message uses the singular for it.
  EXPECT_NE(ScreenWith("1 Markierung invertiert."), "");
  // Inversion changes the cards as it walks, so a stop leaves it half done: w100 has lost its
  // mark, w105 still has its own. The walk that marks by word part gathers its hits first and so
  // leaves no partial result.
  EXPECT_EQ(Marked(), WordList{"w105"}) << "the first card turned over, the others as they were";
  EXPECT_TRUE(Term().ScriptEmpty());
}

// ---- Deleting the marked cards ----

TEST_F(SearchCommandTest, DeletingTheMarkedCardsKeepsTheOthers) {
  Fill({"a", "b", "c", "d"});
  // The current card is made one of those to be deleted, which forces the command to choose
  // another.
  Show("b");
  Mark({"b", "d"});
  Term().Wait(200).Key('J');
  DeleteMarkedCards(session_);
  EXPECT_NE(ScreenWith("2 Karten unwiederruflich löschen ?"), "");
  EXPECT_EQ(Words(), (WordList{"a", "c"}));
  EXPECT_EQ(session_.card.Vokabel, "a") << "the current card was deleted: the first one";
  // Two of the four cards are left, and the marks went with the deleted ones.
  EXPECT_EQ(Counts().substr(0, 4), " 2/0");
}

TEST_F(SearchCommandTest, DeletingWhenAllAreMarkedStartsTheBoxAfresh) {
  Fill({"a", "b"});
  Mark({"a", "b"});
  // The question, then the empty box's message and its mandatory first card.
  Term().Key('J').Wait(200).Key(key::kEnter).Type("neu").Key(key::kEnter).Key(key::kEsc);
  DeleteMarkedCards(session_);
  EXPECT_NE(ScreenWith("ist keine Karte"), "");
  EXPECT_EQ(Words(), WordList{"neu"});
  // The new card starts unmarked, and the count of the two deleted cards must not linger.
  EXPECT_EQ(session_.box.files.markedCount, 0);
  EXPECT_EQ(session_.card.Vokabel, "neu");
  EXPECT_TRUE(Term().ScriptEmpty());
}

// ---- Samples and statistics ----

TEST_F(SearchCommandTest, MarkingBySampleFilesTakesTheChosenKind) {
  Fill({"a"});
  CardRecord voc;
  voc.Vokabel = "voc";
  // A name in this field makes the card a VOC hit; the other card has its name in Voicemaker and
  // counts as SPR.
  voc.Soundblaster = "HAUS";
  cardbox::WriteCard(session_.box.files, voc, voc.Vokabel, true);
  CardRecord spr;
  spr.Vokabel = "spr";
  spr.Voicemaker = "HAUS";
  cardbox::WriteCard(session_.box.files, spr, spr.Vokabel, true);
  // The first key chooses the action, the second the kind of file, and Enter closes the message
  // with the count.
  Term().Key('s').Wait(200).Key('V').Key(key::kEnter);
  MarkBySampleFiles(session_);
  EXPECT_NE(ScreenWith("Welche Sprachdateien?").find("Alle Sprachdateien (VOC u. SPR)"),
            std::string::npos);
  EXPECT_EQ(Marked(), WordList{"voc"});
  // Both cards match now, but the message counts changed marks, not hits: "voc" already had one,
  // so the count is 1.
  Term().Key('s').Key('A').Wait(200).Key(key::kEnter);
  MarkBySampleFiles(session_);
  EXPECT_EQ(Marked(), (WordList{"spr", "voc"}));
  EXPECT_NE(ScreenWith("1 Karte markiert."), "") << "voc was marked before";
  // The action is now removing marks, limited to SPR, so "voc" keeps its mark.
  Term().Key('a').Key('S').Wait(200).Key(key::kEnter);
  MarkBySampleFiles(session_);
  EXPECT_EQ(Marked(), WordList{"voc"});
  EXPECT_NE(ScreenWith("1 Markierung aufgehoben."), "");
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SearchCommandTest, MarkingByStatisticsTakesTheRangesBoundsIncluded) {
  Fill({"never"});
  // Right answers out of all queries: half 1 of 2 is 50 %, third 1 of 3 is 33 %, all 3 of 3 is 100
  // %.
  for (auto [word, right, wrong] :
       {std::tuple{"half", 1, 1}, std::tuple{"third", 1, 2}, std::tuple{"all", 3, 0}}) {
    CardRecord card;
    card.Vokabel = word;
    card.Richtig = static_cast<std::uint16_t>(right);
    card.Falsch = static_cast<std::uint16_t>(wrong);
    card.LetzteAbfrage = "150624";
    cardbox::WriteCard(session_.box.files, card, card.Vokabel, true);
  }
  // 50..100 %, 2..3 queries, no dates.
  Term().Type("50").Key(key::kEnter).Type("100").Key(key::kEnter).Type("2").Key(key::kEnter);
  Term().Type("3").Key(key::kF10).Wait(200).Key(key::kEnter);
  MarkByStatistics(session_);
  // "half" lies on both lower bounds (50 %, 2 queries) and "all" on both upper ones (100 %, 3
  // queries), so both show that the bounds belong to the range. "third" fails on its percentage,
  // and "never", without a query, on the number of queries.
  EXPECT_EQ(Marked(), (WordList{"all", "half"}));
  EXPECT_NE(ScreenWith("2 Karten markiert."), "");
  EXPECT_TRUE(Term().ScriptEmpty());
}

// Marking by statistics only ever sets marks: with every card marked it says so and
// opens no window.
TEST_F(SearchCommandTest, MarkingByStatisticsRefusesWhenAllAreMarked) {
  Fill({"eins", "zwei"});
  Mark({"eins", "zwei"});
  Term().Wait(200).Key(key::kEnter);
  MarkByStatistics(session_);
  EXPECT_NE(ScreenWith("Es sind bereits alle Karten markiert!"), "");
  // An empty result shows that the window's title was on none of the recorded screens; the Enter
  // closed the message alone.
  EXPECT_EQ(ScreenWith("M/Markieren nach Statistik"), "");
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SearchCommandTest, StatisticsWindowNamesBadValues) {
  Fill({"eins"});
  // 101 is just above the highest percentage allowed, and F10 triggers the check.
  Term().Wait(200).Type("101").Key(key::kF10).Wait(200).Key(key::kEnter);
  // The window stays open after the message with the cursor in the first field and its value kept,
  // so 101 has to be cleared before 80 is typed. With 20 as the end, the range runs backwards and
  // the second message appears.
  Term().Key(key::kCtrlY).Type("80").Key(key::kEnter).Type("20").Key(key::kF10);
  // Enter closes the second message, and Esc then leaves the window without marking anything.
  Term().Wait(200).Key(key::kEnter).Key(key::kEsc);
  MarkByStatistics(session_);
  const std::string window = ScreenWith("M/Markieren nach Statistik");
  EXPECT_NE(window.find("Korrekte Antworten in %  von"), std::string::npos) << window;
  EXPECT_NE(window.find("Funktion nur versehentlich angewählt haben."), std::string::npos);
  EXPECT_NE(ScreenWith("Der Prozentsatz muss zwischen 0 und 100 liegen!"), "");
  EXPECT_NE(ScreenWith("Der Bereich endet vor seinem Anfang!"), "");
  EXPECT_TRUE(Marked().empty());
  EXPECT_TRUE(Term().ScriptEmpty());
}

// ---- Paging through the marked cards ----

TEST_F(SearchCommandTest, NextAndPreviousMarkedCardOnTheDesktop) {
  Fill({"a", "b", "c", "d"});
  // This Enter closes the message of the first call; the later calls find a marked card or ring
  // the bell and need no key.
  Term().Wait(200).Key(key::kEnter);
  cardform::ShowNextMarkedCard(session_);
  EXPECT_NE(ScreenWith("Es sind keine Karten markiert!"), "");
  Mark({"c"});
  cardform::ShowNextMarkedCard(session_);
  EXPECT_EQ(session_.card.Vokabel, "c");
  EXPECT_EQ(WordOnForm().substr(0, 2), "c ");
  // The count is taken just before the call, so earlier bells do not matter. No marked card
  // follows c: paging does not wrap around, it rings once and stays.
  const int bells = Term().Bells();
  cardform::ShowNextMarkedCard(session_);
  EXPECT_EQ(Term().Bells(), bells + 1);
  EXPECT_EQ(session_.card.Vokabel, "c");
  // d is unmarked and comes after c, so paging back from it must land on c.
  Show("d");
  cardform::ShowPrevMarkedCard(session_);
  EXPECT_EQ(session_.card.Vokabel, "c");
}

}  // namespace
}  // namespace search
