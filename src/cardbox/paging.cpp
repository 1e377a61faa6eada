/*
 * Moves the form's current card through the box and redraws it. The steps start from the word of
 * CurrentCard, which they replace, and StoreOK tells whether there was a card to go to.
 */
#include "cardbox/paging.h"

#include <string>

#include "cardbox/boxfiles.h"
#include "cardbox/cardedit.h"
#include "store/indexfile.h"
#include "store/recordfile.h"
#include "tui/keyreader.h"

namespace cardform {

namespace {

using cardbox::CurrentCard;

void Step(void (*step)(cardbox::CardRecord&, std::string&)) {
  std::string word = CurrentCard.Vokabel;
  step(CurrentCard, word);
  if (!store::StoreOK) tui::Keys().Bell();
  RedrawCurrentCard();
}

}  // namespace

void FirstCard() {
  std::string word;
  cardbox::ReadCard(CurrentCard, word, false);
}

void LastCard() {
  store::IndexFile& cards = cardbox::CurrentBox.cards;
  // From a reset cursor, the step backward arrives at the last key.
  store::ResetCursor(cards);
  std::int32_t ref = 0;
  std::string word;
  store::StepBackward(cards, ref, word);
  // With no key to step to, CurrentCard stays as it was.
  if (!store::StoreOK) return;
  cardbox::ReadCard(CurrentCard, word, true);
}

void ShowFirstCard() {
  FirstCard();
  RedrawCurrentCard();
}

void ShowLastCard() {
  LastCard();
  RedrawCurrentCard();
}

void NextCard() {
  Step(cardbox::NextCard);
}

void PrevCard() {
  Step(cardbox::PrevCard);
}

}  // namespace cardform
