// The WAV sink: sound as files, time from the clock.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "platform/audio.h"
#include "platform/wavfile.h"

namespace platform {

namespace {

constexpr const char* kInputName = "input.wav";

// The number of a file named like "0042.wav", or 0.
int FileNumber(const std::string& name) {
  // Nine digits at most keep the number within an int. "0042.wav" gives 42; a name with anything
  // but digits before the suffix, such as the input file's, gives 0 and does not affect the
  // numbering.
  const std::string suffix = ".wav";
  if (name.size() <= suffix.size() || name.size() > suffix.size() + 9) return 0;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return 0;
  int number = 0;
  for (std::size_t i = 0; i < name.size() - suffix.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

// A directory that cannot be opened or holds no numbered file gives 0, so the first sound becomes
// 0001.wav.
int HighestNumber(const std::filesystem::path& directory) {
  int highest = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    highest = std::max(highest, FileNumber(entry.path().filename().string()));
  }
  return highest;
}

// Nothing is heard or recorded in real time: Play writes a file and then counts as playing for the
// sound's duration, and a capture lets a file's content arrive as the clock moves on.
class WavAudioDevice final : public AudioDevice {
 public:
  // The directory is moved into its member before the scan reads that member. This relies on
  // directory_ being declared before next_.
  WavAudioDevice(std::filesystem::path directory, Clock& clock)
      : AudioDevice(clock),
        directory_(std::move(directory)),
        next_(HighestNumber(directory_) + 1) {}

  bool Opened() const override { return true; }

  bool Play(const PcmSound& sound) override {
    // Ends any earlier sound at once, so a failed write leaves Playing() false.
    playEndMs_ = clock_.NowMs();
    char name[32];
    std::snprintf(name, sizeof name, "%04d.wav", next_++);
    const std::vector<std::uint8_t> bytes = EncodeWav(sound);
    std::ofstream out(directory_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing before the test makes errors from the final flush count as well.
    out.close();
    if (!out) return false;
    playEndMs_ = clock_.NowMs() + sound.DurationMs();
    return true;
  }

  bool Playing() override { return clock_.NowMs() < playEndMs_; }

  // Loads and converts the whole input file up front; ArrivedBytes then decides how much of it has
  // been heard. The flag is cleared first, so any failure leaves no capture running.
  bool StartCapture(int rate, int bits, std::size_t maxBytes) override {
    capturing_ = false;
    std::ifstream in(directory_ / kInputName, std::ios::binary);
    if (!in) return false;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    PcmSound recorded;
    std::string reason;
    if (!DecodeWav(bytes, recorded, reason)) return false;
    input_ = Convert(recorded, rate, bits);
    const std::size_t bytesPerSample = input_.bits == 16 ? 2 : 1;
    // Rounds the limit down to whole samples, so a 16-bit sample is never cut in half.
    const std::size_t limit = maxBytes / bytesPerSample * bytesPerSample;
    if (input_.data.size() > limit) input_.data.resize(limit);
    captureStartMs_ = clock_.NowMs();
    // The largest value means the capture has not been ended; EndCapture lowers it.
    captureEndMs_ = std::numeric_limits<std::int64_t>::max();
    capturing_ = true;
    return true;
  }

  bool Capturing() override { return capturing_ && ArrivedBytes() < input_.data.size(); }

  PcmSound TakeCapture() override {
    if (!capturing_) return {};
    // Freezes the end before the bytes are counted. The full input_ is copied and then cut to what
    // had arrived.
    EndCapture();
    capturing_ = false;
    PcmSound taken = input_;
    taken.data.resize(ArrivedBytes());
    return taken;
  }

  // A capture is frozen but not discarded: TakeCapture still returns what had arrived by now.
  void Stop() override {
    playEndMs_ = clock_.NowMs();
    EndCapture();
  }

 private:
  // Taking the minimum keeps the earliest end, so fetching a capture some time after Stop does not
  // lengthen it.
  void EndCapture() { captureEndMs_ = std::min(captureEndMs_, clock_.NowMs()); }

  // What the input has delivered by now: it comes in at its rate.
  std::size_t ArrivedBytes() {
    // At 8000 Hz and 16 bits, 250 ms give 2000 samples, or 4000 bytes. Counting samples before
    // bytes keeps the result on a sample boundary, and it never exceeds the input.
    const std::int64_t elapsed = std::min(clock_.NowMs(), captureEndMs_) - captureStartMs_;
    const std::size_t bytesPerSample = input_.bits == 16 ? 2 : 1;
    const auto samples = static_cast<std::size_t>(std::max<std::int64_t>(elapsed, 0)) *
                         static_cast<std::size_t>(input_.rate) / 1000;
    return std::min(input_.data.size(), samples * bytesPerSample);
  }

  std::filesystem::path directory_;
  int next_;
  std::int64_t playEndMs_ = 0;
  bool capturing_ = false;
  PcmSound input_;
  std::int64_t captureStartMs_ = 0;
  std::int64_t captureEndMs_ = 0;
};

}  // namespace

// The result of creating the directory is ignored, since the check after it settles whether there
// is one to use.
std::unique_ptr<AudioDevice> MakeWavAudioDevice(const std::string& directory, Clock& clock) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!std::filesystem::is_directory(directory, error)) return nullptr;
  return std::make_unique<WavAudioDevice>(directory, clock);
}

}  // namespace platform
