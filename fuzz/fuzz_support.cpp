#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "platform/fault_filesystem.h"
#include "platform/filesystem.h"
#include "platform/halt.h"
#include "store/recordfile.h"

namespace fuzz {

namespace {

platform::FileSystem& Posix() {
  static const std::unique_ptr<platform::FileSystem> posix = platform::MakePosixFileSystem();
  return *posix;
}

// Forwards to the POSIX file system and remembers the open handles, so that a run cut
// short by the program's halt does not leak them into the next run. A fuzz run needs no
// disk flush.
class TrackingFileSystem final : public platform::ForwardingFileSystem {
 public:
  TrackingFileSystem() : ForwardingFileSystem(Posix()) {}

  void CloseLeftOpen() {
    for (platform::FileHandle h : open_) Inner().Close(h);
    open_.clear();
  }

  int Open(const std::string& path, platform::OpenMode mode, platform::FileHandle& out) override {
    const int error = Inner().Open(path, mode, out);
    return Tracked(out, error);
  }
  int CreateFresh(const std::string& path, platform::FileHandle& out) override {
    const int error = Inner().CreateFresh(path, out);
    return Tracked(out, error);
  }
  int Close(platform::FileHandle h) override {
    open_.erase(h);
    return Inner().Close(h);
  }
  int Sync(platform::FileHandle) override { return platform::kOk; }
  int SyncDirectory(const std::string&) override { return platform::kOk; }

 private:
  // Called after the open, never in one argument list with it: the compiler may read the
  // handle there before the open has set it (clang does).
  int Tracked(platform::FileHandle h, int error) {
    if (error == platform::kOk) open_.insert(h);
    return error;
  }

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
