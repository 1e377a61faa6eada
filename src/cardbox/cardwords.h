// The words of a box's cards in box order (the order of the card list, NAME.VO2), for the
// walks that need only the words: the learning plan and its reports. A word list of
// 200,000 cards takes one pass over the card list and no card read.
#pragma once

#include <string>
#include <vector>

#include "store/indexfile.h"

namespace cardbox {

// Every word of the card list from its first entry on; entries longer than a word can be
// (see NextCard) are passed over. The cursor of the list is left reset.
std::vector<std::string> CardListWords(store::IndexFile& cards);

// The words of the box base read without changing any of its files, so that another
// program may have the box open meanwhile. False, with the lines to show in why, when the
// box does not exist or is damaged (a card file missing beside the others), or its card
// list cannot be opened.
bool ReadBoxWords(const std::string& base, std::vector<std::string>& words,
                  std::vector<std::string>& why);

// The marked words of the box base as its NAME.TAG holds them, read without changing it
// (for a repair, which drops the mark index). False when the file is there but cannot be
// trusted: it does not open or fails the index check. No file: true and no words.
bool ReadMarkedWords(const std::string& base, std::vector<std::string>& words);

}  // namespace cardbox
