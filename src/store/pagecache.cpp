#include "store/pagecache.h"

#include <algorithm>
#include <array>

namespace store::detail {

namespace {

struct CacheEntry {
  std::array<std::uint8_t, kCachePageSize> page{};
  platform::FileHandle owner = platform::kNoHandle;  // the index file's handle
  int keyLength = 0;
  std::int32_t number = 0;
  bool updated = false;
};

std::array<CacheEntry, kCacheEntries> entries;
std::array<int, kCacheEntries> useList;  // entry numbers, least recently used first

void Touch(int entry) {
  auto it = std::find(useList.begin(), useList.end(), entry);
  std::rotate(it, it + 1, useList.end());
}

int FindEntry(platform::FileHandle owner, std::int32_t number) {
  for (int e = 0; e < kCacheEntries; ++e) {
    if (entries[e].owner == owner && entries[e].number == number) return e;
  }
  return -1;
}

void Empty(CacheEntry& entry) {
  entry.owner = platform::kNoHandle;
  entry.number = 0;
  entry.updated = false;
}

// Cache layout to disk layout: items move down to a stride of keyLength + 9, the first
// item first so that no item is overwritten before it moved.
void PackInto(const CacheEntry& entry, std::uint8_t* out) {
  const int stride = entry.keyLength + 9;
  std::memcpy(out, entry.page.data(), 5);
  for (int i = 0; i < kPageItems; ++i) {
    std::memcpy(out + 5 + i * stride, entry.page.data() + 5 + i * kCacheItemSize, stride);
  }
}

// Disk layout to cache layout in place: the last item first, for the same reason.
void Unpack(CacheEntry& entry) {
  const int stride = entry.keyLength + 9;
  std::uint8_t* page = entry.page.data();
  for (int i = kPageItems - 1; i >= 0 && stride != kCacheItemSize; --i) {
    std::memmove(page + 5 + i * kCacheItemSize, page + 5 + i * stride, stride);
  }
}

// A page that cannot be a page of this index ends in the repair advice.
void CheckLoadedPage(CacheEntry& entry) {
  if (entry.page[0] > kPageItems) {
    StoreStatus = kShortRead;
    CheckStatus();
  }
  for (int i = 0; i < entry.page[0]; ++i) {
    std::uint8_t& length = entry.page[5 + i * kCacheItemSize + 8];
    length = static_cast<std::uint8_t>(std::min<int>(length, entry.keyLength));
  }
}

void WriteBack(CacheEntry& entry) {
  if (entry.owner == platform::kNoHandle || !entry.updated) return;
  const int size = PageSize(entry.keyLength);
  const std::uint8_t* out = entry.page.data();  // the widest keys need no conversion
  if (entry.keyLength != kMaxKeyLength) {
    PackInto(entry, WorkBuffer());
    out = WorkBuffer();
  }
  WriteChecked(entry.owner, static_cast<std::int64_t>(entry.number) * size, out, size);
  entry.updated = false;
}

// The least recently used entry, written back and ready for another page.
int ReuseOldest() {
  const int e = useList.front();
  WriteBack(entries[e]);
  Empty(entries[e]);
  return e;
}

Page ViewOf(int e) {
  Touch(e);
  return Page(entries[e].page.data(), e, entries[e].number);
}

void CheckPageNumber(const IndexFile& index, std::int32_t number) {
  if (number < 1 || number >= index.File.RecordCount) {
    StoreStatus = kShortRead;
    CheckStatus();
  }
}

}  // namespace

Item MakeItem(std::string_view key, std::int32_t ref, std::int32_t child) {
  Item item;
  PutInt32(item.bytes, ref);
  PutInt32(item.bytes + 4, child);
  item.bytes[8] = static_cast<std::uint8_t>(key.size());
  std::memcpy(item.bytes + 9, key.data(), key.size());
  return item;
}

Page GetPage(IndexFile& index, std::int32_t number) {
  const int cached = FindEntry(index.File.Handle, number);
  if (cached >= 0) return ViewOf(cached);
  CheckPageNumber(index, number);
  const int e = ReuseOldest();
  CacheEntry& entry = entries[e];
  const int size = PageSize(index.KeyLength);
  ReadChecked(index.File.Handle, static_cast<std::int64_t>(number) * size, entry.page.data(), size);
  entry.keyLength = index.KeyLength;
  Unpack(entry);
  CheckLoadedPage(entry);
  entry.owner = index.File.Handle;
  entry.number = number;
  return ViewOf(e);
}

Page TakeNewPage(IndexFile& index) {
  const int e = ReuseOldest();
  CacheEntry& entry = entries[e];
  entry.page.fill(0);
  entry.number = NewRecordNumber(index.File);
  entry.owner = index.File.Handle;
  entry.keyLength = index.KeyLength;
  return ViewOf(e);
}

void MarkUpdated(const Page& page) {
  entries[page.Entry()].updated = true;
}

void FreePage(IndexFile& index, std::int32_t number) {
  DeleteRecord(index.File, number);
  const int e = FindEntry(index.File.Handle, number);
  if (e >= 0) Empty(entries[e]);
}

void WriteBackPages(IndexFile& index) {
  for (CacheEntry& entry : entries) {
    if (entry.owner != index.File.Handle) continue;
    WriteBack(entry);
    Empty(entry);
  }
}

void DiscardCachedPages(platform::FileHandle handle) {
  for (CacheEntry& entry : entries) {
    if (entry.owner == handle) Empty(entry);
  }
}

void ResetPageCache() {
  for (CacheEntry& entry : entries) {
    entry.page.fill(0);
    Empty(entry);
  }
  for (int e = 0; e < kCacheEntries; ++e) useList[e] = e;
}

}  // namespace store::detail
