// Index files: B-trees of 20 items a page over string keys, each item a key, a 32-bit
// data reference and a child page. All open indexes share a cache of ten pages that are
// written back when their entry is reused or their index is closed.
//
// Page layout on disk, for key length K (1..71), 20 * K + 185 bytes: ItemCount (uint8),
// LeftPage (int32), then 20 items of K + 9 bytes: RecordRef (int32), ChildPage (int32),
// key (length byte + K characters). Record 0 is the record-file header; its UserValue
// holds the root page, written only at close.
//
// Invariants of a sound index (CheckIndexFile checks each of them), for a file of R
// records:
//  1. Every page 1..R-1 is reached exactly once: from the root through LeftPage and the
//     ChildPages, or along the free chain from FreeHead, which ends in -1. No reference
//     leads outside 1..R-1.
//  2. The free chain holds FreeCount pages.
//  3. Root 0 is the empty tree. The root holds 1..20 items, every other page 10..20.
//  4. A leaf has LeftPage and every ChildPage 0; an inner page has none of them 0.
//  5. Every leaf lies on the same level, and the tree has at most 7 levels (the root's
//     counted), as many as the cursor path holds.
//  6. No key's length byte exceeds K.
//  7. Taken in the order of a walk (the LeftPage subtree, item 1, item 1's ChildPage
//     subtree, item 2, ...) the keys ascend strictly: in byte order, with duplicates by
//     key and then data reference. So the items of a page ascend, and every subtree lies
//     between the items on either side of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/recordfile.h"

namespace store {

constexpr int kMaxKeyLength = 71;
constexpr int kPageItems = 20;
constexpr int kMaxPathDepth = 7;

constexpr int PageSize(int keyLength) {
  return kPageItems * keyLength + 185;
}

struct CursorEntry {
  std::int32_t PageNumber = 0;
  std::int32_t ItemIndex = 0;  // 1-based; 0 = before the first item of the page
};

// Plain data: copies refer to the same open file and share its cached pages.
struct IndexFile {
  RecordFile File;
  bool Duplicates = false;
  std::uint8_t KeyLength = 0;
  std::int32_t RootPage = 0;   // 0 = empty tree
  std::int32_t PathDepth = 0;  // 0 = no position
  std::array<CursorEntry, kMaxPathDepth> CursorPath{};
  // Set by a lookup that found nothing: the cursor stands between the item the path
  // names and the next one (before the first item when PathDepth is 0), so that a step
  // back gives the item just before the key's place.
  bool CursorBetween = false;
};

// Keys are CP437 byte strings. Every key going in passes KeyEncodeHook and is then cut
// to the index's key length; every key coming out passes KeyDecodeHook and is cut to 71.
// Both start as IdentityKey; a null hook counts as the identity.
using KeyHookFn = std::string (*)(const std::string& key);
std::string IdentityKey(const std::string& key);  // copy, cut to 71 characters
inline KeyHookFn KeyEncodeHook = IdentityKey;
inline KeyHookFn KeyDecodeHook = IdentityKey;

// Byte order (unsigned, a proper prefix first); with duplicates equal keys are ordered
// by data reference. Returns <0, 0 or >0.
int CompareKeys(const std::string& keyA, std::int32_t refA, const std::string& keyB,
                std::int32_t refB, bool duplicates);

// Creates an index; every failure, the operating system's included, is fatal (1002 for
// a key length outside 1..71).
void MakeIndexFile(IndexFile& index, const std::string& name, int keyLength, bool duplicates);
// Opens an existing index. An operating-system failure only sets StoreOK false; a stored
// page size that does not fit keyLength is fatal (1004).
void OpenIndexFile(IndexFile& index, const std::string& name, int keyLength, bool duplicates);
// Opens an existing index only to read it (RecordFile::ReadOnly): closing leaves the file as
// it is. Changing the index is a caller's slip that ends in the store's fatal path.
void OpenIndexFileToRead(IndexFile& index, const std::string& name, int keyLength, bool duplicates);
// Writes back this index's changed pages, the root into the header, and closes.
void CloseIndexFile(IndexFile& index);
// Writes back this index's changed pages and the root into the header and has the system
// put the file on the disk; the index stays open and its pages stay cached.
void CheckpointIndexFile(IndexFile& index);

// The search-like calls report through StoreOK. Those that take a key hand it back as
// the index holds it (encoded, cut, decoded), so a caller sees when it was cut.
// Exact lookup; on success ref is the item's reference and the cursor stands on it.
void FindExact(IndexFile& index, std::int32_t& ref, std::string& key);
// First item not less than key: its reference and its key.
void FindAtLeast(IndexFile& index, std::int32_t& ref, std::string& key);
// The next item from the cursor (the first from no position); false at the end, which
// also resets the cursor.
void StepForward(IndexFile& index, std::int32_t& ref, std::string& key);
// The previous item (the last from no position); false at the beginning. After a lookup
// that found nothing: the item just before the key's place.
void StepBackward(IndexFile& index, std::int32_t& ref, std::string& key);
void ResetCursor(IndexFile& index);
// The number of items: the item counts of the pages summed, no key read, so that a box
// of many cards is counted in a moment. On a damaged tree it stops after as many pages as
// the file holds. Leaves the cursor alone.
std::int32_t CountKeys(IndexFile& index);
// False (nothing changed) when the key, with duplicates the key and ref, is present.
// Resets the cursor.
void InsertKey(IndexFile& index, std::int32_t ref, std::string& key);
// Removes the key (with duplicates: key and ref) and gives its reference back in ref;
// false when absent. Resets the cursor.
void RemoveKey(IndexFile& index, std::int32_t& ref, std::string& key);

// What CheckIndexFile found. The messages are CP437, one a piece of damage, each naming
// the page (and item) where it lies, for example "Seite 7: Anzahl der Einträge 4, erlaubt
// sind 10 bis 20".
struct IndexCheck {
  int Errors = 0;                     // every piece of damage found
  std::vector<std::string> Messages;  // the first maxMessages of them, in the order found
  int Depth = 0;                      // levels from the root to the first leaf; 0 = empty
  std::int64_t Items = 0;             // items met in the tree
};

// Checks the invariants above on an open index as its file will hold it: the index's
// changed pages are written back first, and the root, free chain and record count are
// taken from the descriptor. Every page is read from the file and taken apart by the
// check itself, so damage never ends the program (a disk error does, as everywhere in
// the store). Each page is walked once at the most, so the check ends on any file. The
// cursor and StoreOK are left as they are.
IndexCheck CheckIndexFile(IndexFile& index, int maxMessages = 100);

}  // namespace store
