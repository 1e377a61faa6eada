// Building the tree of an empty index at once from keys already in key order, bottom up:
// the leaves first, then each level of the pages above them, every page written once.
// Inserting the same keys one at a time makes a valid tree of the same keys, but walks
// the page cache for every key and leaves the pages half full; this fills them nearly
// full (within the bounds the tree demands: 10 to 20 items a page below the root) and
// lays each level out in key order in the file. The file format is the same.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "store/indexfile.h"

namespace store {

// One item of the tree to build: its key as the index holds it (through KeyEncodeHook
// and cut to the key length already) and its data reference.
struct BulkItem {
  std::string_view key;
  std::int32_t ref = 0;
};

// Builds the tree of the empty index (root 0) from the items, which must ascend strictly
// as the index orders keys (CompareKeys). The new pages are appended to the file; free
// pages the index already had stay in its free chain. False, with nothing changed, when
// the index is not empty, the items do not ascend strictly or a key is longer than the
// key length. The cursor is reset.
bool BuildIndex(IndexFile& index, std::span<const BulkItem> items);

}  // namespace store
