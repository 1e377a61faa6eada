// The calendar: a month view that opens on the current month and is paged a month or
// a year at a time, until Esc.
#pragma once

namespace extras {

// Opens the calendar on today's month (the key reader's clock) and pages it until Esc
// or the right mouse button; the screen is then as before. While it runs, a second
// call returns at once. Keys: Left/Right and -/+ a month, Up/Down and PgUp/PgDn a
// year, Home back to the current month.
void ShowCalendar();
bool CalendarShown();

// The calendar arithmetic, exposed for tests. Months are 1..12; weekdays 0 Monday ..
// 6 Sunday; years are kept within 1..9999.
int DaysInMonth(int year, int month);
int Weekday(int year, int month, int day);
// The week of the year after ISO 8601 (weeks start on Monday; week 1 holds 4 January).
int IsoWeek(int year, int month, int day);
// Moves a month by delta months.
void AddMonths(int& year, int& month, int delta);

}  // namespace extras
