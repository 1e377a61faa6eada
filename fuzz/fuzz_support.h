// Shared pieces of the fuzz targets: a private scratch directory, a file system that
// closes what a run left open, a way back from the program's halt into the fuzzer, and
// the split of one input into the files of a box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The program ended itself (store's fatal path, run-time error): thrown from the last
// cleanup of platform::Halt, so the run returns to the fuzzer instead of exiting.
struct ProgramHalted {
  int exitCode = 0;
};

// Sets up once per process: scratch directory, tracking file system, and from then on
// every platform::Halt throws ProgramHalted. Returns the scratch directory (no trailing
// slash); it is removed when the process ends normally.
const std::string& ScratchDir();

// Starts a run: the scratch directory emptied, the store reset, halts caught again.
void BeginRun();
// Ends a run: closes every file the run left open (an aborted run leaves its boxes open).
void EndRun();

// A path inside the scratch directory.
std::string ScratchPath(std::string_view name);

// Writes bytes to a file in the scratch directory (created or truncated).
void WriteScratchFile(std::string_view name, std::string_view bytes);
// The whole content of a scratch file ("" when it does not exist).
std::string ReadScratchFile(std::string_view name);

// Parts of an input separated by kSeparator; always `count` parts, missing ones empty,
// the last one takes the rest.
inline constexpr std::string_view kSeparator = "#WL#";
std::vector<std::string_view> SplitInput(const std::uint8_t* data, std::size_t size,
                                         std::size_t count);
std::string JoinParts(const std::vector<std::string>& parts);

// Seeds: when the environment names WORTLUX_FUZZ_SEEDS=<dir>, the target writes its seed
// inputs there (one file each) and the process ends. Called from LLVMFuzzerInitialize.
using SeedMaker = std::vector<std::string> (*)();
void WriteSeedsIfAsked(const char* target, SeedMaker makeSeeds);

// Reads bytes of an operation script one at a time; zeros once it is used up.
class Script {
 public:
  explicit Script(std::string_view bytes) : bytes_(bytes) {}
  bool Done() const { return pos_ >= bytes_.size(); }
  std::uint8_t Byte() { return Done() ? 0 : static_cast<std::uint8_t>(bytes_[pos_++]); }
  // A length-prefixed piece of the script, at most maxLength bytes.
  std::string Text(std::size_t maxLength);

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// A finding that is no crash by itself (a walk that never ends, a repaired box that cannot
// be read): printed and turned into a crash so that libFuzzer keeps the input.
[[noreturn]] void Finding(const char* what);

}  // namespace fuzz
