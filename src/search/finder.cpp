/*
 * Hands out the cards that pass a test, one per call of Next. The first call scans the data file
 * and keeps the words of possible hits, sorted and without repeats; later calls read and test
 * these, or walk the card list if the scan's count disagrees with the box. Ruled-out cards count
 * during the scan, the rest as they are dealt with, so done_ runs through both phases.
 */
#include "search/finder.h"

#include <algorithm>
#include <utility>

#include "cardbox/cardscan.h"
#include "cardbox/sortkey.h"

namespace search {

namespace {

using cardbox::SlotViews;

// Collects the words of the cards that pass the test, or that the scan is unsure of.
class CandidateSink : public cardbox::ScanSink {
 public:
  CandidateSink(const CardTest& test, const std::function<bool(bool decided)>& step,
                std::vector<std::string>& words)
      : test_(test), step_(step), words_(words) {}

  // Next passes on what the last Card or Unsure left in decided_, true only for a card the test
  // refused.
  void Card(std::string_view word, const SlotViews& slots) override {
    decided_ = !test_.accepts(slots);
    if (!decided_) words_.emplace_back(word);
  }
  void Unsure(std::string_view word) override {
    decided_ = false;
    words_.emplace_back(word);
  }
  bool Next() override { return step_(decided_); }

 private:
  const CardTest& test_;
  const std::function<bool(bool decided)>& step_;
  std::vector<std::string>& words_;
  bool decided_ = false;
};

}  // namespace

CardFinder::CardFinder(cardbox::BoxFiles& box, CardTest test, WalkMonitor& progress)
    : box_(box),
      test_(std::move(test)),
      progress_(progress),
      total_(std::max<std::int32_t>(box.cardCount, 1)) {}

// The cap and the floor keep the report within the total and from running backwards: with a floor
// of 40, the walk's first 40 cards all report 40, the next one 41.
bool CardFinder::Step() {
  done_ = std::min(done_ + 1, total_);
  return progress_.Step(std::max(done_, reportedFloor_), total_);
}

bool CardFinder::Accepts(const cardbox::CardRecord& card) const {
  cardbox::NumberDigits digits;
  return test_.accepts(cardbox::CardSlotViews(card, digits));
}

// A card the scan has ruled out is dealt with at once; the others when they are read.
bool CardFinder::Prepare() {
  std::vector<std::string> words;
  // A named function, because the sink keeps only a reference to it. An undecided card reports the
  // old count, which still lets the user stop. With 100 cards and 5 candidates the scan counts 95,
  // and NextCandidate the last 5.
  const std::function<bool(bool)> step = [this](bool decided) {
    return decided ? Step() : progress_.Step(std::max(done_, reportedFloor_), total_);
  };
  CandidateSink sink(test_, step, words);
  const cardbox::ScanResult scan = cardbox::ScanCards(box_, test_.lastSlot, sink);
  // Tested before the count, since a stopped scan may have seen fewer cards and would pass for a
  // disagreement.
  if (scan.stopped) return false;
  if (scan.cards != box_.cardCount) {
    // The walk counts its cards afresh; the count shown stays until it has caught up.
    walking_ = true;
    reportedFloor_ = done_;
    done_ = 0;
    return true;
  }
  candidates_.reserve(words.size());
  for (std::string& word : words) {
    candidates_.push_back({cardbox::EncodeSortKey(word), std::move(word)});
  }
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& a, const Candidate& b) { return a.sortKey < b.sortKey; });
  // Equal keys are neighbours after the sort. A card left in twice would be found twice, and a
  // toggle would then undo itself.
  candidates_.erase(
      std::unique(candidates_.begin(), candidates_.end(),
                  [](const Candidate& a, const Candidate& b) { return a.sortKey == b.sortKey; }),
      candidates_.end());
  return true;
}

CardFinder::Result CardFinder::Next(cardbox::CardRecord& card, std::string& word) {
  if (!prepared_) {
    prepared_ = true;
    if (!Prepare()) return Result::kStopped;
  }
  // The card found last is counted only now, after the caller has finished with it.
  if (foundPending_) {
    foundPending_ = false;
    if (!Step()) return Result::kStopped;
  }
  return walking_ ? NextInWalk(card, word) : NextCandidate(card, word);
}

CardFinder::Result CardFinder::NextCandidate(cardbox::CardRecord& card, std::string& word) {
  while (nextCandidate_ < candidates_.size()) {
    // The index moves on before the card is read, so no candidate is tried twice. The word is
    // overwritten even when the candidate then fails.
    word = candidates_[nextCandidate_++].word;
    if (cardbox::ReadCard(box_, card, word, true) && Accepts(card)) {
      foundPending_ = true;
      return Result::kFound;
    }
    if (!Step()) return Result::kStopped;
  }
  return Result::kEnd;
}

CardFinder::Result CardFinder::NextInWalk(cardbox::CardRecord& card, std::string& word) {
  for (;;) {
    // The position is kept in walkWord_, so a caller that changes its own word does not move the
    // walk.
    if (!cardbox::NextCard(box_, card, walkWord_)) return Result::kEnd;
    if (Accepts(card)) {
      word = walkWord_;
      foundPending_ = true;
      return Result::kFound;
    }
    if (!Step()) return Result::kStopped;
  }
}

}  // namespace search
