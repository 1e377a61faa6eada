// Reading every card of a box in key order from the first, as NextCard from the empty
// word does card after card, for the long walks that take each card once (the export):
// both index cursors are kept between two cards instead of searched for again. The card
// list steps on from the card before, and the chunk index, which in a sound box holds a
// card's first chunk right after the last chunk of the card before, is tried by a step
// first; only where the step does not find the chunk is it searched for. The cards are
// those NextCard gives, with the same texts; the mark sign is not looked up.
#pragma once

#include <cstdint>
#include <string>

#include "cardbox/boxfiles.h"
#include "cardbox/cardrecord.h"
#include "cardbox/sortkey.h"

namespace cardbox {

class CardWalk {
 public:
  // Starts before the first card; the box's index cursors belong to the walk until its
  // end.
  explicit CardWalk(BoxFiles& box);

  // The next card becomes card (its mark sign " ") and word its word; false at the end.
  bool Next(CardRecord& card, std::string& word);

 private:
  // Where the chunk index cursor stands: on an item not taken yet, on one taken (or
  // somewhere a search left it), or at the end.
  enum class Ahead { kItem, kTaken, kEnd };

  bool NextListed(std::string& word);
  bool ReadChunk(const std::string& word, int n, CardRecord& card, int& nextSlot);
  void StepChunks();

  BoxFiles& box_;
  // The card list key of the card before in its encoded form ("" at the start).
  char previous_[kMaxSortKeyLength];
  std::size_t previousLength_ = 0;
  Ahead ahead_ = Ahead::kTaken;
  std::string aheadKey_;
  std::int32_t aheadRef_ = 0;
};

}  // namespace cardbox
