// Code page 437: the character set of every text on screen and in every file.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform::cp437 {

// The glyph of a code as the PC shows it (1..31 and 127 as their symbols, 0 as a blank).
char32_t Glyph(unsigned char code);

// The code of a Unicode character, or -1 when code page 437 has none. Besides the
// glyphs above, a few look-alikes are accepted (ø for 237, β for 225).
int FromCodePoint(char32_t c);

// UTF-8 text to code page 437; characters without a code are dropped, as are
// bytes that are not valid UTF-8.
std::string FromUtf8(std::string_view utf8);

// Code page 437 text to UTF-8 through the glyph table.
std::string ToUtf8(std::string_view text);

// One code point as UTF-8.
std::string EncodeUtf8(char32_t c);

// The program's upper case: a..z and ä ö ü; every other code stays as it is (é, ñ and
// the other accented letters too). Names, hot keys, searches and the order of the boxes
// on disk all fold case this way. A table, since searches fold every character they
// look at.
inline constexpr std::array<unsigned char, 256> kUpperLetters = [] {
  std::array<unsigned char, 256> upper{};
  for (int code = 0; code < 256; ++code) upper[code] = static_cast<unsigned char>(code);
  for (int code = 'a'; code <= 'z'; ++code)
    upper[code] = static_cast<unsigned char>(code - 'a' + 'A');
  upper[0x84] = 0x8E;  // ä
  upper[0x94] = 0x99;  // ö
  upper[0x81] = 0x9A;  // ü
  return upper;
}();
constexpr unsigned char UpperLetter(unsigned char c) {
  return kUpperLetters[c];
}
std::string UpperLetters(std::string_view text);

}  // namespace platform::cp437

// Program texts are written in UTF-8 in the source and converted here, once per use.
inline std::string Cp(std::string_view utf8) {
  return platform::cp437::FromUtf8(utf8);
}
