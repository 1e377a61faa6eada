// Pieces shared by the store's own files; not for users of the store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/filesystem.h"
#include "store/recordfile.h"

namespace store::detail {

// Numbers on disk are little-endian.
inline std::int32_t GetInt32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
      static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}
inline void PutInt32(std::uint8_t* p, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

// Scratch space for record and page transfers, as large as the widest page plus slack.
constexpr std::size_t kWorkBufferSize = 1614;
std::uint8_t* WorkBuffer();

// Ends the program through the fatal report when StoreStatus is not 0.
void CheckStatus();
void ResetErrorState();

// Creates a record file of recordSize bytes a record and writes its header. Returns false
// (StoreOK false, StoreStatus the error) when the operating system refuses. Data files
// have their size bounds checked; index files (dataFile false) do not.
bool CreateRecordFile(RecordFile& file, const std::string& name, std::uint16_t recordSize,
                      bool dataFile);
// Opens an existing record file and reads its header; a stored record size other than
// recordSize is fatal (1003 for data files, 1004 for index files). Returns false when the
// operating system refuses (StoreOK false, StoreStatus the error). With readOnly the file is
// opened only to read (see RecordFile::ReadOnly).
bool OpenExistingRecordFile(RecordFile& file, const std::string& name, std::uint16_t recordSize,
                            bool dataFile, bool readOnly = false);

// File transfers of the store, through the in-memory copy of file blocks when buffering
// is on. Writes always reach the file before they return.
platform::IoResult ReadFile(platform::FileHandle handle, std::int64_t offset, void* buffer,
                            std::size_t count);
platform::IoResult WriteFile(platform::FileHandle handle, std::int64_t offset, const void* buffer,
                             std::size_t count);
// Writes count zero bytes (at most 64 KiB) as WriteFile would; where the file already
// holds zeros past the store's end they are not written again.
platform::IoResult WriteZeros(platform::FileHandle handle, std::int64_t offset, std::size_t count);
// The same with the status check: a read that falls short is 100, a write 101, an
// operating-system error its own number; each of them ends the program.
void ReadChecked(platform::FileHandle handle, std::int64_t offset, void* buffer, std::size_t count);
void WriteChecked(platform::FileHandle handle, std::int64_t offset, const void* buffer,
                  std::size_t count);
void WriteZerosChecked(platform::FileHandle handle, std::int64_t offset, std::size_t count);
// Asks the processor to fetch a range of a mapped file ahead of its use, so that the
// loads of a page run side by side instead of one cache miss after another. Only a hint.
void PrefetchFile(platform::FileHandle handle, std::int64_t offset, std::size_t count);
// The bytes of a mapped file from offset on, where the mapping covers count bytes inside
// the file; null otherwise. Valid until the file's mapping is renewed, which detaches the
// cached pages first.
std::uint8_t* MappedBytes(platform::FileHandle handle, std::int64_t offset, std::size_t count);
// Drops the copy of a file's blocks (at open, when the handle changes hands).
void ForgetFileBlocks(platform::FileHandle handle);
// Gives the file back its own length and drops the copy of its blocks (before a close).
void ReleaseFileBlocks(platform::FileHandle handle);
// Gives the file back its own length and keeps it mapped (at a checkpoint, so that a
// program killed afterwards leaves the file exactly as a close would).
void CutToOwnLength(platform::FileHandle handle);
// Whether a file may hold writes that a sync has not put on the disk yet: from its open
// (or an unknown handle) and from every write or cut on, until NoteSynced after a sync.
void NoteOpened(platform::FileHandle handle);
void NoteSynced(platform::FileHandle handle);
bool WrittenSinceSync(platform::FileHandle handle);
void SetBuffering(bool on);
bool Buffering();

// Page cache hooks the record-file layer needs: an index file closed or reopened
// through its handle must not leave pages behind under that handle.
void DiscardCachedPages(platform::FileHandle handle);
// Before a file's mapping goes away, the entries holding its bytes take a copy of them.
void DetachCachedPages(platform::FileHandle handle);
void ResetPageCache();

}  // namespace store::detail
