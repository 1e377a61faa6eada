// The marking operations of a box: marks set, cleared or toggled by a walk over the
// cards, all marks cleared, set or inverted at once, the marked cards deleted, and the
// steps from one marked card to the next. Nothing here draws: the walks report through a
// WalkMonitor, the disk space check through the card box's hooks.
#pragma once

#include <cstdint>
#include <string>

#include "cardbox/boxfiles.h"
#include "cardbox/cardrecord.h"
#include "search/finder.h"

namespace search {

enum class MarkAction { kSet, kClear, kToggle };

enum class WalkEnd {
  kComplete,
  kStopped,    // by the user; what was done up to then stays done
  kNoSpace,    // the disk space check refused, and has told the user
  kFileError,  // the new mark index could not be written; the marks are as they were
};

// The disk space check before marks are set (10 KB), made once for a batch of marks in a
// long walk: a single mark takes far less than that.
class MarkSpace {
 public:
  bool Allows();

 private:
  int left_ = 0;
};

// Changes the card's mark; false when a mark was due and the disk space check refused it.
bool ApplyMark(cardbox::BoxFiles& box, const std::string& word, MarkAction action,
               MarkSpace& space);

// Applies the action to every card that passes the test, in key order.
WalkEnd MarkCards(cardbox::BoxFiles& box, const CardTest& test, MarkAction action,
                  WalkMonitor& progress);

// Whether every card is marked: the counts say so, and a walk over the card list finds
// no card without its mark (marks whose card is gone count for nothing).
bool EveryCardMarked(cardbox::BoxFiles& box);

// The disk space check before all cards are marked: the size of the card list and 1 KB.
bool MarkEveryCardFits(cardbox::BoxFiles& box);
// Marks every card: the card list becomes the mark index, as a copy of its file. False,
// with the marks as they were, when the copy could not be made.
bool MarkEveryCard(cardbox::BoxFiles& box);

// Marks every unmarked card and removes every mark, in key order; marks whose card is
// gone stay. A stopped walk leaves the cards after the current one as they were. The new
// marks are written as a new mark index that takes the place of the old one (kFileError,
// the marks as they were, when that fails).
WalkEnd InvertMarkIndex(cardbox::BoxFiles& box, WalkMonitor& progress);

// Deletes the marked cards one after the other in key order, each with its mark.
WalkEnd DeleteMarkedCardRecords(cardbox::BoxFiles& box, WalkMonitor& progress);

}  // namespace search
