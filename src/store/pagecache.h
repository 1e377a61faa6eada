// The page cache shared by all open indexes: ten pages held in the widest layout (items
// of 80 bytes, keys of 71), least recently used replaced first, changed pages written
// back when their entry is reused or their index closes. A page of an index with the
// widest keys in a mapped file is not copied: its entry holds the file's own bytes,
// which every change reaches at once. Not for users of the store.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "store/detail.h"
#include "store/indexfile.h"

namespace store::detail {

constexpr int kCacheEntries = 10;
constexpr int kCacheItemSize = kMaxKeyLength + 9;  // 80
constexpr int kCachePageSize = 5 + kPageItems * kCacheItemSize;

// One item as it sits in a cached page: RecordRef, ChildPage, key length, key.
struct Item {
  std::uint8_t bytes[kCacheItemSize] = {};

  std::int32_t Ref() const { return GetInt32(bytes); }
  std::int32_t Child() const { return GetInt32(bytes + 4); }
  void SetChild(std::int32_t page) { PutInt32(bytes + 4, page); }
  // A damaged length byte cannot make a key reach into the next item.
  std::string_view Key() const {
    return {reinterpret_cast<const char*>(bytes + 9),
            std::min<std::size_t>(bytes[8], kMaxKeyLength)};
  }
};

Item MakeItem(std::string_view key, std::int32_t ref, std::int32_t child);

// A view of one cached page, valid until ten other pages have been fetched or taken. It
// follows its entry's bytes, which move when the file's mapping is renewed.
class Page {
 public:
  // filled counts the leading item slots the cache holds as the page has them; the
  // slots past it still hold what another page left there.
  Page(std::uint8_t* const* bytes, int entry, std::int32_t number, int* filled)
      : bytes_(bytes), entry_(entry), number_(number), filled_(filled) {}

  std::int32_t Number() const { return number_; }
  int Entry() const { return entry_; }
  int Count() const { return (*bytes_)[0]; }
  // Every slot below a count the page ever had was loaded or written since.
  void SetCount(int n) {
    (*bytes_)[0] = static_cast<std::uint8_t>(n);
    Fill(n);
  }
  std::int32_t Left() const { return GetInt32(*bytes_ + 1); }
  void SetLeft(std::int32_t page) { PutInt32(*bytes_ + 1, page); }

  // Items are numbered from 1.
  Item& At(int i) { return *reinterpret_cast<Item*>(*bytes_ + 5 + (i - 1) * kCacheItemSize); }
  const Item& At(int i) const {
    return *reinterpret_cast<const Item*>(*bytes_ + 5 + (i - 1) * kCacheItemSize);
  }
  // The page below position i: LeftPage for 0, else item i's ChildPage.
  std::int32_t Below(int i) const { return i == 0 ? Left() : At(i).Child(); }
  // Moves items from..to (inclusive) by shift slots; overlapping ranges are fine.
  void Move(int from, int to, int shift) {
    if (to < from) return;
    std::memmove(&At(from + shift), &At(from), (to - from + 1) * sizeof(Item));
    Fill(to + shift);
  }

 private:
  // Never past the page, so that a write-back cannot reach the next one.
  void Fill(int slots) { *filled_ = std::clamp(slots, *filled_, kPageItems); }

  std::uint8_t* const* bytes_;
  int entry_;
  std::int32_t number_;
  int* filled_;
};

static_assert(sizeof(Item) == kCacheItemSize);

// The page, read from the file when it is not cached.
Page GetPage(IndexFile& index, std::int32_t number);
// A new page of the index (from its free chain or the end of the file), zeroed.
Page TakeNewPage(IndexFile& index);
void MarkUpdated(const Page& page);
// Gives the page back to the index's free chain.
void FreePage(IndexFile& index, std::int32_t number);
// Writes back the index's changed pages and empties their entries.
void WriteBackPages(IndexFile& index);

// A key as the index holds it: through KeyEncodeHook, cut to the key length.
std::string Encode(const IndexFile& index, const std::string& key);
// A stored key as the caller sees it: through KeyDecodeHook, cut to 71.
std::string Decode(const std::string& stored);
void DecodeInto(const std::string& stored, std::string& key);
// A descent kept from a lookup for the insertion that follows it.
struct KeptDescent {
  std::string encoded;
  std::array<CursorEntry, kMaxPathDepth> path{};
  int depth = 0;
};
// FindExact (with its StoreOK, ref, key and cursor). Returns true when the key is absent
// and InsertKey of the handed-back key would take the place the descent found: then
// InsertAtKeptPlace does the same as that InsertKey, without descending again, as long as
// the index was not changed in between; the key handed back stays as it is.
bool FindExactForInsert(IndexFile& index, std::int32_t& ref, std::string& key, KeptDescent& kept);
void InsertAtKeptPlace(IndexFile& index, std::int32_t ref, const KeptDescent& kept);
// FindAtLeast on an encoded key; encoded becomes the encoded key found.
bool FindAtLeastEncoded(IndexFile& index, std::string& encoded, std::int32_t& ref);

}  // namespace store::detail
