/*
 * Maps a card's outcome to a rating, failure first, whatever the attempt.
 */
#include "schedule/rating.h"

namespace schedule {

Rating RateAnswer(const AnswerOutcome& outcome) {
  if (!outcome.right) return Rating::kAgain;
  if (outcome.acceptedAsRight || outcome.attempt > 1) return Rating::kHard;
  return Rating::kGood;
}

}  // namespace schedule
