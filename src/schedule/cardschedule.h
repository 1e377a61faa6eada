// The schedule of one card: when it is due, its memory, how often it was reviewed and
// forgotten. Days count from 1 January 1970 in local time (platform::DaysFromCivil).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "schedule/fsrs.h"

namespace schedule {

struct CardSchedule {
  std::int64_t due = 0;
  MemoryState memory;
  int reviews = 0;
  int lapses = 0;
  std::int64_t lastReview = 0;
};

// The schedules of a box by word (CP437, as the card list holds it).
using Schedules = std::unordered_map<std::string, CardSchedule>;

// The schedule after an answer rated so on day today; current is null for a card never
// reviewed. Only the first answer of a calendar day moves a schedule: a later one of the
// same day gives nullopt.
std::optional<CardSchedule> NextSchedule(const Parameters& parameters, const CardSchedule* current,
                                         Rating rating, std::int64_t today);

// The chance to recall the card on day today.
double RetrievabilityOn(const Parameters& parameters, const CardSchedule& card, std::int64_t today);

}  // namespace schedule
