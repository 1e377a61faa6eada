// The store's data buffer: lookups read the store's files from memory instead of asking
// the operating system each time, while every write still reaches the file before the
// store call returns: a crash of the program loses nothing, and once closed the files
// are byte for byte what they would be without the buffer. Nothing but the store writes
// its open files, so the buffer cannot go stale.
//
// Where the file system can map files, the buffer is a shared mapping of the file: reads
// and writes are plain memory copies that the kernel holds for the file at once. A file
// that grows is made longer a step ahead with zeros written by the system, which takes
// the disk space at once (a full disk shows as a failed write, never as a fault on the
// mapping); the zeros past the store's own end are cut off when the file is closed or
// checkpointed, and all that a killed program leaves behind are zero records after the
// last one written since.
// Elsewhere (test doubles) the buffer is a copy of the blocks read so far, kept in step
// with every write.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "store/detail.h"

namespace store::detail {

namespace {

constexpr std::int64_t kBlockSize = 64 * 1024;
// The mapping reserves address space far beyond the file at once: every new mapping
// faults each page in again, so growing the file should seldom need one.
constexpr std::int64_t kReservedMapping = std::int64_t{1} << 30;
constexpr std::int64_t kMinMapping = 64 * 1024;
// A growing file is made longer by an eighth of its size at a time, within these bounds,
// so that a small box stays small on disk while it is open.
constexpr std::int64_t kSmallestGrowthStep = 64 * 1024;
constexpr std::int64_t kLargestGrowthStep = 1024 * 1024;
// A write at least this long that runs past the zeros ahead goes to the system as it
// is: its own bytes take the disk space, so zeros written first and a fault on every
// page of the mapping would only cost time.
constexpr std::size_t kWriteThroughSize = 64 * 1024;
const std::uint8_t kZeros[64 * 1024] = {};

struct FileCopy {
  std::int64_t length = -1;  // file length as far as the store knows it; -1 = not yet asked
  std::int64_t extent = 0;   // the length on disk: length and the zeros written ahead
  std::uint8_t* map = nullptr;
  std::int64_t mapLength = 0;  // may run past the end of the file; only length is touched
  bool mapRefused = false;
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks;  // without a mapping; null = not read
};

bool buffering = true;
std::vector<FileCopy> copies;  // indexed by file handle
// Indexed by file handle: true while the file is on the disk as the store last wrote it,
// that is from a sync on until the next write to it. A handle the store has not synced
// since it was opened counts as written.
std::vector<bool> synced;

void SetSynced(platform::FileHandle handle, bool value) {
  if (handle < 0) return;
  if (static_cast<std::size_t>(handle) >= synced.size()) {
    if (!value) return;
    synced.resize(static_cast<std::size_t>(handle) + 1, false);
  }
  synced[static_cast<std::size_t>(handle)] = value;
}

// Cached pages that hold the mapping's bytes take a copy of them first.
void Unmap(platform::FileHandle handle, FileCopy& copy) {
  if (!copy.map) return;
  DetachCachedPages(handle);
  platform::Fs().Unmap(copy.map, static_cast<std::size_t>(copy.mapLength));
  copy.map = nullptr;
  copy.mapLength = 0;
}

// Cuts off the zeros written ahead. Should the system refuse, they stay: zero records
// after the end are never read as data.
void TrimToLength(platform::FileHandle handle, FileCopy& copy) {
  if (copy.length < 0 || copy.extent <= copy.length) return;
  SetSynced(handle, false);
  platform::Fs().Truncate(handle, copy.length);
  copy.extent = copy.length;
}

// Maps the file with room to grow, so that appends seldom need a new mapping. Where the
// large reservation is refused (a tight address-space limit), a smaller one still helps.
// Without a mapping the file goes back to its own length. True when the mapping covers
// needed bytes.
bool MapToCover(platform::FileHandle handle, FileCopy& copy, std::int64_t needed) {
  if (copy.mapRefused) return false;
  if (needed <= copy.mapLength) return true;
  Unmap(handle, copy);
  std::int64_t wanted = std::max(kReservedMapping, 2 * needed);
  void* map = platform::Fs().MapShared(handle, static_cast<std::size_t>(wanted));
  if (!map) {
    wanted = std::max(kMinMapping, 2 * needed);
    map = platform::Fs().MapShared(handle, static_cast<std::size_t>(wanted));
  }
  copy.mapRefused = map == nullptr;
  copy.map = static_cast<std::uint8_t*>(map);
  copy.mapLength = map ? wanted : 0;
  if (!map) TrimToLength(handle, copy);
  return map != nullptr;
}

FileCopy* CopyOf(platform::FileHandle handle) {
  if (!buffering || handle < 0) return nullptr;
  if (static_cast<std::size_t>(handle) >= copies.size()) copies.resize(handle + 1);
  FileCopy& copy = copies[handle];
  if (copy.length < 0) copy.length = copy.extent = platform::Fs().Length(handle);
  if (copy.length < 0) return nullptr;
  MapToCover(handle, copy, copy.extent);
  return &copy;
}

// Block b of the copy, read from the file first when needed. A block is read whole up to
// the end of the file; bytes past the end stay zero, which is what a later write across
// the end leaves in the gap. Null when the read fell short; failure then tells how.
const std::uint8_t* Block(platform::FileHandle handle, FileCopy& copy, std::int64_t b,
                          platform::IoResult& failure) {
  const auto index = static_cast<std::size_t>(b);
  if (index < copy.blocks.size() && copy.blocks[index]) return copy.blocks[index].get();
  const std::int64_t start = b * kBlockSize;
  const auto wanted = static_cast<std::size_t>(std::min(kBlockSize, copy.length - start));
  auto block = std::make_unique<std::uint8_t[]>(kBlockSize);  // zeroed
  failure = platform::Fs().ReadAt(handle, start, block.get(), wanted);
  if (failure.error != platform::kOk || failure.bytes < wanted) return nullptr;
  if (index >= copy.blocks.size()) copy.blocks.resize(index + 1);
  copy.blocks[index] = std::move(block);
  return copy.blocks[index].get();
}

platform::IoResult ReadFromBlocks(platform::FileHandle handle, FileCopy& copy, std::int64_t offset,
                                  std::uint8_t* out, std::size_t count) {
  const std::int64_t end = std::min(copy.length, offset + static_cast<std::int64_t>(count));
  std::size_t done = 0;
  for (std::int64_t pos = offset; pos < end;) {
    const std::int64_t b = pos / kBlockSize;
    platform::IoResult failure;
    const std::uint8_t* block = Block(handle, copy, b, failure);
    if (!block) return {failure.error, done};
    const std::int64_t within = pos - b * kBlockSize;
    const auto n = static_cast<std::size_t>(std::min(kBlockSize - within, end - pos));
    std::memcpy(out + done, block + within, n);
    done += n;
    pos += static_cast<std::int64_t>(n);
  }
  return {platform::kOk, done};
}

void CopyIntoBlocks(FileCopy& copy, std::int64_t offset, const std::uint8_t* data,
                    std::size_t count) {
  const std::int64_t end = offset + static_cast<std::int64_t>(count);
  for (std::int64_t pos = offset; pos < end;) {
    const std::int64_t b = pos / kBlockSize;
    const std::int64_t within = pos - b * kBlockSize;
    const auto n = static_cast<std::size_t>(std::min(kBlockSize - within, end - pos));
    if (static_cast<std::size_t>(b) < copy.blocks.size() && copy.blocks[b]) {
      std::memcpy(copy.blocks[b].get() + within, data + (pos - offset), n);
    }
    pos += static_cast<std::int64_t>(n);
  }
}

// A write past the end would leave a hole, whose disk space is only found when the
// mapping first touches it, too late to report a full disk. Zeros written into the gap
// read back exactly like the hole would.
platform::IoResult FillGap(platform::FileHandle handle, FileCopy& copy, std::int64_t offset) {
  while (copy.length < offset) {
    const auto n =
        static_cast<std::size_t>(std::min<std::int64_t>(sizeof kZeros, offset - copy.length));
    const platform::IoResult r = platform::Fs().WriteAt(handle, copy.length, kZeros, n);
    copy.length += static_cast<std::int64_t>(r.bytes);
    if (r.error != platform::kOk || r.bytes < n) return {r.error, 0};
  }
  return {platform::kOk, 0};
}

// Makes the file a step longer than end bytes, writing zeros through the system so that
// the disk space is taken now. Stops short where the disk or the mapping cannot take it.
void ExtendAhead(platform::FileHandle handle, FileCopy& copy, std::int64_t end) {
  const std::int64_t step = std::clamp(copy.extent / 8, kSmallestGrowthStep, kLargestGrowthStep);
  const std::int64_t target = std::max(end, copy.extent + step);
  if (!MapToCover(handle, copy, target)) return;
  while (copy.extent < target) {
    const auto n =
        static_cast<std::size_t>(std::min<std::int64_t>(sizeof kZeros, target - copy.extent));
    const platform::IoResult r = platform::Fs().WriteAt(handle, copy.extent, kZeros, n);
    copy.extent += static_cast<std::int64_t>(r.bytes);
    if (r.error != platform::kOk || r.bytes < n) return;
  }
}

// Where the step ahead failed, the write goes to the system exactly as asked, so that it
// fails or falls short the way it would without the buffer.
platform::IoResult WriteThrough(platform::FileHandle handle, FileCopy& copy, std::int64_t offset,
                                const std::uint8_t* data, std::size_t count) {
  if (copy.map) {
    const platform::IoResult gap = FillGap(handle, copy, offset);
    if (gap.error != platform::kOk) return gap;
  }
  const platform::IoResult r = platform::Fs().WriteAt(handle, offset, data, count);
  if (!copy.map) CopyIntoBlocks(copy, offset, data, r.bytes);
  copy.length = std::max(copy.length, offset + static_cast<std::int64_t>(r.bytes));
  copy.extent = std::max(copy.extent, copy.length);
  MapToCover(handle, copy, copy.extent);
  return r;
}

// Whether the mapping covers end bytes of the file, after a step ahead where needed.
bool MappedUpTo(platform::FileHandle handle, FileCopy& copy, std::int64_t end) {
  if (copy.map && end > copy.extent) ExtendAhead(handle, copy, end);
  return copy.map && end <= copy.extent;
}

platform::IoResult WriteBuffered(platform::FileHandle handle, FileCopy& copy, std::int64_t offset,
                                 const std::uint8_t* data, std::size_t count) {
  const std::int64_t end = offset + static_cast<std::int64_t>(count);
  if (copy.map && count >= kWriteThroughSize && end > copy.extent) {
    return WriteThrough(handle, copy, offset, data, count);
  }
  // Past the store's end the file holds zeros up to its extent: what a gap must read as.
  if (MappedUpTo(handle, copy, end)) {
    std::memcpy(copy.map + offset, data, count);
    copy.length = std::max(copy.length, end);
    return {platform::kOk, count};
  }
  return WriteThrough(handle, copy, offset, data, count);
}

}  // namespace

platform::IoResult ReadFile(platform::FileHandle handle, std::int64_t offset, void* buffer,
                            std::size_t count) {
  if (offset < 0) return {platform::kGeneralFailure, 0};
  FileCopy* copy = CopyOf(handle);
  if (!copy) return platform::Fs().ReadAt(handle, offset, buffer, count);
  auto* out = static_cast<std::uint8_t*>(buffer);
  if (!copy->map) return ReadFromBlocks(handle, *copy, offset, out, count);
  const std::int64_t available = std::clamp<std::int64_t>(copy->length - offset, 0, count);
  std::memcpy(out, copy->map + offset, static_cast<std::size_t>(available));
  return {platform::kOk, static_cast<std::size_t>(available)};
}

platform::IoResult WriteFile(platform::FileHandle handle, std::int64_t offset, const void* buffer,
                             std::size_t count) {
  if (offset < 0) return {platform::kGeneralFailure, 0};
  SetSynced(handle, false);
  FileCopy* copy = CopyOf(handle);
  if (!copy) return platform::Fs().WriteAt(handle, offset, buffer, count);
  return WriteBuffered(handle, *copy, offset, static_cast<const std::uint8_t*>(buffer), count);
}

std::uint8_t* MappedBytes(platform::FileHandle handle, std::int64_t offset, std::size_t count) {
  FileCopy* copy = CopyOf(handle);
  if (!copy || !copy->map || offset < 0) return nullptr;
  return offset + static_cast<std::int64_t>(count) <= copy->length ? copy->map + offset : nullptr;
}

platform::IoResult WriteZeros(platform::FileHandle handle, std::int64_t offset, std::size_t count) {
  SetSynced(handle, false);
  FileCopy* copy = CopyOf(handle);
  const std::int64_t end = offset + static_cast<std::int64_t>(count);
  if (!copy || offset < 0 || count > sizeof kZeros || !MappedUpTo(handle, *copy, end)) {
    return WriteFile(handle, offset, kZeros, count);
  }
  // Past the store's end the file already holds zeros.
  if (offset < copy->length) {
    std::memset(copy->map + offset, 0,
                static_cast<std::size_t>(std::min(end, copy->length) - offset));
  }
  copy->length = std::max(copy->length, end);
  return {platform::kOk, count};
}

void PrefetchFile(platform::FileHandle handle, std::int64_t offset, std::size_t count) {
  if (!buffering || handle < 0 || static_cast<std::size_t>(handle) >= copies.size()) return;
  const FileCopy& copy = copies[handle];
  if (!copy.map || offset < 0) return;
  const std::int64_t end = std::min(copy.length, offset + static_cast<std::int64_t>(count));
  constexpr std::int64_t kLine = 64;
  for (std::int64_t pos = offset; pos < end; pos += kLine) __builtin_prefetch(copy.map + pos);
  if (offset < end) __builtin_prefetch(copy.map + end - 1);
}

void ForgetFileBlocks(platform::FileHandle handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= copies.size()) return;
  Unmap(handle, copies[handle]);
  copies[handle] = {};
}

void ReleaseFileBlocks(platform::FileHandle handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= copies.size()) return;
  TrimToLength(handle, copies[handle]);
  ForgetFileBlocks(handle);
}

void NoteOpened(platform::FileHandle handle) {
  SetSynced(handle, false);
}

void NoteSynced(platform::FileHandle handle) {
  SetSynced(handle, true);
}

bool WrittenSinceSync(platform::FileHandle handle) {
  return handle < 0 || static_cast<std::size_t>(handle) >= synced.size() ||
         !synced[static_cast<std::size_t>(handle)];
}

void CutToOwnLength(platform::FileHandle handle) {
  if (handle < 0 || static_cast<std::size_t>(handle) >= copies.size()) return;
  TrimToLength(handle, copies[handle]);
}

void SetBuffering(bool on) {
  if (on == buffering) return;
  buffering = on;
  for (std::size_t handle = 0; handle < copies.size(); ++handle) {
    ReleaseFileBlocks(static_cast<platform::FileHandle>(handle));
  }
  copies.clear();
}

bool Buffering() {
  return buffering;
}

}  // namespace store::detail
