// The page cache shared by all open indexes: ten pages, least recently used replaced
// first, each held in the layout of its own index on disk (items of key length + 9
// bytes). Where the file is mapped an entry holds the file's own bytes, which every
// change reaches at once; elsewhere it holds a copy, and changed copies are written back
// when their entry is reused or their index closes. Not for users of the store.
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
constexpr int kItemHead = 9;  // RecordRef, ChildPage, key length
constexpr int kWidestItem = kItemHead + kMaxKeyLength;
constexpr int kCachePageSize = 5 + kPageItems * kWidestItem;

// An item on its way between pages: RecordRef, ChildPage, key length, key.
struct Item {
  std::uint8_t bytes[kWidestItem] = {};

  std::int32_t Ref() const { return GetInt32(bytes); }
  std::int32_t Child() const { return GetInt32(bytes + 4); }
  void SetChild(std::int32_t page) { PutInt32(bytes + 4, page); }
};

Item MakeItem(std::string_view key, std::int32_t ref, std::int32_t child);

// An item where it lies in a page.
class ItemView {
 public:
  ItemView(std::uint8_t* bytes, int keyLength) : bytes_(bytes), keyLength_(keyLength) {}

  std::int32_t Ref() const { return GetInt32(bytes_); }
  std::int32_t Child() const { return GetInt32(bytes_ + 4); }
  void SetChild(std::int32_t page) { PutInt32(bytes_ + 4, page); }
  // A damaged length byte cannot make a key reach into the next item.
  std::string_view Key() const {
    return {reinterpret_cast<const char*>(bytes_ + kItemHead),
            std::min<std::size_t>(bytes_[8], keyLength_)};
  }

 private:
  std::uint8_t* bytes_;
  int keyLength_;
};

// A view of one cached page, valid until ten other pages have been fetched or taken. It
// follows its entry's bytes, which move when the file's mapping is renewed.
class Page {
 public:
  // filled counts the leading item slots the cache holds as the page has them; the
  // slots past it still hold what another page left there.
  Page(std::uint8_t* const* bytes, int entry, std::int32_t number, int keyLength, int* filled)
      : bytes_(bytes),
        entry_(entry),
        number_(number),
        keyLength_(keyLength),
        stride_(keyLength + kItemHead),
        filled_(filled) {}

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
  ItemView At(int i) const { return ItemView(Slot(i), keyLength_); }
  Item Get(int i) const {
    Item item;
    std::memcpy(item.bytes, Slot(i), stride_);
    return item;
  }
  // Keys of items of the same index fit the page's key length.
  void Set(int i, const Item& item) {
    std::memcpy(Slot(i), item.bytes, stride_);
    Fill(i);
  }
  // The page below position i: LeftPage for 0, else item i's ChildPage.
  std::int32_t Below(int i) const { return i == 0 ? Left() : At(i).Child(); }
  // Moves items from..to (inclusive) by shift slots; overlapping ranges are fine.
  void Move(int from, int to, int shift) {
    if (to < from) return;
    std::memmove(Slot(from + shift), Slot(from), static_cast<std::size_t>(to - from + 1) * stride_);
    Fill(to + shift);
  }
  // Copies count items of another page of the same index, from its item first on, to
  // this page's item to on.
  void CopyItems(int to, const Page& from, int first, int count) {
    if (count <= 0) return;
    std::memcpy(Slot(to), from.Slot(first), static_cast<std::size_t>(count) * stride_);
    Fill(to + count - 1);
  }

 private:
  std::uint8_t* Slot(int i) const { return *bytes_ + 5 + (i - 1) * stride_; }
  // Never past the page, so that a write-back cannot reach the next one.
  void Fill(int slots) { *filled_ = std::clamp(slots, *filled_, kPageItems); }

  std::uint8_t* const* bytes_;
  int entry_;
  std::int32_t number_;
  int keyLength_;
  int stride_;
  int* filled_;
};

static_assert(sizeof(Item) == kWidestItem);

// The page, read from the file when it is not cached.
Page GetPage(IndexFile& index, std::int32_t number);
// A new page of the index (from its free chain or the end of the file), zeroed.
Page TakeNewPage(IndexFile& index);
void MarkUpdated(const Page& page);
// Gives the page back to the index's free chain.
void FreePage(IndexFile& index, std::int32_t number);
// Writes back the index's changed pages and empties their entries.
void WriteBackPages(IndexFile& index);
// Writes back the index's changed pages and keeps them cached.
void WriteBackChangedPages(IndexFile& index);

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
