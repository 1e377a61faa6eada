// Record files: fixed-length records numbered from 0, record 0 the header, deleted
// records kept in a free chain that is reused before the file grows. Every call sets
// StoreOK and StoreStatus; disk errors never return (see FatalStoreError).
//
// File layout (little-endian): record n at byte n * RecordSize. Record 0 holds FreeHead
// (int32, -1 = empty chain), FreeCount (int32), UserValue (int32), RecordSize (uint16),
// then zeros. A free record holds the number of the next free record in bytes 0..3.
// The header on disk is written by CloseRecordFile and by CheckpointRecordFile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace store {

// Results of the last store call. Plain globals, as the rest of the program expects
// them: read StoreOK after a search-like call, StoreStatus after a failed open or make.
inline bool StoreOK = true;
inline std::uint16_t StoreStatus = 0;

// Called once on the fatal path before the program ends (the card box installs one that
// closes the box). A failure while it runs ends the program at once.
using StoreErrorHookFn = void (*)();
inline StoreErrorHookFn StoreErrorHook = nullptr;

// Shows the fatal report for a status code and returns when the user confirmed it:
// the "TA E!" window with "<code>: E!", then a message box with FatalReportLines(code)
// when that is not empty, else a wait for one key. The program installs one that fits
// its screen; without one the store writes the lines to standard error.
using StoreFatalDisplayFn = void (*)(std::uint16_t code);
inline StoreFatalDisplayFn StoreFatalDisplay = nullptr;

// The store's own status codes besides the operating system's error numbers.
enum StoreCode : std::uint16_t {
  kShortRead = 100,           // a record could not be read whole
  kShortWrite = 101,          // a record could not be written whole
  kNoFreeHandle = 4,          // no file handle left
  kItemTooLarge = 1000,       // item size above 200
  kItemTooSmall = 1001,       // item size below 14
  kKeyTooLong = 1002,         // key length outside 1..71
  kItemSizeMismatch = 1003,   // data file opened with another item size than stored
  kKeyLengthMismatch = 1004,  // index file opened with another key length than stored
  kNoCacheMemory = 1005,      // no memory for the page cache
};

// Heading, blank line and explanation lines (CP437) of the message box for codes 100,
// 101 and 4; empty for every other code.
std::vector<std::string> FatalReportLines(std::uint16_t code);

// The window title and its one line, "TA E!" and "<code>: E!".
std::string FatalReportTitle();
std::string FatalReportCodeLine(std::uint16_t code);

// Shows the report, calls StoreErrorHook and ends the program with exit code 0.
[[noreturn]] void FatalStoreError(std::uint16_t code);

struct RecordFile {
  platform::FileHandle Handle = platform::kNoHandle;
  std::string FileName;  // as given to make or open, at most 79 characters kept
  std::int32_t FreeHead = -1;
  std::int32_t FreeCount = 0;
  std::int32_t UserValue = 0;
  std::uint16_t RecordSize = 0;
  std::int32_t RecordCount = 0;  // records in the file, header and free ones included
  // Opened only to read: nothing is written to it, neither by closing nor by a checkpoint,
  // so that another program may have the file open for writing meanwhile.
  bool ReadOnly = false;
};

// Run once before any file opens: resets the globals and empties the page cache. The
// cache lives in static memory, so there is no allocation that could fail (1005).
void StoreInit();

// flush = true (profile switch FLUSH = 1) turns the in-memory copy of file blocks off,
// so every read goes to the file. Writes always go to the file at once either way, so
// the files on disk are the same after every call whatever the setting.
void SetStoreFlush(bool flush);
bool StoreFlush();

// Creates (truncates) a data file. An operating-system refusal only sets StoreOK false
// (StoreStatus holds the error number); item sizes outside 14..200 are fatal (1000, 1001).
void MakeRecordFile(RecordFile& file, const std::string& name, std::uint16_t itemSize);
// Opens an existing data file. An operating-system failure only sets StoreOK false and
// StoreStatus; a stored item size other than itemSize is fatal (1003).
void OpenRecordFile(RecordFile& file, const std::string& name, std::uint16_t itemSize);
// Writes the header and closes the file.
void CloseRecordFile(RecordFile& file);
// Writes the header where it changed and has the system put the whole file on the disk;
// the file stays open. After it, neither a killed program nor a power cut costs what was
// written. A file the store has neither written nor cut since it last synced it (after
// its open) is on the disk already and is not synced again.
void CheckpointRecordFile(RecordFile& file);

// The number of the next record to fill: the head of the free chain, else the end.
std::int32_t NewRecordNumber(RecordFile& file);
// NewRecordNumber, then PutRecord there; returns the number.
std::int32_t AddRecord(RecordFile& file, const void* buffer);
// buffer must hold RecordSize bytes.
void GetRecord(RecordFile& file, std::int32_t number, void* buffer);
// The bytes of records 0..count-1 where the file lies mapped in memory, for a long walk
// that reads them in place; null where it does not (GetRecord reads them then). Valid
// until the next write to the file.
const std::uint8_t* MappedRecords(RecordFile& file, std::int32_t count);
void PutRecord(RecordFile& file, std::int32_t number, const void* buffer);
// Writes count records from buffer, one after another, to the numbers from first on in
// one write. Returns how many of them, from first on, reached the file whole; where that
// is fewer than count, StoreStatus says why and StoreOK is false, but nothing is reported
// yet: the caller takes note of the records written, then calls FatalStoreError.
std::int32_t PutRecords(RecordFile& file, std::int32_t first, const void* buffer,
                        std::int32_t count);
// Puts the record at the head of the free chain.
void DeleteRecord(RecordFile& file, std::int32_t number);

}  // namespace store
