/*
 * Edits the current card through the statistics list, then stores it under its Vokabel before the
 * redraw.
 */
#include "cardbox/statsedit.h"

#include "cardbox/boxfiles.h"
#include "cardbox/cardedit.h"
#include "cardbox/cardform.h"

namespace cardform {

void EditCardStatistics() {
  if (!CardOnScreen()) return;
  MenuHidden hidden;
  EditCard(cardbox::CurrentCard, StatisticsList());
  cardbox::ReplaceCard(cardbox::CurrentCard, cardbox::CurrentCard.Vokabel);
  RedrawCurrentCard();
}

}  // namespace cardform
