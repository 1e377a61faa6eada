// The index key form of words: boxes sort case-blind and accent-blind on the first seven
// letters (umlauts spelled out), then by the collation rank of every letter.
#pragma once

#include <string>
#include <string_view>

namespace cardbox {

// Index keys are never longer than this.
constexpr std::size_t kMaxSortKeyLength = 71;
// Length of the folded, upper-cased prefix that leads every encoded key.
constexpr std::size_t kPrimaryLength = 7;

// Plain word (or chunk key) to its sortable form: primary part, collation ranks of the
// key, a terminating code 0. Keys that are empty or already end in code 0 stay as they are.
std::string EncodeSortKey(const std::string& key);

// The same into out (room for kMaxSortKeyLength characters); returns the length.
std::size_t EncodeSortKeyInto(std::string_view key, char* out);

// Compares the sort key forms of two plain keys, as an index orders them (<0, 0, >0).
int CompareSortKeys(std::string_view a, std::string_view b);

// The inverse: an encoded key (ending in code 0) back to the plain key; anything else is
// returned unchanged, which is what a key that lost its terminator to the length cut gets.
std::string DecodeSortKey(const std::string& key);

// Makes every index sort and hand back keys in this form (both programs do this first).
void InstallSortKeyHooks();

// The 254 characters in collation order; a character's rank is its 1-based position.
const std::string& CollationTable();

}  // namespace cardbox
