// What "wortlux --due" and "wortlux --schedule" print: UTF-8 lines for a shell prompt,
// a reminder or a spreadsheet.
#pragma once

#include <string>
#include <vector>

#include "schedule/plan.h"

namespace schedule {

// "ENGLISCH: 12 fällig, 20 neu" with the limits of today applied; name is CP437.
std::string DueLine(const std::string& name, const DayPlan& plan);

// The header line and one tab-separated line per word in the given (box) order; a word
// never reviewed has only its word and 0 reviews. Every line ends with "\n".
std::string ScheduleTable(const std::vector<std::string>& words, const Schedules& schedules);

}  // namespace schedule
