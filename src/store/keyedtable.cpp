#include "store/keyedtable.h"

#include "store/pagecache.h"

namespace store {

void MakeTable(KeyedTable& table, const std::string& dataName, std::uint16_t recordSize,
               const std::string& indexName, int keyLength) {
  table = KeyedTable{};
  MakeRecordFile(table.Data, dataName, recordSize);
  if (StoreOK) MakeIndexFile(table.Index, indexName, keyLength, false);
}

void OpenTable(KeyedTable& table, const std::string& dataName, std::uint16_t recordSize,
               const std::string& indexName, int keyLength) {
  table = KeyedTable{};
  OpenRecordFile(table.Data, dataName, recordSize);
  if (!StoreOK) return;
  OpenIndexFile(table.Index, indexName, keyLength, false);
  if (StoreOK) return;
  // Nothing was changed, so closing rewrites the header as it was read.
  CloseRecordFile(table.Data);
  StoreOK = false;
}

void CheckpointTable(KeyedTable& table) {
  CheckpointRecordFile(table.Data);
  CheckpointIndexFile(table.Index);
}

void CloseTable(KeyedTable& table) {
  CloseIndexFile(table.Index);
  CloseRecordFile(table.Data);
}

// The record is written before the key goes into the index, so that an index never
// refers to a record that a failed write left out.
void AddByKey(KeyedTable& table, const void* buffer, std::string& key) {
  std::int32_t ref = 0;
  detail::KeptDescent kept;
  const bool placeKept = detail::FindExactForInsert(table.Index, ref, key, kept);
  if (StoreOK) {
    StoreOK = false;
    return;
  }
  ref = AddRecord(table.Data, buffer);
  if (placeKept) {
    detail::InsertAtKeptPlace(table.Index, ref, kept);
  } else {
    InsertKey(table.Index, ref, key);
  }
}

void DeleteByKey(KeyedTable& table, std::string& key) {
  std::int32_t ref = 0;
  FindExact(table.Index, ref, key);
  if (!StoreOK) return;
  DeleteRecord(table.Data, ref);
  RemoveKey(table.Index, ref, key);
}

void GetByKey(KeyedTable& table, void* buffer, std::string& key, bool exact) {
  std::int32_t ref = 0;
  if (exact) {
    FindExact(table.Index, ref, key);
  } else {
    // The first key at or after the one asked for counts when it begins with it, compared
    // in the index's own form so that a collation hook cannot hide a match.
    const std::string asked = detail::Encode(table.Index, key);
    std::string found = asked;
    StoreOK = detail::FindAtLeastEncoded(table.Index, found, ref) && found.starts_with(asked);
    if (StoreOK) key = detail::Decode(found);
  }
  if (StoreOK) GetRecord(table.Data, ref, buffer);
}

void ResetTable(KeyedTable& table) {
  ResetCursor(table.Index);
}

}  // namespace store
