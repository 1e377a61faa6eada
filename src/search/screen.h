// What the searches and the marking walks show: the progress of a walk, the choice of
// the mark action, the found parts on the card form and the choice bar at each hit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/cardrecord.h"
#include "search/areas.h"
#include "search/finder.h"
#include "search/marks.h"
#include "search/matching.h"
#include "session/progress.h"

namespace search {

// The floor's progress footer: "Bitte warten...  │    % │ Noch        Karten ", a walk
// stopped by Esc or the right button, the box checkpointed as the walk goes.
class FooterMonitor : public WalkMonitor {
 public:
  explicit FooterMonitor(session::Session& session) : progress_(session) {}
  bool Step(std::int32_t done, std::int32_t total) override;

 private:
  session::WalkProgress progress_;
};

// The footer of the deletion of the marked cards, with the count of the marked cards
// still to go; the box is checkpointed as the floor's progress footer does it.
class RemainingMarksMonitor : public WalkMonitor {
 public:
  explicit RemainingMarksMonitor(cardbox::BoxFiles& box);
  ~RemainingMarksMonitor() override;
  RemainingMarksMonitor(const RemainingMarksMonitor&) = delete;
  RemainingMarksMonitor& operator=(const RemainingMarksMonitor&) = delete;
  bool Step(std::int32_t done, std::int32_t total) override;

 private:
  cardbox::WalkCheckpoints checkpoints_;
  session::FramePacer pacer_;
  session::StopWatch stop_;
};

// The window "Gefundene Karten wie Bearbeiten?"; nothing for "Zurück" and Esc.
std::optional<MarkAction> AskMarkAction();

// The colours of the found parts: those of the selection bar.
unsigned char FoundAttr();

// Paints the found parts of a card in the found colours where the card form shows the
// fields of the area.
void HighlightFound(SearchArea area, const std::vector<Occurrence>& found);
// The same for a part of the word.
void HighlightWordPart(std::size_t start, std::size_t length);

// The choice bar at a hit: search on, toggle the card's mark (M), end (A or Esc).
enum class HitChoice { kSearchOn, kToggleMark, kEnd };
HitChoice AskAtHit();

}  // namespace search
