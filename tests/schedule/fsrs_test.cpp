/*
 * Feeds fixed answers and memory states into NextSchedule, Review, Retrievability and RateAnswer
 * and compares the results with known values or with each other. The parameterized suite replays
 * whole review histories, so an error in one step also shows in the steps built on it. The
 * remaining tests pin single rules: one schedule change a day, ordered and capped intervals, the
 * effect of the desired retention, and how a typed answer becomes a rating.
 */
#include <gtest/gtest.h>

#include <vector>

#include "schedule/schedule.h"

namespace schedule {
namespace {

constexpr Rating A = Rating::kAgain;
constexpr Rating H = Rating::kHard;
constexpr Rating G = Rating::kGood;

// One answer and the state expected after it. The interval counts days from this answer to the
// next due day, not from the first review.
struct Step {
  Rating rating;
  int interval;
  double stability;
  double difficulty;
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

// First review on day 0, each later one on the day it falls due; the values of the
// reference scheduler in long-term mode with the default parameters.
const Sequence kSequences[] = {
    {"GoodGoodGoodAgainGoodHard",
     {{G, 3, 2.3065, 2.1181},
      {G, 14, 13.8269, 2.1112},
      {G, 57, 56.9567, 2.1043},
      {A, 3, 3.1881, 7.3900},
      {G, 8, 8.0808, 7.3778},
      {H, 15, 14.7286, 8.2445}}},
    {"AgainAgainGoodGood",
     {{A, 1, 0.2120, 6.4133},
      {A, 1, 0.1009, 8.8063},
      {G, 3, 0.6832, 8.7927},
      {G, 3, 2.7511, 8.7792}}},
    {"HardGoodGoodGoodGood",
     {{H, 2, 1.2931, 5.1122},
      {G, 7, 6.5747, 5.1023},
      {G, 23, 22.5340, 5.0924},
      {G, 66, 65.8455, 5.0825},
      {G, 171, 170.5151, 5.0727}}},
};

// GoogleTest finds this by argument-dependent lookup and prints the name when a parameter fails,
// in place of a dump of the struct's bytes.
void PrintTo(const Sequence& sequence, std::ostream* out) {
  *out << sequence.name;
}

class ReferenceSequence : public testing::TestWithParam<Sequence> {};

TEST_P(ReferenceSequence, GivesTheReferenceDueDatesAndStabilities) {
  const Parameters parameters;
  // A null schedule means a card never answered before, so the first step takes the path for new
  // cards.
  const CardSchedule* current = nullptr;
  CardSchedule card;
  std::int64_t today = 20000;
  int n = 0;
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE(testing::Message() << "review " << ++n);
    const std::optional<CardSchedule> next = NextSchedule(parameters, current, step.rating, today);
    ASSERT_TRUE(next.has_value());
    card = *next;
    // The pointer stays on the same object for the rest of the loop; the result is copied out of
    // the optional first, so NextSchedule never writes into the schedule it is reading.
    current = &card;
    EXPECT_EQ(card.due - today, step.interval);
    // The table has four decimals, so half a unit of the last one is the widest deviation that
    // rounding explains.
    EXPECT_NEAR(card.memory.stability, step.stability, 0.00005);
    EXPECT_NEAR(card.memory.difficulty, step.difficulty, 0.00005);
    EXPECT_EQ(card.lastReview, today);
    // The next answer falls exactly on the due day: the first sequence runs on days 20000, 20003,
    // 20017, 20074 and so on.
    today = card.due;
  }
  EXPECT_EQ(card.reviews, n);
}

INSTANTIATE_TEST_SUITE_P(Fsrs6, ReferenceSequence, testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NextSchedule, OnlyTheFirstAnswerOfADayMovesTheScheduleAndLapsesCountForgottenCards) {
  const Parameters parameters;
  const CardSchedule first = *NextSchedule(parameters, nullptr, Rating::kAgain, 100);
  EXPECT_EQ(first.lapses, 0);  // a new card cannot be forgotten
  // The same day as the first answer gives no new schedule, even though the rating is better.
  EXPECT_FALSE(NextSchedule(parameters, &first, Rating::kGood, 100).has_value());
  const CardSchedule good = *NextSchedule(parameters, &first, Rating::kGood, 101);
  const CardSchedule lapse = *NextSchedule(parameters, &good, Rating::kAgain, good.due);
  EXPECT_EQ(lapse.lapses, 1);
  EXPECT_EQ(lapse.reviews, 3);
}

TEST(Review, KeepsTheIntervalsOfTheRatingsApartAndWithinTheMaximum) {
  Parameters parameters;
  // Little stability and high difficulty make the intervals so short that rounding to whole days
  // could merge them; the loop below demands strictly rising values.
  const MemoryState young{0.5, 9.5};
  std::vector<int> intervals;
  for (Rating r : {Rating::kAgain, Rating::kHard, Rating::kGood, Rating::kEasy}) {
    intervals.push_back(Review(parameters, young, 1, r).intervalDays);
  }
  for (std::size_t i = 1; i < intervals.size(); ++i) EXPECT_LT(intervals[i - 1], intervals[i]);
  parameters.maximumInterval = 30;
  // A card this stable would wait far longer than 30 days, so the result is the cap itself.
  EXPECT_EQ(Review(parameters, MemoryState{400, 2}, 400, Rating::kGood).intervalDays, 30);
}

TEST(Review, AHigherDesiredRetentionGivesShorterIntervals) {
  Parameters loose;
  loose.desiredRetention = 0.70;
  Parameters strict;
  strict.desiredRetention = 0.99;
  const MemoryState memory{20, 5};
  EXPECT_GT(Review(loose, memory, 20, Rating::kGood).intervalDays,
            Review(Parameters{}, memory, 20, Rating::kGood).intervalDays);
  EXPECT_LT(Review(strict, memory, 20, Rating::kGood).intervalDays,
            Review(Parameters{}, memory, 20, Rating::kGood).intervalDays);
  // Stability is the number of days after which the chance of recall has dropped to 90 %, so equal
  // elapsed time and stability must give 0.9.
  EXPECT_NEAR(Retrievability(Parameters{}, 20, 20), 0.9, 1e-9);
}

TEST(RateAnswer, TypedAnswersGiveTheRating) {
  struct Case {
    AnswerOutcome outcome;
    Rating rating;
  };
  // A wrong result is kAgain whatever the attempt number; among right ones, a second attempt or an
  // answer accepted afterwards lowers kGood to kHard.
  const Case cases[] = {
      {{.right = true, .attempt = 1}, Rating::kGood},
      {{.right = true, .attempt = 2}, Rating::kHard},
      {{.right = true, .attempt = 1, .acceptedAsRight = true}, Rating::kHard},
      {{.right = false, .attempt = 3}, Rating::kAgain},
      {{.right = false, .attempt = 1}, Rating::kAgain},  // given up with an empty answer
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RateAnswer(c.outcome), c.rating)
        << c.outcome.right << " " << c.outcome.attempt << " " << c.outcome.acceptedAsRight;
  }
}

}  // namespace
}  // namespace schedule
