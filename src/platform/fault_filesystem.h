// File systems for tests: one that forwards to another, and one that fails on request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace platform {

// kRename strikes Rename, the DOS-style rename that refuses an existing target (not
// RenameOver, with which whole files are replaced).
enum class FaultOp { kOpen, kRead, kWrite, kRename };

enum class FaultKind {
  kError,    // the call fails with the given error number
  kShort,    // the transfer moves fewer bytes than asked (half, at least one less)
  kNoSpace,  // writes fail as on a full disk and FreeSpace reports 0
};

// Forwards every call to another file system. The test doubles derive from it and
// override only the calls they watch or change.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

  int Open(const std::string& path, OpenMode mode, FileHandle& out) override {
    return inner_.Open(path, mode, out);
  }
  int CreateFresh(const std::string& path, FileHandle& out) override {
    return inner_.CreateFresh(path, out);
  }
  int OpenLocked(const std::string& path, FileHandle& out, bool& made) override {
    return inner_.OpenLocked(path, out, made);
  }
  int Close(FileHandle h) override { return inner_.Close(h); }
  int Seek(FileHandle h, std::int64_t offset) override { return inner_.Seek(h, offset); }
  IoResult Read(FileHandle h, void* buffer, std::size_t count) override {
    return inner_.Read(h, buffer, count);
  }
  IoResult Write(FileHandle h, const void* buffer, std::size_t count) override {
    return inner_.Write(h, buffer, count);
  }
  IoResult ReadAt(FileHandle h, std::int64_t offset, void* buffer, std::size_t count) override {
    return inner_.ReadAt(h, offset, buffer, count);
  }
  IoResult WriteAt(FileHandle h, std::int64_t offset, const void* buffer,
                   std::size_t count) override {
    return inner_.WriteAt(h, offset, buffer, count);
  }
  std::int64_t Length(FileHandle h) override { return inner_.Length(h); }
  bool Exists(const std::string& path) override { return inner_.Exists(path); }
  bool IsDirectory(const std::string& path) override { return inner_.IsDirectory(path); }
  std::int64_t FileSize(const std::string& path) override { return inner_.FileSize(path); }
  int Remove(const std::string& path) override { return inner_.Remove(path); }
  int Rename(const std::string& from, const std::string& to) override {
    return inner_.Rename(from, to);
  }
  int RenameOver(const std::string& from, const std::string& to) override {
    return inner_.RenameOver(from, to);
  }
  std::vector<DirEntry> List(const std::string& directory, const std::string& mask,
                             bool withDirectories) override {
    return inner_.List(directory, mask, withDirectories);
  }
  std::string CurrentDirectory() override { return inner_.CurrentDirectory(); }
  int ChangeDirectory(const std::string& path) override { return inner_.ChangeDirectory(path); }
  std::uint64_t FreeSpace() override { return inner_.FreeSpace(); }
  std::string Resolve(const std::string& path) override { return inner_.Resolve(path); }
  void* MapShared(FileHandle h, std::size_t length) override { return inner_.MapShared(h, length); }
  void Unmap(void* address, std::size_t length) override { inner_.Unmap(address, length); }
  int Truncate(FileHandle h, std::int64_t length) override { return inner_.Truncate(h, length); }
  int Sync(FileHandle h) override { return inner_.Sync(h); }
  int SyncDirectory(const std::string& directory) override {
    return inner_.SyncDirectory(directory);
  }

 protected:
  FileSystem& Inner() { return inner_; }

 private:
  FileSystem& inner_;
};

class FaultFileSystem final : public ForwardingFileSystem {
 public:
  explicit FaultFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

  // The nth call (1-based, counted from now) of op fails with kind. error is used
  // for kError. Only one fault is armed at a time; arming replaces it.
  void FailNth(FaultOp op, int nth, FaultKind kind, int error = kGeneralFailure);
  void Disarm() { armed_ = false; }
  // Reports this many free bytes instead of the real figure (-1: real figure).
  void SetFreeSpace(std::int64_t bytes) { freeSpace_ = bytes; }
  int Calls(FaultOp op) const { return calls_[static_cast<int>(op)]; }
  // Lets files be mapped through the inner file system (off by default), so that faults
  // also strike the writes that a mapping still needs. Mappings longer than largest are
  // refused, as under a tight address-space limit.
  void AllowMapping(bool allowed, std::size_t largest = SIZE_MAX) {
    mapping_ = allowed;
    largestMapping_ = largest;
  }

  int Open(const std::string& path, OpenMode mode, FileHandle& out) override;
  // Counted and struck as opens.
  int CreateFresh(const std::string& path, FileHandle& out) override;
  int OpenLocked(const std::string& path, FileHandle& out, bool& made) override;
  IoResult Read(FileHandle h, void* buffer, std::size_t count) override;
  IoResult Write(FileHandle h, const void* buffer, std::size_t count) override;
  IoResult ReadAt(FileHandle h, std::int64_t offset, void* buffer, std::size_t count) override;
  IoResult WriteAt(FileHandle h, std::int64_t offset, const void* buffer,
                   std::size_t count) override;
  int Rename(const std::string& from, const std::string& to) override {
    return Hit(FaultOp::kRename) ? error_ : Inner().Rename(from, to);
  }
  std::uint64_t FreeSpace() override;
  void* MapShared(FileHandle h, std::size_t length) override {
    return mapping_ && length <= largestMapping_ ? Inner().MapShared(h, length) : nullptr;
  }
  int Sync(FileHandle h) override { return syncs_ ? Inner().Sync(h) : kOk; }
  int SyncDirectory(const std::string& directory) override {
    return syncs_ ? Inner().SyncDirectory(directory) : kOk;
  }
  // Lets syncs succeed without waiting for the disk, for tests that kill the program
  // rather than cut its power (the files are then as the system holds them anyway).
  void SkipSyncs(bool skip) { syncs_ = !skip; }

 private:
  // Counts the call and tells whether the armed fault hits it.
  bool Hit(FaultOp op);
  // Counts an open or a creation; true, with no handle, when the fault hits it.
  bool OpenStruck(FileHandle& out);
  IoResult Faulted(std::size_t count, bool isWrite);

  bool armed_ = false;
  FaultOp op_ = FaultOp::kOpen;
  int remaining_ = 0;
  FaultKind kind_ = FaultKind::kError;
  int error_ = kGeneralFailure;
  std::int64_t freeSpace_ = -1;
  int calls_[4] = {0, 0, 0, 0};
  bool mapping_ = false;
  bool syncs_ = true;
  std::size_t largestMapping_ = SIZE_MAX;
};

}  // namespace platform
