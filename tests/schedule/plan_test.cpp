/*
 * Checks the two halves of planning a day: PlanDay counts what is due, new and still to come, and
 * PlanPool picks the words to ask. Both take the words in box order, the schedules by word and the
 * current day, so a word without a schedule is a new card and a schedule without a word is
 * ignored. Random choice comes in through a draw function, which lets the tests fix or vary the
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "schedule/schedule.h"

namespace schedule {
namespace {

// The date itself does not matter; all schedules are set relative to it.
constexpr std::int64_t kToday = 20100;

// With a review count of 1 and the last review today, a card counts as started today; a higher
// count makes it a repeated one.
CardSchedule Scheduled(std::int64_t due, double stability, std::int64_t lastReview,
                       int reviews = 3) {
  CardSchedule card;
  card.due = due;
  card.memory = {stability, 5};
  card.lastReview = lastReview;
  card.reviews = reviews;
  return card;
}

// Draws the first of what is left, so the shuffle keeps box order.
std::uint32_t FirstLeft(std::uint32_t) {
  return 0;
}

class PlanFixture : public testing::Test {
 protected:
  // Box order a..h: three due (c overdue longest by its chance to recall), one due in
  // two days, one in twenty, three new.
  std::vector<std::string> words_{"a", "b", "c", "d", "e", "f", "g", "h"};
  // Days since the last review against stability give the order of asking: c 7 to 2, d 31 to 30, b
  // 10 to 10, so c has the lowest chance of recall and b the highest.
  Schedules schedules_{
      {"b", Scheduled(kToday, 10, kToday - 10)},      // due today
      {"c", Scheduled(kToday - 5, 2, kToday - 7)},    // overdue, little stability
      {"d", Scheduled(kToday - 1, 30, kToday - 31)},  // overdue, much stability
      {"e", Scheduled(kToday + 2, 5, kToday - 3)},
      {"f", Scheduled(kToday + 20, 40, kToday - 20)},
      {"gone", Scheduled(kToday - 3, 1, kToday - 4)},  // no longer in the box
  };
};

TEST_F(PlanFixture, TheWindowCountsTheBoxsCardsAndTheComingFortnight) {
  const DayPlan plan = PlanDay(words_, schedules_, kToday, PlanLimits{});
  EXPECT_EQ(plan.dueToday, 1);
  EXPECT_EQ(plan.overdue, 2);
  EXPECT_EQ(plan.freshCards, 3);
  // The words b to f; "gone" has a schedule but is not in the word list.
  EXPECT_EQ(plan.learned, 5);
  EXPECT_EQ(plan.DueToAsk(), 3);
  EXPECT_EQ(plan.FreshToAsk(), 3);
  std::array<int, 14> coming{};
  coming[1] = 1;  // e, the day after tomorrow; f lies beyond the fortnight
  EXPECT_EQ(plan.coming, coming);
  // The next due day lies after today, so the cards already due or overdue do not determine it.
  EXPECT_EQ(plan.nextDueDay, kToday + 2);
  EXPECT_EQ(plan.nextDueCount, 1);
}

TEST_F(PlanFixture, DueCardsComeLowestChanceFirstThenNewCardsUpToTheLimits) {
  const Parameters parameters;
  TodaysRoom room{10, 10};
  EXPECT_EQ(PlanPool(parameters, words_, schedules_, kToday, room, FirstLeft),
            (std::vector<std::string>{"c", "d", "b", "a", "g", "h"}));
  // Reviews come first in the braces, new cards second: two of the three due cards and one of the
  // three new ones.
  room = {2, 1};
  EXPECT_EQ(PlanPool(parameters, words_, schedules_, kToday, room, FirstLeft),
            (std::vector<std::string>{"c", "d", "a"}));
  room = {0, 0};
  EXPECT_TRUE(PlanPool(parameters, words_, schedules_, kToday, room, FirstLeft).empty());
}

TEST_F(PlanFixture, OnlyTheMarkedCardsNarrowThePool) {
  const std::vector<std::string> marked{"b", "e", "h"};
  // The word e is marked but is neither due nor new, so it drops out.
  const std::vector<std::string> pool =
      PlanPool(Parameters{}, marked, schedules_, kToday, {10, 10}, FirstLeft);
  EXPECT_EQ(pool, (std::vector<std::string>{"b", "h"}));
  const DayPlan plan = PlanDay(marked, schedules_, kToday, PlanLimits{});
  EXPECT_EQ(plan.DueToAsk() + plan.FreshToAsk(), 2);
}

TEST_F(PlanFixture, NewCardsAreDrawnAtRandomEachOnce) {
  std::vector<std::string> many;
  for (int i = 0; i < 50; ++i) many.push_back("w" + std::to_string(i));
  std::uint32_t state = 7;
  // A fixed seed makes the draws repeatable. The shift skips the low bits, which repeat quickly in
  // such a generator, and the remainder keeps the result below n.
  const Draw draw = [&state](std::uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  const std::vector<std::string> pool = PlanPool(Parameters{}, many, {}, kToday, {0, 20}, draw);
  ASSERT_EQ(pool.size(), 20u);
  // A set drops duplicates, so a full 20 proves that no card was drawn twice.
  EXPECT_EQ(std::set<std::string>(pool.begin(), pool.end()).size(), 20u);
  EXPECT_NE(std::vector<std::string>(many.begin(), many.begin() + 20), pool);
}

TEST(PlanDay, TodaysAnswersUseUpTheDaysLimits) {
  const std::vector<std::string> words{"started", "reviewed", "due", "new1", "new2"};
  // "started" uses up one new card of today and "reviewed" one review; "due" was last answered
  // nine days ago and uses up nothing.
  const Schedules schedules{
      {"started", Scheduled(kToday + 1, 1, kToday, 1)},
      {"reviewed", Scheduled(kToday + 5, 9, kToday, 4)},
      {"due", Scheduled(kToday, 9, kToday - 9, 2)},
  };
  const DayPlan plan = PlanDay(words, schedules, kToday, {.newPerDay = 2, .reviewsPerDay = 1});
  // Two allowed less one started leaves 1; for reviews, one less one leaves 0, so the due card has
  // to wait.
  EXPECT_EQ(plan.room.fresh, 1);
  EXPECT_EQ(plan.room.reviews, 0);
  EXPECT_EQ(plan.FreshToAsk(), 1);
  EXPECT_EQ(plan.DueToAsk(), 0);
  // The two zeros differ: no review limit at all, but no new cards.
  const DayPlan unlimited = PlanDay(words, schedules, kToday, {.newPerDay = 0, .reviewsPerDay = 0});
  EXPECT_EQ(unlimited.DueToAsk(), 1);
  EXPECT_EQ(unlimited.FreshToAsk(), 0);
}

TEST(RetentionPercent, RoundsTheShareOfRightFirstAnswers) {
  // Without answers there is no share to compute, and -1 stands for that. Otherwise 2 right of 3
  // is 66.7 and rounds to 67.
  EXPECT_EQ(RetentionPercent(0, 0), -1);
  EXPECT_EQ(RetentionPercent(3, 2), 67);
  EXPECT_EQ(RetentionPercent(8, 8), 100);
}

}  // namespace
}  // namespace schedule
