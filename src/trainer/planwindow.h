// The plan window of a "Plan" run: what is due today, overdue and new, the cards learned
// so far, the retention of the last 30 days and the cards falling due on each of the
// next 14 days as a bar chart; E sets the plan's retention and daily limits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "schedule/plan.h"
#include "session/session.h"

namespace trainer {

struct PlanView {
  schedule::DayPlan plan;
  std::int64_t today = 0;
  int retentionPercent = -1;  // -1: no answers in the last 30 days
};

enum class PlanChoice { kStart, kBack };

// Shows the window until Enter (start) or Esc (back); E changes the plan settings and
// the window shows view() again.
PlanChoice ShowPlanWindow(session::Session& session, const std::function<PlanView()>& view);

// The window's lines above its chart and the chart's rows (CP437), for the window and
// its tests.
std::vector<std::string> PlanLines(const PlanView& view);
std::vector<std::string> PlanChart(const PlanView& view);

// The message of a "Plan" run with nothing to ask today (CP437 lines).
std::vector<std::string> NothingDueLines(const schedule::DayPlan& plan);

// "E": the desired retention (70..99 %), the new cards and the reviews a day (0 for no
// limit) into the settings; a value out of range is refused with a message.
void PlanSettingsDialog(session::Settings& settings);

}  // namespace trainer
