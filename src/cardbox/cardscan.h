// Reading every card of a box straight from its data file, in the order the records lie
// there: a long walk that looks at all cards is many times faster this way than through
// the indexes in key order. A card's chunks may lie anywhere in the file; those of the
// cards that reach past their first chunk are gathered after the pass.
#pragma once

#include <cstdint>
#include <string_view>

#include "cardbox/boxfiles.h"
#include "cardbox/cardrecord.h"

namespace cardbox {

// What the scan hands over.
class ScanSink {
 public:
  virtual ~ScanSink() = default;
  // A card with the texts of its slots (slot n at index n - 1, cut to the field widths as a
  // read of the card cuts them). Slots after the scan's last slot may be missing. The
  // views are valid during the call only.
  virtual void Card(std::string_view word, const SlotViews& slots) = 0;
  // A card whose texts the file does not tell for certain (two records of one chunk: a
  // damaged box): the caller reads it through the indexes.
  virtual void Unsure(std::string_view word) = 0;
  // After every card: false stops the scan.
  virtual bool Next() = 0;
};

struct ScanResult {
  bool stopped = false;
  std::int32_t cards = 0;  // the first chunks seen: one per card in a sound box
};

// Hands every card of the box to the sink, with the texts of slots 1..lastSlot at least.
ScanResult ScanCards(BoxFiles& box, int lastSlot, ScanSink& sink);

}  // namespace cardbox
