// Finding the cards that pass a test, one after the other in key order, for the walks
// over a whole box: the searches and the marking by content.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/cardrecord.h"
#include "cardbox/markindex.h"

namespace search {

// The walks report as the box layer's walks do.
using cardbox::WalkMonitor;

// A decision on a card from the texts of its slots (slot n at index n - 1, the numbers as
// decimal digits, a zero as nothing), which needs slots 1..lastSlot.
struct CardTest {
  int lastSlot = 1;
  std::function<bool(const cardbox::SlotViews& slots)> accepts;
};

// The cards are found by a scan of the data file first (cardbox/cardscan.h); each card it names
// is then read through the indexes, in key order, and tested once more, so what the walk
// sees is exactly what a walk through the indexes would see. Where the scan does not
// agree with the card list about the number of cards (a damaged box), the finder walks
// the card list instead.
class CardFinder {
 public:
  enum class Result { kFound, kEnd, kStopped };

  CardFinder(cardbox::BoxFiles& box, CardTest test, WalkMonitor& progress);

  // The next card in key order that passes the test, from the first card on. A card
  // found counts as dealt with when Next is called again.
  Result Next(cardbox::CardRecord& card, std::string& word);

 private:
  struct Candidate {
    std::string sortKey;
    std::string word;
  };

  bool Prepare();
  bool Step();
  bool Accepts(const cardbox::CardRecord& card) const;
  Result NextCandidate(cardbox::CardRecord& card, std::string& word);
  Result NextInWalk(cardbox::CardRecord& card, std::string& word);

  cardbox::BoxFiles& box_;
  CardTest test_;
  WalkMonitor& progress_;
  std::int32_t total_;
  std::int32_t done_ = 0;
  std::int32_t reportedFloor_ = 0;
  bool prepared_ = false;
  bool walking_ = false;  // through the card list instead of the candidates
  bool foundPending_ = false;
  std::vector<Candidate> candidates_;
  std::size_t nextCandidate_ = 0;
  std::string walkWord_;
};

}  // namespace search
