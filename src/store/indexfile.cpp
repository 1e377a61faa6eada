#include "store/indexfile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "store/detail.h"
#include "store/pagecache.h"

namespace store {

using detail::DecodeInto;
using detail::Encode;
using detail::GetPage;
using detail::Item;
using detail::MarkUpdated;
using detail::Page;

namespace {

constexpr int kHalfPage = kPageItems / 2;

// Eight bytes as a number that orders like the bytes themselves.
std::uint64_t OrderedWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// memcmp of the first count bytes; most keys differ in their first eight, which are
// compared as one number.
int CompareBytes(const char* a, const char* b, std::size_t count) {
  if (count < sizeof(std::uint64_t)) return count == 0 ? 0 : std::memcmp(a, b, count);
  const std::uint64_t wordA = OrderedWord(a);
  const std::uint64_t wordB = OrderedWord(b);
  if (wordA != wordB) return wordA < wordB ? -1 : 1;
  return std::memcmp(a + sizeof wordA, b + sizeof wordB, count - sizeof wordA);
}

int Compare(std::string_view a, std::int32_t refA, std::string_view b, std::int32_t refB,
            bool duplicates) {
  const int bytes = CompareBytes(a.data(), b.data(), std::min(a.size(), b.size()));
  if (bytes != 0) return bytes;
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (!duplicates || refA == refB) return 0;
  return refA < refB ? -1 : 1;
}

// A page whose place in the tree contradicts what it holds can only come from a damaged
// file; like a record that cannot be read whole it ends in the repair advice instead of
// writing past a page.
void CheckIntact(bool intact) {
  if (!intact) {
    StoreStatus = kShortRead;
    detail::CheckStatus();
  }
}

// A tree deeper than the cursor path comes from a page that refers back to one above it.
void CheckDepth(int depth) {
  CheckIntact(depth <= kMaxPathDepth);
}

CursorEntry& Top(IndexFile& index) {
  return index.CursorPath[index.PathDepth - 1];
}

void Push(IndexFile& index, std::int32_t page, int itemIndex) {
  CheckDepth(index.PathDepth + 1);
  index.CursorPath[index.PathDepth++] = {page, itemIndex};
}

struct PageSearch {
  bool found;
  int at;     // the item found
  int below;  // else: the last item less than the key (0 = none)
};

PageSearch SearchPage(const Page& page, std::string_view key, std::int32_t ref, bool duplicates) {
  int left = 1;
  int right = page.Count();
  int k = 0;
  while (left <= right) {
    k = (left + right) / 2;
    const int c = Compare(key, ref, page.At(k).Key(), page.At(k).Ref(), duplicates);
    if (c <= 0) right = k - 1;
    if (c >= 0) left = k + 1;
  }
  return {left - right > 1, k, right};
}

// The descent of every lookup and insertion. The path holds every page from the root
// down with the position of the key there: the item found, else the last item less than
// the key (0 = none).
bool Descend(IndexFile& index, std::string_view key, std::int32_t ref, std::int32_t& foundRef) {
  index.PathDepth = 0;
  std::int32_t pageNumber = index.RootPage;
  bool found = false;
  while (pageNumber != 0 && !found) {
    Push(index, pageNumber, 0);
    const Page page = GetPage(index, pageNumber);
    const PageSearch s = SearchPage(page, key, ref, index.Duplicates);
    found = s.found;
    if (found) foundRef = page.At(s.at).Ref();
    Top(index).ItemIndex = found ? s.at : s.below;
    pageNumber = page.Below(s.below);
  }
  return found;
}

// After a descent that found nothing, the cursor stands in the gap where the key would
// be; the path names the item before the gap, or there is no position when the key would
// come first.
void PlaceCursorInGap(IndexFile& index) {
  if (index.PathDepth > 0) {
    while (index.PathDepth > 1 && Top(index).ItemIndex == 0) --index.PathDepth;
    if (Top(index).ItemIndex == 0) index.PathDepth = 0;
  }
  index.CursorBetween = true;
}

// Found: the cursor stands on the item. Not found: it stands in the key's gap.
bool Search(IndexFile& index, std::string_view key, std::int32_t ref, std::int32_t& foundRef) {
  const bool found = Descend(index, key, ref, foundRef);
  if (found) {
    index.CursorBetween = false;
  } else {
    PlaceCursorInGap(index);
  }
  return found;
}

void ReturnCursorItem(IndexFile& index, std::int32_t& ref, std::string& encodedKey) {
  const CursorEntry& top = Top(index);
  const Page page = GetPage(index, top.PageNumber);
  ref = page.At(top.ItemIndex).Ref();
  encodedKey = page.At(top.ItemIndex).Key();
}

bool Next(IndexFile& index, std::int32_t& ref, std::string& encodedKey) {
  index.CursorBetween = false;  // forward from between two items is forward from the first
  std::int32_t pageNumber = index.RootPage;
  if (index.PathDepth != 0) {
    pageNumber = GetPage(index, Top(index).PageNumber).Below(Top(index).ItemIndex);
  }
  while (pageNumber != 0) {
    Push(index, pageNumber, 0);
    pageNumber = GetPage(index, pageNumber).Left();
  }
  if (index.PathDepth == 0) return false;
  auto countOfTop = [&] { return GetPage(index, Top(index).PageNumber).Count(); };
  while (index.PathDepth > 1 && Top(index).ItemIndex >= countOfTop()) --index.PathDepth;
  if (Top(index).ItemIndex >= countOfTop()) {
    index.PathDepth = 0;
    return false;
  }
  ++Top(index).ItemIndex;
  ReturnCursorItem(index, ref, encodedKey);
  return true;
}

bool Previous(IndexFile& index, std::int32_t& ref, std::string& encodedKey) {
  if (index.CursorBetween) {
    index.CursorBetween = false;
    if (index.PathDepth == 0) return false;  // the key's place is before the first item
    ReturnCursorItem(index, ref, encodedKey);
    return true;
  }
  std::int32_t pageNumber = index.RootPage;
  if (index.PathDepth != 0 && Top(index).ItemIndex > 0) {
    --Top(index).ItemIndex;
    pageNumber = GetPage(index, Top(index).PageNumber).Below(Top(index).ItemIndex);
  } else if (index.PathDepth != 0) {
    pageNumber = 0;
  }
  while (pageNumber != 0) {
    const Page page = GetPage(index, pageNumber);
    Push(index, pageNumber, page.Count());
    pageNumber = page.Below(page.Count());
  }
  if (index.PathDepth == 0) return false;
  while (index.PathDepth > 1 && Top(index).ItemIndex == 0) --index.PathDepth;
  if (Top(index).ItemIndex == 0) {
    index.PathDepth = 0;
    return false;
  }
  ReturnCursorItem(index, ref, encodedKey);
  return true;
}

// Puts item into the page after position at. Returns true when the page was full: it
// has then been split and `up` holds the middle item that the parent must take.
bool PutIntoPage(IndexFile& index, std::int32_t pageNumber, int at, const Item& item, Item& up) {
  Page a = GetPage(index, pageNumber);
  if (a.Count() < kPageItems) {
    a.Move(at + 1, a.Count(), 1);
    a.Set(at + 1, item);
    a.SetCount(a.Count() + 1);
    MarkUpdated(a);
    return false;
  }
  Page b = detail::TakeNewPage(index);
  if (at < kHalfPage) {
    up = a.Get(kHalfPage);
    a.Move(at + 1, kHalfPage - 1, 1);
    a.Set(at + 1, item);
    b.CopyItems(1, a, kHalfPage + 1, kHalfPage);
  } else if (at == kHalfPage) {
    up = item;
    b.CopyItems(1, a, kHalfPage + 1, kHalfPage);
  } else {
    up = a.Get(kHalfPage + 1);
    const int before = at - kHalfPage - 1;  // old items that precede the new one in b
    b.CopyItems(1, a, kHalfPage + 2, before);
    b.Set(before + 1, item);
    b.CopyItems(before + 2, a, at + 1, kPageItems - at);
  }
  a.SetCount(kHalfPage);
  b.SetCount(kHalfPage);
  b.SetLeft(up.Child());
  up.SetChild(b.Number());
  MarkUpdated(a);
  MarkUpdated(b);
  return true;
}

// Puts the item into the leaf at the end of the path, passing split-off middle items up
// the path. True when one passes the root: it then goes into a new root.
bool InsertAlongPath(IndexFile& index, const CursorEntry* path, int depth, Item& item) {
  for (int d = depth - 1; d >= 0; --d) {
    Item up;
    if (!PutIntoPage(index, path[d].PageNumber, path[d].ItemIndex, item, up)) return false;
    item = up;
  }
  return true;
}

void InsertNewRoot(IndexFile& index, const Item& item) {
  Page root = detail::TakeNewPage(index);
  root.SetCount(1);
  root.SetLeft(index.RootPage);
  root.Set(1, item);
  MarkUpdated(root);
  index.RootPage = root.Number();
}

void InsertEncoded(IndexFile& index, std::int32_t ref, std::string_view encoded,
                   const CursorEntry* path, int depth) {
  Item item = detail::MakeItem(encoded, ref, 0);
  if (InsertAlongPath(index, path, depth, item)) InsertNewRoot(index, item);
}

// Child q of page p hangs at position s of p (0 = LeftPage) and has just fallen below
// half full. Refills it from a sibling, or merges it with one. Returns true when p in
// turn has fallen below half full.
bool RepairUnderflow(IndexFile& index, std::int32_t pNumber, std::int32_t qNumber, int s) {
  CheckIntact(qNumber != pNumber);
  Page p = GetPage(index, pNumber);
  Page q = GetPage(index, qNumber);
  const int itemsP = p.Count();
  const int itemsQ = q.Count();
  CheckIntact(itemsQ < kHalfPage);
  const auto checkSibling = [&](std::int32_t bNumber) {
    CheckIntact(bNumber != 0 && bNumber != pNumber && bNumber != qNumber);
  };
  if (s < itemsP) {
    // The right sibling b; the separator comes down to the end of q.
    const int sep = s + 1;
    const std::int32_t bNumber = p.Below(sep);
    checkSibling(bNumber);
    Page b = GetPage(index, bNumber);
    const int itemsB = b.Count();
    const int m = (itemsB - (kHalfPage - 1)) / 2;
    q.Set(itemsQ + 1, p.Get(sep));
    q.At(itemsQ + 1).SetChild(b.Left());
    if (m > 0) {
      q.CopyItems(itemsQ + 2, b, 1, m - 1);
      p.Set(sep, b.Get(m));
      p.At(sep).SetChild(bNumber);
      b.SetLeft(b.At(m).Child());
      b.Move(m + 1, itemsB, -m);
      b.SetCount(itemsB - m);
      q.SetCount(itemsQ + m);
      MarkUpdated(p);
      MarkUpdated(q);
      MarkUpdated(b);
      return false;
    }
    CheckIntact(itemsQ + 1 + itemsB <= kPageItems);
    q.CopyItems(itemsQ + 2, b, 1, itemsB);
    q.SetCount(itemsQ + 1 + itemsB);
    p.Move(sep + 1, itemsP, -1);
    p.SetCount(itemsP - 1);
    MarkUpdated(p);
    MarkUpdated(q);
    detail::FreePage(index, bNumber);
    return itemsP - 1 < kHalfPage;
  }
  // q is the last child: the left sibling b, separator item s of p.
  CheckIntact(s >= 1);
  const std::int32_t bNumber = p.Below(s - 1);
  checkSibling(bNumber);
  Page b = GetPage(index, bNumber);
  const int itemsB = b.Count();
  const int m = (itemsB - (kHalfPage - 1)) / 2;
  if (m > 0) {
    q.Move(1, itemsQ, m);
    q.Set(m, p.Get(s));
    q.At(m).SetChild(q.Left());
    const int rising = itemsB + 1 - m;  // b's item that becomes the separator
    q.CopyItems(1, b, rising + 1, m - 1);
    q.SetLeft(b.At(rising).Child());
    p.Set(s, b.Get(rising));
    p.At(s).SetChild(qNumber);
    b.SetCount(rising - 1);
    q.SetCount(itemsQ + m);
    MarkUpdated(p);
    MarkUpdated(q);
    MarkUpdated(b);
    return false;
  }
  CheckIntact(itemsB + 1 + itemsQ <= kPageItems);
  b.Set(itemsB + 1, p.Get(s));
  b.At(itemsB + 1).SetChild(q.Left());
  b.CopyItems(itemsB + 2, q, 1, itemsQ);
  b.SetCount(itemsB + 1 + itemsQ);
  p.SetCount(s - 1);
  MarkUpdated(p);
  MarkUpdated(b);
  detail::FreePage(index, qNumber);
  return s - 1 < kHalfPage;
}

// Replaces item `at` of page `target` by its predecessor, the last item of the
// rightmost leaf below pageNumber, which that leaf loses. True when pageNumber fell
// below half full.
bool TakePredecessor(IndexFile& index, std::int32_t pageNumber, std::int32_t target, int at,
                     int depth) {
  CheckDepth(depth);
  const int count = GetPage(index, pageNumber).Count();
  CheckIntact(count > 0);  // a page below the root is never empty
  const std::int32_t below = GetPage(index, pageNumber).Below(count);
  if (below != 0) {
    if (!TakePredecessor(index, below, target, at, depth + 1)) return false;
    return RepairUnderflow(index, pageNumber, below, GetPage(index, pageNumber).Count());
  }
  Page leaf = GetPage(index, pageNumber);
  Page t = GetPage(index, target);
  const std::int32_t keptChild = t.At(at).Child();
  t.Set(at, leaf.Get(count));
  t.At(at).SetChild(keptChild);
  leaf.SetCount(count - 1);
  MarkUpdated(t);
  MarkUpdated(leaf);
  return count - 1 < kHalfPage;
}

// Removes the key below pageNumber; true when that page fell below half full.
bool RemoveBelow(IndexFile& index, std::int32_t pageNumber, std::string_view key, std::int32_t ref,
                 int depth, bool& found, std::int32_t& removedRef) {
  if (pageNumber == 0) return false;
  CheckDepth(depth);
  Page page = GetPage(index, pageNumber);
  const PageSearch s = SearchPage(page, key, ref, index.Duplicates);
  if (!s.found) {
    const std::int32_t child = page.Below(s.below);
    if (!RemoveBelow(index, child, key, ref, depth + 1, found, removedRef)) return false;
    return RepairUnderflow(index, pageNumber, child, s.below);
  }
  found = true;
  removedRef = page.At(s.at).Ref();
  const std::int32_t leftOfItem = page.Below(s.at - 1);
  if (leftOfItem == 0) {
    page.Move(s.at + 1, page.Count(), -1);
    page.SetCount(page.Count() - 1);
    MarkUpdated(page);
    return page.Count() < kHalfPage;
  }
  if (!TakePredecessor(index, leftOfItem, pageNumber, s.at, depth + 1)) return false;
  return RepairUnderflow(index, pageNumber, leftOfItem, s.at - 1);
}

}  // namespace

namespace detail {

// The identity hooks are the common case and are done without the hook's copies.
bool IsIdentity(KeyHookFn hook) {
  return hook == nullptr || hook == IdentityKey;
}

std::string Encode(const IndexFile& index, const std::string& key) {
  if (IsIdentity(KeyEncodeHook)) return key.substr(0, index.KeyLength);
  std::string encoded = KeyEncodeHook(key);
  if (encoded.size() > index.KeyLength) encoded.resize(index.KeyLength);
  return encoded;
}

void DecodeInto(const std::string& stored, std::string& key) {
  if (IsIdentity(KeyDecodeHook)) {
    key.assign(stored, 0, kMaxKeyLength);
    return;
  }
  key = KeyDecodeHook(stored);
  if (key.size() > kMaxKeyLength) key.resize(kMaxKeyLength);
}

std::string Decode(const std::string& stored) {
  std::string key;
  DecodeInto(stored, key);
  return key;
}

bool FindExactForInsert(IndexFile& index, std::int32_t& ref, std::string& key, KeptDescent& kept) {
  if (index.Duplicates) {
    FindExact(index, ref, key);
    return false;
  }
  kept.encoded = Encode(index, key);
  std::int32_t foundRef = 0;
  const bool found = Descend(index, kept.encoded, 0, foundRef);
  kept.path = index.CursorPath;
  kept.depth = index.PathDepth;
  if (found) {
    index.CursorBetween = false;
    ref = foundRef;
  } else {
    PlaceCursorInGap(index);
  }
  std::string decoded;
  DecodeInto(kept.encoded, decoded);
  // InsertKey would look the handed-back key up afresh; only when it encodes the same
  // does the descent just made lead to the same place. A key that comes back unchanged
  // certainly does.
  const bool unchanged = decoded == key;
  key = std::move(decoded);
  StoreOK = found;
  return !found && (unchanged || Encode(index, key) == kept.encoded);
}

void InsertAtKeptPlace(IndexFile& index, std::int32_t ref, const KeptDescent& kept) {
  InsertEncoded(index, ref, kept.encoded, kept.path.data(), kept.depth);
  ResetCursor(index);
  StoreOK = true;
}

bool FindAtLeastEncoded(IndexFile& index, std::string& encoded, std::int32_t& ref) {
  std::int32_t foundRef = 0;
  bool found = Search(index, encoded, index.Duplicates ? INT32_MIN : 0, foundRef);
  if (!found) found = Next(index, foundRef, encoded);
  if (found) ref = foundRef;
  return found;
}

}  // namespace detail

std::string IdentityKey(const std::string& key) {
  return key.substr(0, kMaxKeyLength);
}

int CompareKeys(const std::string& keyA, std::int32_t refA, const std::string& keyB,
                std::int32_t refB, bool duplicates) {
  return Compare(keyA, refA, keyB, refB, duplicates);
}

void MakeIndexFile(IndexFile& index, const std::string& name, int keyLength, bool duplicates) {
  index = IndexFile{};
  if (keyLength < 1 || keyLength > kMaxKeyLength) {
    StoreStatus = kKeyTooLong;
    detail::CheckStatus();
  }
  if (!detail::CreateRecordFile(index.File, name, PageSize(keyLength), false)) {
    detail::CheckStatus();
  }
  index.Duplicates = duplicates;
  index.KeyLength = static_cast<std::uint8_t>(keyLength);
}

namespace {

void OpenExistingIndex(IndexFile& index, const std::string& name, int keyLength, bool duplicates,
                       bool readOnly) {
  index = IndexFile{};
  if (keyLength < 1 || keyLength > kMaxKeyLength) {
    StoreStatus = kKeyTooLong;
    detail::CheckStatus();
  }
  if (!detail::OpenExistingRecordFile(index.File, name, PageSize(keyLength), false, readOnly)) {
    return;
  }
  index.Duplicates = duplicates;
  index.KeyLength = static_cast<std::uint8_t>(keyLength);
  index.RootPage = index.File.UserValue;
}

}  // namespace

void OpenIndexFile(IndexFile& index, const std::string& name, int keyLength, bool duplicates) {
  OpenExistingIndex(index, name, keyLength, duplicates, false);
}

void OpenIndexFileToRead(IndexFile& index, const std::string& name, int keyLength,
                         bool duplicates) {
  OpenExistingIndex(index, name, keyLength, duplicates, true);
}

void CloseIndexFile(IndexFile& index) {
  if (index.File.Handle != platform::kNoHandle) detail::WriteBackPages(index);
  index.File.UserValue = index.RootPage;
  CloseRecordFile(index.File);
}

void CheckpointIndexFile(IndexFile& index) {
  detail::WriteBackChangedPages(index);
  index.File.UserValue = index.RootPage;
  CheckpointRecordFile(index.File);
}

void FindExact(IndexFile& index, std::int32_t& ref, std::string& key) {
  const std::string encoded = Encode(index, key);
  // With duplicates the search looks for the place before every equal key, and the
  // step after it tells whether one is there.
  std::int32_t foundRef = 0;
  bool found = Search(index, encoded, index.Duplicates ? INT32_MIN : 0, foundRef);
  if (!found && index.Duplicates) {
    std::string next;
    found = Next(index, foundRef, next) && next == encoded;
  }
  if (found) ref = foundRef;
  DecodeInto(encoded, key);
  StoreOK = found;
}

void FindAtLeast(IndexFile& index, std::int32_t& ref, std::string& key) {
  std::string encoded = Encode(index, key);
  StoreOK = detail::FindAtLeastEncoded(index, encoded, ref);
  DecodeInto(encoded, key);
}

void StepForward(IndexFile& index, std::int32_t& ref, std::string& key) {
  std::string encoded;
  StoreOK = Next(index, ref, encoded);
  if (StoreOK) DecodeInto(encoded, key);
}

void StepBackward(IndexFile& index, std::int32_t& ref, std::string& key) {
  std::string encoded;
  StoreOK = Previous(index, ref, encoded);
  if (StoreOK) DecodeInto(encoded, key);
}

namespace {

// The items of the subtree of page; pagesLeft bounds the pages read, so that a tree
// with a loop in it ends all the same.
std::int64_t CountBelow(IndexFile& index, std::int32_t number, std::int32_t& pagesLeft) {
  if (number <= 0 || pagesLeft-- <= 0) return 0;
  const Page page = GetPage(index, number);
  const int count = page.Count();
  if (page.Left() == 0) return count;  // a leaf
  // The view lasts only while fewer than ten other pages are fetched.
  std::array<std::int32_t, kPageItems + 1> below{};
  for (int i = 0; i <= count; ++i) below[i] = page.Below(i);
  std::int64_t total = count;
  for (int i = 0; i <= count; ++i) total += CountBelow(index, below[i], pagesLeft);
  return total;
}

}  // namespace

std::int32_t CountKeys(IndexFile& index) {
  std::int32_t pagesLeft = index.File.RecordCount;
  return static_cast<std::int32_t>(CountBelow(index, index.RootPage, pagesLeft));
}

void ResetCursor(IndexFile& index) {
  index.PathDepth = 0;
  index.CursorBetween = false;
}

void InsertKey(IndexFile& index, std::int32_t ref, std::string& key) {
  const std::string encoded = Encode(index, key);
  std::int32_t foundRef = 0;
  const bool present = Descend(index, encoded, ref, foundRef);
  if (!present) InsertEncoded(index, ref, encoded, index.CursorPath.data(), index.PathDepth);
  ResetCursor(index);
  DecodeInto(encoded, key);
  StoreOK = !present;
}

void RemoveKey(IndexFile& index, std::int32_t& ref, std::string& key) {
  const std::string encoded = Encode(index, key);
  bool found = false;
  std::int32_t removedRef = 0;
  if (RemoveBelow(index, index.RootPage, encoded, ref, 1, found, removedRef)) {
    const Page root = GetPage(index, index.RootPage);
    if (root.Count() == 0) {
      const std::int32_t oldRoot = index.RootPage;
      index.RootPage = root.Left();
      detail::FreePage(index, oldRoot);
    }
  }
  if (found) ref = removedRef;
  ResetCursor(index);
  DecodeInto(encoded, key);
  StoreOK = found;
}

}  // namespace store
