// The cards of a run in a set order instead of drawn at random: the learning plan's pool
// ("Plan": the due cards first, then new ones) and the run of the cards missed before.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"

namespace trainer {

class PlanQueue {
 public:
  explicit PlanQueue(cardbox::BoxFiles& box) : box_(box) {}

  void Fill(const std::vector<std::string>& words) { words_.assign(words.begin(), words.end()); }

  // The first card of the queue that is not lastWrong (unless it is the only one), read
  // into card. Words whose card is no longer in the box are dropped on the way. Returns
  // the word, or "" when the queue is empty.
  std::string PickCard(const std::string& lastWrong, cardbox::CardRecord& card);

  // Removes the word; false when it was not in the queue.
  bool DropFromPool(const std::string& word);

  std::int32_t Remaining() const { return static_cast<std::int32_t>(words_.size()); }

 private:
  cardbox::BoxFiles& box_;
  std::deque<std::string> words_;
};

}  // namespace trainer
