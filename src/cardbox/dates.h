// Dates of the card statistics: six digits DDMMYY, "000000" (or nothing) for never.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace cardbox {

// Today by the clock, day and month with a leading zero, the year in two digits: the
// 24th of December 1993 gives "241293".
std::string TodayAsDDMMYY(platform::Clock& clock);

// "241293" gives "24.12.93"; a date that was never set ("000000" or empty) gives
// "__.__.__". Anything that is not six characters is shown as far as it goes.
std::string FormatDate(std::string_view ddmmyy);

// Whether date a lies after date b, by calendar day. The two-digit years 80..99 are
// taken as 1980..1999 and 00..79 as 2000..2079, so cards asked in the nineties stay
// older than cards asked after 2000; a date never set ("000000" or empty) lies before
// every other. Digits that are missing or not digits count as 0.
bool DateIsAfter(std::string_view a, std::string_view b);

// Whether a date typed as DDMMYY is one the calendar knows (day 1..31 within the month,
// month 1..12, February 29 in years divisible by four); "000000" counts as valid (never).
bool IsValidDate(std::string_view ddmmyy);

}  // namespace cardbox
