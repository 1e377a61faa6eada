// The rating of a typed answer, so that nobody has to grade themselves.
#pragma once

#include "schedule/fsrs.h"

namespace schedule {

// How a card's answer ended in a training run.
struct AnswerOutcome {
  bool right = false;            // right in the end (typed right, or accepted with R)
  int attempt = 1;               // the attempt that ended the card, from 1
  bool acceptedAsRight = false;  // a wrong answer that R ("als richtig vermerken") accepted
};

// Right at the first attempt: Good. Right at a later attempt, or accepted with R: Hard.
// Wrong at every attempt or given up: Again.
Rating RateAnswer(const AnswerOutcome& outcome);

}  // namespace schedule
