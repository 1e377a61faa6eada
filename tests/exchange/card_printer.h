// Cards in failure messages: the filled slots instead of the record's bytes.
#pragma once

#include <ostream>

#include "cardbox/cardrecord.h"

namespace cardbox {

inline void PrintTo(const CardRecord& card, std::ostream* os) {
  const SlotTexts slots = CardToSlots(card);
  *os << "{";
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (!slots[slot - 1].empty()) *os << " " << slot << ":\"" << slots[slot - 1] << "\"";
  }
  *os << " }";
}

}  // namespace cardbox
