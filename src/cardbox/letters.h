// The letter foldings of the box order, which the answer comparison of the training
// shares: accented letters as plain ones and umlauts spelled out as two letters.
#pragma once

#include <array>

namespace cardbox {

// One entry per code page 437 code.
struct LetterTables {
  // Accented letters as their plain letter, the accent marks typed on their own
  // (' ^ _ ` ~) as a blank; every other character as it is.
  std::array<char, 256> plain{};
  // ü ä æ ö ø (code 237, the ø of many PC fonts), Ü Ä Æ Ö and ß as two letters (ä: a e,
  // Ä: A e, ß: s s); spelledFirst is 0 for every other character.
  std::array<char, 256> spelledFirst{};
  std::array<char, 256> spelledSecond{};
};

const LetterTables& Letters();

}  // namespace cardbox
