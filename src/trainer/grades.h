// The score of a training run: the share of right answers and the school grade it earns
// under the box's grade table, and what one attempt adds to a card's statistics.
#pragma once

#include <cstdint>
#include <string>

#include "cardbox/cardrecord.h"
#include "cardbox/layoutfile.h"

namespace trainer {

using cardbox::GradeTable;

struct Grade {
  std::uint16_t percentage = 0;  // right answers in percent of all, rounded down
  int grade = 6;                 // 1 (best) .. 6
};

// The best grade 1..5 whose threshold the percentage reaches, else 6; the threshold of
// grade 6 takes no part. No answers at all give 0 % and grade 6.
Grade ComputeGrade(std::uint32_t right, std::uint32_t wrong, const GradeTable& table);

// Card statistics stop counting here.
constexpr std::uint16_t kMaxAnswerCount = 9999;

// One attempt on the card: the date of the last query becomes today (DDMMYY) and the
// right or the wrong count grows by one, neither above 9999.
void CountAttempt(cardbox::CardRecord& card, bool right, const std::string& today);

}  // namespace trainer
