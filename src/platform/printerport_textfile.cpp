// Printing into a text file: everything printed while the file is the output lands in it,
// one job after another.
#include <cerrno>

#include "platform/filesystem.h"
#include "platform/printerport.h"

namespace platform {

namespace {

// The file system speaks DOS error numbers, ports speak errno.
int ErrnoFromDosError(int dosError) {
  switch (dosError) {
    case kOk:
      return 0;
    case kFileNotFound:
      return ENOENT;
    case kPathNotFound:
      return ENOTDIR;
    case kTooManyOpenFiles:
      return EMFILE;
    case kAccessDenied:
      return EACCES;
    case kInvalidHandle:
      return EBADF;
    case kDiskFull:
      return ENOSPC;
    default:
      return EIO;
  }
}

class TextFilePort final : public PrinterPort {
 public:
  explicit TextFilePort(const std::string& path) {
    error_ = ErrnoFromDosError(Fs().CreateFresh(path, handle_));
    if (error_ != 0) handle_ = kNoHandle;
  }
  ~TextFilePort() override {
    if (handle_ != kNoHandle) Fs().Close(handle_);
  }

  int Ready() override { return error_; }

  PortResult Write(std::string_view bytes) override {
    if (error_ != 0) return {error_, 0};
    const IoResult written = Fs().Write(handle_, bytes.data(), bytes.size());
    // A short write without an error is a full disk, as the run time saw it.
    if (written.error == kOk && written.bytes < bytes.size()) return {ENOSPC, written.bytes};
    return {ErrnoFromDosError(written.error), written.bytes};
  }

  int EndJob() override { return 0; }
  void DiscardJob() override {}

 private:
  FileHandle handle_ = kNoHandle;
  int error_ = 0;
};

}  // namespace

std::unique_ptr<PrinterPort> MakeTextFilePort(const std::string& path) {
  return std::make_unique<TextFilePort>(path);
}

}  // namespace platform
