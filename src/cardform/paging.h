// Paging through the current box in key order ("Suchen" entries 6 to 9 and the keys
// PgUp, PgDn, Ctrl-Left, Ctrl-Right, Ctrl-F and code 1). These are the card form's
// commands on the current card; the card box operations of the same name with a card
// and a word are cardbox::NextCard and cardbox::PrevCard.
#pragma once

#include "session/session.h"

namespace cardform {

using session::Session;

// The first / last card in key order becomes current; the caller redraws.
void FirstCard(Session& session);
void LastCard(Session& session);
// The menu entries "Erste Karte" and "Letzte Karte": FirstCard / LastCard, then the
// card is drawn.
void ShowFirstCard(Session& session);
void ShowLastCard(Session& session);
// The next / previous card becomes current and is drawn; at the end (beginning) of the
// box the bell sounds and the current card is read again.
void NextCard(Session& session);
void PrevCard(Session& session);

}  // namespace cardform
