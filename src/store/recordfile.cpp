/*
 * Keeps equal-sized records in a file and reuses deleted ones through a chain of free records. A
 * RecordFile is filled by making or opening a file and carries the chain head and the counts in
 * memory; the header on disk lags behind until a close or a checkpoint. Record numbers become byte
 * offsets in OffsetOf, and single records pass through the checked reads and writes in detail,
 * which set StoreStatus and hand it to CheckStatus. Headers and chain links are built in one
 * shared work buffer, so its content lasts just until the next such call.
 */
#include "store/recordfile.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "store/detail.h"

namespace store {

namespace {

// The header fields take 4 + 4 + 4 + 2 = 14 bytes, so a smaller record 0 could not hold them.
constexpr std::uint16_t kMinItemSize = 14;
constexpr std::uint16_t kMaxItemSize = 200;
constexpr std::size_t kHeaderFields = 14;
constexpr std::size_t kMaxNameLength = 79;

std::array<std::uint8_t, detail::kWorkBufferSize> workBuffer{};

// The number is widened before the multiplication: record 20,000,000 of size 200 starts at byte
// 4,000,000,000, which a signed 32-bit product could not hold.
std::int64_t OffsetOf(const RecordFile& file, std::int32_t number) {
  return static_cast<std::int64_t>(number) * file.RecordSize;
}

// Record numbers that come from the files themselves (free chain, index references) are
// checked before use: a damaged file must end in the repair advice, not in a write over
// the header or far beyond the end.
void CheckRecordNumber(const RecordFile& file, std::int32_t number, std::int32_t lowest) {
  if (number < lowest || number >= file.RecordCount) {
    StoreStatus = kShortRead;
    detail::CheckStatus();
  }
}

void CheckSizeBounds(std::uint16_t itemSize) {
  if (itemSize > kMaxItemSize) {
    StoreStatus = kItemTooLarge;
  } else if (itemSize < kMinItemSize) {
    StoreStatus = kItemTooSmall;
  }
  detail::CheckStatus();
}

void ReadBytes(RecordFile& file, std::int64_t offset, void* buffer, std::size_t count) {
  detail::ReadChecked(file.Handle, offset, buffer, count);
}

void WriteBytes(RecordFile& file, std::int64_t offset, const void* buffer, std::size_t count) {
  detail::WriteChecked(file.Handle, offset, buffer, count);
}

void FillHeader(const RecordFile& file, std::uint8_t* header) {
  // Zeroes the rest of the record as well. RecordSize must fit the buffer and be at least 14, or
  // the size bytes would fall outside the part that gets written.
  std::memset(header, 0, file.RecordSize);
  detail::PutInt32(header, file.FreeHead);
  detail::PutInt32(header + 4, file.FreeCount);
  detail::PutInt32(header + 8, file.UserValue);
  // Low byte first: size 300 is stored as 44 and 1, and ReadHeader gets 44 + 1 * 256 back.
  header[12] = static_cast<std::uint8_t>(file.RecordSize);
  header[13] = static_cast<std::uint8_t>(file.RecordSize >> 8);
}

void WriteHeader(RecordFile& file) {
  FillHeader(file, workBuffer.data());
  WriteBytes(file, 0, workBuffer.data(), file.RecordSize);
}

// Writes the header where the file does not hold it as it stands.
void WriteChangedHeader(RecordFile& file) {
  FillHeader(file, workBuffer.data());
  std::array<std::uint8_t, detail::kWorkBufferSize> stored;
  const platform::IoResult read = detail::ReadFile(file.Handle, 0, stored.data(), file.RecordSize);
  // A failed or short read counts as a change, so the header is written instead of the read being
  // reported.
  if (read.error == platform::kOk && read.bytes == file.RecordSize &&
      std::memcmp(stored.data(), workBuffer.data(), file.RecordSize) == 0) {
    return;
  }
  WriteBytes(file, 0, workBuffer.data(), file.RecordSize);
}

// Only the header fields are read: a file opened with the wrong record size must end in
// the size mismatch, not in a short read of a header that is shorter than expected.
void ReadHeader(RecordFile& file) {
  std::uint8_t header[kHeaderFields];
  ReadBytes(file, 0, header, kHeaderFields);
  file.FreeHead = detail::GetInt32(header);
  file.FreeCount = detail::GetInt32(header + 4);
  file.UserValue = detail::GetInt32(header + 8);
  file.RecordSize = static_cast<std::uint16_t>(header[12] | header[13] << 8);
}

void AttachHandle(RecordFile& file, platform::FileHandle handle, const std::string& name) {
  file.Handle = handle;
  file.FileName = name.substr(0, kMaxNameLength);
  detail::ForgetFileBlocks(handle);
  detail::DiscardCachedPages(handle);
  detail::NoteOpened(handle);
}

// The free count of a damaged header may stand at either end of its range; it wraps
// around as the 32-bit counter on disk does instead of overflowing.
std::int32_t WrappedAdd(std::int32_t value, std::int32_t step) {
  // Unsigned addition wraps where signed overflow would be undefined: 2147483647 plus 1 gives
  // -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                   static_cast<std::uint32_t>(step));
}

}  // namespace

namespace detail {

std::uint8_t* WorkBuffer() {
  return workBuffer.data();
}

void ReadChecked(platform::FileHandle handle, std::int64_t offset, void* buffer,
                 std::size_t count) {
  const platform::IoResult r = ReadFile(handle, offset, buffer, count);
  // An error from the system takes precedence; without one, fewer bytes than asked for become
  // kShortRead. Success resets StoreStatus to 0.
  StoreStatus = r.error != platform::kOk ? r.error : (r.bytes < count ? kShortRead : 0);
  CheckStatus();
}

namespace {

void CheckWritten(const platform::IoResult& r, std::size_t count) {
  StoreStatus = r.error != platform::kOk ? r.error : (r.bytes < count ? kShortWrite : 0);
  CheckStatus();
}

}  // namespace

void WriteChecked(platform::FileHandle handle, std::int64_t offset, const void* buffer,
                  std::size_t count) {
  CheckWritten(WriteFile(handle, offset, buffer, count), count);
}

void WriteZerosChecked(platform::FileHandle handle, std::int64_t offset, std::size_t count) {
  CheckWritten(WriteZeros(handle, offset, count), count);
}

bool CreateRecordFile(RecordFile& file, const std::string& name, std::uint16_t recordSize,
                      bool dataFile) {
  // Dropping the old state also drops its handle, so a file still open through this object must be
  // closed first.
  file = RecordFile{};
  StoreStatus = 0;
  platform::FileHandle handle = platform::kNoHandle;
  const int error = platform::Fs().CreateFresh(name, handle);
  if (error != platform::kOk) {
    StoreStatus = static_cast<std::uint16_t>(error);
    StoreOK = false;
    return false;
  }
  AttachHandle(file, handle, name);
  StoreOK = true;
  if (dataFile) CheckSizeBounds(recordSize);
  file.RecordSize = recordSize;
  WriteHeader(file);
  // The header counts as record 0, so the first NewRecordNumber returns 1.
  file.RecordCount = 1;
  return true;
}

bool OpenExistingRecordFile(RecordFile& file, const std::string& name, std::uint16_t recordSize,
                            bool dataFile, bool readOnly) {
  file = RecordFile{};
  platform::FileHandle handle = platform::kNoHandle;
  const int error = platform::Fs().Open(
      name, readOnly ? platform::OpenMode::kRead : platform::OpenMode::kReadWrite, handle);
  StoreStatus = static_cast<std::uint16_t>(error);
  StoreOK = error == platform::kOk;
  if (!StoreOK) return false;
  AttachHandle(file, handle, name);
  file.ReadOnly = readOnly;
  if (dataFile) CheckSizeBounds(recordSize);
  ReadHeader(file);
  if (file.RecordSize != recordSize) {
    StoreStatus = dataFile ? kItemSizeMismatch : kKeyLengthMismatch;
    CheckStatus();
  }
  const std::int64_t length = platform::Fs().Length(handle);
  // A header cut short by a crash still counts as the header: appends never overwrite it.
  file.RecordCount = static_cast<std::int32_t>(std::max<std::int64_t>(1, length / recordSize));
  StoreOK = true;
  return true;
}

}  // namespace detail

void StoreInit() {
  StoreOK = true;
  StoreStatus = 0;
  // Clears the hook, so a program has to install its own after this call.
  StoreErrorHook = nullptr;
  detail::ResetErrorState();
  detail::ResetPageCache();
  workBuffer.fill(0);
}

void SetStoreFlush(bool flush) {
  detail::SetBuffering(!flush);
}

bool StoreFlush() {
  return !detail::Buffering();
}

void MakeRecordFile(RecordFile& file, const std::string& name, std::uint16_t itemSize) {
  detail::CreateRecordFile(file, name, itemSize, true);
}

void OpenRecordFile(RecordFile& file, const std::string& name, std::uint16_t itemSize) {
  detail::OpenExistingRecordFile(file, name, itemSize, true);
}

void CloseRecordFile(RecordFile& file) {
  if (file.Handle == platform::kNoHandle) {
    // Closing twice is a slip of the caller, not a disk error.
    StoreStatus = platform::kInvalidHandle;
    StoreOK = false;
    return;
  }
  detail::DiscardCachedPages(file.Handle);
  if (!file.ReadOnly) WriteHeader(file);
  detail::ReleaseFileBlocks(file.Handle);
  const int error = platform::Fs().Close(file.Handle);
  // Cleared before the status check, so that an error hook closing the same file finds no handle
  // and does not close it again.
  file.Handle = platform::kNoHandle;
  StoreStatus = static_cast<std::uint16_t>(error);
  detail::CheckStatus();
  StoreOK = true;
}

void CheckpointRecordFile(RecordFile& file) {
  if (file.ReadOnly) return;
  // The header is written and the file cut before WrittenSinceSync is asked, so that the sync
  // below covers both.
  WriteChangedHeader(file);
  detail::CutToOwnLength(file.Handle);
  // A file not written since its last sync is on the disk as it stands: a checkpoint of
  // a box syncs only the files a command changed.
  if (detail::WrittenSinceSync(file.Handle)) {
    StoreStatus = static_cast<std::uint16_t>(platform::Fs().Sync(file.Handle));
    detail::CheckStatus();
    detail::NoteSynced(file.Handle);
  }
  StoreOK = true;
}

std::int32_t NewRecordNumber(RecordFile& file) {
  StoreOK = true;
  // With an empty chain just the count in memory grows; the file itself grows when the caller
  // writes the record.
  if (file.FreeHead == -1) return file.RecordCount++;
  CheckRecordNumber(file, file.FreeHead, 1);
  const std::int32_t number = file.FreeHead;
  ReadBytes(file, OffsetOf(file, number), workBuffer.data(), file.RecordSize);
  // With FreeHead 7 and a 3 in the first bytes of record 7, the call returns 7 and leaves 3 as the
  // head. The 3 is checked when it is taken in turn.
  file.FreeHead = detail::GetInt32(workBuffer.data());
  file.FreeCount = WrappedAdd(file.FreeCount, -1);
  StoreStatus = 0;
  return number;
}

// The data must not lie in the work buffer: NewRecordNumber reads a reused record into it before
// PutRecord runs.
std::int32_t AddRecord(RecordFile& file, const void* buffer) {
  const std::int32_t number = NewRecordNumber(file);
  PutRecord(file, number, buffer);
  return number;
}

// The number is not compared with RecordCount; a read past the end of the file fails in
// ReadChecked.
void GetRecord(RecordFile& file, std::int32_t number, void* buffer) {
  if (number < 0) {
    StoreStatus = kShortRead;
    detail::CheckStatus();
  }
  ReadBytes(file, OffsetOf(file, number), buffer, file.RecordSize);
  StoreOK = true;
}

const std::uint8_t* MappedRecords(RecordFile& file, std::int32_t count) {
  if (count <= 0) return nullptr;
  return detail::MappedBytes(file.Handle, 0, static_cast<std::size_t>(OffsetOf(file, count)));
}

// Does not raise RecordCount, so the number of a new record has to come from NewRecordNumber.
void PutRecord(RecordFile& file, std::int32_t number, const void* buffer) {
  if (number < 0) {
    StoreStatus = kShortRead;
    detail::CheckStatus();
  }
  WriteBytes(file, OffsetOf(file, number), buffer, file.RecordSize);
  StoreOK = true;
}

std::int32_t PutRecords(RecordFile& file, std::int32_t first, const void* buffer,
                        std::int32_t count) {
  const std::size_t size = static_cast<std::size_t>(count) * file.RecordSize;
  // A negative argument becomes a failure with 0 bytes and no write.
  const platform::IoResult r =
      first < 0 || count < 0 ? platform::IoResult{platform::kGeneralFailure, 0}
                             : detail::WriteFile(file.Handle, OffsetOf(file, first), buffer, size);
  StoreStatus = r.error != platform::kOk ? r.error : (r.bytes < size ? kShortWrite : 0);
  StoreOK = StoreStatus == 0;
  // A partly written record is not counted: 250 bytes at size 100 return 2.
  return static_cast<std::int32_t>(r.bytes / file.RecordSize);
}

// The record must be in use; freeing the chain's head again would make it point to itself.
void DeleteRecord(RecordFile& file, std::int32_t number) {
  CheckRecordNumber(file, number, 1);
  detail::PutInt32(workBuffer.data(), file.FreeHead);
  // The link is written before the head moves, so FreeHead names the record once it leads on to
  // the old chain.
  WriteBytes(file, OffsetOf(file, number), workBuffer.data(), file.RecordSize);
  file.FreeHead = number;
  file.FreeCount = WrappedAdd(file.FreeCount, 1);
  StoreOK = true;
}

}  // namespace store
