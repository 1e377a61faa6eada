// The end of a run with wrong answers: the cards answered wrong, word and right answer
// in the manner of the sorted list. Enter shows the selected card, W asks just these
// cards at once, Esc closes.
#pragma once

#include <string>
#include <vector>

#include "session/session.h"

namespace trainer {

enum class MissedChoice { kClose, kRepeat };

// Does nothing (kClose) for an empty list.
MissedChoice ShowMissedList(session::Session& session, const std::vector<std::string>& words);

// One line of the list: the word, padded, and the card's first translation (CP437).
std::string MissedLine(const cardbox::CardRecord& card);

}  // namespace trainer
