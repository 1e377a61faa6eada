/*
 * Checks the conversion between calendar dates and days since 1970-01-01, and the fake clock's
 * date arithmetic.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(Clock, CivilDaysRoundTrip) {
  EXPECT_EQ(platform::DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(platform::DaysFromCivil(2000, 3, 1), 11017);
  for (std::int64_t d = -1000; d < 40000; d += 37) {
    int y, m, day;
    platform::CivilFromDays(d, y, m, day);
    EXPECT_EQ(platform::DaysFromCivil(y, m, day), d);
  }
}

TEST(Clock, FakeClockRunsOverMidnight) {
  platform::FakeClock clock;
  clock.SetNow({1993, 12, 31, 23, 59, 58});
  // The step is in milliseconds: 58 s plus 7 s is 65 s, so every field rolls over.
  clock.Advance(7000);
  const auto t = clock.Now();
  EXPECT_EQ(t.year, 1994);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 5);
}
