// The marking walks of a box: marks set, cleared or toggled on the cards a search finds.
// The marks of a whole box at once (all set, inverted, the marked cards deleted) are the
// box layer's (cardbox/markindex.h). Nothing here draws: the walks report through a
// WalkMonitor, the disk space check through the card box's hooks.
#pragma once

#include <cstdint>
#include <string>

#include "cardbox/boxfiles.h"
#include "cardbox/cardrecord.h"
#include "cardbox/markindex.h"
#include "search/finder.h"

namespace search {

enum class MarkAction { kSet, kClear, kToggle };

// The walks share the box layer's report of a walk and its ends.
using cardbox::WalkEnd;

// The disk space check before marks are set (10 KB), made once for a batch of marks in a
// long walk: a single mark takes far less than that.
class MarkSpace {
 public:
  bool Allows(const cardbox::BoxFiles& box);

 private:
  int left_ = 0;
};

enum class MarkChange {
  kKept,     // the card's mark was already as the action wants it
  kChanged,  // set, removed or turned over
  kNoSpace,  // a mark was due and the disk space check refused it
};

// Changes the card's mark as the action wants it.
MarkChange ApplyMark(cardbox::BoxFiles& box, const std::string& word, MarkAction action,
                     MarkSpace& space);

// How a marking walk ended, and on how many cards it changed the mark.
struct MarkWalk {
  WalkEnd end = WalkEnd::kComplete;
  std::int32_t changed = 0;
};

// Applies the action to every card that passes the test, in key order.
MarkWalk MarkCards(cardbox::BoxFiles& box, const CardTest& test, MarkAction action,
                   WalkMonitor& progress);

}  // namespace search
