/*
 * Pure arithmetic on the values passed in; saving the changed card is left to the caller.
 */
#include "trainer/grades.h"

namespace trainer {

Grade ComputeGrade(std::uint32_t right, std::uint32_t wrong, const GradeTable& table) {
  Grade result;
  const std::uint64_t total = std::uint64_t{right} + wrong;
  if (total == 0) return result;
  result.percentage = static_cast<std::uint16_t>(std::uint64_t{right} * 100 / total);
  // Going from 5 down to 1 lets the best grade reached overwrite the poorer ones.
  for (int g = 5; g >= 1; --g) {
    if (result.percentage >= table[g - 1]) result.grade = g;
  }
  return result;
}

void CountAttempt(cardbox::CardRecord& card, bool right, const std::string& today) {
  card.LetzteAbfrage = today;
  std::uint16_t& count = right ? card.Richtig : card.Falsch;
  if (count < kMaxAnswerCount) ++count;
}

}  // namespace trainer
