/*
 * Makes, shows, orders and checks six-digit day, month and year strings without keeping any state.
 * Comparing turns both dates into plain numbers and puts up with malformed text, while the
 * validity check insists on six digits before it looks at the parts.
 */
#include "cardbox/dates.h"

#include <cstdio>

namespace cardbox {

namespace {

constexpr std::string_view kNever = "000000";

int TwoDigits(std::string_view text, std::size_t at) {
  int value = 0;
  for (std::size_t i = at; i < at + 2; ++i) {
    const char c = i < text.size() ? text[i] : '0';
    value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  return value;
}

int FullYear(int yy) {
  return yy >= 80 ? 1900 + yy : 2000 + yy;
}

// Months count as 31 days and years as 12 such months, so the numbers grow with every
// calendar day. A date never set lies before every other.
long DayNumber(std::string_view ddmmyy) {
  if (ddmmyy.empty() || ddmmyy == kNever) return 0;
  // The factors keep the order across the turn of a year: 311293 gives 1993 * 372 + 12 * 31 + 31 =
  // 741799, and 010194 gives 741800.
  return FullYear(TwoDigits(ddmmyy, 4)) * 372L + TwoDigits(ddmmyy, 2) * 31L + TwoDigits(ddmmyy, 0);
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::string TodayAsDDMMYY(platform::Clock& clock) {
  const platform::LocalTime now = clock.Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", now.day % 100, now.month % 100, now.year % 100);
  return text;
}

std::string FormatDate(std::string_view ddmmyy) {
  if (ddmmyy.empty() || ddmmyy == kNever) return "__.__.__";
  std::string shown;
  for (std::size_t i = 0; i < ddmmyy.size() && i < 6; ++i) {
    if (i == 2 || i == 4) shown += '.';
    shown += ddmmyy[i];
  }
  return shown;
}

bool DateIsAfter(std::string_view a, std::string_view b) {
  return DayNumber(a) > DayNumber(b);
}

bool IsValidDate(std::string_view ddmmyy) {
  if (ddmmyy.size() != 6 || !AllDigits(ddmmyy)) return false;
  // Has to come before the range checks, which would refuse day 0 and month 0.
  if (ddmmyy == kNever) return true;
  const int day = TwoDigits(ddmmyy, 0);
  const int month = TwoDigits(ddmmyy, 2);
  const int year = TwoDigits(ddmmyy, 4);
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The table grants February 29 days, so the 29th is settled here by the year. From 1980 to 2079
  // the rule of four has no exception, as 2000 is a leap year.
  if (month == 2 && day == 29) return year % 4 == 0;
  return day <= kDays[month - 1];
}

}  // namespace cardbox
