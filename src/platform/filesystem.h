// Every file access of both programs goes through this interface, so tests can hand
// in a double that fails on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Error numbers as the DOS services reported them; 0 is success.
enum DosError : int {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kGeneralFailure = 31,
  kSharingViolation = 32,  // another program holds the file's lock
  kDiskFull = 101,         // what the run time reported for a failed write
};

// Maps an errno value to the DOS error number closest in meaning.
int DosErrorFromErrno(int err);

enum class OpenMode {
  kRead,       // existing file, read only
  kReadWrite,  // existing file, read and write; a link only to a file in its own folder
};

struct IoResult {
  int error = kOk;
  std::size_t bytes = 0;  // bytes actually transferred (may be short)
};

struct DirEntry {
  std::string name;  // as stored on disk
  bool isDirectory = false;
};

using FileHandle = int;
constexpr FileHandle kNoHandle = -1;

// Paths are byte strings: UTF-8 or, for names typed in the program, code page 437. Every
// lookup of an existing file or directory first tries the exact name, then its
// DiskSpelling, and then the last path component case-insensitively (umlauts included,
// in either encoding), so boxes copied from DOS media in lower or mixed case or with code
// page 437 names are found. A new file gets the DiskSpelling of its name; creating a
// file whose name exists in another case or encoding reuses that name.
// A backslash in a path is taken as "/".
//
// Nothing is written through a link into another place: a file opened for writing may be
// a link only to a file in the same folder (a box copied with its files linked), and a
// file the program creates is always a new file of its own (CreateFresh).
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int Open(const std::string& path, OpenMode mode, FileHandle& out) = 0;
  // Creates path as a new, empty file open for reading and writing. A file or link of that
  // name is removed first, and the new file is made so that no link planted meanwhile is
  // followed; a renaming of it afterwards therefore replaces a link, never its target. A
  // directory, device or other special file of that name is left alone (kAccessDenied).
  virtual int CreateFresh(const std::string& path, FileHandle& out) = 0;
  // Opens path for reading and writing, making it when there is none (made tells which;
  // a link of that name is replaced by a new file, as CreateFresh does), and takes an
  // exclusive lock on it. The lock lasts while the handle is open and the system drops it
  // when the process ends, however it ends. Another handle on the same file, from this
  // process or another, through this path or another one, cannot take it meanwhile:
  // kSharingViolation.
  virtual int OpenLocked(const std::string& path, FileHandle& out, bool& made) = 0;
  virtual int Close(FileHandle h) = 0;
  virtual int Seek(FileHandle h, std::int64_t offset) = 0;
  virtual IoResult Read(FileHandle h, void* buffer, std::size_t count) = 0;
  virtual IoResult Write(FileHandle h, const void* buffer, std::size_t count) = 0;
  // Positioned transfers that leave the file position undefined.
  virtual IoResult ReadAt(FileHandle h, std::int64_t offset, void* buffer, std::size_t count) = 0;
  virtual IoResult WriteAt(FileHandle h, std::int64_t offset, const void* buffer,
                           std::size_t count) = 0;
  // Length of an open file in bytes, or -1.
  virtual std::int64_t Length(FileHandle h) = 0;

  virtual bool Exists(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  // Size of a file in bytes, -1 when it does not exist.
  virtual std::int64_t FileSize(const std::string& path) = 0;
  virtual int Remove(const std::string& path) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  // Renames from to to, replacing a file that has that name, in one step where the file
  // system can (Rename refuses an existing target, as DOS did).
  virtual int RenameOver(const std::string& from, const std::string& to) {
    if (Exists(to)) {
      const int removed = Remove(to);
      if (removed != kOk) return removed;
    }
    return Rename(from, to);
  }

  // Entries of a directory ("." and ".." left out); names matching the DOS mask
  // (such as "*.WLX", "?" and "*" wildcards) case-insensitively. Directories are
  // listed regardless of the mask when withDirectories is set.
  virtual std::vector<DirEntry> List(const std::string& directory, const std::string& mask,
                                     bool withDirectories) = 0;
  virtual std::string CurrentDirectory() = 0;
  virtual int ChangeDirectory(const std::string& path) = 0;
  // Free bytes on the file system that holds the current directory.
  virtual std::uint64_t FreeSpace() = 0;

  // The name under which an existing file is found ("" when there is none).
  virtual std::string Resolve(const std::string& path) = 0;

  // Maps the first length bytes of a file open for reading and writing into memory,
  // shared: a store into the mapping is in the file at once, as after a write, and the
  // mapping shows every write. Only bytes inside the file may be touched. nullptr when
  // the file system cannot map files, which is the default.
  virtual void* MapShared(FileHandle h, std::size_t length) {
    (void)h;
    (void)length;
    return nullptr;
  }
  virtual void Unmap(void* address, std::size_t length) {
    (void)address;
    (void)length;
  }
  // Cuts an open file to length bytes. A file system that maps files must offer it.
  virtual int Truncate(FileHandle h, std::int64_t length) {
    (void)h;
    (void)length;
    return kGeneralFailure;
  }  // Has the system put what was written to an open file (also through its mapping) on
  // the disk, and a directory's entries (new and renamed names), so that a power cut
  // keeps them. A file system without a disk has nothing to do.
  virtual int Sync(FileHandle h) {
    (void)h;
    return kOk;
  }
  virtual int SyncDirectory(const std::string& directory) {
    (void)directory;
    return kOk;
  }
};

// The file system the program uses; the POSIX one unless a test installed another.
FileSystem& Fs();
// Installs a file system (nullptr returns to the POSIX one); the caller keeps ownership.
void SetFs(FileSystem* fs);

// The POSIX implementation.
std::unique_ptr<FileSystem> MakePosixFileSystem();

// The number of this process, which the holder of a lock writes into its file so that
// whoever finds the file locked can name the program that holds it.
long ProcessNumber();

// Replaces the file at path by one holding bytes so that a crash or a power cut leaves
// either the old file or the new one, never a part: the bytes go to path + ".TMP" first,
// reach the disk, and that name is renamed over path. Returns the error of the first step
// that failed (the old file then stays as it was).
int ReplaceFileContents(FileSystem& fs, const std::string& path, std::string_view bytes);

// The directory part of a path ("." when it has none).
std::string DirectoryOf(const std::string& path);

// True when name matches the DOS mask, compared case-insensitively; a mask may list
// several, separated by ";" ("*.TXT;*.CSV").
bool MatchesDosMask(const std::string& name, const std::string& mask);

// "\" becomes "/".
std::string NormalizeSeparators(std::string path);
// The name under which a file of path is made: every part that is not UTF-8 (a name
// typed in the program, which spells it in code page 437) becomes UTF-8, so "\x9aBER.DAT"
// is made as "ÜBER.DAT"; parts that are UTF-8 already (names read from the disk, the
// current directory) stay as they are. Lookups find a file under its code page 437
// bytes as well (a box copied from DOS media), and compare umlauts without case.
std::string DiskSpelling(const std::string& path);

}  // namespace platform
