#include "extras/calendar.h"

#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialog_snapshots.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

namespace key = tui::key;
using dialog_test::kLook;
using dialog_test::Snapshots;

TEST(CalendarDates, WeekdaysMonthLengthsAndWeeks) {
  struct Case {
    int year, month, day, weekday, week;
  };
  const Case cases[] = {
      {2000, 1, 1, 5, 52},   // a Saturday in the last week of 1999
      {2024, 2, 29, 3, 9},   // a Thursday
      {2024, 12, 30, 0, 1},  // a Monday already in the first week of 2025
      {2021, 1, 3, 6, 53},   // a Sunday in the 53rd week of 2020
      {1970, 1, 1, 3, 1},    // the day the arithmetic counts from
      {1600, 3, 1, 2, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "." + std::to_string(c.month) + "." +
                 std::to_string(c.year));
    EXPECT_EQ(extras::Weekday(c.year, c.month, c.day), c.weekday);
    EXPECT_EQ(extras::IsoWeek(c.year, c.month, c.day), c.week);
  }
  EXPECT_EQ(extras::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(extras::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(extras::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(extras::DaysInMonth(2023, 2), 28);
  EXPECT_EQ(extras::DaysInMonth(2023, 12), 31);
  EXPECT_EQ(extras::DaysInMonth(2023, 11), 30);
}

TEST(CalendarDates, MonthsPageAcrossYearsAndStayWithinFourDigits) {
  int year = 2024, month = 12;
  extras::AddMonths(year, month, 1);
  EXPECT_EQ(year * 100 + month, 202501);
  extras::AddMonths(year, month, -2);
  EXPECT_EQ(year * 100 + month, 202411);
  extras::AddMonths(year, month, -12);
  EXPECT_EQ(year * 100 + month, 202311);
  year = 1, month = 1;
  extras::AddMonths(year, month, -1);
  EXPECT_EQ(year * 100 + month, 101);
  year = 9999, month = 12;
  extras::AddMonths(year, month, 12);
  EXPECT_EQ(year * 100 + month, 999912);
}

class CalendarTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    tui::Scr().SetCursor(5, 7);
    tui::Scr().ShowCursor(true);
  }
  void SetToday(int year, int month, int day) {
    term_.Clock().SetNow({year, month, day, 12, 0, 0});
  }
  static std::string Shown(std::size_t snapshot) { return Snapshots().at(snapshot); }
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One whole inner row of the calendar window, between its side frames.
std::string Row(const std::string& inner) {
  return "║" + inner + "║";
}

TEST_F(CalendarTest, OpensOnTodayWithTheRightWeekdaysAndRestoresTheScreen) {
  const platform::ScreenImage before = tui::Scr().Image();
  SetToday(2000, 1, 1);
  term_.Wait(kLook).Key(key::kEsc);
  extras::ShowCalendar();
  const std::string shown = Shown(0);
  EXPECT_TRUE(Contains(shown, " Januar 2000 ")) << shown;
  EXPECT_TRUE(Contains(shown, Row(" KW  Mo Di Mi Do Fr Sa So "))) << shown;
  // 1 and 2 January stand under Saturday and Sunday of week 52; 3 January opens week 1.
  EXPECT_TRUE(Contains(shown, Row(" 52                  1  2 "))) << shown;
  EXPECT_TRUE(Contains(shown, Row("  1   3  4  5  6  7  8  9 "))) << shown;
  EXPECT_TRUE(Contains(shown, Row("  5  31                   "))) << shown;
  EXPECT_TRUE(Contains(shown, "Heute: Sa 01.01.2000")) << shown;
  EXPECT_TRUE(Contains(shown, "25|Kalender ║")) << shown;
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
  EXPECT_TRUE(tui::Scr().CursorVisible());
  EXPECT_EQ(tui::Scr().CursorCol(), 5);
  EXPECT_FALSE(extras::CalendarShown());
}

TEST_F(CalendarTest, LeapDayIsAThursdayAndTodayIsHighlighted) {
  SetToday(2024, 2, 29);
  term_.Wait(kLook).Key(key::kEsc);
  // The highlight is read while the calendar is open: the tick hook looks at the cells.
  int todayAttr = -1;
  tui::Keys().SetTickHook(nullptr);
  static int* seen;
  seen = &todayAttr;
  tui::Keys().SetTickHook([] {
    for (int row = 1; row <= tui::kRows; ++row) {
      const std::string text = tui::Scr().ReadText(1, row, tui::kCols);
      const std::size_t at = text.find(" 9  26 27 28 29");
      if (at != std::string::npos) *seen = tui::testing::ScreenAttr(static_cast<int>(at) + 14, row);
    }
    dialog_test::TakeSnapshot();
  });
  extras::ShowCalendar();
  const std::string shown = Shown(0);
  EXPECT_TRUE(Contains(shown, " Februar 2024 ")) << shown;
  EXPECT_TRUE(Contains(shown, Row("  5            1  2  3  4 ")))
      << shown;  // 1 February a Thursday
  EXPECT_TRUE(Contains(shown, Row("  9  26 27 28 29          "))) << shown;
  EXPECT_TRUE(Contains(shown, "Heute: Do 29.02.2024")) << shown;
  EXPECT_EQ(todayAttr, tui::Attr(tui::Colors().abarFore, tui::Colors().abarBack));
}

TEST_F(CalendarTest, PagesByMonthAndYearAcrossTheYearBoundary) {
  SetToday(2024, 12, 24);
  term_.Wait(kLook)
      .Key(key::kRight)
      .Wait(kLook)
      .Key('-')
      .Key('-')
      .Wait(kLook)
      .Key('+')
      .Key(key::kPgDn)
      .Wait(kLook)
      .Key(key::kUp)
      .Key(key::kUp)
      .Wait(kLook)
      .Key(key::kHome)
      .Wait(kLook)
      .Key(key::kEsc);
  extras::ShowCalendar();
  ASSERT_EQ(Snapshots().size(), 6u);
  const char* titles[] = {" Dezember 2024 ", " Januar 2025 ",   " November 2024 ",
                          " Dezember 2025 ", " Dezember 2023 ", " Dezember 2024 "};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Contains(Shown(i), titles[i])) << Shown(i);
  // 1 January 2025 is a Wednesday in week 1.
  EXPECT_TRUE(Contains(Shown(1), Row("  1         1  2  3  4  5 "))) << Shown(1);
  // A month that is not the current one has no highlighted day, but today stays below.
  EXPECT_TRUE(Contains(Shown(1), "Heute: Di 24.12.2024")) << Shown(1);
}

TEST_F(CalendarTest, CtrlF6InsideTheCalendarOpensNoSecondOne) {
  const platform::ScreenImage before = tui::Scr().Image();
  SetToday(2024, 12, 24);
  tui::Keys().SetCalendar(extras::ShowCalendar);
  term_.Wait(kLook).Key(key::kCtrlF6).Wait(kLook).Key(key::kEsc);
  // Opened as the menu entry does: the key reader's own guard is not set.
  extras::ShowCalendar();
  ASSERT_EQ(Snapshots().size(), 2u);
  EXPECT_EQ(Shown(0), Shown(1));
  EXPECT_TRUE(term_.ScriptEmpty());  // one Esc closed it
  EXPECT_EQ(tui::Scr().Image().cells, before.cells);
}

}  // namespace
