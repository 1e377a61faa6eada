/*
 * Makes the first, last, next or previous card current by having cardbox read it into
 * session.card. Next and previous set out from the current card's word.
 */
#include "cardform/paging.h"

#include <string>

#include "cardbox/boxfiles.h"
#include "cardform/cardedit.h"
#include "tui/keyreader.h"

namespace cardform {

namespace {

void Step(Session& session, bool (*step)(cardbox::BoxFiles&, cardbox::CardRecord&, std::string&)) {
  std::string word = session.card.Vokabel;
  if (!step(session.box.files, session.card, word)) tui::Keys().Bell();
  // Drawn whether or not the step succeeded, because a failed one has also had session.card to
  // write to.
  RedrawCurrentCard(session);
}

}  // namespace

void FirstCard(Session& session) {
  // Local to the call: whatever the read leaves in it is dropped.
  std::string word;
  cardbox::ReadCard(session.box.files, session.card, word, false);
}

void LastCard(Session& session) {
  std::string word;
  cardbox::ReadLastCard(session.box.files, session.card, word);
}

void ShowFirstCard(Session& session) {
  FirstCard(session);
  RedrawCurrentCard(session);
}

void ShowLastCard(Session& session) {
  LastCard(session);
  RedrawCurrentCard(session);
}

void NextCard(Session& session) {
  Step(session, cardbox::NextCard);
}

void PrevCard(Session& session) {
  Step(session, cardbox::PrevCard);
}

}  // namespace cardform
