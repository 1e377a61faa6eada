#include "store/pagecache.h"

#include <algorithm>
#include <array>

namespace store::detail {

namespace {

// The page buffers lie apart from the entries, so that finding a page in the cache reads
// only the few lines that hold the entries.
std::array<std::array<std::uint8_t, kCachePageSize>, kCacheEntries> buffers{};

struct CacheEntry {
  std::uint8_t* own = nullptr;  // the entry's buffer
  // The page's bytes: the entry's own copy, or the file's bytes in its mapping.
  std::uint8_t* bytes = nullptr;
  platform::FileHandle owner = platform::kNoHandle;  // the index file's handle
  int keyLength = 0;
  std::int32_t number = 0;
  bool updated = false;
  // Leading item slots that hold the page's own bytes, loaded or written since. Only
  // they and the page head go back to the file; the slots past them are on disk already.
  int filled = 0;
  std::uint64_t lastUse = 0;  // the use clock at the entry's last use
};

std::array<CacheEntry, kCacheEntries> entries = [] {
  std::array<CacheEntry, kCacheEntries> all;
  for (int e = 0; e < kCacheEntries; ++e) all[e].own = all[e].bytes = buffers[e].data();
  return all;
}();
std::uint64_t useClock = 0;

bool HoldsFileBytes(const CacheEntry& entry) {
  return entry.bytes != entry.own;
}

void Touch(int entry) {
  entries[entry].lastUse = ++useClock;
}

int LeastRecentlyUsed() {
  int oldest = 0;
  for (int e = 1; e < kCacheEntries; ++e) {
    if (entries[e].lastUse < entries[oldest].lastUse) oldest = e;
  }
  return oldest;
}

int FindEntry(platform::FileHandle owner, std::int32_t number) {
  for (int e = 0; e < kCacheEntries; ++e) {
    if (entries[e].owner == owner && entries[e].number == number) return e;
  }
  return -1;
}

void Empty(CacheEntry& entry) {
  entry.bytes = entry.own;
  entry.owner = platform::kNoHandle;
  entry.number = 0;
  entry.updated = false;
  entry.filled = 0;
}

// A page that cannot be a page of this index ends in the repair advice.
void CheckItemCount(int count) {
  if (count > kPageItems) {
    StoreStatus = kShortRead;
    CheckStatus();
  }
}

std::int64_t PageOffset(const CacheEntry& entry, std::int32_t number) {
  return static_cast<std::int64_t>(number) * PageSize(entry.keyLength);
}

// Only the page head and the items in use are read: the free slots would only be
// copied back unchanged. The page must still lie wholly in the file, as a full read
// would demand.
void LoadPage(CacheEntry& entry, platform::FileHandle handle, std::int32_t number) {
  const int size = PageSize(entry.keyLength);
  const std::int64_t offset = PageOffset(entry, number);
  std::uint8_t* page = entry.own;
  ReadChecked(handle, offset, page, 5);
  const int count = page[0];
  CheckItemCount(count);
  ReadChecked(handle, offset + 5, page + 5,
              static_cast<std::size_t>(count) * (entry.keyLength + kItemHead));
  std::uint8_t lastByte = 0;
  ReadChecked(handle, offset + size - 1, &lastByte, 1);
  entry.filled = count;
}

// Where the file is mapped the entry takes the file's own bytes instead of a copy. False
// where it cannot.
bool UseFileBytes(CacheEntry& entry, platform::FileHandle handle, std::int32_t number) {
  const int size = PageSize(entry.keyLength);
  const std::int64_t offset = PageOffset(entry, number);
  std::uint8_t* bytes = MappedBytes(handle, offset, size);
  if (!bytes) return false;
  // The whole page at once: waiting for the item count first would cost a second trip
  // to memory.
  PrefetchFile(handle, offset, size);
  CheckItemCount(bytes[0]);
  entry.bytes = bytes;
  entry.filled = bytes[0];
  return true;
}

// A new page in the file's own bytes: zeroed there at once, which also makes the file
// long enough to hold it.
bool TakeFileBytes(CacheEntry& entry, platform::FileHandle handle, std::int32_t number) {
  const int size = PageSize(entry.keyLength);
  const std::int64_t offset = PageOffset(entry, number);
  if (!MappedBytes(handle, 0, 1)) return false;
  WriteZerosChecked(handle, offset, size);
  std::uint8_t* bytes = MappedBytes(handle, offset, size);
  if (!bytes) return false;
  entry.bytes = bytes;
  entry.filled = kPageItems;
  return true;
}

// Writes the page head and the filled slots of a copy; the rest of the page on disk is
// what the cache would have written there.
void WriteBack(CacheEntry& entry) {
  if (entry.owner == platform::kNoHandle || !entry.updated || HoldsFileBytes(entry)) return;
  const int used = 5 + entry.filled * (entry.keyLength + kItemHead);
  WriteChecked(entry.owner, PageOffset(entry, entry.number), entry.own, used);
  entry.updated = false;
}

// The least recently used entry, written back and ready for another page.
int ReuseOldest() {
  const int e = LeastRecentlyUsed();
  WriteBack(entries[e]);
  Empty(entries[e]);
  return e;
}

Page ViewOf(int e) {
  Touch(e);
  CacheEntry& entry = entries[e];
  return Page(&entry.bytes, e, entry.number, entry.keyLength, &entry.filled);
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
  entry.keyLength = index.KeyLength;
  if (!UseFileBytes(entry, index.File.Handle, number)) LoadPage(entry, index.File.Handle, number);
  entry.owner = index.File.Handle;
  entry.number = number;
  return ViewOf(e);
}

Page TakeNewPage(IndexFile& index) {
  const int e = ReuseOldest();
  CacheEntry& entry = entries[e];
  const std::int32_t number = NewRecordNumber(index.File);
  entry.keyLength = index.KeyLength;
  if (!TakeFileBytes(entry, index.File.Handle, number)) {
    std::memset(entry.own, 0, kCachePageSize);
    entry.filled = kPageItems;  // the whole page is written, zeros and all
  }
  entry.number = number;
  entry.owner = index.File.Handle;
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

void WriteBackChangedPages(IndexFile& index) {
  for (CacheEntry& entry : entries) {
    if (entry.owner == index.File.Handle) WriteBack(entry);
  }
}

void WriteBackPages(IndexFile& index) {
  for (CacheEntry& entry : entries) {
    if (entry.owner != index.File.Handle) continue;
    WriteBack(entry);
    Empty(entry);
  }
}

// The copy holds the whole page as the file has it, so writing it back changes nothing.
void DetachCachedPages(platform::FileHandle handle) {
  for (CacheEntry& entry : entries) {
    if (entry.owner != handle || !HoldsFileBytes(entry)) continue;
    std::memcpy(entry.own, entry.bytes, PageSize(entry.keyLength));
    entry.bytes = entry.own;
    entry.updated = true;
    entry.filled = kPageItems;
  }
}

void DiscardCachedPages(platform::FileHandle handle) {
  for (CacheEntry& entry : entries) {
    if (entry.owner == handle) Empty(entry);
  }
}

void ResetPageCache() {
  for (int e = 0; e < kCacheEntries; ++e) {
    buffers[e].fill(0);
    Empty(entries[e]);
  }
  for (int e = 0; e < kCacheEntries; ++e) entries[e].lastUse = e;
  useClock = kCacheEntries;
}

}  // namespace store::detail
