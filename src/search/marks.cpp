/*
 * Changes the marks of the cards a CardFinder yields, one card at a time. MarkCards lets ApplyMark
 * decide on each card, and one MarkSpace spreads the disk space checks over the walk. Marks
 * changed before a stop or a refusal stay changed and counted.
 */
#include "search/marks.h"

#include "cardbox/boxfiles.h"

namespace search {

namespace {

// 10 KB are 10240 bytes, exactly 32 times 320, so this and kMarksPerCheck belong together.
constexpr int kMarkSpaceKb = 10;
// A mark adds one key of 77 bytes to the mark index and, with the page splits it causes,
// never 320 bytes in all: 32 marks fit into the 10 KB of one check.
constexpr int kMarksPerCheck = 32;
using cardbox::BoxFiles;

}  // namespace

bool MarkSpace::Allows(const BoxFiles& box) {
  // The first call checks and leaves 31; the 33rd checks again. A refusal leaves 0, so the next
  // call asks anew.
  if (left_ == 0) {
    if (!cardbox::CheckDiskSpace(cardbox::HooksOf(box), kMarkSpaceKb)) return false;
    left_ = kMarksPerCheck;
  }
  --left_;
  return true;
}

MarkChange ApplyMark(BoxFiles& box, const std::string& word, MarkAction action, MarkSpace& space) {
  const bool marked = cardbox::IsMarked(box, word);
  const bool wanted = action == MarkAction::kSet || (action == MarkAction::kToggle && !marked);
  if (marked == wanted) return MarkChange::kKept;
  if (!wanted) {
    cardbox::UnmarkCard(box, word);
    return MarkChange::kChanged;
  }
  // Only a mark to be added uses up the allowance. A failed AddMark is reported as lack of space
  // too.
  if (!space.Allows(box) || !cardbox::AddMark(box, word)) return MarkChange::kNoSpace;
  return MarkChange::kChanged;
}

MarkWalk MarkCards(BoxFiles& box, const CardTest& test, MarkAction action, WalkMonitor& progress) {
  CardFinder finder(box, test, progress);
  MarkSpace space;
  cardbox::CardRecord card;
  std::string word;
  MarkWalk walk;
  for (;;) {
    switch (finder.Next(card, word)) {
      case CardFinder::Result::kEnd:
        walk.end = WalkEnd::kComplete;
        return walk;
      case CardFinder::Result::kStopped:
        walk.end = WalkEnd::kStopped;
        return walk;
      case CardFinder::Result::kFound:
        switch (ApplyMark(box, word, action, space)) {
          case MarkChange::kNoSpace:
            walk.end = WalkEnd::kNoSpace;
            return walk;
          case MarkChange::kChanged:
            ++walk.changed;
            break;
          case MarkChange::kKept:
            break;
        }
        break;
    }
  }
}

}  // namespace search
