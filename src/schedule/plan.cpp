/*
 * Turns a box's words and their schedules into the numbers of a day and into the list of cards to
 * ask. PlanDay goes over the words once and works out the room left under the daily limits;
 * PlanPool takes such a room and picks the cards that fit in it. A word without a schedule is a
 * new card in both. Nothing is changed or stored here, and chance enters only through the draw
 * passed in.
 */
#include "schedule/plan.h"

#include <algorithm>
#include <limits>

namespace schedule {

namespace {

TodaysRoom RoomLeft(const PlanLimits& limits, int reviewedToday, int startedToday) {
  TodaysRoom room;
  // Zero or less means no limit for reviews, but no cards at all for new ones. The max with 0
  // covers a limit lowered below what was already answered today.
  room.reviews = limits.reviewsPerDay <= 0 ? std::numeric_limits<int>::max()
                                           : std::max(0, limits.reviewsPerDay - reviewedToday);
  room.fresh = std::max(0, limits.newPerDay - startedToday);
  return room;
}

}  // namespace

DayPlan PlanDay(const std::vector<std::string>& words, const Schedules& schedules,
                std::int64_t today, const PlanLimits& limits) {
  DayPlan plan;
  int reviewedToday = 0;
  int startedToday = 0;
  for (const std::string& word : words) {
    const auto found = schedules.find(word);
    if (found == schedules.end()) {
      ++plan.freshCards;
      continue;
    }
    const CardSchedule& card = found->second;
    ++plan.learned;
    // Reviews count once a day, so a card first reviewed today has exactly one.
    if (card.lastReview == today) ++(card.reviews == 1 ? startedToday : reviewedToday);
    if (card.due < today) {
      ++plan.overdue;
    } else if (card.due == today) {
      ++plan.dueToday;
    } else {
      // Tomorrow is index 0 and the fourteenth day index 13, so a card due in 3 days counts in
      // coming[2].
      if (card.due - today <= static_cast<std::int64_t>(plan.coming.size())) {
        ++plan.coming[card.due - today - 1];
      }
      // A running minimum with its count, where a count of 0 means no day found yet. Cards due in
      // 5, 3 and 3 days end with the day 3 ahead and a count of 2.
      if (plan.nextDueCount == 0 || card.due < plan.nextDueDay) {
        plan.nextDueDay = card.due;
        plan.nextDueCount = 1;
      } else if (card.due == plan.nextDueDay) {
        ++plan.nextDueCount;
      }
    }
  }
  plan.room = RoomLeft(limits, reviewedToday, startedToday);
  return plan;
}

std::vector<std::string> PlanPool(const Parameters& parameters,
                                  const std::vector<std::string>& words, const Schedules& schedules,
                                  std::int64_t today, const TodaysRoom& room, const Draw& draw) {
  // The chance is worked out once per card, not at every comparison of the sort; index points into
  // words.
  struct Due {
    double retrievability;
    std::size_t index;
  };
  std::vector<Due> due;
  std::vector<std::size_t> fresh;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto found = schedules.find(words[i]);
    if (found == schedules.end()) {
      fresh.push_back(i);
    } else if (found->second.due <= today) {
      due.push_back({RetrievabilityOn(parameters, found->second, today), i});
    }
  }
  // Stable, so cards with equal chances stay in box order.
  std::stable_sort(due.begin(), due.end(),
                   [](const Due& a, const Due& b) { return a.retrievability < b.retrievability; });
  std::vector<std::string> pool;
  const std::size_t dueTaken = std::min(due.size(), static_cast<std::size_t>(room.reviews));
  for (std::size_t i = 0; i < dueTaken; ++i) pool.push_back(words[due[i].index]);
  // The first picks of a shuffle: each new card is as likely as any other.
  const std::size_t freshTaken = std::min(fresh.size(), static_cast<std::size_t>(room.fresh));
  for (std::size_t i = 0; i < freshTaken; ++i) {
    // The draw covers only the cards from i on, so none is picked twice. With 5 new cards and room
    // for 2 it draws below 5, then below 4; i stays under the size, so the bound is never 0.
    const std::size_t pick = i + draw(static_cast<std::uint32_t>(fresh.size() - i));
    std::swap(fresh[i], fresh[pick]);
    pool.push_back(words[fresh[i]]);
  }
  return pool;
}

int RetentionPercent(int answers, int right) {
  if (answers <= 0) return -1;
  // Rounds to the nearest whole percent in integers, halves upwards: 2 of 3 gives 403 / 6 = 67, 1
  // of 8 gives 208 / 16 = 13. The LL constants keep the products from overflowing int.
  return static_cast<int>((200LL * right + answers) / (2LL * answers));
}

}  // namespace schedule
