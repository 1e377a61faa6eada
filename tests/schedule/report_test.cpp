/*
 * Compares the one-line summary of a box and the tab-separated schedule table with their exact
 * text.
 */
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "schedule/schedule.h"

namespace schedule {
namespace {

TEST(DueLine, NamesTheBoxAndWhatIsLeftForToday) {
  DayPlan plan;
  plan.dueToday = 4;
  plan.overdue = 3;
  plan.freshCards = 50;
  // Seven cards are due and 50 new, but the room left today caps them at 5 and 20.
  plan.room = {5, 20};
  EXPECT_EQ(DueLine(Cp("ÜBUNG"), plan), "ÜBUNG: 5 fällig, 20 neu");
}

TEST(ScheduleTable, OneTabSeparatedLineACardInBoxOrder) {
  CardSchedule card;
  card.due = platform::DaysFromCivil(2027, 1, 8);
  card.lastReview = platform::DaysFromCivil(2027, 1, 5);
  card.memory = {2.3065, 2.118103};
  card.reviews = 1;
  // "neu" has no schedule: its days and memory values stay empty, its counts are 0.
  const std::string table = ScheduleTable({Cp("Bär"), "neu"}, {{Cp("Bär"), card}});
  EXPECT_EQ(table,
            "word\tdue\tstability\tdifficulty\treviews\tlapses\tlast_review\n"
            "Bär\t2027-01-08\t2.3065\t2.1181\t1\t0\t2027-01-05\n"
            "neu\t\t\t\t0\t0\t\n");
}

}  // namespace
}  // namespace schedule
