/*
 * Converts between code page 437 and Unicode through one table of 256 glyphs. The reverse map is
 * built from that table, and a flat array for the low code points is built from the map, each on
 * first use. The UTF-8 functions decode or encode single characters and leave the mapping to these
 * tables.
 */
#include "platform/cp437.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace platform::cp437 {

namespace {

constexpr std::u32string_view kLow = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
// The position in this text is the code minus 128, so the order of the characters is the mapping
// itself.
constexpr std::u32string_view kHigh =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

const std::array<char32_t, 256>& Table() {
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    for (int i = 0; i < 32; ++i) t[i] = kLow[i];
    for (int i = 32; i < 127; ++i) t[i] = static_cast<char32_t>(i);
    t[127] = U'⌂';
    for (int i = 128; i < 256; ++i) t[i] = kHigh[i - 128];
    return t;
  }();
  return table;
}

const std::unordered_map<char32_t, int>& Reverse() {
  static const std::unordered_map<char32_t, int> reverse = [] {
    std::unordered_map<char32_t, int> r;
    // Starts at 1 because code 0 shows as a blank: it would otherwise claim the space character,
    // and emplace keeps the first entry for a glyph.
    for (int i = 1; i < 256; ++i) r.emplace(Table()[i], i);
    r[U'\0'] = 0;
    // The look-alikes work in this direction only: β becomes 225, but 225 is still shown as ß.
    r[U'ø'] = 237;
    r[U'β'] = 225;
    r[U'μ'] = 230;
    r[U'∈'] = 238;
    r[U'Ø'] = 237;
    return r;
  }();
  return reverse;
}

// The code of each character below U+0800 (those of one and two UTF-8 bytes, where
// most of a text's letters are), -1 where CP437 has none; the others are looked up.
constexpr char32_t kDirectLimit = 0x800;

// Saves a hash lookup for common letters. The signed 16-bit entries have room for -1 as well as
// 255.
const std::array<std::int16_t, kDirectLimit>& Direct() {
  static const std::array<std::int16_t, kDirectLimit> direct = [] {
    std::array<std::int16_t, kDirectLimit> d{};
    d.fill(-1);
    for (const auto& [c, code] : Reverse()) {
      if (c < kDirectLimit) d[c] = static_cast<std::int16_t>(code);
    }
    return d;
  }();
  return direct;
}

}  // namespace

char32_t Glyph(unsigned char code) {
  return Table()[code];
}

// Control characters other than NUL, and U+007F, give -1: their codes belong to symbols such as ☺
// and ⌂, which have code points of their own.
int FromCodePoint(char32_t c) {
  if (c < 0x7F && c >= 0x20) return static_cast<int>(c);
  if (c < kDirectLimit) return Direct()[c];
  const auto it = Reverse().find(c);
  return it == Reverse().end() ? -1 : it->second;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    // The top bits of the first byte give the length; 0 marks a byte that cannot start a
    // character, such as a stray continuation byte.
    int length = b < 0x80           ? 1
                 : (b >> 5) == 0x6  ? 2
                 : (b >> 4) == 0xE  ? 3
                 : (b >> 3) == 0x1E ? 4
                                    : 0;
    if (length == 0 || i + length > utf8.size()) {
      ++i;
      continue;
    }
    // The mask strips the length bits, leaving 0x1F, 0x0F or 0x07 for two, three or four bytes.
    // For é, C3 A9 gives 3 << 6 | 0x29 = 0xE9, which maps to code 130.
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const unsigned char cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      c = (c << 6) | (cont & 0x3F);
    }
    if (!valid) {
      // Skips just the first byte, so a character that starts right after it is kept: C3 41 still
      // yields A.
      ++i;
      continue;
    }
    i += length;
    // ASCII bypasses the lookup, which would drop line feeds, tabs and other control characters.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    const int code = FromCodePoint(c);
    if (code >= 0) out.push_back(static_cast<char>(code));
  }
  return out;
}

// Picks the shortest form for the value and spreads its bits over the bytes, six to each
// continuation byte: 0xE9 becomes C3 A9.
std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

// Works byte by byte on code page 437 text; UTF-8 input would have its bytes mistaken for letters.
std::string UpperLetters(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(UpperLetter(static_cast<unsigned char>(c)));
  return upper;
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  // Control codes come out as symbols, so a line feed (10) turns into ◙ and not into a line break.
  for (const char ch : text) out += EncodeUtf8(Glyph(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace platform::cp437
