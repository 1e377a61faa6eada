// Cards from a seed, for the tests that hold a fast path of the box against its plain
// one: words of German syllables with umlauts and ß in either case (so that many share
// their first letters and differ only in case or accent), now and then a word twice or
// one too long for the card list, and cards of one to three chunks with translations
// and descriptions that the searches can find.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cardbox/boxfiles.h"
#include "cardbox/cardrecord.h"
#include "platform/cp437.h"

namespace testsupport {

inline std::string SeededWord(std::mt19937& random) {
  static const char* const kSyllables[] = {"über",   "Über",   "haus", "Haus", "bär", "BÄR",
                                           "straße", "öl",     "Öl",   "mü",   "ße",  "a",
                                           "ab",     "éclair", "zug",  "ZUG",  "ü",   "e"};
  constexpr int kSyllableCount = sizeof kSyllables / sizeof kSyllables[0];
  std::uniform_int_distribution<int> syllable(0, kSyllableCount - 1);
  std::uniform_int_distribution<int> length(1, 5);
  std::string word;
  for (int n = length(random); n > 0; --n) word += Cp(kSyllables[syllable(random)]);
  return word;
}

// count cards; their words may repeat (a later card of a word is refused by the box).
inline std::vector<cardbox::CardRecord> SeededCards(int count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<cardbox::CardRecord> cards;
  for (int n = 0; n < count; ++n) {
    cardbox::CardRecord card;
    const int kind = percent(random);
    card.Vokabel = kind < 2 ? std::string(cardbox::kMaxWordLength + 1, 'x') + std::to_string(n)
                            : SeededWord(random) + (kind < 60 ? std::to_string(n) : "");
    card.Uebersetzung1 = SeededWord(random);
    if (kind % 3 != 0) card.Uebersetzung3 = Cp("Größe ") + SeededWord(random);
    if (kind % 4 == 1) card.Beschreibung2 = std::string(70, 'b') + SeededWord(random);
    if (kind % 5 == 2) {
      card.Hilfe1 = std::string(60, 'h');
      card.Hilfe4 = SeededWord(random);
      card.Zusatz3 = Cp("Zusatz ß");
    }
    card.Richtig = static_cast<std::uint16_t>(kind);
    card.LetzteAbfrage = kind % 2 == 0 ? "030497" : "";
    cards.push_back(card);
  }
  return cards;
}

// Writes the cards into the box one at a time and then deletes every third of them
// again, so that the data file holds free records and the indexes free pages. The words
// kept.
inline std::vector<std::string> SeedBoxWithDeletions(
    cardbox::BoxFiles& box, const std::vector<cardbox::CardRecord>& cards) {
  std::vector<std::string> written;
  for (const cardbox::CardRecord& card : cards) {
    if (cardbox::WriteCard(box, card, card.Vokabel, true)) written.push_back(card.Vokabel);
  }
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (i % 3 == 2) {
      cardbox::DeleteCardRecords(box, written[i], true);
    } else {
      kept.push_back(written[i]);
    }
  }
  return kept;
}

}  // namespace testsupport
