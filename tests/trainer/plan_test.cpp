// The learning plan in training runs: every answer rated and logged, the "Plan" draw
// principle with its window, and the list of the cards missed at the end of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "schedule/schedule.h"
#include "support/plan_file.h"
#include "trainer/planwindow.h"
#include "trainer/trainer.h"
#include "training_fixture.h"

namespace trainer {
namespace {

// One seed for every run, so whatever is left to chance in the draw comes out the same each time.
constexpr std::uint64_t kSeed = 42;

// What sqlite3 shows of the box's plan.
std::string Query(const std::string& sql) {
  return testsupport::QueryPlanFile("TEST.LRN", sql);
}

// Before each Run() a test queues all the keys that run will need, and Run() uses them up.
// ScriptEmpty() afterwards shows that the run asked for as many keys as expected.
class PlanRunTest : public TrainingTest {
 protected:
  void Run() { RunTraining(session_, kSeed); }
  // Taken from the terminal's clock at the moment of the call, so the value moves on once a test
  // has set the clock to a later day.
  std::int64_t Today() { return schedule::DayOf(Term().Clock().Now()); }
  // Closes the end message alone. After a run that left missed cards the script needs one more
  // key, for their list.
  void Ending() { Look().Key(key::kEnter); }

  // Schedules written into TEST.LRN before the run.
  void Plan(const schedule::Schedules& schedules) {
    schedule::LearnFile file;
    std::vector<std::string> why;
    ASSERT_TRUE(file.OpenToWrite("TEST.LRN", why));
    ASSERT_TRUE(file.Store(schedules));
  }
  schedule::CardSchedule DueOn(std::int64_t due, double stability) {
    schedule::CardSchedule card;
    card.due = due;
    card.memory = {stability, 5};
    card.reviews = 2;
    // The last review lies one stability before the due day, so a card due today with stability 9
    // was last seen nine days ago. A fraction of a day is cut off.
    card.lastReview = due - static_cast<std::int64_t>(stability);
    return card;
  }
  // The translation shown in a look, where the word is asked.
  static bool Asks(const std::string& screen, const std::string& translation) {
    // Label and translation must stand side by side, so a translation that is hidden or belongs to
    // another card doesn't match. The blank at the end keeps out a longer one with the same
    // beginning.
    return Shows(screen, "Übersetzungen." + translation + " ");
  }
};

// Three runs on one card. The log gets a row for each of them, but only the first and the third
// move the schedule.
TEST_F(PlanRunTest, EveryRunRatesItsAnswersAndOnlyTheFirstOfADayMovesTheSchedule) {
  session_.settings.attempts = 3;
  Add("Hund", "dog");
  Answer("hund");  // right at once: Good, due in three days
  Term().Key(key::kEnter);
  Ending();
  Run();
  ASSERT_TRUE(Term().ScriptEmpty());
  const std::string first = schedule::DayText(Today());
  EXPECT_EQ(Query("SELECT word, due, reviews, lapses, last_review FROM schedule"),
            "Hund|" + schedule::DayText(Today() + 3) + "|1|0|" + first + "\n");

  // The same day a wrong answer is only logged.
  Answer("x");
  Term().Key(key::kEnter);
  Answer("y");
  Term().Key(key::kEnter);
  Answer("z");
  Term().Key(key::kEnter);
  Ending();
  Look().Key(key::kEsc);  // the list of the card missed
  Run();
  ASSERT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(Query("SELECT reviews, due FROM schedule"),
            "1|" + schedule::DayText(Today() + 3) + "\n");

  // Three days on, right at the second attempt: Hard.
  platform::LocalTime later = Term().Clock().Now();
  // The clock starts on 24.12.2024, so adding 3 to the day gives the 27th and needs no carry into
  // the next month.
  Term().Clock().SetNow({later.year, later.month, later.day + 3, 9, 0, 0});
  Answer("x");
  Term().Key(key::kEnter);
  Answer("hund");
  Term().Key(key::kEnter);
  Ending();
  Run();
  ASSERT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(Query("SELECT reviews, lapses, last_review FROM schedule"),
            "2|0|" + schedule::DayText(Today()) + "\n");
  // Hard after Good on the day it fell due: 2.3065 days of stability grow to 9.2349.
  EXPECT_EQ(Query("SELECT round(stability, 4), due FROM schedule"),
            "9.2349|" + schedule::DayText(Today() + 9) + "\n");
  // Right at once gives 1 attempt and rating 3, three wrong answers give 3 and rating 1, right at
  // the second attempt gives 2 and rating 2. The last column is 0 for the middle row alone, the
  // run that left the schedule as it was.
  EXPECT_EQ(Query("SELECT word, direction, attempts, rating, scheduled FROM review_log"),
            "Hund|1|1|3|1\nHund|1|3|1|0\nHund|1|2|2|1\n");
}

TEST_F(PlanRunTest, ASchedulesWhoseCardIsGoneIsDroppedAtTheNextRun) {
  Add("Hund", "dog");
  // "weg" has a schedule but no card. "Hund" isn't due for two days, yet it is asked, since this
  // test doesn't choose the plan principle, and its reviews go from 2 to 3.
  Plan({{"Hund", DueOn(Today() + 2, 3)}, {"weg", DueOn(Today(), 3)}});
  Answer("hund");
  Term().Key(key::kEnter);
  Ending();
  Run();
  ASSERT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(Query("SELECT word, reviews FROM schedule"), "Hund|3\n");
}

TEST_F(PlanRunTest, AnAnswerAcceptedWithRCountsAsHard) {
  Add("Hund", "dog");
  Answer("wauwau");
  Term().Key('R');
  Look().Key('j');  // "Soll Ihre Eingabe als richtig vermerkt werden?"
  Ending();
  Run();
  ASSERT_TRUE(Term().ScriptEmpty());
  EXPECT_EQ(Query("SELECT rating FROM review_log"), "2\n");
  // A plain right answer at the first attempt falls due in three days, as in the first test; the
  // lower rating brings the card back after two.
  EXPECT_EQ(Query("SELECT due FROM schedule"), schedule::DayText(Today() + 2) + "\n");
}

TEST_F(PlanRunTest, PlanAsksTheMostOverdueFirstThenNewCardsUpToTheLimit) {
  session_.settings.randomPrinciple = 3;
  session_.settings.planNewPerDay = 1;
  for (const char* word : {"alt", "heute", "spaeter", "neu1", "neu2"}) {
    Add(word, std::string("t-") + word);
  }
  // Counted from its last review "alt" is 5 days old at a stability of 1 and "heute" 20 days at
  // 20, so "alt" comes first. "spaeter" isn't due and stays out; with one new card allowed, the
  // run has three questions.
  Plan({{"alt", DueOn(Today() - 4, 1)},
        {"heute", DueOn(Today(), 20)},
        {"spaeter", DueOn(Today() + 5, 10)}});
  Look().Key(key::kEnter);  // the plan window
  for (int i = 0; i < 3; ++i) {
    Look();
    Answer("?");
    Term().Key(key::kEnter);
  }
  Ending();
  Look().Key(key::kEsc);
  Run();
  ASSERT_TRUE(Term().ScriptEmpty());
  const std::string window = Looks()[0].screen;
  EXPECT_TRUE(Shows(window, "Lernplan")) << window;
  EXPECT_TRUE(Shows(window, "Heute fällig                 1")) << window;
  EXPECT_TRUE(Shows(window, "Überfällig                   1")) << window;
  EXPECT_TRUE(Shows(window, "Neu heute                    1")) << window;
  EXPECT_TRUE(Shows(window, "Gelernt bisher               3")) << window;
  EXPECT_TRUE(Shows(window, "Behalten (30 Tage)           -")) << window;
  EXPECT_TRUE(Asks(Looks()[1].screen, "t-alt")) << Looks()[1].screen;
  EXPECT_TRUE(Shows(Looks()[1].screen, "      1. Abfrage von      3 "));
  EXPECT_TRUE(Asks(Looks()[2].screen, "t-heute")) << Looks()[2].screen;
  EXPECT_TRUE(Asks(Looks()[3].screen, "t-neu1") || Asks(Looks()[3].screen, "t-neu2"));
}

TEST_F(PlanRunTest, EscInThePlanWindowGoesBackAndNothingDueSaysWhenCardsFallDue) {
  session_.settings.randomPrinciple = 3;
  session_.settings.planNewPerDay = 0;
  Add("eins", "one");
  Add("zwei", "two");
  Plan({{"eins", DueOn(Today() + 3, 5)}, {"zwei", DueOn(Today() + 3, 8)}});
  Look().Key(key::kEsc);
  Run();
  ASSERT_TRUE(Term().ScriptEmpty());
  // The only look is the plan window itself: after Esc there is no end message to close.
  EXPECT_EQ(Looks().size(), 1u);

  // The look of the first run is kept, so this window is Looks()[1] and the message Looks()[2].
  Look().Key(key::kEnter);
  Look().Key(key::kEnter);  // the message
  Run();
  ASSERT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(Shows(Looks()[2].screen, "Heute ist keine Karte fällig."));
  EXPECT_TRUE(Shows(Looks()[2].screen, "Am 27.12.2024 werden 2 Karten fällig."))
      << Looks()[2].screen;
  EXPECT_FALSE(Shows(Looks()[2].screen, "Abfrage von"));
}

TEST_F(PlanRunTest, EInThePlanWindowSetsTheRetentionAndTheDailyLimits) {
  session_.settings.randomPrinciple = 3;
  Add("eins", "one");
  Look().Key('e');
  Term().Type("50").Key(key::kEnter);
  Look().Key(key::kEnter);  // out of range
  // Typing overwrites the number from its first digit on.
  Term().Type("85").Key(key::kEnter);
  Term().Type("00").Key(key::kEnter);
  // The zero in front is needed because the field has three digits: a 50 typed over 200 would
  // leave 500.
  Term().Type("050").Key(key::kEnter);
  Look().Key(key::kEsc);  // the window again, with no new card today
  Run();
  ASSERT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(
      Shows(Looks()[1].screen, "Das Behaltensziel muss zwischen 70 und 99 Prozent liegen."));
  EXPECT_EQ(session_.settings.planRetention, 85);
  EXPECT_EQ(session_.settings.planNewPerDay, 0);
  EXPECT_EQ(session_.settings.planReviewLimit, 50);
  EXPECT_TRUE(Shows(Looks()[2].screen, "Neu heute                    0")) << Looks()[2].screen;
}

TEST_F(PlanRunTest, TheCardsMissedAreListedAndWAsksJustThese) {
  session_.settings.randomPrinciple = 3;
  session_.settings.SetTraining(session::kQuickTraining, true);
  Add("eins", "one");
  Add("zwei", "two");
  Add("drei", "three");
  // Days since the last review over stability give 4/1 for "eins", 5/4 for "drei" and 9/9 for
  // "zwei". The larger the quotient, the lower the chance to recall, hence the order in which the
  // script answers.
  Plan({{"eins", DueOn(Today() - 3, 1)},
        {"zwei", DueOn(Today(), 9)},
        {"drei", DueOn(Today() - 1, 4)}});
  Term().Key(key::kEnter);  // the plan window: eins, drei, zwei by their chance to recall
  Answer("x");
  Term().Key(key::kEnter);
  Answer("y");
  Term().Key(key::kEnter);
  Answer("zwei");
  Ending();
  Look().Key(key::kDown).Key(key::kEnter);  // the second card missed
  Look().Key(key::kEnter);                  // back to the list
  Look().Key('w');
  Look();
  // The second run takes the missed cards in the order of the list and opens no plan window first.
  Answer("eins");
  Answer("drei");
  Ending();
  Run();
  ASSERT_TRUE(Term().ScriptEmpty());
  const std::string list = Looks()[1].screen;
  EXPECT_TRUE(Shows(list, "Falsch beantwortet")) << list;
  EXPECT_TRUE(Shows(list, "║ eins                           │ one ")) << list;
  EXPECT_TRUE(Shows(list, "║ drei                           │ three ")) << list;
  EXPECT_FALSE(Shows(list, "zwei"));
  EXPECT_TRUE(Shows(Looks()[2].screen, "Vokabel.......drei ")) << Looks()[2].screen;
  EXPECT_TRUE(Shows(Looks()[4].screen, "      1. Abfrage von      2 ")) << Looks()[4].screen;
  // The second run had no wrong answer: no list after its end.
  EXPECT_TRUE(Shows(Looks().back().screen, "Das Training ist beendet."));
}

TEST_F(PlanRunTest, ADamagedPlanIsReportedAndTheRunGoesOnWithoutIt) {
  Add("Hund", "dog");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // run opens the file.
  std::ofstream("TEST.LRN") << "kaputt, keine Datenbank ......................................";
  Look().Key(key::kEnter);
  Answer("hund");
  Term().Key(key::kEnter);
  Ending();
  Run();
  ASSERT_TRUE(Term().ScriptEmpty());
  EXPECT_TRUE(Shows(Looks()[0].screen, "Der Lernplan \"TEST.LRN\" ist beschädigt."))
      << Looks()[0].screen;
  EXPECT_TRUE(Shows(Looks()[0].screen, "Die Kartei wird in diesem Lauf ohne Lernplan trainiert."));
  EXPECT_EQ(Stored("Hund").Richtig, 1);
}

TEST(PlanWindow, TheChartShowsTheComingFortnightInHalfBlocks) {
  PlanView view;
  view.today = platform::DaysFromCivil(2027, 1, 5);
  // The first entry is tomorrow, the 6th. With a peak of 8, four rows of two half blocks make one
  // half block per card: 8 fills all four rows, 4 fills two, 2 fills one, and 1 is a single lower
  // half.
  view.plan.coming = {8, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
  view.plan.learned = 40;
  view.retentionPercent = 87;
  const std::vector<std::string> chart = PlanChart(view);
  ASSERT_EQ(chart.size(), 5u);
  EXPECT_EQ(platform::cp437::ToUtf8(chart[0]), " ██                                        ");
  EXPECT_EQ(platform::cp437::ToUtf8(chart[1]), " ██                                        ");
  EXPECT_EQ(platform::cp437::ToUtf8(chart[2]), " ██ ██                                     ");
  EXPECT_EQ(platform::cp437::ToUtf8(chart[3]), " ██ ██ ▄▄                               ██ ");
  EXPECT_EQ(chart[4], " 06 07 08 09 10 11 12 13 14 15 16 17 18 19 ");
  EXPECT_EQ(platform::cp437::ToUtf8(PlanLines(view)[4]), " Behalten (30 Tage)          87 %");
}

}  // namespace
}  // namespace trainer
