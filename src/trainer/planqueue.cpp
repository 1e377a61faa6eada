#include "trainer/planqueue.h"

#include <algorithm>

namespace trainer {

std::string PlanQueue::PickCard(const std::string& lastWrong, cardbox::CardRecord& card) {
  while (!words_.empty()) {
    // A card just missed waits behind the next one, so it is not asked twice in a row.
    if (words_.size() > 1 && words_.front() == lastWrong) {
      std::swap(words_[0], words_[1]);
    }
    std::string word = words_.front();
    if (cardbox::ReadCard(box_, card, word, true)) return words_.front();
    words_.pop_front();
  }
  return {};
}

bool PlanQueue::DropFromPool(const std::string& word) {
  const auto found = std::find(words_.begin(), words_.end(), word);
  if (found == words_.end()) return false;
  words_.erase(found);
  return true;
}

}  // namespace trainer
