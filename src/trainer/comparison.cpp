/*
 * Decides whether a typed answer matches a card. IsRightAnswer normalises the answer's blanks,
 * drops listed words and folds the rest by the switches; PreparedCardText takes the card's text
 * through the same steps, and MatchesAlternatives compares the two. The order matters: listed
 * words are removed while accents and umlauts still stand, because the list entries are merely
 * trimmed and upper-cased. The functions work on copies and keep no state of their own but the
 * upper-case table.
 */
#include "trainer/comparison.h"

#include <array>

#include "cardbox/letters.h"
#include "platform/cp437.h"

namespace trainer {

namespace {

unsigned char Code(char c) {
  // A char may be signed, so codes from 128 up would give a negative table index without the cast.
  return static_cast<unsigned char>(c);
}

// The comparison upper-cases also the accented letters that code page 437 has in both
// cases (é ç ñ å æ), so that CAFÉ is right for café with the accents kept. The box order
// upper-cases only a..z and ä ö ü, on which the order of every box on disk rests; the
// other letter tables are the box order's.
const std::array<char, 256>& UpperTable() {
  static const std::array<char, 256> upper = [] {
    std::array<char, 256> table{};
    for (int code = 0; code < 256; ++code) table[code] = static_cast<char>(code);
    for (int code = 'a'; code <= 'z'; ++code) table[code] = static_cast<char>(code - 32);
    const std::string lower = Cp("üäöéçñåæ");
    const std::string upper = Cp("ÜÄÖÉÇÑÅÆ");
    // Cp turns each of these letters into one byte, so equal positions in the two strings form a
    // pair; both must keep the same order and length.
    for (std::size_t i = 0; i < lower.size(); ++i) table[Code(lower[i])] = upper[i];
    return table;
  }();
  return upper;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Cut(std::string text, std::size_t maxLength) {
  if (text.size() > maxLength) text.resize(maxLength);
  return text;
}

// Whether a listed word found at pos stands as a word of its own.
bool StartsWord(const std::string& text, std::size_t pos) {
  // Just the left side is tested; the blank at the end of the pattern settles the right side.
  return pos == 0 || text[pos - 1] == ' ' || text[pos - 1] == ';';
}

// Upper-casing keeps the length, so a position found in the copy fits text too. In "wieder der "
// the pattern "DER " is met at 3, inside a word, and accepted at 7.
std::size_t FindListed(const std::string& text, const std::string& upperPattern, bool wholeWords) {
  const std::string upperText = UpperCased(text);
  std::size_t pos = upperText.find(upperPattern);
  while (wholeWords && pos != std::string::npos && !StartsWord(upperText, pos)) {
    pos = upperText.find(upperPattern, pos + 1);
  }
  return pos;
}

std::string WithoutAccents(std::string text) {
  const cardbox::LetterTables& letters = cardbox::Letters();
  for (char& c : text) c = letters.plain[Code(c)];
  return text;
}

std::string WithoutBlanks(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c != ' ') result.push_back(c);
  }
  return result;
}

std::string UmlautsSpelledOut(std::string_view text) {
  const cardbox::LetterTables& letters = cardbox::Letters();
  std::string result;
  result.reserve(text.size() + 8);
  for (char c : text) {
    // A 0 marks a letter that has no two-letter form and stays as it is.
    if (letters.spelledFirst[Code(c)] == 0) {
      result.push_back(c);
    } else {
      result.push_back(letters.spelledFirst[Code(c)]);
      result.push_back(letters.spelledSecond[Code(c)]);
    }
  }
  return result;
}

// The card's text as the comparison sees it: blanks normalised, listed words left out,
// then the common form of the switches.
std::string PreparedCardText(std::string_view text, std::size_t maxLength,
                             const ComparisonSwitches& switches, const ArticleList& articles) {
  std::string prepared = NormaliseBlanks(text, maxLength);
  if (switches.ignoreArticles) {
    prepared = RemoveListedWords(prepared, maxLength, articles, switches.blanks);
  }
  return PrepareForComparison(prepared, switches);
}

}  // namespace

std::string UpperCased(std::string_view text) {
  std::string result(text);
  const std::array<char, 256>& upper = UpperTable();
  for (char& c : result) c = upper[Code(c)];
  return result;
}

std::string NormaliseBlanks(std::string_view text, std::size_t maxLength) {
  std::string result;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    // The blank goes in front of every word but the first, so "  a   b " becomes "a b".
    if (!result.empty()) result.push_back(' ');
    result.append(text.substr(start, end - start));
    pos = end;
  }
  return Cut(std::move(result), maxLength);
}

std::string RemoveListedWords(std::string_view text, std::size_t maxLength,
                              const ArticleList& articles, bool blanks) {
  const std::string separator = blanks ? " " : "";
  std::string result(text);
  for (const std::string& entry : articles) {
    const std::string pattern = std::string(TrimBlanks(entry)) + separator;
    // Also keeps out an empty pattern, which would be found at 0 forever. A one-letter entry
    // passes with the blank added and is skipped without it.
    if (pattern.size() < 2) continue;
    const std::string upperPattern = UpperCased(pattern);
    // Gives a listed word at the very end the blank its pattern needs; a blank left over is
    // trimmed later, in IsRightAnswer or MatchesAlternatives.
    result += separator;
    // The search restarts from the beginning, since an erasure can join letters into a new hit:
    // with blanks off, "dderer" loses "der" twice and ends empty. Each pass shortens the text, so
    // the loop ends.
    for (std::size_t pos = FindListed(result, upperPattern, blanks); pos != std::string::npos;
         pos = FindListed(result, upperPattern, blanks)) {
      result.erase(pos, pattern.size());
    }
    result = Cut(std::move(result), maxLength);
  }
  return result;
}

std::string PrepareForComparison(std::string_view text, const ComparisonSwitches& switches) {
  // Accents first: an apostrophe becomes a blank, which the blanks step then removes.
  std::string result = switches.accents ? std::string(text) : WithoutAccents(std::string(text));
  if (!switches.blanks) result = WithoutBlanks(result);
  if (!switches.umlauts) result = UmlautsSpelledOut(result);
  return result;
}

bool MatchesAlternatives(std::string_view answer, std::string_view expected, bool caseSensitive) {
  const auto form = [caseSensitive](std::string_view text) {
    return caseSensitive ? std::string(TrimBlanks(text)) : UpperCased(TrimBlanks(text));
  };
  // The answer is taken whole: one that contains ";" equals no single alternative.
  const std::string wanted = form(answer);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = expected.find(';', start);
    // For the last alternative end is npos, and substr limits the oversized count to what is left.
    const std::string alternative = form(expected.substr(start, end - start));
    // The test for empty matters when listed words were all the answer held: "der" can be reduced
    // to nothing and must not match a gap as in "Haus;;Heim".
    if (!alternative.empty() && alternative == wanted) return true;
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

bool IsEmptyAnswer(std::string_view answer) {
  return TrimBlanks(answer).empty();
}

bool IsRightAnswer(std::string_view answer, const cardbox::CardRecord& card, bool askWord,
                   const ComparisonSwitches& switches, const ArticleList& articles) {
  if (IsEmptyAnswer(answer)) return false;
  std::string typed = NormaliseBlanks(answer, kAnswerLength);
  if (switches.ignoreArticles) {
    typed = RemoveListedWords(typed, kAnswerLength, articles, switches.blanks);
  }
  typed = PrepareForComparison(TrimBlanks(typed), switches);
  const auto matches = [&](const std::string& text, std::size_t maxLength) {
    return MatchesAlternatives(typed, PreparedCardText(text, maxLength, switches, articles),
                               switches.caseSensitive);
  };
  if (askWord) return matches(card.Vokabel, kWordLength);
  // One match suffices, and an empty translation matches nothing.
  for (const std::string* translation :
       {&card.Uebersetzung1, &card.Uebersetzung2, &card.Uebersetzung3, &card.Uebersetzung4,
        &card.Uebersetzung5}) {
    if (matches(*translation, kTranslationLength)) return true;
  }
  return false;
}

bool HasUsableArticle(const ArticleList& articles) {
  for (const std::string& entry : articles) {
    if (TrimBlanks(entry).size() >= 2) return true;
  }
  return false;
}

}  // namespace trainer
