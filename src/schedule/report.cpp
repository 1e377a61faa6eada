/*
 * Builds the texts of the due line and the schedule table as strings and leaves the printing to
 * the caller. Words stay CP437 for the lookup in the schedules and become UTF-8 only as they are
 * added to the output.
 */
#include "schedule/report.h"

#include <cstdio>

#include "platform/cp437.h"
#include "schedule/learnfile.h"

namespace schedule {

std::string DueLine(const std::string& name, const DayPlan& plan) {
  return platform::cp437::ToUtf8(name) + ": " + std::to_string(plan.DueToAsk()) + " fällig, " +
         std::to_string(plan.FreshToAsk()) + " neu";
}

namespace {

std::string Decimal(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

}  // namespace

std::string ScheduleTable(const std::vector<std::string>& words, const Schedules& schedules) {
  std::string table = "word\tdue\tstability\tdifficulty\treviews\tlapses\tlast_review\n";
  for (const std::string& word : words) {
    table += platform::cp437::ToUtf8(word);
    const auto found = schedules.find(word);
    if (found == schedules.end()) {
      // Six tabs keep the seven columns of the header: due, stability, difficulty and last_review
      // stay empty, while reviews and lapses read 0.
      table += "\t\t\t\t0\t0\t\n";
      continue;
    }
    const CardSchedule& card = found->second;
    table += "\t" + DayText(card.due) + "\t" + Decimal(card.memory.stability) + "\t" +
             Decimal(card.memory.difficulty) + "\t" + std::to_string(card.reviews) + "\t" +
             std::to_string(card.lapses) + "\t" + DayText(card.lastReview) + "\n";
  }
  return table;
}

}  // namespace schedule
