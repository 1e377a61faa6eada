#include "exchange/encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"

namespace exchange {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t kBrokenSequence = 0xFFFD;

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence at text[i] and its code point; 0 when invalid.
int DecodeUtf8(std::string_view text, std::size_t i, char32_t& c) {
  const unsigned char b = static_cast<unsigned char>(text[i]);
  int length = 0;
  char32_t min = 0;
  if (b < 0x80) {
    c = b;
    return 1;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2, c = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, c = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, c = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (int k = 1; k < length; ++k) {
    const unsigned char cont = static_cast<unsigned char>(text[i + k]);
    if (!IsContinuation(cont)) return 0;
    c = (c << 6) | (cont & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// The place of the first byte from 0x80 on at or after from; text.size() when there is
// none. Eight bytes at a time, because a file is mostly ASCII.
std::size_t NextNonAscii(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text.data() + i, 8);
    if ((bytes & kHighBits) != 0) break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

std::size_t FirstNonAscii(std::string_view text) {
  return NextNonAscii(text, 0);
}

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves undefined read as broken.
constexpr std::array<char32_t, 32> kWindowsPunctuation = {U'€',
                                                          kBrokenSequence,
                                                          U'‚',
                                                          U'ƒ',
                                                          U'„',
                                                          U'…',
                                                          U'†',
                                                          U'‡',
                                                          U'ˆ',
                                                          U'‰',
                                                          U'Š',
                                                          U'‹',
                                                          U'Œ',
                                                          kBrokenSequence,
                                                          U'Ž',
                                                          kBrokenSequence,
                                                          kBrokenSequence,
                                                          U'‘',
                                                          U'’',
                                                          U'“',
                                                          U'”',
                                                          U'•',
                                                          U'–',
                                                          U'—',
                                                          U'˜',
                                                          U'™',
                                                          U'š',
                                                          U'›',
                                                          U'œ',
                                                          kBrokenSequence,
                                                          U'ž',
                                                          U'Ÿ'};

char32_t Windows1252(unsigned char b) {
  if (b < 0x80 || b >= 0xA0) return b;  // from 0xA0 on it is Latin-1
  return kWindowsPunctuation[b - 0x80];
}

// Typographic marks of today's text programs, read as the plain ones CP437 has.
int PlainLookAlike(char32_t c) {
  switch (c) {
    case U'‘':
    case U'’':
    case U'‚':
    case U'′':
      return '\'';
    case U'“':
    case U'”':
    case U'„':
    case U'″':
      return '"';
    case U'–':
    case U'—':
    case U'−':
      return '-';
    default:
      return -1;
  }
}

// Appends the CP437 form of a character beyond ASCII and marks it as the file's text.
void AppendDecoded(char32_t c, DecodedText& out) {
  int code = c == kBrokenSequence ? -1 : platform::cp437::FromCodePoint(c);
  const bool exact = code >= 0 && platform::cp437::Glyph(static_cast<unsigned char>(code)) == c;
  if (code < 0) code = PlainLookAlike(c);
  if (code < 0) code = '?';
  if (!exact || code < 32) out.marks.push_back({out.text.size(), c, !exact});
  out.text.push_back(static_cast<char>(code));
}

// ---- Telling Windows-1252 from CP437 ----

// ä ö ü ß Ä Ö Ü in either code page.
constexpr std::string_view kGermanDos = "\x84\x94\x81\xE1\x8E\x99\x9A";
constexpr std::string_view kGermanWindows = "\xE4\xF6\xFC\xDF\xC4\xD6\xDC";
// In Windows "„" and "”" sit where DOS has ä and ö: those two count for DOS only inside
// a word.
constexpr std::string_view kDosQuoteLike = "\x84\x94";
// A German letter weighs more than any other letter.
constexpr int kGermanWeight = 4;

bool IsAsciiLetter(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// Which of the sets above each byte is in, looked up once per byte of the file.
enum ByteSet : std::uint8_t { kInGermanDos = 1, kInGermanWindows = 2, kInDosQuoteLike = 4 };

constexpr std::array<std::uint8_t, 256> kByteSets = [] {
  std::array<std::uint8_t, 256> sets{};
  for (const char ch : kGermanDos) sets[static_cast<unsigned char>(ch)] |= kInGermanDos;
  for (const char ch : kGermanWindows) sets[static_cast<unsigned char>(ch)] |= kInGermanWindows;
  for (const char ch : kDosQuoteLike) sets[static_cast<unsigned char>(ch)] |= kInDosQuoteLike;
  return sets;
}();

bool In(ByteSet set, unsigned char b) {
  return (kByteSets[b] & set) != 0;
}

// Other letters in words: Windows has them from 0xC0 on (but × and ÷), DOS from 0x80 to
// 0xA5 (but æ and Æ, which stand where Windows has its apostrophes ‘ and ’).
bool IsOtherWindowsLetter(unsigned char b) {
  return b >= 0xC0 && b != 0xD7 && b != 0xF7;
}
bool IsOtherDosLetter(unsigned char b) {
  return b >= 0x80 && b <= 0xA5 && b != 0x91 && b != 0x92;
}

struct LetterScore {
  long dos = 0;
  long windows = 0;
};

// Scores the byte at i by the ASCII letters around it: a German letter of one code page
// next to one counts there, another letter only between two.
void ScoreByte(std::string_view text, std::size_t i, LetterScore& score) {
  const unsigned char b = static_cast<unsigned char>(text[i]);
  const bool before = i > 0 && IsAsciiLetter(static_cast<unsigned char>(text[i - 1]));
  const bool after = i + 1 < text.size() && IsAsciiLetter(static_cast<unsigned char>(text[i + 1]));
  if (!before && !after) return;
  const bool inside = before && after;
  if (In(kInGermanDos, b) && (inside || !In(kInDosQuoteLike, b))) {
    score.dos += kGermanWeight;
  } else if (In(kInGermanWindows, b)) {
    score.windows += kGermanWeight;
  } else if (inside && IsOtherDosLetter(b)) {
    ++score.dos;
  } else if (inside && IsOtherWindowsLetter(b)) {
    ++score.windows;
  }
}

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = FirstNonAscii(text);
  while (i < text.size()) {
    char32_t c = 0;
    const int length = DecodeUtf8(text, i, c);
    if (length == 0) return false;
    i = NextNonAscii(text, i + static_cast<std::size_t>(length));
  }
  return true;
}

bool IsAscii(std::string_view text) {
  return FirstNonAscii(text) == text.size();
}

FileEncoding GuessEncoding(std::string_view text) {
  if (IsAscii(text)) return FileEncoding::kCp437;
  if (IsValidUtf8(text)) return FileEncoding::kUtf8;
  LetterScore score;
  for (std::size_t i = FirstNonAscii(text); i < text.size(); i = NextNonAscii(text, i + 1)) {
    ScoreByte(text, i, score);
  }
  return score.windows > score.dos ? FileEncoding::kWindows1252 : FileEncoding::kCp437;
}

void DecodeText(std::string_view text, FileEncoding encoding, DecodedText& out) {
  out.text.clear();
  out.marks.clear();
  if (encoding == FileEncoding::kCp437) {
    out.text = text;
    return;
  }
  out.text.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      const std::size_t end = NextNonAscii(text, i);
      out.text.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    char32_t c = kBrokenSequence;
    if (encoding == FileEncoding::kWindows1252) {
      c = Windows1252(b);
      ++i;
    } else {
      const int length = DecodeUtf8(text, i, c);
      if (length == 0) c = kBrokenSequence;
      i += std::max(length, 1);
    }
    AppendDecoded(c, out);
  }
}

void AppendCp437AsUtf8(std::string_view text, ControlCodes controls, std::string& out) {
  static const std::array<std::string, 256> glyphs = [] {
    std::array<std::string, 256> table;
    for (int b = 0; b < 256; ++b) {
      table[b] = platform::cp437::EncodeUtf8(platform::cp437::Glyph(static_cast<unsigned char>(b)));
    }
    return table;
  }();
  for (const char ch : text) {
    const unsigned char b = static_cast<unsigned char>(ch);
    const bool control = b < 32 || b == 127;
    if ((b < 0x80 && !control) || (control && controls == ControlCodes::kAsBytes)) {
      out.push_back(ch);
    } else {
      out += glyphs[b];
    }
  }
}

}  // namespace exchange
