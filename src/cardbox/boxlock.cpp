#include "cardbox/boxlock.h"

#include <filesystem>

#include "cardbox/boxnames.h"
#include "platform/cp437.h"

namespace cardbox {

namespace {

constexpr const char* kHolderWord = "Prozess ";
// Enough of NAME.OPN to find the holder's process number in it.
constexpr std::size_t kMarkerReadBytes = 200;

std::string AbsolutePath(const std::string& name) {
  std::filesystem::path path(platform::NormalizeSeparators(name));
  if (path.is_relative()) path = std::filesystem::path(platform::Fs().CurrentDirectory()) / path;
  return path.lexically_normal().string();
}

// The state byte, and a line for whoever finds the file.
std::string MarkerText(char state) {
  return std::string(1, state) + Cp("\r\nWortlux arbeitet mit dieser Kartei (") + kHolderWord +
         std::to_string(platform::ProcessNumber()) + ").\r\n";
}

// The state an earlier run left: a marker cut short by the crash itself stopped in the
// middle too.
char LeftState(platform::FileHandle h) {
  char state = kInCommand;
  const platform::IoResult read = platform::Fs().ReadAt(h, 0, &state, 1);
  return read.error == platform::kOk && read.bytes == 1 ? state : kInCommand;
}

void WriteMarker(platform::FileHandle h, char state) {
  platform::FileSystem& fs = platform::Fs();
  const std::string text = MarkerText(state);
  fs.WriteAt(h, 0, text.data(), text.size());
  fs.Truncate(h, static_cast<std::int64_t>(text.size()));
}

// The process number the holder wrote into its NAME.OPN; 0 when it cannot be read.
long HolderOf(const std::string& name) {
  platform::FileSystem& fs = platform::Fs();
  platform::FileHandle h = platform::kNoHandle;
  if (fs.Open(name, platform::OpenMode::kRead, h) != platform::kOk) return 0;
  std::string text(kMarkerReadBytes, '\0');
  const platform::IoResult read = fs.ReadAt(h, 0, text.data(), text.size());
  fs.Close(h);
  text.resize(read.bytes);
  const std::size_t at = text.find(kHolderWord);
  if (at == std::string::npos) return 0;
  long number = 0;
  for (std::size_t i = at + std::string(kHolderWord).size(); i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9' || number > 99999999) break;
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

}  // namespace

bool BoxLock::Guards(const std::string& base) const {
  return Held() && path == AbsolutePath(BoxFile(base, kOpenMarkerExtension));
}

LockResult LockBox(const std::string& base, BoxLock& lock, long& holder) {
  UnlockBox(lock, false);
  holder = 0;
  const std::string name = BoxFile(base, kOpenMarkerExtension);
  platform::FileHandle h = platform::kNoHandle;
  bool made = false;
  const int error = platform::Fs().OpenLocked(name, h, made);
  if (error == platform::kSharingViolation) {
    holder = HolderOf(name);
    return LockResult::kInUse;
  }
  if (error != platform::kOk) return LockResult::kUnavailable;
  WriteMarker(h, made ? kBetweenCommands : LeftState(h));
  lock.handle = h;
  lock.path = AbsolutePath(name);
  lock.made = made;
  return LockResult::kTaken;
}

void UnlockBox(BoxLock& lock, bool remove) {
  if (!lock.Held()) return;
  platform::FileSystem& fs = platform::Fs();
  // Removed while it is still held, so that nobody takes a lock on a file about to go.
  if ((remove || lock.made) && fs.Exists(lock.path)) fs.Remove(lock.path);
  fs.Close(lock.handle);
  lock = BoxLock{};
}

void WriteBoxState(platform::FileHandle marker, char state) {
  platform::FileSystem& fs = platform::Fs();
  fs.WriteAt(marker, 0, &state, 1);
  if (state == kInCommand) fs.Sync(marker);
}

void MoveLock(BoxLock& lock, const std::string& newBase) {
  if (lock.Held()) lock.path = AbsolutePath(BoxFile(newBase, kOpenMarkerExtension));
}

std::vector<std::string> BoxInUseLines(const std::string& base, long holder) {
  const std::string who =
      holder > 0 ? " (" + std::string(kHolderWord) + std::to_string(holder) + ")" : "";
  return {Cp("Die Kartei \"") + base + Cp("\" ist in einem anderen Wortlux geöffnet") + who + ".",
          Cp("Eine Kartei kann immer nur in einem Programm zugleich bearbeitet werden.")};
}

}  // namespace cardbox
