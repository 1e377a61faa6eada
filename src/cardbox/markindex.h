// The marks of a whole box at once: every card marked, the marks inverted, the marked
// cards deleted. These work on the mark index as a file or walk it beside the card list,
// which is the box layer's business; the single marks are in boxfiles.h.
#pragma once

#include <cstdint>

#include "cardbox/boxfiles.h"

namespace cardbox {

// What a long walk reports after every card it has dealt with, and how the user stops it.
class WalkMonitor {
 public:
  virtual ~WalkMonitor() = default;
  // done of total cards are dealt with; false stops the walk after the current card.
  virtual bool Step(std::int32_t done, std::int32_t total) = 0;
};

enum class WalkEnd {
  kComplete,
  kStopped,    // by the user; what was done up to then stays done
  kNoSpace,    // the disk space check refused, and has told the user
  kFileError,  // the new mark index could not be written; the marks are as they were
};

// Whether every card is marked: the counts say so, and a walk over the card list finds
// no card without its mark (marks whose card is gone count for nothing).
bool EveryCardMarked(BoxFiles& box);

// The disk space check before all cards are marked: the size of the card list and 1 KB.
bool MarkEveryCardFits(BoxFiles& box);
// Marks every card: the card list becomes the mark index, as a copy of its file. False,
// with the marks as they were, when the copy could not be made.
bool MarkEveryCard(BoxFiles& box);

// Marks every unmarked card and removes every mark, in key order; marks whose card is
// gone stay. A stopped walk leaves the cards after the current one as they were. The new
// marks are written as a new mark index that takes the place of the old one (kFileError,
// the marks as they were, when that fails).
WalkEnd InvertMarkIndex(BoxFiles& box, WalkMonitor& progress);

// Deletes the marked cards one after the other in key order, each with its mark.
WalkEnd DeleteMarkedCardRecords(BoxFiles& box, WalkMonitor& progress);

}  // namespace cardbox
