#include "exchange/encoding.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace exchange {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

std::size_t FirstNonAscii(std::string_view text) {
  const auto it = std::find_if(text.begin(), text.end(),
                               [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
  return static_cast<std::size_t>(it - text.begin());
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
    i += length;
  }
  return true;
}

FileEncoding DetectEncoding(std::string_view text) {
  const bool hasNonAscii = FirstNonAscii(text) < text.size();
  return hasNonAscii && IsValidUtf8(text) ? FileEncoding::kUtf8 : FileEncoding::kCp437;
}

void Utf8ToCp437(std::string_view utf8, std::string& out, long long& unmappable) {
  out.clear();
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    const int length = DecodeUtf8(utf8, i, c);
    i += std::max(length, 1);
    if (length == 0) {
      ++unmappable;
      out.push_back('?');
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      const int code = platform::cp437::FromCodePoint(c);
      if (code < 0) ++unmappable;
      out.push_back(code < 0 ? '?' : static_cast<char>(code));
    }
  }
}

void AppendCp437AsUtf8(std::string_view text, std::string& out) {
  static const std::array<std::string, 128> upperHalf = [] {
    std::array<std::string, 128> table;
    for (int b = 0x80; b < 0x100; ++b) {
      table[b - 0x80] = platform::cp437::EncodeUtf8(platform::cp437::Glyph(b));
    }
    return table;
  }();
  for (const char ch : text) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.push_back(ch);
    } else {
      out += upperHalf[b - 0x80];
    }
  }
}

}  // namespace exchange
