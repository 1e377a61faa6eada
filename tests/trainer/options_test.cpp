/*
 * Checks the dialogs for the comparison switches, the article list and the grade table, and the
 * resetting of the statistics, by playing keys to them. A test queues its keys first and then runs
 * the dialog, which takes them; ScriptEmpty afterwards shows that none was left over. Look marks a
 * point in the script at which the screen is kept, and Looks gives these screens back in order.
 * The results are then read from the session or from the stored cards.
 */
#include <gtest/gtest.h>

#include "trainer/trainer.h"
#include "training_fixture.h"

namespace trainer {
namespace {

using OptionsTest = TrainingTest;

TEST_F(OptionsTest, ComparisonSwitchesFlipAndShowTheirTicks) {
  session_.settings.SetTraining(session::kIgnoreArticlesOff, true);
  Look().Key('G');
  Look().Key('I');
  Look().Key('A');
  Look().Key(key::kEsc);
  ComparisonOptionsDialog(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  const std::string first = Looks()[0].screen;
  EXPECT_TRUE(Shows(first, "Zurück                        [ESC]"));
  EXPECT_TRUE(Shows(first, "Groß- u. Kleinschreibung beachten   "));
  EXPECT_TRUE(Shows(first, "Infinitive und Artikel beachten     "));
  // Each screen is taken before the key queued with it, so number 2 shows the effect of G and I,
  // and number 3 that of A as well.
  EXPECT_TRUE(Shows(Looks()[2].screen, "Groß- u. Kleinschreibung beachten  √"));
  EXPECT_TRUE(Shows(Looks()[2].screen, "Infinitive und Artikel beachten    √"));
  EXPECT_TRUE(Shows(Looks()[3].screen, "Akzente beachten                   √"));
  const ComparisonSwitches switches = SwitchesOf(session_.settings);
  EXPECT_TRUE(switches.caseSensitive);
  EXPECT_FALSE(switches.ignoreArticles);
  EXPECT_TRUE(switches.accents);
  EXPECT_FALSE(switches.umlauts);
  EXPECT_FALSE(switches.blanks);
}

TEST_F(OptionsTest, ComparisonDialogClosesWithItsFirstLine) {
  // Z stands for the first line, Zurück, and closes the dialog as Esc does; the switch flipped
  // before it stays flipped.
  Term().Key('U').Key('Z');
  ComparisonOptionsDialog(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(SwitchesOf(session_.settings).umlauts);
}

TEST_F(OptionsTest, ArticleListIsEditedAndStoredWithOneBlank) {
  session_.box.layout.articles[2] = "das ";
  // The third line is only passed through, to show that an entry nobody edits keeps its text.
  Term().Type("der").Key(key::kDown).Key(key::kHome).Type("die   ").Key(key::kDown).Key(key::kEsc);
  EditArticleList(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(session_.box.layout.articles[0], "der ");
  EXPECT_EQ(session_.box.layout.articles[1], "die ");
  EXPECT_EQ(session_.box.layout.articles[2], "das ");
  // Whatever blanks were typed, one is stored at the end: "der" gains one and "die   " loses two.
  // An empty line therefore comes out as a single blank, not as an empty string.
  EXPECT_EQ(session_.box.layout.articles[3], " ");
  // The box keeps the list: it is written with the box.
  cardbox::CloseBox(session_.box);
  session_.box.layout = cardbox::LayoutRecord{};
  ASSERT_TRUE(cardbox::OpenBox(session_.box, session_.card,
                               {.lastCardWord = {}, .textImportPending = true}));
  EXPECT_EQ(session_.box.layout.articles[1], "die ");
}

// The list is an editor of its own: Up at its first line and Down or Enter at its last
// stay inside, so the letters typed next are words of the list, not hot letters of the
// Lernen menu; only Esc (or F10) closes it.
TEST_F(OptionsTest, ArticleListKeepsTheKeysAtItsEdges) {
  Term().Key(key::kUp).Type("b");
  Term().Key(key::kPgDn).Key(key::kDown).Key(key::kEnter).Type("z").Key(key::kF10);
  EditArticleList(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  const cardbox::ArticleList& articles = session_.box.layout.articles;
  EXPECT_EQ(articles.front(), "b ");
  EXPECT_EQ(articles.back().substr(0, 1), "z");
}

TEST_F(OptionsTest, GradeTableIsEditedRowByRow) {
  Look();
  // Ctrl+Y empties the field first; otherwise the digits would join the 92 already there.
  Term().Key(key::kCtrlY).Type("95").Key(key::kEnter);
  Term().Key(key::kCtrlY).Type("85").Key(key::kEnter);
  Term().Key(key::kUp);  // back from the third row to the second
  Term().Key(key::kCtrlY).Type("88").Key(key::kEnter);
  Term().Key(key::kCtrlY).Type("77").Key(key::kEsc);  // Esc keeps what was typed before
  GradeTableEditor(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  const std::string shown = Looks()[0].screen;
  EXPECT_TRUE(Shows(shown, "Sehr gut.....(1)  92_ %"));  // the field being edited
  EXPECT_TRUE(Shows(shown, "Gut..........(2)   80 %"));
  EXPECT_TRUE(Shows(shown, "Ungenügend...(6)   36 %"));
  // The second row holds 88, typed on the way back, instead of 85. The third keeps its 70, because
  // Esc drops the 77 that Enter had not yet confirmed.
  EXPECT_EQ(session_.box.layout.grades, (cardbox::GradeTable{95, 88, 70, 60, 50, 36}));
}

// Gives each of three cards 7 right and 3 wrong answers, so that a reset card can be told from an
// untouched one. The base SetUp must run first, as it prepares the session used here, and the
// cards are counted and the first one shown only when all are stored.
class ResetTest : public TrainingTest {
 protected:
  void SetUp() override {
    TrainingTest::SetUp();
    for (const char* word : {"eins", "zwei", "drei"}) {
      Add(word, "x");
      cardbox::CardRecord card = Stored(word);
      card.Richtig = 7;
      card.Falsch = 3;
      cardbox::ReplaceCard(session_.box.files, card, card.Vokabel);
    }
    cardbox::CountCards(session_.box.files);
    ShowFirstCard();
  }
};

TEST_F(ResetTest, EveryCardStartsAfresh) {
  Look().Key('J');
  Look().Key('J');
  // The two J answer the two questions; Enter closes the message at the end.
  Look().Key(key::kEnter);
  ResetStatistics(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(Shows(Looks()[0].screen, "Statistikinformationen auf \"null\" setzen?"));
  EXPECT_TRUE(Shows(Looks()[1].screen,
                    "Funktion kann nicht rückgängig gemacht werden. Dennoch fortfahren?"));
  EXPECT_TRUE(Shows(Looks()[2].screen, "Gesamte Statistikinfo dieser Datei auf \"null\" gesetzt."));
  EXPECT_FALSE(Shows(Looks()[2].screen, "Setze Statistik zurück. Moment..."))
      << "the walk's status is gone under the message";
  for (const char* word : {"eins", "zwei", "drei"}) {
    const cardbox::CardRecord card = Stored(word);
    EXPECT_EQ(card.Richtig, 0) << word;
    EXPECT_EQ(card.Falsch, 0) << word;
    EXPECT_EQ(card.LetzteAbfrage, "241224") << word;
  }
  // "drei" sorts before the other two and is the card on show. Its copy in the session must be
  // reset too, not just the stored record.
  EXPECT_EQ(session_.card.Vokabel, "drei");
  EXPECT_EQ(session_.card.Richtig, 0);
}

TEST_F(ResetTest, NoAtEitherQuestionChangesNothing) {
  // The first run ends at the first question; the second gets past it with J and ends at the
  // second question with Esc.
  Term().Key('N');
  ResetStatistics(session_);
  Term().Key('J').Key(key::kEsc);
  ResetStatistics(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(Stored("zwei").Richtig, 7);
}

TEST_F(ResetTest, EscStopsTheWalk) {
  // Esc is already waiting when the walk begins, so it stops before it changes a card: the sum
  // below is still 3 times 7, or 21.
  Term().Key('J').Key('J').Key(key::kEsc);
  Look().Key(key::kEnter);
  ResetStatistics(session_);
  EXPECT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(
      Shows(Looks()[0].screen, "Durch Anwender abgebrochen: nicht alles auf \"null\" gesetzt!"));
  EXPECT_FALSE(Shows(Looks()[0].screen, "Setze Statistik zurück. Moment..."));
  EXPECT_EQ(Stored("eins").Richtig + Stored("zwei").Richtig + Stored("drei").Richtig, 21);
}

}  // namespace
}  // namespace trainer
