// The words of a box in walking order, as PgDn pages through them.
#pragma once

#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "store/recordfile.h"

namespace testsupport {

inline std::vector<std::string> WordsInWalkingOrder(cardbox::BoxFiles& box) {
  std::vector<std::string> words;
  cardbox::CardRecord card;
  std::string word;
  for (;;) {
    cardbox::NextCard(box, card, word);
    if (!store::StoreOK) break;
    words.push_back(word);
  }
  return words;
}

}  // namespace testsupport
