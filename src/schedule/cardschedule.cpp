/*
 * Moves one card's schedule on by one answer and gives its chance of recall, leaving the
 * arithmetic to the memory model in fsrs and the keeping of the returned copy to the caller.
 */
#include "schedule/cardschedule.h"

namespace schedule {

std::optional<CardSchedule> NextSchedule(const Parameters& parameters, const CardSchedule* current,
                                         Rating rating, std::int64_t today) {
  if (current != nullptr && current->lastReview == today) return std::nullopt;
  std::optional<MemoryState> memory;
  int elapsed = 0;
  CardSchedule next;
  if (current != nullptr) {
    memory = current->memory;
    // Negative when the clock was set back since the last review; Retrievability counts that as
    // zero days.
    elapsed = static_cast<int>(today - current->lastReview);
    next = *current;
  }
  const ReviewOutcome outcome = Review(parameters, memory, elapsed, rating);
  next.memory = outcome.state;
  next.due = today + outcome.intervalDays;
  next.lastReview = today;
  ++next.reviews;
  // A new card answered Again had nothing to forget, so it counts no lapse.
  if (rating == Rating::kAgain && current != nullptr) ++next.lapses;
  return next;
}

double RetrievabilityOn(const Parameters& parameters, const CardSchedule& card,
                        std::int64_t today) {
  return Retrievability(parameters, card.memory.stability,
                        static_cast<double>(today - card.lastReview));
}

}  // namespace schedule
