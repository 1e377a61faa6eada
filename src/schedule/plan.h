// The plan of a day: which cards a "Plan" run asks and in what order, and the numbers of
// the plan window and of "wortlux --due".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "schedule/cardschedule.h"

namespace schedule {

struct PlanLimits {
  int newPerDay = 20;
  int reviewsPerDay = 200;  // 0: no limit
};

// What is left of today's limits after the answers already given today.
struct TodaysRoom {
  int reviews = 0;  // due cards that may still be asked today
  int fresh = 0;    // new cards that may still be started today
};

// Draws a number below n (n > 0); the run's random source.
using Draw = std::function<std::uint32_t(std::uint32_t n)>;

// The plan over the cards of a box (or its marked cards) in box order.
struct DayPlan {
  int dueToday = 0;    // due on day today
  int overdue = 0;     // due before today
  int freshCards = 0;  // cards never reviewed
  int learned = 0;     // cards with a schedule
  TodaysRoom room;
  // The next day after today on which cards fall due, and how many (0 when none).
  std::int64_t nextDueDay = 0;
  int nextDueCount = 0;
  // Cards falling due on each of the 14 days after today.
  std::array<int, 14> coming{};

  // What a run asks today, the limits applied.
  int DueToAsk() const { return std::min(dueToday + overdue, room.reviews); }
  int FreshToAsk() const { return std::min(freshCards, room.fresh); }
};

// The plan of these words on day today; a schedule of a word not among them is ignored.
DayPlan PlanDay(const std::vector<std::string>& words, const Schedules& schedules,
                std::int64_t today, const PlanLimits& limits);

// The cards of a "Plan" run: the due ones, lowest chance to recall first (the most
// overdue), up to the review room, then new cards in random order up to the new room.
std::vector<std::string> PlanPool(const Parameters& parameters,
                                  const std::vector<std::string>& words, const Schedules& schedules,
                                  std::int64_t today, const TodaysRoom& room, const Draw& draw);

// The share of first answers of a day that were right, in percent (0..100); -1 without
// any answer.
int RetentionPercent(int answers, int right);

}  // namespace schedule
