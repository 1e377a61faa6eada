// Dates of the card statistics: today, the shown form and the order of two dates.
#include "cardbox/dates.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace cardbox {
namespace {

TEST(DatesTest, TodayComesFromTheProgramClockAsDDMMYY) {
  platform::FakeClock clock;
  clock.SetNow({1993, 12, 24, 10, 0, 0});
  EXPECT_EQ(TodayAsDDMMYY(clock), "241293");
  // A day and a month below 10 get a leading zero, which keeps the text at six characters.
  clock.SetNow({2026, 3, 7, 23, 59, 0});
  EXPECT_EQ(TodayAsDDMMYY(clock), "070326");
}

TEST(DatesTest, FormatDateShowsPointsOrTheNeverPlaceholder) {
  EXPECT_EQ(FormatDate("241293"), "24.12.93");
  EXPECT_EQ(FormatDate("000000"), "__.__.__");
  EXPECT_EQ(FormatDate(""), "__.__.__");
  // A text that is too short is shown as far as it goes, without a point at its end.
  EXPECT_EQ(FormatDate("0101"), "01.01");
}

TEST(DatesTest, DateIsAfterComparesDayNumbersAcrossTheCentury) {
  const struct {
    const char* a;
    const char* b;
    bool after;
  } cases[] = {
      {"020193", "010193", true},  {"010193", "020193", false}, {"010193", "010193", false},
      {"010293", "311293", false}, {"010194", "311293", true},  {"010100", "311299", true},
      {"311299", "010100", false}, {"010126", "241293", true},  {"000000", "010180", false},
      {"010180", "000000", true},  {"311293", "010194", false}, {"000000", "", false},
  };
  // The years 00 and 26 count as later than 93 and 99, so 010100 is after 311299. 000000 lies
  // before a real date and is level with the empty text, so neither of those two is after the
  // other.
  for (const auto& c : cases) EXPECT_EQ(DateIsAfter(c.a, c.b), c.after) << c.a << " " << c.b;
}

TEST(DatesTest, ValidDatesFollowTheCalendar) {
  // 000000 passes as the mark for no date, though the empty text does not. 290296 is a leap day;
  // 290297 below is none.
  for (const char* good : {"000000", "010100", "290296", "311299", "300426"}) {
    EXPECT_TRUE(IsValidDate(good)) << good;
  }
  for (const char* bad :
       {"", "0101", "320193", "001293", "011393", "290297", "310426", "3a0426", "31.12.99"}) {
    EXPECT_FALSE(IsValidDate(bad)) << bad;
  }
}

}  // namespace
}  // namespace cardbox
