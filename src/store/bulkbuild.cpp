#include "store/bulkbuild.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "store/detail.h"
#include "store/pagecache.h"

namespace store {

namespace {

using detail::kItemHead;

// Pages are written in batches of this many, so that a level costs few write calls.
constexpr int kBatchPages = 64;

// An item of a level above the leaves: a separator of the level below, and the page of
// that level right of it.
struct UpperItem {
  std::string_view key;
  std::int32_t ref = 0;
  std::int32_t child = 0;
};

// How many pages a level of count items takes: each page but the last is followed by
// one item that goes up to the level above as their separator. So p pages hold
// count - (p - 1) items, at most 20 each; the fewest pages that do are also filled with
// at least 10 each when there are two or more (count >= 21 (p - 1) then).
int PagesFor(std::size_t count) {
  return static_cast<int>((count + 1 + kPageItems) / (kPageItems + 1));
}

// The keys of items in key order lie anywhere in memory: asking for them a few items
// ahead keeps the walk from waiting for each one.
constexpr std::size_t kFetchAhead = 8;

void FetchKeyAhead(std::span<const BulkItem> items, std::size_t i) {
  if (i + kFetchAhead < items.size()) __builtin_prefetch(items[i + kFetchAhead].key.data());
}

bool Ascending(const IndexFile& index, std::span<const BulkItem> items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    FetchKeyAhead(items, i);
    if (items[i].key.size() > index.KeyLength) return false;
    if (i == 0) continue;
    // string_view compares bytes as unsigned, as the index does.
    const int order = items[i - 1].key.compare(items[i].key);
    const bool ascends =
        order < 0 || (order == 0 && index.Duplicates && items[i - 1].ref < items[i].ref);
    if (!ascends) return false;
  }
  return true;
}

// Writes the pages of one level, in key order, at the end of the index file.
class LevelWriter {
 public:
  explicit LevelWriter(IndexFile& index)
      : index_(index), pageSize_(PageSize(index.KeyLength)), stride_(index.KeyLength + kItemHead) {}
  LevelWriter(const LevelWriter&) = delete;
  LevelWriter& operator=(const LevelWriter&) = delete;
  ~LevelWriter() { Flush(); }

  // Begins the next page with its LeftPage; returns its number.
  std::int32_t BeginPage(std::int32_t left) {
    if (pages_ == kBatchPages) Flush();
    if (pages_ == 0) {
      first_ = index_.File.RecordCount;
      batch_.assign(static_cast<std::size_t>(kBatchPages) * pageSize_, 0);
    }
    page_ = batch_.data() + static_cast<std::size_t>(pages_) * pageSize_;
    detail::PutInt32(page_ + 1, left);
    ++pages_;
    return index_.File.RecordCount++;
  }

  void Add(std::string_view key, std::int32_t ref, std::int32_t child) {
    std::uint8_t* item = page_ + 5 + static_cast<std::size_t>(page_[0]) * stride_;
    detail::PutInt32(item, ref);
    detail::PutInt32(item + 4, child);
    item[8] = static_cast<std::uint8_t>(key.size());
    std::memcpy(item + kItemHead, key.data(), key.size());
    ++page_[0];
  }

 private:
  void Flush() {
    if (pages_ == 0) return;
    detail::WriteChecked(index_.File.Handle, static_cast<std::int64_t>(first_) * pageSize_,
                         batch_.data(), static_cast<std::size_t>(pages_) * pageSize_);
    pages_ = 0;
  }

  IndexFile& index_;
  int pageSize_;
  int stride_;
  std::vector<std::uint8_t> batch_;
  std::uint8_t* page_ = nullptr;
  int pages_ = 0;
  std::int32_t first_ = 0;
};

// Lays count items (itemAt(i) gives item i as an UpperItem) out as one level whose first
// page hangs left of them at firstChild. Returns the items that separate its pages, for
// the level above, and sets firstPage to the number of its first page.
template <typename ItemAt>
std::vector<UpperItem> WriteLevel(IndexFile& index, std::size_t count, std::int32_t firstChild,
                                  const ItemAt& itemAt, std::int32_t& firstPage) {
  const int pages = PagesFor(count);
  const std::size_t inPages = count - static_cast<std::size_t>(pages - 1);
  const std::size_t base = inPages / static_cast<std::size_t>(pages);
  const std::size_t larger = inPages % static_cast<std::size_t>(pages);
  std::vector<UpperItem> separators;
  separators.reserve(static_cast<std::size_t>(pages - 1));
  LevelWriter writer(index);
  std::size_t next = 0;
  std::int32_t left = firstChild;
  for (int p = 0; p < pages; ++p) {
    const std::int32_t number = writer.BeginPage(left);
    if (p == 0) firstPage = number;
    const std::size_t size = base + (static_cast<std::size_t>(p) < larger ? 1 : 0);
    for (std::size_t i = 0; i < size; ++i, ++next) {
      const UpperItem item = itemAt(next);
      writer.Add(item.key, item.ref, item.child);
    }
    if (p + 1 == pages) break;
    // The separator goes up and takes the next page as its child; the page below it
    // becomes that page's LeftPage.
    UpperItem separator = itemAt(next++);
    left = separator.child;
    separator.child = number + 1;
    separators.push_back(separator);
  }
  return separators;
}

}  // namespace

bool BuildIndex(IndexFile& index, std::span<const BulkItem> items) {
  if (index.RootPage != 0 || !Ascending(index, items)) return false;
  ResetCursor(index);
  if (items.empty()) return true;
  // Nothing of this index may stay cached under a page number the build writes anew.
  detail::WriteBackPages(index);
  std::int32_t firstPage = 0;
  std::vector<UpperItem> level = WriteLevel(
      index, items.size(), 0,
      [&](std::size_t i) {
        FetchKeyAhead(items, i);
        return UpperItem{items[i].key, items[i].ref, 0};
      },
      firstPage);
  while (!level.empty()) {
    const std::vector<UpperItem> below = std::move(level);
    level = WriteLevel(
        index, below.size(), firstPage, [&](std::size_t i) { return below[i]; }, firstPage);
  }
  index.RootPage = firstPage;
  StoreOK = true;
  return true;
}

}  // namespace store
