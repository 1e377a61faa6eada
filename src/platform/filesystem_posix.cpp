#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/filesystem.h"

namespace platform {

int DosErrorFromErrno(int err) {
  switch (err) {
    case 0:
      return kOk;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // a file size limit: no more room, as on a full disk
      return kDiskFull;
    default:
      return kGeneralFailure;
  }
}

std::string NormalizeSeparators(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

namespace {

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const int length = b < 0x80           ? 1
                       : (b >> 5) == 0x6  ? 2
                       : (b >> 4) == 0xE  ? 3
                       : (b >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::string DiskSpelling(const std::string& path) {
  std::string spelt;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
    spelt += IsUtf8(part) ? part : cp437::ToUtf8(part);
    if (slash == std::string::npos) return spelt;
    spelt += '/';
    start = slash + 1;
  }
}

namespace {

bool MatchFrom(const char* name, const char* mask) {
  for (; *mask; ++mask) {
    if (*mask == '*') {
      for (const char* rest = name;; ++rest) {
        if (MatchFrom(rest, mask + 1)) return true;
        if (!*rest) return false;
      }
    }
    if (!*name) {
      // "*.*" and "NAME.*" also match names without a dot, as on DOS.
      return *mask == '.' && mask[1] == '*' && mask[2] == '\0';
    }
    if (*mask != '?' && std::toupper(static_cast<unsigned char>(*mask)) !=
                            std::toupper(static_cast<unsigned char>(*name))) {
      return false;
    }
    ++name;
  }
  return *name == '\0';
}

// A name as compared without case: in code page 437 with its upper-case umlauts where it
// can be spelt there (a UTF-8 name, or one in code page 437 bytes already), else (a
// UTF-8 name with characters code page 437 lacks) its bytes with A..Z folded only.
std::string FoldedName(const std::string& name) {
  if (!IsUtf8(name)) return cp437::UpperLetters(name);
  const std::string spelt = cp437::FromUtf8(name);
  if (cp437::ToUtf8(spelt) == name) return cp437::UpperLetters(spelt);
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return folded;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return FoldedName(a) == FoldedName(b);
}

bool Present(const std::string& name) {
  struct stat st;
  return ::lstat(name.c_str(), &st) == 0;
}

void SplitPath(const std::string& path, std::string& dir, std::string& base) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    base = path;
  } else {
    dir = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

// The real path of the folder that holds name.
std::string RealFolderOf(const std::string& name) {
  char buffer[PATH_MAX];
  return ::realpath(DirectoryOf(name).c_str(), buffer) ? std::string(buffer) : std::string();
}

// Where a link that is opened for writing leads: its target when that lies in the link's
// own folder, else "" (a link into another place is never written through).
std::string TargetInSameFolder(const std::string& link) {
  char buffer[PATH_MAX];
  if (!::realpath(link.c_str(), buffer)) return {};
  const std::string target = buffer;
  const std::string folder = RealFolderOf(link);
  return !folder.empty() && DirectoryOf(target) == folder ? target : std::string();
}

// How many times a creation tries again when a file of its name appears between removing
// the old one and making the new one (someone else racing in the folder).
constexpr int kCreateAttempts = 3;

// The name under which an existing file is found: as given, else as its DiskSpelling,
// else its last part in any case or encoding ("" when there is none).
std::string ResolveName(const std::string& path) {
  const std::string given = NormalizeSeparators(path);
  if (given.empty()) return {};
  if (Present(given)) return given;
  const std::string name = DiskSpelling(given);
  if (Present(name)) return name;
  std::string dir, base;
  SplitPath(name, dir, base);
  if (base.empty()) return {};
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (const dirent* e = ::readdir(d)) {
    if (EqualsIgnoringCase(e->d_name, base)) {
      if (name.find('/') == std::string::npos) {
        found = e->d_name;
      } else {
        found = (dir == "/" ? std::string() : dir) + "/" + e->d_name;
      }
      break;
    }
  }
  ::closedir(d);
  return found;
}

// OpenOrMake's answer for "the name changed under us, try again".
constexpr int kRetry = -1000000;

// Opens the regular file at path for reading and writing, or makes it (fresh tells which);
// a link of that name is removed first, so that none is followed. name is the name used.
// Returns the descriptor, kRetry, or minus a DOS error number.
int OpenOrMake(const std::string& path, std::string& name, bool& fresh) {
  const std::string existing = ResolveName(path);
  name = existing.empty() ? DiskSpelling(NormalizeSeparators(path)) : existing;
  struct stat st;
  if (!existing.empty() && ::lstat(name.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      if (::unlink(name.c_str()) != 0 && errno != ENOENT) return -DosErrorFromErrno(errno);
    } else if (!S_ISREG(st.st_mode)) {
      return -kAccessDenied;
    } else {
      const int fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0) return fd;
      return errno == ENOENT || errno == ELOOP ? kRetry : -DosErrorFromErrno(errno);
    }
  }
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd >= 0) {
    fresh = true;
    return fd;
  }
  return errno == EEXIST ? kRetry : -DosErrorFromErrno(errno);
}

// An exclusive lock on the whole file that belongs to this open of it: another open, even
// in the same process, cannot take it, and closing another descriptor of the file keeps
// it.
bool LockWhole(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool LockingUnsupported(int err) {
  return err == ENOLCK || err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

// Whether name still names the open file fd.
bool StillNamedBy(int fd, const std::string& name) {
  struct stat open, named;
  return ::fstat(fd, &open) == 0 && ::lstat(name.c_str(), &named) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

class PosixFileSystem final : public FileSystem {
 public:
  int Open(const std::string& path, OpenMode mode, FileHandle& out) override {
    out = kNoHandle;
    std::string name = Resolve(NormalizeSeparators(path));
    if (name.empty()) return kFileNotFound;
    if (IsDirectory(name)) return kAccessDenied;
    int flags = O_RDONLY;
    if (mode == OpenMode::kReadWrite) {
      flags = O_RDWR | O_NOFOLLOW;
      struct stat st;
      if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        name = TargetInSameFolder(name);
        if (name.empty()) return kAccessDenied;
      }
    }
    const int fd = ::open(name.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return DosErrorFromErrno(errno);
    out = fd;
    return kOk;
  }

  int CreateFresh(const std::string& path, FileHandle& out) override {
    out = kNoHandle;
    int error = kAccessDenied;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
      const std::string existing = Resolve(NormalizeSeparators(path));
      const std::string name =
          existing.empty() ? DiskSpelling(NormalizeSeparators(path)) : existing;
      if (!existing.empty()) {
        struct stat st;
        if (::lstat(name.c_str(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return kAccessDenied;
        if (::unlink(name.c_str()) != 0 && errno != ENOENT) return DosErrorFromErrno(errno);
      }
      const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd >= 0) {
        out = fd;
        return kOk;
      }
      error = DosErrorFromErrno(errno);
      if (errno != EEXIST) return error;
    }
    return error;
  }

  int OpenLocked(const std::string& path, FileHandle& out, bool& made) override {
    out = kNoHandle;
    made = false;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
      std::string name;
      bool fresh = false;
      const int fd = OpenOrMake(path, name, fresh);
      if (fd == kRetry) continue;
      if (fd < 0) return -fd;
      if (!LockWhole(fd)) {
        const bool held = errno == EAGAIN || errno == EACCES;
        if (held || !LockingUnsupported(errno)) {
          const int error = held ? kSharingViolation : DosErrorFromErrno(errno);
          ::close(fd);
          return error;
        }
        // A file system without locks (some network and FUSE mounts): the file is used
        // without one, as a program without locks would.
      }
      // Removed or replaced while the lock was being taken: that lock guards nothing.
      if (!StillNamedBy(fd, name)) {
        ::close(fd);
        continue;
      }
      out = fd;
      made = fresh;
      return kOk;
    }
    return kSharingViolation;
  }

  int Close(FileHandle h) override { return ::close(h) == 0 ? kOk : DosErrorFromErrno(errno); }

  int Seek(FileHandle h, std::int64_t offset) override {
    return ::lseek(h, offset, SEEK_SET) < 0 ? DosErrorFromErrno(errno) : kOk;
  }

  IoResult Read(FileHandle h, void* buffer, std::size_t count) override {
    return Transfer(count, [&](std::size_t done) {
      return ::read(h, static_cast<char*>(buffer) + done, count - done);
    });
  }

  IoResult Write(FileHandle h, const void* buffer, std::size_t count) override {
    return Transfer(count, [&](std::size_t done) {
      return ::write(h, static_cast<const char*>(buffer) + done, count - done);
    });
  }

  IoResult ReadAt(FileHandle h, std::int64_t offset, void* buffer, std::size_t count) override {
    return Transfer(count, [&](std::size_t done) {
      return ::pread(h, static_cast<char*>(buffer) + done, count - done,
                     offset + static_cast<std::int64_t>(done));
    });
  }

  IoResult WriteAt(FileHandle h, std::int64_t offset, const void* buffer,
                   std::size_t count) override {
    return Transfer(count, [&](std::size_t done) {
      return ::pwrite(h, static_cast<const char*>(buffer) + done, count - done,
                      offset + static_cast<std::int64_t>(done));
    });
  }

  std::int64_t Length(FileHandle h) override {
    struct stat st;
    if (::fstat(h, &st) != 0) return -1;
    return st.st_size;
  }

  void* MapShared(FileHandle h, std::size_t length) override {
    void* address = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, h, 0);
    return address == MAP_FAILED ? nullptr : address;
  }

  void Unmap(void* address, std::size_t length) override { ::munmap(address, length); }

  int Truncate(FileHandle h, std::int64_t length) override {
    return ::ftruncate(h, length) == 0 ? kOk : DosErrorFromErrno(errno);
  }

  int Sync(FileHandle h) override { return ::fsync(h) == 0 ? kOk : DosErrorFromErrno(errno); }

  int SyncDirectory(const std::string& directory) override {
    const std::string name = Resolve(directory);
    const int fd =
        ::open(name.empty() ? directory.c_str() : name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return DosErrorFromErrno(errno);
    const int result = ::fsync(fd) == 0 ? kOk : DosErrorFromErrno(errno);
    ::close(fd);
    return result;
  }

  bool Exists(const std::string& path) override { return !Resolve(path).empty(); }

  bool IsDirectory(const std::string& path) override {
    const std::string name = Resolve(path);
    struct stat st;
    return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  std::int64_t FileSize(const std::string& path) override {
    const std::string name = Resolve(path);
    struct stat st;
    if (name.empty() || ::stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return st.st_size;
  }

  int Remove(const std::string& path) override {
    const std::string name = Resolve(path);
    if (name.empty()) return kFileNotFound;
    return ::unlink(name.c_str()) == 0 ? kOk : DosErrorFromErrno(errno);
  }

  int Rename(const std::string& from, const std::string& to) override {
    const std::string source = Resolve(from);
    if (source.empty()) return kFileNotFound;
    const std::string target = DiskSpelling(NormalizeSeparators(to));
    const std::string existingTarget = Resolve(to);
    // DOS refuses to rename onto an existing file; a case-only change of the
    // same file is allowed.
    if (!existingTarget.empty() && existingTarget != source) return kAccessDenied;
    return ::rename(source.c_str(), target.c_str()) == 0 ? kOk : DosErrorFromErrno(errno);
  }

  int RenameOver(const std::string& from, const std::string& to) override {
    const std::string source = Resolve(from);
    if (source.empty()) return kFileNotFound;
    const std::string existingTarget = Resolve(to);
    const std::string target =
        existingTarget.empty() ? DiskSpelling(NormalizeSeparators(to)) : existingTarget;
    return ::rename(source.c_str(), target.c_str()) == 0 ? kOk : DosErrorFromErrno(errno);
  }

  std::vector<DirEntry> List(const std::string& directory, const std::string& mask,
                             bool withDirectories) override {
    std::vector<DirEntry> entries;
    std::string dirName = directory.empty() ? "." : Resolve(directory);
    if (dirName.empty()) return entries;
    DIR* dir = ::opendir(dirName.c_str());
    if (!dir) return entries;
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      struct stat st;
      const std::string full = dirName + "/" + name;
      const bool isDir = ::stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      if (isDir ? withDirectories : MatchesDosMask(name, mask)) {
        entries.push_back({name, isDir});
      }
    }
    ::closedir(dir);
    return entries;
  }

  std::string CurrentDirectory() override {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
  }

  int ChangeDirectory(const std::string& path) override {
    std::string name = Resolve(path);
    if (name.empty()) return kPathNotFound;
    return ::chdir(name.c_str()) == 0 ? kOk : DosErrorFromErrno(errno);
  }

  std::uint64_t FreeSpace() override {
    struct statvfs vfs;
    if (::statvfs(".", &vfs) != 0) return 0;
    return static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  }

  std::string Resolve(const std::string& path) override { return ResolveName(path); }

 private:
  template <typename Step>
  static IoResult Transfer(std::size_t count, Step step) {
    IoResult result;
    while (result.bytes < count) {
      const ssize_t n = step(result.bytes);
      if (n < 0) {
        if (errno == EINTR) continue;
        result.error = DosErrorFromErrno(errno);
        break;
      }
      if (n == 0) break;
      result.bytes += static_cast<std::size_t>(n);
    }
    return result;
  }
};

FileSystem* installed = nullptr;

}  // namespace

bool MatchesDosMask(const std::string& name, const std::string& mask) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = mask.find(';', start);
    const std::string one = mask.substr(start, end == std::string::npos ? end : end - start);
    if (MatchFrom(name.c_str(), one.c_str())) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

std::string DirectoryOf(const std::string& path) {
  const std::string name = NormalizeSeparators(path);
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

int ReplaceFileContents(FileSystem& fs, const std::string& path, std::string_view bytes) {
  // A file copied from DOS media in another case is replaced under its own name.
  const std::string existing = fs.Resolve(path);
  const std::string target = existing.empty() ? DiskSpelling(NormalizeSeparators(path)) : existing;
  const std::string temporary = target + ".TMP";
  FileHandle h = kNoHandle;
  int error = fs.CreateFresh(temporary, h);
  if (error != kOk) return error;
  const IoResult written = fs.Write(h, bytes.data(), bytes.size());
  error = written.error != kOk ? written.error : (written.bytes < bytes.size() ? kDiskFull : kOk);
  if (error == kOk) error = fs.Sync(h);
  const int closed = fs.Close(h);
  if (error == kOk) error = closed;
  if (error == kOk) error = fs.RenameOver(temporary, target);
  if (error != kOk) {
    fs.Remove(temporary);
    return error;
  }
  return fs.SyncDirectory(DirectoryOf(target));
}

long ProcessNumber() {
  return static_cast<long>(::getpid());
}

std::unique_ptr<FileSystem> MakePosixFileSystem() {
  return std::make_unique<PosixFileSystem>();
}

FileSystem& Fs() {
  static const std::unique_ptr<FileSystem> posix = MakePosixFileSystem();
  return installed ? *installed : *posix;
}

void SetFs(FileSystem* fs) {
  installed = fs;
}

}  // namespace platform
