// A keyed table: one data file and one index of unique keys whose references are the
// data file's record numbers.
#pragma once

#include <cstdint>
#include <string>

#include "store/indexfile.h"
#include "store/recordfile.h"

namespace store {

struct KeyedTable {
  RecordFile Data;
  IndexFile Index;
};

// Creates both files. A data file the system refuses only sets StoreOK false, and then
// no index is made; a refused index is fatal, as MakeIndexFile is.
void MakeTable(KeyedTable& table, const std::string& dataName, std::uint16_t recordSize,
               const std::string& indexName, int keyLength);
// StoreOK tells whether both files opened; when one did not, neither stays open.
void OpenTable(KeyedTable& table, const std::string& dataName, std::uint16_t recordSize,
               const std::string& indexName, int keyLength);
void CloseTable(KeyedTable& table);
// Both files checkpointed (CheckpointRecordFile, CheckpointIndexFile).
void CheckpointTable(KeyedTable& table);

// Adds the record under key; StoreOK false (nothing written) when the key exists.
void AddByKey(KeyedTable& table, const void* buffer, std::string& key);
// Deletes record and key; StoreOK false when the key is absent.
void DeleteByKey(KeyedTable& table, std::string& key);
// exact: the record of key. Otherwise the first record whose key begins with key (in
// index order), and key becomes the key found. StoreOK false when there is none.
void GetByKey(KeyedTable& table, void* buffer, std::string& key, bool exact);
// The next StepForward on the table's index gives its first key.
void ResetTable(KeyedTable& table);

}  // namespace store
