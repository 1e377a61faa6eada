// The card commands as scripted runs on a real box in a fresh directory.
#include "cardform/cardedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "box_fixture.h"
#include "cardbox/cardbox.h"
#include "cardbox/dates.h"
#include "cardform/paging.h"
#include "cardform/statsedit.h"
#include "platform/cp437.h"
#include "platform/fault_filesystem.h"
#include "session/statusline.h"
#include "store/recordfile.h"
#include "tui/keys.h"
#include "tui/menu.h"
#include "tui/testing/scripted_terminal.h"

namespace cardform {
namespace {

namespace key = tui::key;
using tui::testing::ScreenRowSlice;

using CardCommandTest = BoxFixture;

// ---- New cards ----

TEST_F(CardCommandTest, NewCardWritesTheWordAndTheRestOfTheCard) {
  // Filling gives each card the translation "t-" plus its word, which later tests use to tell a
  // kept card from a rewritten one.
  Fill({"Apfel"});
  // Enter takes the word and moves on to the translations. Esc there ends the edit and still
  // writes the card, whereas Esc at the word itself cancels.
  Term().Type("Häuser").Key(key::kEnter).Type("houses").Key(key::kEsc);
  EXPECT_EQ(NewCard(session_), NewCardResult::kWritten);
  EXPECT_EQ(session_.box.files.cardCount, 2);
  // The box holds CP437 bytes while this source is UTF-8, so an expected value with an umlaut has
  // to pass through Cp before it is compared.
  EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", Cp("Häuser")}));
  const CardRecord stored = Stored(Cp("Häuser"));
  EXPECT_EQ(stored.Uebersetzung1, "houses");
  // A new card is dated with the day it is entered. The date comes from the scripted terminal's
  // clock, so the expected value must be taken from the same clock.
  EXPECT_EQ(stored.LetzteAbfrage, cardbox::TodayAsDDMMYY(Term().Clock()));
  EXPECT_EQ(session_.card, stored);
  // The word field is 60 columns wide, so the 6 letters of Häuser are followed by 54 blanks. The
  // screen is read back as UTF-8, hence no Cp here.
  EXPECT_EQ(WordOnForm(), "Häuser" + std::string(54, ' '));
  EXPECT_EQ(ScreenRowSlice(6, 17, 6), "houses");
}

TEST_F(CardCommandTest, FullEditGoesFromTheTextToTheShortFieldsColumnByColumn) {
  Fill({"Apfel"});
  // Word; the 15 text lines (Down out of the last line); Zusatz 1, 3, 2, 4; samples.
  Term().Type("Baum").Key(key::kEnter).Type("tree");
  // The 15 lines are five translations, five descriptions and five help texts. Fourteen steps down
  // from Uebersetzung1 therefore end on Hilfe5.
  for (int i = 0; i < 14; ++i) Term().Key(key::kDown);
  // Home puts the text at the start of the line, whatever column the cursor had when it arrived.
  // The Down after it leaves the text for Zusatz 1.
  Term().Key(key::kHome).Type("Hilfe fünf").Key(key::kDown);
  Term().Type("z1").Key(key::kEnter).Type("z3").Key(key::kEnter);
  // Up returns from Zusatz 2 to Zusatz 3, which already holds "z3". A field is entered at its
  // start and typing inserts, so "Z3" gives "Z3z3", and typing "z2" again in the next field gives
  // "z2z2".
  Term().Type("z2").Key(key::kUp).Type("Z3").Key(key::kEnter).Type("z2").Key(key::kEnter);
  // Enter in the last field, the Voicemaker name, finishes the edit. No Esc is needed for the card
  // to be written.
  Term().Type("z4").Key(key::kEnter).Type("BAUM").Key(key::kEnter).Type("BAUMS").Key(key::kEnter);
  EXPECT_EQ(NewCard(session_), NewCardResult::kWritten);
  const CardRecord stored = Stored("Baum");
  EXPECT_EQ(stored.Uebersetzung1, "tree");
  EXPECT_EQ(stored.Hilfe5, Cp("Hilfe fünf"));
  EXPECT_EQ(stored.Zusatz1, "z1");
  EXPECT_EQ(stored.Zusatz3, "Z3z3");
  EXPECT_EQ(stored.Zusatz2, "z2z2");
  EXPECT_EQ(stored.Zusatz4, "z4");
  EXPECT_EQ(stored.Soundblaster, "BAUM");
  EXPECT_EQ(stored.Voicemaker, "BAUMS");
}

TEST_F(CardCommandTest, NewCardWithAnExistingWordEditsThatCardAndWritesNothingNew) {
  Fill({"Apfel", "Haus"});
  Term().Type("Haus").Key(key::kEnter);
  // The script ends right after the word is entered, so the run stops at the message and the dump
  // shows it together with the existing card already drawn on the form.
  const std::string dump = ScreenWhereItWaits([this] { NewCard(session_); });
  EXPECT_TRUE(Contains(dump, "Vokabel bereits vorhanden, Karte kann editiert werden!"));
  EXPECT_EQ(WordOnForm().substr(0, 5), "Haus ");

  // The run above was broken off in the middle of the command, so its form is closed and another
  // card made current before the command is run through to its end.
  CloseCardForm();
  Show("Apfel");
  // The second Enter dismisses the message. The text is then inserted in front of the old
  // translation, so "t-Haus" becomes "Heim, t-Haus".
  Term().Type("Haus").Key(key::kEnter).Key(key::kEnter).Type("Heim, ").Key(key::kEsc);
  EXPECT_EQ(NewCard(session_), NewCardResult::kExisting);
  EXPECT_EQ(session_.box.files.cardCount, 2);
  EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", "Haus"}));
  EXPECT_EQ(Stored("Haus").Uebersetzung1, "Heim, t-Haus");
  // The date the card was filled with stays. Only a card that is really new gets today's date.
  EXPECT_EQ(Stored("Haus").LetzteAbfrage, "010193");
  EXPECT_EQ(session_.card.Vokabel, "Haus");
}

TEST_F(CardCommandTest, AnEmptyWordIsAskedAgainAndEscGivesThePreviousCardBack) {
  Fill({"Apfel"});
  // A word made of blanks alone counts as empty, so this brings the same message as no input at
  // all.
  Term().Type("   ").Key(key::kEnter);
  const std::string dump = ScreenWhereItWaits([this] { NewCard(session_); });
  EXPECT_TRUE(Contains(dump, "Sie müssen eine Vokabel angeben!"));

  Show("Apfel");
  // The first Enter submits the empty word, the second dismisses the message, and Esc at the word
  // asked for again cancels the command.
  Term().Key(key::kEnter).Key(key::kEnter).Key(key::kEsc);
  EXPECT_EQ(NewCard(session_), NewCardResult::kCancelled);
  EXPECT_EQ(session_.card.Vokabel, "Apfel");
  EXPECT_EQ(WordOnForm().substr(0, 6), "Apfel ");
  EXPECT_EQ(session_.box.files.cardCount, 1);
}

TEST_F(CardCommandTest, ManyNewCardsEndsAtEscWithThePreviousCardShown) {
  Fill({"Apfel"});
  // For each card, Enter takes the word and Esc writes the card with empty texts, after which the
  // next word is asked for.
  Term().Type("Birne").Key(key::kEnter).Key(key::kEsc);
  Term().Type("Zitrone").Key(key::kEnter).Key(key::kEsc);
  // Esc at the word ends the series, and the half-typed word is dropped instead of being stored.
  Term().Type("halb").Key(key::kEsc);
  ManyNewCards(session_);
  EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", "Birne", "Zitrone"}));
  // The card shown at the end is the last one written, not Apfel, which was current before the
  // command started.
  EXPECT_EQ(session_.card.Vokabel, "Zitrone");
  EXPECT_EQ(WordOnForm().substr(0, 8), "Zitrone ");
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(CardCommandTest, TooLittleDiskSpaceRefusesNewCardsWithTheWarning) {
  Fill({"Apfel"});
  // The wrapper passes the calls on to the real file system but reports only 4000 free bytes,
  // which is too little for a new card.
  platform::FaultFileSystem faulty(platform::Fs());
  faulty.SetFreeSpace(4000);
  platform::SetFs(&faulty);
  const std::string dump = ScreenWhereItWaits([this] { NewCard(session_); });
  // The first run had no keys and stopped at the warning. This Enter dismisses it in the second
  // run, so that the command can return its result.
  Term().Key(key::kEnter);
  EXPECT_EQ(NewCard(session_), NewCardResult::kRefused);
  // The installed pointer refers to a local object, so it has to be taken out before the end of
  // the test. Otherwise the fixture's cleanup would work through a destroyed file system.
  platform::SetFs(nullptr);
  EXPECT_TRUE(Contains(dump, "W A R N U N G !"));
  EXPECT_TRUE(Contains(dump, "Auf Ihrem Datenträger sind nur noch 4000 Bytes frei!"));
  EXPECT_TRUE(Contains(dump, "freier Speicherplatz vorhanden ist und arbeiten Sie dann weiter."));
  EXPECT_EQ(session_.box.files.cardCount, 1);
}

// ---- Delete and restore ----

TEST_F(CardCommandTest, DeletingTheLastCardInKeyOrderShowsTheFirst) {
  Fill({"Apfel", "Birne", "Haus"});
  Show("Haus");
  // The letter j answers the question whether the card is to be deleted.
  Term().Type("j");
  EXPECT_TRUE(DeleteCurrentCard(session_));
  // Haus has no follower in key order, so the display wraps round to the first card. Below,
  // deleting Apfel simply moves on to its follower Birne.
  EXPECT_EQ(session_.card.Vokabel, "Apfel");
  EXPECT_EQ(WordOnForm().substr(0, 6), "Apfel ");
  EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", "Birne"}));
  // The deleted card is kept whole in the restore buffer, from which RestoreCard later takes it.
  EXPECT_EQ(session_.restoreBuffer.Vokabel, "Haus");

  Show("Apfel");
  Term().Type("j");
  EXPECT_TRUE(DeleteCurrentCard(session_));
  EXPECT_EQ(session_.card.Vokabel, "Birne");
  EXPECT_EQ(session_.box.files.cardCount, 1);
}

TEST_F(CardCommandTest, DeletingAMarkedCardRemovesItsMarkAndNoKeepsIt) {
  Fill({"Apfel", "Birne"});
  ASSERT_TRUE(cardbox::MarkCard(session_.box.files, "Apfel"));
  Show("Apfel");
  Term().Type("n");
  EXPECT_FALSE(DeleteCurrentCard(session_));
  // Esc at the question counts as no, just like the letter n. After both refusals the card and its
  // mark must still be there.
  Term().Key(key::kEsc);
  EXPECT_FALSE(DeleteCurrentCard(session_));
  EXPECT_EQ(session_.box.files.cardCount, 2);
  Term().Type("j");
  EXPECT_TRUE(DeleteCurrentCard(session_));
  EXPECT_FALSE(cardbox::IsMarked(session_.box.files, "Apfel"));
  // The mark is kept in the box files as well as in the card, so deletion has to take it out of
  // both places. The buffered copy is unmarked too, so a restored card comes back without its
  // mark.
  EXPECT_EQ(session_.box.files.markedCount, 0);
  EXPECT_EQ(session_.restoreBuffer.Markierung, " ");
}

TEST_F(CardCommandTest, DeletingTheOnlyCardForcesANewFirstCardAndRefusesEsc) {
  Fill({"Haus"});
  Term().Type("j").Key(key::kEnter);       // question, then the A C H T U N G box
  Term().Key(key::kEsc).Key(key::kEnter);  // Esc at the word is refused with a message
  // After the refusal the word is asked for again. This time the card is completed, and only then
  // does the deletion command return.
  Term().Type("Neu").Key(key::kEnter).Type("new").Key(key::kEsc);
  EXPECT_TRUE(DeleteCurrentCard(session_));
  EXPECT_EQ(Words(), (std::vector<std::string>{"Neu"}));
  // The count is 1 again because the old card went and the forced new one took its place. A box is
  // not left empty by a deletion.
  EXPECT_EQ(session_.box.files.cardCount, 1);
  EXPECT_EQ(session_.card.Vokabel, "Neu");
  EXPECT_EQ(session_.card.Uebersetzung1, "new");
  EXPECT_TRUE(Term().ScriptEmpty());

  // With only the answer to the question in the script, the run stops at the box that follows it,
  // and its text can be read from the dump.
  Term().Type("j");
  const std::string dump = ScreenWhereItWaits([this] { DeleteCurrentCard(session_); });
  EXPECT_TRUE(Contains(dump, "A C H T U N G !"));
  EXPECT_TRUE(Contains(dump, "In der Datei \"TEST\" ist keine Karte"));
  EXPECT_TRUE(Contains(dump, "erfassen, um weiterarbeiten zu können."));
  EXPECT_TRUE(Contains(dump, "Bitte geben Sie die erste Karteikarte ein!"));
}

TEST_F(CardCommandTest, RestoringTwiceSaysTheSecondTimeThatNothingIsLeft) {
  Fill({"Apfel", "Birne"});
  // The mark is set so that the check after the restore means something: the card comes back, its
  // mark does not.
  ASSERT_TRUE(cardbox::MarkCard(session_.box.files, "Birne"));
  Show("Birne");
  Term().Type("j");
  ASSERT_TRUE(DeleteCurrentCard(session_));
  const std::string first = ScreenWhereItWaits([this] { RestoreCard(session_); });
  EXPECT_TRUE(Contains(first, "Karte wurde wieder eingefügt"));
  // The run was broken off at the message, yet the card is already in the box, so it is written
  // before the message appears.
  EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", "Birne"}));
  EXPECT_EQ(Stored("Birne").Uebersetzung1, "t-Birne");
  EXPECT_FALSE(cardbox::IsMarked(session_.box.files, "Birne"));
  EXPECT_EQ(session_.card.Vokabel, "Birne");
  // A successful restore empties the buffer. The second call finds nothing there and leaves the
  // box as it is.
  const std::string second = ScreenWhereItWaits([this] { RestoreCard(session_); });
  EXPECT_TRUE(Contains(second, "Keine Karte zum Wiederherstellen vorhanden"));
  EXPECT_EQ(session_.box.files.cardCount, 2);
}

TEST_F(CardCommandTest, RestoringAfterTheWordWasEnteredAgainFails) {
  Fill({"Apfel", "Birne"});
  Show("Birne");
  Term().Type("j");
  ASSERT_TRUE(DeleteCurrentCard(session_));
  // The same word is entered with a different translation, so that the checks below can tell the
  // new card from the buffered one. NewCard leaves the restore buffer alone.
  Term().Type("Birne").Key(key::kEnter).Type("neu").Key(key::kEsc);
  ASSERT_EQ(NewCard(session_), NewCardResult::kWritten);
  Show("Apfel");
  const std::string dump = ScreenWhereItWaits([this] { RestoreCard(session_); });
  EXPECT_TRUE(Contains(dump, "Karte kann nicht wiederhergestellt werden. Vokabel schon erfaßt!"));
  // The newer card wins: the buffered copy with "t-Birne" must not overwrite it, and the current
  // card does not change either.
  EXPECT_EQ(Stored("Birne").Uebersetzung1, "neu");
  EXPECT_EQ(session_.card.Vokabel, "Apfel");
  EXPECT_EQ(session_.box.files.cardCount, 2);
  // A failed restore uses up the buffer as well, so the same card cannot be tried again later.
  EXPECT_TRUE(session_.restoreBuffer.Vokabel.empty());
}

// ---- Duplicate, change the word, find ----

TEST_F(CardCommandTest, CopyWordEndsInACutKopieWithinTheLongestWord) {
  // A word has at most 60 characters and the suffix has 7. At 53 the suffix just fits, at 57 only
  // "(Ko" is left of it, and at 67 the word itself is cut to 60 and no suffix remains.
  const std::string a53(53, 'a'), a57(57, 'a'), a64(64, 'a');
  EXPECT_EQ(CopyWord("Haus"), "Haus(Kopie)");
  EXPECT_EQ(CopyWord(a53), a53 + "(Kopie)");
  EXPECT_EQ(CopyWord(a57), a57 + "(Ko");
  EXPECT_EQ(CopyWord(a64 + "bcd"), std::string(60, 'a'));
}

TEST_F(CardCommandTest, DuplicateWritesAnUnmarkedCopyUnderTheNewWord) {
  Fill({"Haus"});
  ASSERT_TRUE(cardbox::MarkCard(session_.box.files, "Haus"));
  Show("Haus");
  // The input already holds the suggested word from CopyWord, so a single Enter accepts
  // "Haus(Kopie)".
  Term().Key(key::kEnter);
  DuplicateCard(session_);
  EXPECT_EQ(Words(), (std::vector<std::string>{"Haus", "Haus(Kopie)"}));
  const CardRecord copy = Stored("Haus(Kopie)");
  EXPECT_EQ(copy.Uebersetzung1, "t-Haus");
  // The source card is marked, but its copy starts unmarked, and the mark of the source must
  // survive the command.
  EXPECT_EQ(copy.Markierung, " ");
  EXPECT_EQ(session_.card, copy);
  EXPECT_TRUE(cardbox::IsMarked(session_.box.files, "Haus"));
  EXPECT_EQ(session_.box.files.cardCount, 2);
}

TEST_F(CardCommandTest, DuplicateOfALongWordStartsWithTheCutKopie) {
  const std::string word(57, 'w');
  Fill({word});
  Term().Key(key::kEnter);
  DuplicateCard(session_);
  EXPECT_EQ(Words(), (std::vector<std::string>{word, word + "(Ko"}));
  // 57 letters and the 3 remaining characters of the suffix fill the 60 columns exactly, so no
  // blanks follow.
  EXPECT_EQ(WordOnForm(), word + "(Ko");
}

TEST_F(CardCommandTest, DuplicateUnderAnExistingWordOrWithEscWritesNothing) {
  Fill({"Apfel", "Haus"});
  Show("Haus");
  // Ctrl-Y clears the suggested word first. Without it, Apfel would be inserted into the
  // suggestion and the word would not be one that exists.
  Term().Key(key::kCtrlY).Type("Apfel").Key(key::kEnter);
  const std::string dump = ScreenWhereItWaits([this] { DuplicateCard(session_); });
  EXPECT_TRUE(Contains(dump, "Karte konnte nicht dupliziert werden!"));
  Show("Haus");
  Term().Key(key::kEsc);
  DuplicateCard(session_);
  EXPECT_EQ(session_.card.Vokabel, "Haus");
  EXPECT_EQ(WordOnForm().substr(0, 5), "Haus ");
  EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", "Haus"}));
}

TEST_F(CardCommandTest, ChangingTheWordOfAMarkedCardKeepsTheMark) {
  Fill({"Apfel", "Haus"});
  ASSERT_TRUE(cardbox::MarkCard(session_.box.files, "Haus"));
  Show("Haus");
  // Both refused words keep the input open. In each pair of Enters the first submits the word and
  // the second dismisses the message.
  Term().Key(key::kCtrlY).Type("Apfel").Key(key::kEnter).Key(key::kEnter);  // exists
  Term().Key(key::kCtrlY).Key(key::kEnter).Key(key::kEnter);                // empty
  // The field is still empty after the last refusal, so the new word can be typed without Ctrl-Y.
  Term().Type("Heim").Key(key::kEnter);
  ChangeWord(session_);
  EXPECT_EQ(Words(), (std::vector<std::string>{"Apfel", "Heim"}));
  // The mark follows the card from Haus to Heim. The count stays 1, so the entry under the old
  // word is gone rather than left behind.
  EXPECT_TRUE(cardbox::IsMarked(session_.box.files, "Heim"));
  EXPECT_FALSE(cardbox::IsMarked(session_.box.files, "Haus"));
  EXPECT_EQ(session_.box.files.markedCount, 1);
  EXPECT_EQ(session_.box.files.cardCount, 2);
  EXPECT_EQ(session_.card.Vokabel, "Heim");
  EXPECT_EQ(session_.card.Markierung, "*");
  EXPECT_EQ(session_.card.Uebersetzung1, "t-Haus");
  EXPECT_EQ(ScreenRowSlice(4, 3, 1), "*");
  EXPECT_EQ(WordOnForm().substr(0, 5), "Heim ");
}

TEST_F(CardCommandTest, EscWhileChangingTheWordKeepsTheOldWord) {
  Fill({"Haus"});
  ASSERT_TRUE(cardbox::MarkCard(session_.box.files, "Haus"));
  Show("Haus");
  Term().Key(key::kCtrlY).Type("Heim").Key(key::kEsc);
  ChangeWord(session_);
  EXPECT_EQ(Words(), (std::vector<std::string>{"Haus"}));
  EXPECT_TRUE(cardbox::IsMarked(session_.box.files, "Haus"));
  EXPECT_EQ(session_.card.Vokabel, "Haus");
  // Without an Enter the run stops inside the input box, so its frame and field can be read from
  // the dump.
  Term().Key(key::kCtrlY).Type("Apfel");
  const std::string dump = ScreenWhereItWaits([this] { ChangeWord(session_); });
  // The input box carries its title on the frame, the word alone inside.
  const std::size_t title = dump.find("═Neue Vokabel═");
  // The steps below count from this position, so the test must stop here if the title was not
  // found.
  ASSERT_NE(title, std::string::npos) << dump;
  // The row begins after the last line break before the title. For a title in the very first row,
  // npos + 1 gives 0, which is right as well.
  const std::size_t rowStart = dump.rfind('\n', title) + 1;
  const std::size_t nextRow = dump.find('\n', title) + 1;
  const std::string titleRow = dump.substr(rowStart, nextRow - rowStart);
  const std::string fieldRow = dump.substr(nextRow, dump.find('\n', nextRow) - nextRow);
  EXPECT_NE(titleRow.find("╔"), std::string::npos) << dump;
  // The word has to stand directly after the frame and one blank, which shows that no label
  // precedes it inside the box.
  EXPECT_NE(fieldRow.find("║ Apfel "), std::string::npos) << dump;
  EXPECT_TRUE(Contains(dump, "Neue Vokabel angeben"));
}

TEST_F(CardCommandTest, FindExactWordShowsTheCardOrSaysItIsMissing) {
  // Hausboot also begins with Haus, so the search must end on the exact word and not on a longer
  // one.
  Fill({"Apfel", "Haus", "Hausboot"});
  Term().Type("Haus").Key(key::kEnter);
  const std::string found = ScreenWhereItWaits([this] { FindExactWord(session_); });
  EXPECT_EQ(session_.card.Vokabel, "Haus");
  EXPECT_TRUE(Contains(found, "Suche nach exakter Vokabel erfolgreich!"));
  EXPECT_TRUE(Contains(found, "│ Taste betätigen"));

  Show("Apfel");
  // "Hau" is the beginning of two words but is itself no card. The exact search reports it as
  // missing and keeps the current card.
  Term().Type("Hau").Key(key::kEnter);
  const std::string missing = ScreenWhereItWaits([this] { FindExactWord(session_); });
  EXPECT_TRUE(Contains(missing, "Vokabel nicht vorhanden!"));
  EXPECT_EQ(session_.card.Vokabel, "Apfel");
  EXPECT_EQ(session_.card.Uebersetzung1, "t-Apfel");
}

// ---- Field lists, statistics, paging ----

TEST_F(CardCommandTest, PerFieldCommandsEditOnlyTheirFieldAndPutTheFullListBack) {
  Fill({"Haus"});
  // The list has a single field here, so Enter ends the edit at once and the card is written. The
  // next commands show that Esc writes it too.
  Term().Type("X").Key(key::kEnter);
  EditSoundblasterName(session_);
  EXPECT_EQ(Stored("Haus").Soundblaster, "X");
  Term().Type("Y").Key(key::kEsc);
  EditVoicemakerName(session_);
  EXPECT_EQ(Stored("Haus").Voicemaker, "Y");
  // Down moves from the first translation to the second, so the value lands in Uebersetzung2 and
  // the filled first line stays untouched.
  Term().Key(key::kDown).Type("zwei").Key(key::kEsc);
  EditTranslations(session_);
  EXPECT_EQ(Stored("Haus").Uebersetzung2, "zwei");
  Term().Type("b").Key(key::kEsc);
  EditDescriptions(session_);
  Term().Key(key::kDown).Type("h").Key(key::kEsc);
  EditHelpTexts(session_);
  const CardRecord stored = Stored("Haus");
  EXPECT_EQ(stored.Beschreibung1, "b");
  EXPECT_EQ(stored.Hilfe2, "h");
  EXPECT_EQ(stored.Uebersetzung1, "t-Haus");
  // After the last command, which edits only help texts, the sample name typed first still stands
  // on the form, so the other fields were not blanked.
  EXPECT_EQ(ScreenRowSlice(21, 65, 8), "X       ");
  EXPECT_EQ(ScreenRowSlice(17, 17, 2), "h ");
}

TEST_F(CardCommandTest, StatisticsTakeOnlyRealDatesAndFourDigitCounts) {
  Fill({"Haus"});
  // The date first (a wrong one is refused), then wrong and right answers.
  Term().Type("320193").Key(key::kEnter).Key(key::kEnter);
  // Typing from Home replaces the six digits of the refused date. 1996 was a leap year, so 29
  // February passes.
  Term().Key(key::kHome).Type("290296").Key(key::kEnter);
  // The wrong answers come before the right ones. Ctrl-Y clears the old count, so the new digits
  // stand alone.
  Term().Key(key::kCtrlY).Type("12").Key(key::kEnter);
  Term().Key(key::kCtrlY).Type("9999").Key(key::kEnter);
  EditCardStatistics(session_);
  const CardRecord stored = Stored("Haus");
  EXPECT_EQ(stored.LetzteAbfrage, "290296");
  EXPECT_EQ(stored.Falsch, 12);
  EXPECT_EQ(stored.Richtig, 9999);
  // 12 + 9999 is 10011, which does not fit four places and is shown as stars. The share is 9999 of
  // 10011, or 99.88 percent, and is cut to 99 instead of rounded.
  EXPECT_EQ(ScreenRowSlice(4, 3, 75),
            "  │ Letzte Abfrage 29.02.96 │ **** Abfragen    │   12 f │ 9999 √ │  99% √ │");

  // 000000 is no calendar day but is accepted as "never asked". The form then shows the blank date
  // pattern.
  Term().Key(key::kCtrlY).Type("000000").Key(key::kUp).Key(key::kEsc);
  EditCardStatistics(session_);
  EXPECT_EQ(Stored("Haus").LetzteAbfrage, "000000");
  EXPECT_EQ(ScreenRowSlice(4, 22, 8), "__.__.__");
}

// While the statistics are edited, the footer shows the keys of the card edits, not the
// help line of whatever menu entry was chosen last (the training's after F5).
TEST_F(CardCommandTest, StatisticsEditShowsTheEditorFooter) {
  Fill({"Haus"});
  // This puts a foreign help line into the footer first, so that the dump can show whether the
  // statistics edit replaces it.
  session::ShowStatus(session_, Cp("Abfrage der Vokabeln starten, also Vokabeln trainieren"));
  const std::string dump = ScreenWhereItWaits([this] { EditCardStatistics(session_); });
  // The dump starts each line with its row number, so "25|" ties the text to the beginning of the
  // bottom row.
  EXPECT_NE(dump.find("25|F1 Hilfe │ Strg-A Ascii"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Abfrage der Vokabeln starten"), std::string::npos) << dump;
}

TEST_F(CardCommandTest, PagingStepsInKeyOrderAndRingsAtBothEnds) {
  // In the order of the box Ä counts as "ae", so Äpfel stands next to Aepfel, and both come before
  // apfel, because e sorts before p.
  Fill({Cp("Äpfel"), "Aepfel", "apfel", "Birne"});
  FirstCard(session_);
  EXPECT_EQ(session_.card.Vokabel, "Aepfel");
  NextCard(session_);
  EXPECT_EQ(session_.card.Vokabel, Cp("Äpfel"));
  EXPECT_EQ(WordOnForm().substr(0, 7), "Äpfel ");
  PrevCard(session_);
  EXPECT_EQ(session_.card.Vokabel, "Aepfel");
  // At the first card there is nothing before it, so the card stays and the bell rings once. The
  // bell count runs on through the test and reaches 2 at the other end.
  PrevCard(session_);
  EXPECT_EQ(session_.card.Vokabel, "Aepfel");
  EXPECT_EQ(Term().Bells(), 1);
  LastCard(session_);
  EXPECT_EQ(session_.card.Vokabel, "Birne");
  EXPECT_EQ(session_.card.Uebersetzung1, "t-Birne");
  NextCard(session_);
  EXPECT_EQ(session_.card.Vokabel, "Birne");
  EXPECT_EQ(session_.card.Uebersetzung1, "t-Birne");
  EXPECT_EQ(Term().Bells(), 2);
}

TEST_F(CardCommandTest, WithoutACardTheCardCommandsOnlyRing) {
  ASSERT_EQ(session_.box.files.cardCount, 0);
  DrawCardForm(session_);
  EditCurrentCard(session_);
  ChangeWord(session_);
  EXPECT_FALSE(DeleteCurrentCard(session_));
  DuplicateCard(session_);
  EditCardStatistics(session_);
  // Each of the five commands rings exactly once. Drawing the form without a card does not ring.
  EXPECT_EQ(Term().Bells(), 5);
  EXPECT_TRUE(Words().empty());
}

// A menu pulled down over the form stays whole while a command redraws the card.
TEST_F(CardCommandTest, ACardDrawnUnderAnOpenMenuLeavesTheMenuWhole) {
  Fill({"Apfel", "Birne"});
  tui::MenuDefinition menu;
  menu.SetSlot(1, "\\ Suchen ");
  menu.SetSlot(2, Cp("Vorwärts blättern"));
  menu.SetSlot(3, Cp("Zurück blättern"));
  menu.SetSlot(4, "\\\\");
  tui::ResetMenu();
  bool quit = false;
  // Down and Enter take the first entry. RunMenu returns with the menu window still open, which is
  // the state a command finds when it is run from the menu.
  Term().Keys({tui::key::kDown, tui::key::kEnter});
  const tui::MenuChoice choice = tui::RunMenu(menu, quit);
  ASSERT_EQ(choice.entry, 1);
  ASSERT_TRUE(tui::MenuWindowShown());
  auto menuArea = [] {
    std::vector<std::string> rows;
    // Rows 2 to 4 hold the top of the menu window and overlap the form, which begins at row 3. A
    // card drawn straight over the screen would change them.
    for (int row = 2; row <= 4; ++row) rows.push_back(ScreenRowSlice(row, 1, 25));
    return rows;
  };
  const std::vector<std::string> before = menuArea();
  ASSERT_TRUE(Contains(before[1], "Vorwärts blättern")) << before[1];
  NextCard(session_);
  EXPECT_EQ(session_.card.Vokabel, "Birne");
  EXPECT_TRUE(tui::MenuWindowShown());
  EXPECT_EQ(menuArea(), before);
  // Closing the menu uncovers the form, which must show the card drawn beneath the menu in the
  // meantime.
  tui::CloseMenuWindow();
  EXPECT_EQ(WordOnForm().substr(0, 6), "Birne ");
}

}  // namespace
}  // namespace cardform
