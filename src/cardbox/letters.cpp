/*
 * Builds the folding tables on the first call and hands out the same constant tables from then on.
 */
#include "cardbox/letters.h"

#include <string>

#include "platform/cp437.h"

namespace cardbox {

namespace {

unsigned char Code(char c) {
  // Where char is signed, codes from 128 up would otherwise be negative indexes.
  return static_cast<unsigned char>(c);
}

void MapPlain(LetterTables& l) {
  // Each code starts as itself, so the foldings below need to name just the exceptions.
  for (int code = 0; code < 256; ++code) l.plain[code] = static_cast<char>(code);
  struct Folding {
    const char* from;
    char to;
  };
  static constexpr Folding kFoldings[] = {
      {"'^_`~", ' '}, {"Ç", 'C'}, {"éêëè", 'e'}, {"âàåáª", 'a'}, {"ç¢", 'c'},
      {"ïîìí", 'i'},  {"Å", 'A'}, {"É", 'E'},    {"ôòóº", 'o'},  {"ûùú", 'u'},
      {"ÿ", 'y'},     {"ñ", 'n'}, {"Ñ", 'N'},
  };
  for (const Folding& folding : kFoldings) {
    for (char ch : Cp(folding.from)) l.plain[Code(ch)] = folding.to;
  }
}

void MapSpelling(LetterTables& l) {
  const std::string umlauts = Cp("üÜäæÄÆöøÖß");
  const std::string firsts = "uUaaAAooOs";
  // Matches umlauts position by position: ä, third in both, becomes a and e.
  for (std::size_t i = 0; i < umlauts.size(); ++i) {
    l.spelledFirst[Code(umlauts[i])] = firsts[i];
    l.spelledSecond[Code(umlauts[i])] = firsts[i] == 's' ? 's' : 'e';
  }
}

}  // namespace

const LetterTables& Letters() {
  static const LetterTables letters = [] {
    LetterTables l;
    MapPlain(l);
    MapSpelling(l);
    return l;
  }();
  return letters;
}

}  // namespace cardbox
