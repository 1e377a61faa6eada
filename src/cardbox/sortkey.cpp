/*
 * Turns words into index keys whose plain byte order is the box order, and turns such keys back
 * into words. A key holds a folded primary part of fixed length, then one rank for each character
 * of the word, then a zero byte. The primary part decides first and the ranks settle ties;
 * decoding uses the ranks alone. Both directions share one collation, built on first use.
 */
#include "cardbox/sortkey.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "cardbox/letters.h"
#include "platform/cp437.h"
#include "store/indexfile.h"

namespace cardbox {

namespace {

constexpr std::size_t kSpellOutLimit = 16;
constexpr char kPadding = '\x01';  // sorts below every letter, pads short words

struct Collation {
  std::string table;
  std::array<unsigned char, 256> rank{};  // 0 for characters outside the table
};

unsigned char Code(char c) {
  return static_cast<unsigned char>(c);
}

void BuildTable(Collation& c) {
  c.table =
      Cp(" 0123456789AÄÅaäàáâåBbCÇcç¢DdEÉeéêèëFfGgHhIiïîìíJjKkLlMmNÑnñOÖoöôòóºPpQqRrSsTtUÜuüûùúVvWw"
         "XxYyÿ"
         "Zz");
  std::array<bool, 256> listed{};
  for (char ch : c.table) listed[Code(ch)] = true;
  // Codes the list leaves out follow in code order, which brings the table to 254 entries. Ranks
  // thus run from 1 to 254, fit a byte and leave 0 free for the terminator. The blank gets rank 1,
  // A 12 and Ä 13.
  for (int code = 1; code <= 254; ++code) {
    if (!listed[code]) c.table.push_back(static_cast<char>(code));
  }
  for (std::size_t i = 0; i < c.table.size(); ++i) {
    c.rank[Code(c.table[i])] = static_cast<unsigned char>(i + 1);
  }
}

const Collation& TheCollation() {
  static const Collation collation = [] {
    Collation c;
    BuildTable(c);
    return c;
  }();
  return collation;
}

// The folded, upper-cased first seven letters. Umlauts become two letters first; the last
// character is never spelled out, so a seventh letter keeps its umlaut.
void PrimaryPart(std::string_view key, char* out) {
  const LetterTables& letters = Letters();
  // Has room to spare: seven umlauts grow to 13 characters, six of them spelled out and the last
  // one kept.
  char part[kSpellOutLimit + kPrimaryLength];
  std::size_t size = kPrimaryLength;
  for (std::size_t i = 0; i < kPrimaryLength; ++i) part[i] = i < key.size() ? key[i] : kPadding;
  for (std::size_t i = 0; i + 1 < size && i + 1 < kSpellOutLimit; ++i) {
    const unsigned char ch = Code(part[i]);
    if (letters.spelledFirst[ch] == 0) continue;
    // Shifts the rest right by one to make room for the second letter; the ranges overlap, hence
    // memmove. "Käse" becomes "Kaese" and, after the folding below, KAESE with two padding
    // characters.
    std::memmove(part + i + 2, part + i + 1, size - i - 1);
    part[i] = letters.spelledFirst[ch];
    part[i + 1] = letters.spelledSecond[ch];
    ++size;
  }
  for (std::size_t i = 0; i < kPrimaryLength; ++i)
    out[i] = static_cast<char>(platform::cp437::UpperLetter(Code(letters.plain[Code(part[i])])));
}

}  // namespace

const std::string& CollationTable() {
  return TheCollation().table;
}

void InstallSortKeyHooks() {
  store::KeyEncodeHook = EncodeSortKey;
  store::KeyDecodeHook = DecodeSortKey;
}

// The buffer at out must hold kMaxSortKeyLength bytes; the result is not a C string, its length is
// the return value.
std::size_t EncodeSortKeyInto(std::string_view key, char* out) {
  key = key.substr(0, kMaxSortKeyLength);
  // A key that already ends in the terminator passes unchanged, so encoding it again does no harm.
  if (key.empty() || key.back() == '\0') {
    std::copy(key.begin(), key.end(), out);
    return key.size();
  }
  const Collation& c = TheCollation();
  // Primary part, ranks and terminator, cut to the longest key: a key of 64 or more
  // characters loses its terminator.
  const std::size_t length = std::min(kPrimaryLength + key.size() + 1, kMaxSortKeyLength);
  PrimaryPart(key, out);
  const std::size_t ranked = std::min(key.size(), kMaxSortKeyLength - kPrimaryLength);
  for (std::size_t i = 0; i < ranked; ++i) {
    // Ranks come from the word as written, not from its folded form. "Aehre" and "Ähre" share the
    // primary part AEHRE, and rank 12 against 13 puts "Aehre" first.
    out[kPrimaryLength + i] = static_cast<char>(c.rank[Code(key[i])]);
  }
  if (kPrimaryLength + ranked < length) out[kPrimaryLength + ranked] = '\0';
  return length;
}

std::string EncodeSortKey(const std::string& key) {
  char encoded[kMaxSortKeyLength];
  return std::string(encoded, EncodeSortKeyInto(key, encoded));
}

int CompareSortKeys(std::string_view a, std::string_view b) {
  char encodedA[kMaxSortKeyLength];
  char encodedB[kMaxSortKeyLength];
  const std::string_view keyA(encodedA, EncodeSortKeyInto(a, encodedA));
  const std::string_view keyB(encodedB, EncodeSortKeyInto(b, encodedB));
  // The comparison takes characters as unsigned, so ranks from 128 up sort above the lower ones.
  return keyA.compare(keyB);
}

std::string DecodeSortKey(const std::string& encoded) {
  // A key that lost its terminator to the length cut comes back in its encoded form, not as a
  // word.
  if (encoded.empty() || encoded.back() != '\0') return encoded;
  const std::string& table = TheCollation().table;
  std::string_view key = encoded;
  key.remove_suffix(1);
  // For "Käse", 12 bytes lose the terminator and the seven of the primary part, which leaves four
  // ranks. A key shorter than the primary part gives an empty word.
  key.remove_prefix(std::min(key.size(), kPrimaryLength));
  std::string plain(key.size(), '\0');
  for (std::size_t i = 0; i < key.size(); ++i) {
    const unsigned char rank = Code(key[i]);
    // Rank 0 stands for the one printable character outside the table (code 255).
    plain[i] = rank >= 1 && rank <= table.size() ? table[rank - 1] : '\xFF';
  }
  return plain;
}

}  // namespace cardbox
