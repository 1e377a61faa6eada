/*
 * Wraps another file system and makes a chosen operation fail on demand. FailNth arms a single
 * fault, each open, read or write asks Hit whether it is struck, and calls that are not struck go
 * to the inner file system unchanged. Arming again replaces the previous fault.
 */
#include "platform/fault_filesystem.h"

namespace platform {

// The count starts at this call: with nth 3, two matching operations pass and the third is struck.
// Zero or less strikes the first.
void FaultFileSystem::FailNth(FaultOp op, int nth, FaultKind kind, int error) {
  armed_ = true;
  op_ = op;
  remaining_ = nth;
  kind_ = kind;
  error_ = error;
}

bool FaultFileSystem::Hit(FaultOp op) {
  // Every call is counted, whether or not a fault is armed.
  ++calls_[static_cast<int>(op)];
  if (!armed_ || op != op_) return false;
  if (--remaining_ > 0) return false;
  // Running out of space stays that way; other faults strike once.
  if (kind_ != FaultKind::kNoSpace) armed_ = false;
  return true;
}

IoResult FaultFileSystem::Faulted(std::size_t count, bool isWrite) {
  switch (kind_) {
    case FaultKind::kShort:
      // A short transfer reports success with half the bytes: 10 becomes 5, and 1 becomes 0.
      return {kOk, count > 1 ? count / 2 : 0};
    case FaultKind::kNoSpace:
      // Only writes see the full disk; a read struck by this kind succeeds with 0 bytes.
      return {isWrite ? static_cast<int>(kDiskFull) : kOk, 0};
    case FaultKind::kError:
      break;
  }
  return {error_, 0};
}

// Shared by the three ways to open a file. A struck call never reaches the inner file system,
// leaves no handle and returns error_ whatever the fault kind.
bool FaultFileSystem::OpenStruck(FileHandle& out) {
  if (!Hit(FaultOp::kOpen)) return false;
  out = kNoHandle;
  return true;
}

int FaultFileSystem::Open(const std::string& path, OpenMode mode, FileHandle& out) {
  return OpenStruck(out) ? error_ : Inner().Open(path, mode, out);
}

int FaultFileSystem::CreateFresh(const std::string& path, FileHandle& out) {
  return OpenStruck(out) ? error_ : Inner().CreateFresh(path, out);
}

int FaultFileSystem::OpenLocked(const std::string& path, FileHandle& out, bool& made) {
  // Cleared first, so a struck call does not claim to have made the file.
  made = false;
  return OpenStruck(out) ? error_ : Inner().OpenLocked(path, out, made);
}

IoResult FaultFileSystem::Read(FileHandle h, void* buffer, std::size_t count) {
  if (Hit(FaultOp::kRead)) {
    const IoResult r = Faulted(count, false);
    // The reported part is really read, so the buffer and the file position fit the short count.
    if (r.bytes > 0) Inner().Read(h, buffer, r.bytes);
    return r;
  }
  return Inner().Read(h, buffer, count);
}

IoResult FaultFileSystem::Write(FileHandle h, const void* buffer, std::size_t count) {
  if (Hit(FaultOp::kWrite)) {
    const IoResult r = Faulted(count, true);
    if (r.bytes > 0) Inner().Write(h, buffer, r.bytes);
    return r;
  }
  return Inner().Write(h, buffer, count);
}

IoResult FaultFileSystem::ReadAt(FileHandle h, std::int64_t offset, void* buffer,
                                 std::size_t count) {
  if (Hit(FaultOp::kRead)) {
    const IoResult r = Faulted(count, false);
    if (r.bytes > 0) Inner().ReadAt(h, offset, buffer, r.bytes);
    return r;
  }
  return Inner().ReadAt(h, offset, buffer, count);
}

IoResult FaultFileSystem::WriteAt(FileHandle h, std::int64_t offset, const void* buffer,
                                  std::size_t count) {
  if (Hit(FaultOp::kWrite)) {
    const IoResult r = Faulted(count, true);
    // Stores the first part for real, leaving the file as a write broken off midway would.
    if (r.bytes > 0) Inner().WriteAt(h, offset, buffer, r.bytes);
    return r;
  }
  return Inner().WriteAt(h, offset, buffer, count);
}

std::uint64_t FaultFileSystem::FreeSpace() {
  // A full disk shows here as soon as it is armed, even before the nth operation. Otherwise a
  // freeSpace_ of 0 or more replaces the real figure.
  if (armed_ && kind_ == FaultKind::kNoSpace) return 0;
  if (freeSpace_ >= 0) return static_cast<std::uint64_t>(freeSpace_);
  return Inner().FreeSpace();
}

}  // namespace platform
