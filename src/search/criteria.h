// The tests by which the walks choose their cards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "search/areas.h"
#include "search/finder.h"
#include "search/matching.h"

namespace search {

// The word holds the term (letter case ignored).
CardTest WordPartTest(const std::string& term);

// One row of the query has its terms in one field of the area.
CardTest TermTest(const TermQuery& query, SearchArea area);

enum class SampleKind {
  kSoundblaster,  // a .VOC name is given
  kVoicemaker,    // a .SPR name is given
  kAny,           // either
};
CardTest SampleTest(SampleKind kind);

// A range of numbers; a missing bound does not limit.
struct Bounds {
  std::optional<std::int32_t> from;
  std::optional<std::int32_t> to;
  bool Holds(std::int32_t value) const {
    return (!from || value >= *from) && (!to || value <= *to);
  }
};

// The ranges of the marking by statistics. Dates are DDMMYY; an empty one does not limit.
struct StatisticsRanges {
  Bounds percent;  // right answers in percent of all
  Bounds queries;  // right + wrong
  std::string dateFrom;
  std::string dateTo;
};

// Right answers in percent of all answers, rounded down; 0 for a card never asked.
std::int32_t RightPercentage(std::uint16_t right, std::uint16_t wrong);

// The card lies inside every range, bounds included; a card never asked has 0 % and its
// date lies before every other.
CardTest StatisticsTest(const StatisticsRanges& ranges);

}  // namespace search
