// The store's data buffer: an in-memory copy of the file blocks read so far, kept in step
// with every write. Writes go to the file first and are copied here only as far as the
// file took them, so the files on disk are byte for byte what they would be without the
// buffer, and a crash loses nothing the buffer holds. Reads of buffered blocks cost no
// system call. Nothing but the store writes its open files, so the copy cannot go stale.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "store/detail.h"

namespace store::detail {

namespace {

constexpr std::int64_t kBlockSize = 64 * 1024;

struct FileCopy {
  std::int64_t length = -1;  // file length as far as the store knows it; -1 = not yet asked
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks;  // null = not read yet
};

bool buffering = true;
std::vector<FileCopy> copies;  // indexed by file handle

FileCopy* CopyOf(platform::FileHandle handle) {
  if (!buffering || handle < 0) return nullptr;
  if (static_cast<std::size_t>(handle) >= copies.size()) copies.resize(handle + 1);
  FileCopy& copy = copies[handle];
  if (copy.length < 0) copy.length = platform::Fs().Length(handle);
  return copy.length < 0 ? nullptr : &copy;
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

platform::IoResult ReadFromCopy(platform::FileHandle handle, FileCopy& copy, std::int64_t offset,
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

void CopyWritten(FileCopy& copy, std::int64_t offset, const std::uint8_t* data, std::size_t count) {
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
  copy.length = std::max(copy.length, end);
}

}  // namespace

platform::IoResult ReadFile(platform::FileHandle handle, std::int64_t offset, void* buffer,
                            std::size_t count) {
  if (offset < 0) return {platform::kGeneralFailure, 0};
  FileCopy* copy = CopyOf(handle);
  if (!copy) return platform::Fs().ReadAt(handle, offset, buffer, count);
  return ReadFromCopy(handle, *copy, offset, static_cast<std::uint8_t*>(buffer), count);
}

platform::IoResult WriteFile(platform::FileHandle handle, std::int64_t offset, const void* buffer,
                             std::size_t count) {
  if (offset < 0) return {platform::kGeneralFailure, 0};
  const platform::IoResult r = platform::Fs().WriteAt(handle, offset, buffer, count);
  if (FileCopy* copy = CopyOf(handle)) {
    CopyWritten(*copy, offset, static_cast<const std::uint8_t*>(buffer), r.bytes);
  }
  return r;
}

void ForgetFileBlocks(platform::FileHandle handle) {
  if (handle >= 0 && static_cast<std::size_t>(handle) < copies.size()) copies[handle] = {};
}

void SetBuffering(bool on) {
  if (on == buffering) return;
  buffering = on;
  copies.clear();
}

bool Buffering() {
  return buffering;
}

}  // namespace store::detail
