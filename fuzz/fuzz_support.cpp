#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "platform/filesystem.h"
#include "platform/halt.h"
#include "store/recordfile.h"

namespace fuzz {

namespace {

// Forwards to the POSIX file system and remembers the open handles, so that a run cut
// short by the program's halt does not leak them into the next run.
class TrackingFileSystem final : public platform::FileSystem {
 public:
  TrackingFileSystem() : inner_(platform::MakePosixFileSystem()) {}

  void CloseLeftOpen() {
    for (platform::FileHandle h : open_) inner_->Close(h);
    open_.clear();
  }

  int Open(const std::string& path, platform::OpenMode mode, platform::FileHandle& out) override {
    const int error = inner_->Open(path, mode, out);
    if (error == platform::kOk) open_.insert(out);
    return error;
  }
  int Close(platform::FileHandle h) override {
    open_.erase(h);
    return inner_->Close(h);
  }
  int Seek(platform::FileHandle h, std::int64_t offset) override { return inner_->Seek(h, offset); }
  platform::IoResult Read(platform::FileHandle h, void* buffer, std::size_t count) override {
    return inner_->Read(h, buffer, count);
  }
  platform::IoResult Write(platform::FileHandle h, const void* buffer, std::size_t count) override {
    return inner_->Write(h, buffer, count);
  }
  platform::IoResult ReadAt(platform::FileHandle h, std::int64_t offset, void* buffer,
                            std::size_t count) override {
    return inner_->ReadAt(h, offset, buffer, count);
  }
  platform::IoResult WriteAt(platform::FileHandle h, std::int64_t offset, const void* buffer,
                             std::size_t count) override {
    return inner_->WriteAt(h, offset, buffer, count);
  }
  std::int64_t Length(platform::FileHandle h) override { return inner_->Length(h); }
  bool Exists(const std::string& path) override { return inner_->Exists(path); }
  bool IsDirectory(const std::string& path) override { return inner_->IsDirectory(path); }
  std::int64_t FileSize(const std::string& path) override { return inner_->FileSize(path); }
  int Remove(const std::string& path) override { return inner_->Remove(path); }
  int Rename(const std::string& from, const std::string& to) override {
    return inner_->Rename(from, to);
  }
  std::vector<platform::DirEntry> List(const std::string& directory, const std::string& mask,
                                       bool withDirectories) override {
    return inner_->List(directory, mask, withDirectories);
  }
  std::string CurrentDirectory() override { return inner_->CurrentDirectory(); }
  int ChangeDirectory(const std::string& path) override { return inner_->ChangeDirectory(path); }
  std::uint64_t FreeSpace() override { return inner_->FreeSpace(); }
  std::string Resolve(const std::string& path) override { return inner_->Resolve(path); }
  void* MapShared(platform::FileHandle h, std::size_t length) override {
    return inner_->MapShared(h, length);
  }
  void Unmap(void* address, std::size_t length) override { inner_->Unmap(address, length); }
  int Truncate(platform::FileHandle h, std::int64_t length) override {
    return inner_->Truncate(h, length);
  }

 private:
  std::unique_ptr<platform::FileSystem> inner_;
  std::set<platform::FileHandle> open_;
};

TrackingFileSystem* trackingFs = nullptr;
std::string scratchDir;

// Registered as the last cleanup of every run: Halt runs it first, and the throw takes
// the run back to the target instead of ending the process.
void ThrowHalted() {
  throw ProgramHalted{0};
}

void RemoveScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchDir, ignored);
}

void EmptyScratchDir() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(scratchDir, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

}  // namespace

const std::string& ScratchDir() {
  if (!scratchDir.empty()) return scratchDir;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/wortlux-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  scratchDir = pattern;
  std::atexit(RemoveScratchDir);
  trackingFs = new TrackingFileSystem();  // lives as long as the process
  platform::SetFs(trackingFs);
  return scratchDir;
}

void BeginRun() {
  ScratchDir();
  EmptyScratchDir();
  store::StoreInit();
  store::StoreFatalDisplay = [](std::uint16_t) {};
  platform::AtHalt(ThrowHalted);
}

void EndRun() {
  trackingFs->CloseLeftOpen();
}

std::string ScratchPath(std::string_view name) {
  return ScratchDir() + "/" + std::string(name);
}

void WriteScratchFile(std::string_view name, std::string_view bytes) {
  std::ofstream out(ScratchPath(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadScratchFile(std::string_view name) {
  std::ifstream in(ScratchPath(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string_view> SplitInput(const std::uint8_t* data, std::size_t size,
                                         std::size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const std::size_t at = rest.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(rest);
  parts.resize(count);
  return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += kSeparator;
    joined += parts[i];
  }
  return joined;
}

void WriteSeedsIfAsked(const char* target, SeedMaker makeSeeds) {
  const char* dir = std::getenv("WORTLUX_FUZZ_SEEDS");
  if (dir == nullptr || *dir == '\0') return;
  std::filesystem::create_directories(dir);
  const std::vector<std::string> seeds = makeSeeds();
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    const std::string name = std::string(dir) + "/" + target + "-seed" + std::to_string(i);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
  }
  std::printf("%s: %zu seeds written to %s\n", target, seeds.size(), dir);
  std::exit(0);
}

std::string Script::Text(std::size_t maxLength) {
  const std::size_t length = std::min<std::size_t>(Byte(), maxLength);
  std::string text;
  while (text.size() < length && !Done()) text += static_cast<char>(Byte());
  return text;
}

void Finding(const char* what) {
  std::fprintf(stderr, "wortlux fuzz finding: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz
