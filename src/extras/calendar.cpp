/*
 * Draws one month as a week grid and moves through the months by key until the user leaves.
 * ShowCalendar guards against a second run, saves the cursor state and hands control to Calendar,
 * whose loop draws, waits for a key and passes it to Page. Page changes the shown month only
 * through AddMonths or from the stored date of today, which keeps the month valid for the name
 * table and the day count. The date functions at the end rest on day numbers counted from 1
 * January 1970.
 */
#include "extras/calendar.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "tui/colors.h"
#include "tui/dialogs.h"
#include "tui/help.h"
#include "tui/keyreader.h"
#include "tui/keys.h"

namespace extras {

namespace {

namespace key = tui::key;

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;
// A month can touch six weeks: 31 days starting on a Sunday end in cell 6 + 30 = 36, and 36 / 7 is
// row 5 counted from 0.
constexpr int kWeekRows = 6;
constexpr int kInnerWidth = 26;
// The three further rows are the weekday header, a blank row and the line with today's date.
constexpr int kInnerHeight = kWeekRows + 3;
constexpr int kWeekCol = 2;      // inner column of the week number
constexpr int kFirstDayCol = 6;  // inner column of Monday's numbers
constexpr int kDayWidth = 3;

bool shown = false;

const char* const kMonthNames[12] = {"Januar",    "Februar", "März",     "April",
                                     "Mai",       "Juni",    "Juli",     "August",
                                     "September", "Oktober", "November", "Dezember"};
const char* const kDayNames[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A day or a week number, right-aligned in two cells.
std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? " " + text : text;
}

std::string Date(const platform::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", t.day, t.month, t.year);
  return text;
}

class Calendar {
 public:
  // The clock is read once, so the marked day and the Home key keep to the date at opening, even
  // past midnight.
  Calendar() : today_(tui::Keys().Clock().Now()), year_(today_.year), month_(today_.month) {}

  void Run() {
    tui::PushFooter(Cp("Kalender ║ ←→ +- Monat │ ↑↓ Bild↑↓ Jahr │ Pos1 Heute │ ESC Ende"));
    window_.Open(tui::CentredBox(kInnerWidth, kInnerHeight));
    for (;;) {
      Draw();
      const unsigned char k = tui::Keys().ReadKey();
      if (k == key::kEsc || k == key::kMouseRightButton) break;
      if (k == key::kF1) {
        tui::ShowHelp(tui::CurrentHelp());
        continue;
      }
      Page(k);
    }
    window_.Close();
    tui::PopFooter();
  }

 private:
  void Page(unsigned char k) {
    switch (k) {
      case key::kLeft:
      case '-':
        AddMonths(year_, month_, -1);
        break;
      case key::kRight:
      case '+':
        AddMonths(year_, month_, 1);
        break;
      case key::kUp:
      case key::kPgUp:
        AddMonths(year_, month_, -12);
        break;
      case key::kDown:
      case key::kPgDn:
        AddMonths(year_, month_, 12);
        break;
      case key::kHome:
        year_ = today_.year;
        month_ = today_.month;
        break;
      default:
        break;
    }
  }

  void Draw() {
    window_.SetTitle(
        Cp(" " + std::string(kMonthNames[month_ - 1]) + " " + std::to_string(year_) + " "));
    window_.ClearInside();
    // "KW " fills columns 2 to 4 and each name brings its own leading blank, so "Mo" starts at
    // column 6, as kFirstDayCol expects.
    std::string header = "KW ";
    for (const char* name : kDayNames) header += std::string(" ") + name;
    window_.Write(kWeekCol, 1, header);
    const int first = Weekday(year_, month_, 1);
    const int days = DaysInMonth(year_, month_);
    for (int day = 1; day <= days; ++day) {
      // Cells count from the Monday of the first week: with the 1st on a Thursday (3), day 5 is
      // cell 7, the Monday of the second row.
      const int cell = first + day - 1;
      const int row = 2 + cell / 7;
      // The number is due on Mondays, and also on the 1st, since the first row may begin later in
      // the week.
      if (cell % 7 == 0 || day == 1) {
        window_.Write(kWeekCol, row, TwoDigits(IsoWeek(year_, month_, day)));
      }
      const bool today = year_ == today_.year && month_ == today_.month && day == today_.day;
      const tui::ColorSettings& c = tui::Colors();
      window_.Write(kFirstDayCol + kDayWidth * (cell % 7), row, TwoDigits(day),
                    today ? tui::Attr(c.abarFore, c.abarBack) : window_.Spec().textAttr);
    }
    window_.Write(
        kWeekCol, kInnerHeight,
        "Heute: " + std::string(kDayNames[Weekday(today_.year, today_.month, today_.day)]) + " " +
            Date(today_));
  }

  // Must stay declared before year_ and month_, which are initialised from it.
  const platform::LocalTime today_;
  int year_;
  int month_;
  tui::Window window_;
};

}  // namespace

// The month must be 1..12; it indexes the table unchecked.
int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int Weekday(int year, int month, int day) {
  // 1 January 1970 was a Thursday.
  const std::int64_t days = platform::DaysFromCivil(year, month, day);
  // Day 0 gives 3, Thursday. The second remainder lifts negative results for dates before 1970:
  // day -4 gives -1, then 6, a Sunday.
  return static_cast<int>(((days + 3) % 7 + 7) % 7);
}

int IsoWeek(int year, int month, int day) {
  // The week belongs to the year of its Thursday.
  const std::int64_t thursday =
      platform::DaysFromCivil(year, month, day) + 3 - Weekday(year, month, day);
  int y = 0, m = 0, d = 0;
  platform::CivilFromDays(thursday, y, m, d);
  // Example: 1 January 2021 is a Friday, its week's Thursday is 31 December 2020, 365 days after 1
  // January 2020, so the week is 365 / 7 + 1 = 53.
  return static_cast<int>((thursday - platform::DaysFromCivil(y, 1, 1)) / 7 + 1);
}

void AddMonths(int& year, int& month, int delta) {
  // Counts months in one number, so a year's end needs no special case: January 2024 less one is
  // 24287, which is December 2023. Steps past either limit stop at January of year 1 or December
  // 9999.
  const int index = std::clamp(year * 12 + month - 1 + delta, kFirstYear * 12, kLastYear * 12 + 11);
  year = index / 12;
  month = index % 12 + 1;
}

void ShowCalendar() {
  if (shown) return;
  shown = true;
  tui::Screen& screen = tui::Scr();
  const bool cursor = screen.CursorVisible();
  screen.ShowCursor(false);
  Calendar().Run();
  screen.ShowCursor(cursor);
  shown = false;
}

bool CalendarShown() {
  return shown;
}

}  // namespace extras
