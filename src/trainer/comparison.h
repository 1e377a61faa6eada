// Judging a typed answer: both the answer and the card's text are brought to a common
// form under the comparison switches, then the answer is compared with every
// alternative the card allows. Everything here works on copies of CP437 strings; the
// card itself is never changed.
#pragma once

#include <string>
#include <string_view>

#include "cardbox/cardrecord.h"
#include "cardbox/layoutfile.h"

namespace trainer {

// The five switches of the comparison options; the caller fills them from the settings.
// Each one that is off makes the comparison more forgiving.
struct ComparisonSwitches {
  bool caseSensitive = false;  // off: letters compare upper-cased
  bool ignoreArticles = true;  // on: the words of the article list are left out
  bool umlauts = false;        // off: umlauts and ß compare as two letters
  bool blanks = false;         // off: blanks are left out
  bool accents = false;        // off: accented letters compare as plain letters
};

using cardbox::ArticleList;

// Longest word and translation the comparison works on, as the card holds them.
constexpr std::size_t kWordLength = 68;
constexpr std::size_t kTranslationLength = 60;
constexpr std::size_t kAnswerLength = 60;

// Words separated by exactly one blank, none leading or trailing, cut to maxLength.
std::string NormaliseBlanks(std::string_view text, std::size_t maxLength);

// Removes the listed words from text, found without regard to case. With the blanks
// switch on a listed word goes only where it stands as a word of its own (followed by a
// blank, at the start or after a blank or ";"); with it off it goes wherever its letters
// stand, also inside longer words ("wieder" loses "der"). Entries shorter than two
// characters with their separator are skipped. The result is cut to maxLength.
std::string RemoveListedWords(std::string_view text, std::size_t maxLength,
                              const ArticleList& articles, bool blanks);

// The blanks, accents and umlauts steps of the comparison for the switches that are off.
std::string PrepareForComparison(std::string_view text, const ComparisonSwitches& switches);

// True when the answer equals one of the ";"-separated alternatives of expected, each
// with its surrounding blanks removed, compared upper-cased unless caseSensitive. An
// empty alternative never matches.
bool MatchesAlternatives(std::string_view answer, std::string_view expected, bool caseSensitive);

// An answer of nothing but blanks: wrong without comparing, and the card gets no
// further attempt.
bool IsEmptyAnswer(std::string_view answer);

// The whole decision: askWord compares with the card's word, otherwise with each of its
// five translations.
bool IsRightAnswer(std::string_view answer, const cardbox::CardRecord& card, bool askWord,
                   const ComparisonSwitches& switches, const ArticleList& articles);

// Whether the list holds a word the comparison could leave out (two characters or more).
bool HasUsableArticle(const ArticleList& articles);

// Letters upper-cased as the comparison does it (a..z and the accented letters that
// code page 437 has in both cases).
std::string UpperCased(std::string_view text);

}  // namespace trainer
