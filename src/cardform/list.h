// The sorted list window (F10 "Liste aller Karten", Alt-F10 "Liste der markierten
// Karten"): 19 cards a page in key order, paged, searched by typing, marked, deleted from,
// and left with the chosen card as the current card.
#pragma once

#include <string>
#include <string_view>

#include "cardbox/cardrecord.h"
#include "session/session.h"

namespace cardform {

using session::Session;

// The list of all cards or of the marked cards; modal until Enter, Esc, a mouse button,
// Alt-X or (marked cards) the last mark removed. The marked list is refused with
// "Es sind keine Karten markiert!" when no card is marked.
void ShowList(Session& session, bool markedOnly);
void ShowAllCardsList(Session& session);     // Suchen 11, F10
void ShowMarkedCardsList(Session& session);  // Markieren 18, Alt-F10

// A new run opens the list at the first card again.
void ForgetListPosition();

// The text of a row: the mark column, the sample column (♫ for a card that names a
// sample), a blank, the word cut and padded to wordWidth, "│ ", the translations joined
// by "; ", runs of blanks made one, cut to 72 characters.
std::string ListRowText(const cardbox::CardRecord& card, int wordWidth);

// Whether the quick search's typed text stands at the start of word: both compared in
// the folded form the box sorts words by, so that case, accents and umlaut spellings do
// not count as far as the sorting's first seven letters reach ("bae" fits "Bär" and
// "Baeolophus", "cafe" fits "Café"); the letters behind them count as they are.
bool QuickSearchMatches(std::string_view word, std::string_view typed);

// A letter in the other case (umlauts included); other characters as they are.
unsigned char SwapLetterCase(unsigned char c);

}  // namespace cardform
