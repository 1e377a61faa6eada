// The sound card through PortAudio. Sounds are converted to the device's own rate here,
// so every rate a sample file names plays, however odd. PortAudio calls back from its
// own thread; the callbacks touch nothing but the buffer of their stream and an atomic
// position in it.
#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/audio_system.h"

namespace platform {

namespace {

// ALSA and JACK report every card and server they do not find on stderr, which is the
// terminal the program draws on: they talk to /dev/null while PortAudio is busy.
class QuietStderr {
 public:
  // Flushing first sends text already buffered to the real stderr; left until after the switch, it
  // would vanish into /dev/null.
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  // The second flush runs while /dev/null is still in place, so whatever the libraries left
  // buffered is dropped before the real stderr returns. Without a saved descriptor there is
  // nothing to put back.
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Shared with the audio thread: frames and channels are filled before the stream starts and only
// read afterwards, while position is moved by the callback alone. That is why relaxed ordering is
// enough for it.
struct Playback {
  std::vector<float> frames;  // interleaved when the device wants two channels
  int channels = 1;
  std::atomic<std::size_t> position{0};  // in frames
};

// Hands out the frames still left and pads with silence. With 1000 frames in total, position 768
// and a request for 512, it copies 232, zeroes the other 280, stores 1000 and reports completion.
int PlayCallback(const void*, void* output, unsigned long count, const PaStreamCallbackTimeInfo*,
                 PaStreamCallbackFlags, void* user) {
  auto* playback = static_cast<Playback*>(user);
  auto* out = static_cast<float*>(output);
  const std::size_t channels = static_cast<std::size_t>(playback->channels);
  const std::size_t total = playback->frames.size() / channels;
  const std::size_t from = playback->position.load(std::memory_order_relaxed);
  // The cap keeps position from ever passing total, so the unsigned subtraction cannot wrap.
  const std::size_t n = std::min<std::size_t>(count, total - from);
  std::copy_n(playback->frames.begin() + static_cast<std::ptrdiff_t>(from * channels), n * channels,
              out);
  // PortAudio plays the whole buffer whatever the callback wrote, so a tail left unfilled would be
  // heard as noise.
  std::fill(out + n * channels, out + count * channels, 0.0f);
  playback->position.store(from + n, std::memory_order_relaxed);
  // After paComplete the buffers already handed over still play out before the stream turns
  // inactive, so Playing() does not end early.
  return from + n >= total ? paComplete : paContinue;
}

struct Recording {
  std::vector<std::int16_t> samples;  // sized to the limit before the stream starts
  // Samples below this count are finished; those above it are still the zeros from the resize.
  std::atomic<std::size_t> count{0};
};

// Appends what fits and completes the stream when the buffer is full. The vector is never grown
// here, because allocating could stall the audio thread and move the samples under it.
int RecordCallback(const void* input, void*, unsigned long count, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags, void* user) {
  auto* recording = static_cast<Recording*>(user);
  const std::size_t have = recording->count.load(std::memory_order_relaxed);
  const std::size_t n = std::min<std::size_t>(count, recording->samples.size() - have);
  if (input != nullptr) {
    const auto* in = static_cast<const std::int16_t*>(input);
    std::copy_n(in, n, recording->samples.begin() + static_cast<std::ptrdiff_t>(have));
  } else {
    // A missing input buffer is recorded as silence, so the samples after it keep their place in
    // time.
    std::fill_n(recording->samples.begin() + static_cast<std::ptrdiff_t>(have), n, 0);
  }
  // The release pairs with the acquire load in TakeCapture: whoever reads the new count also sees
  // the samples written before it.
  recording->count.store(have + n, std::memory_order_release);
  return have + n >= recording->samples.size() ? paComplete : paContinue;
}

// Aborting drops pending buffers instead of waiting for them to play. Once the stream is closed
// its callback no longer runs, so the caller may free or replace the buffer. The pointer is
// cleared through the reference, which makes a second call do nothing.
void CloseStream(PaStream*& stream) {
  if (stream == nullptr) return;
  QuietStderr quiet;
  Pa_AbortStream(stream);
  Pa_CloseStream(stream);
  stream = nullptr;
}

// Pa_IsStreamActive answers with a negative code on error, so only an exact 1 counts as active.
bool Active(PaStream* stream) {
  return stream != nullptr && Pa_IsStreamActive(stream) == 1;
}

// Holds at most one stream for each direction, and each stream uses a raw pointer to its buffer,
// so a buffer must outlive its stream. The object takes over an initialized PortAudio and
// terminates it in the destructor.
class PortAudioDevice final : public AudioDevice {
 public:
  PortAudioDevice(Clock& clock, PaDeviceIndex output, int rate, int channels)
      : AudioDevice(clock), output_(output), rate_(rate), channels_(channels) {}

  ~PortAudioDevice() override {
    // The streams have to be closed while the library is still initialized.
    Stop();
    QuietStderr quiet;
    Pa_Terminate();
  }

  bool Opened() const override { return true; }

  bool Play(const PcmSound& sound) override {
    // The old stream goes first, since its callback reads the Playback that the next line
    // destroys.
    CloseStream(playStream_);
    playback_ = std::make_unique<Playback>();
    playback_->channels = channels_;
    const std::vector<float> mono = Resample(ToFloat(sound), sound.rate, rate_);
    playback_->frames.reserve(mono.size() * static_cast<std::size_t>(channels_));
    // Repeats each mono sample once per channel: a, b becomes a, a, b, b on a two-channel device.
    for (float x : mono) playback_->frames.insert(playback_->frames.end(), channels_, x);
    // An empty sound counts as played: no stream is opened and Playing() stays false.
    if (playback_->frames.empty()) return true;

    PaStreamParameters parameters{};
    parameters.device = output_;
    parameters.channelCount = channels_;
    // The callback casts its output to float, so this format and the channel count must match what
    // it writes.
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = Pa_GetDeviceInfo(output_)->defaultLowOutputLatency;
    QuietStderr quiet;
    if (Pa_OpenStream(&playStream_, nullptr, &parameters, rate_, paFramesPerBufferUnspecified,
                      paNoFlag, PlayCallback, playback_.get()) != paNoError) {
      playStream_ = nullptr;
      return false;
    }
    if (Pa_StartStream(playStream_) != paNoError) {
      // A stream that opened but did not start still has to be closed, and the null pointer keeps
      // CloseStream away from it later.
      Pa_CloseStream(playStream_);
      playStream_ = nullptr;
      return false;
    }
    return true;
  }

  bool Playing() override { return Active(playStream_); }

  // Records at the device's own rate into a buffer of fixed size; TakeCapture later converts to
  // the rate and width noted here.
  bool StartCapture(int rate, int bits, std::size_t maxBytes) override {
    CloseStream(recordStream_);
    QuietStderr quiet;
    const PaDeviceIndex input = Pa_GetDefaultInputDevice();
    if (input == paNoDevice) return false;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(input);
    captureRate_ = static_cast<int>(info->defaultSampleRate);
    wantedRate_ = rate;
    // Every width other than 16 is treated as 8, so the division below never meets a zero.
    wantedBits_ = bits == 16 ? 16 : 8;
    wantedBytes_ = maxBytes;
    const std::size_t wantedSamples = maxBytes / static_cast<std::size_t>(wantedBits_ / 8);
    recording_ = std::make_unique<Recording>();
    // Scales the limit to the device rate: 8000 bytes of 8 bits at 8000 Hz on a 44100 Hz device
    // need 8000 * 44100 / 8000 + 1 = 44101 samples. The extra one makes up for the truncation, and
    // the max avoids dividing by zero.
    recording_->samples.resize(static_cast<std::size_t>(
        static_cast<double>(wantedSamples) * captureRate_ / std::max(rate, 1) + 1));

    PaStreamParameters parameters{};
    parameters.device = input;
    parameters.channelCount = 1;
    parameters.sampleFormat = paInt16;
    parameters.suggestedLatency = info->defaultLowInputLatency;
    if (Pa_OpenStream(&recordStream_, &parameters, nullptr, captureRate_,
                      paFramesPerBufferUnspecified, paNoFlag, RecordCallback,
                      recording_.get()) != paNoError) {
      recordStream_ = nullptr;
      // Without a recording, TakeCapture returns an empty sound.
      recording_.reset();
      return false;
    }
    if (Pa_StartStream(recordStream_) != paNoError) {
      Pa_CloseStream(recordStream_);
      recordStream_ = nullptr;
      recording_.reset();
      return false;
    }
    return true;
  }

  bool Capturing() override { return Active(recordStream_); }

  // Ends the recording and gives up its buffer, so a second call returns an empty sound. It also
  // works when the stream has already filled up or been stopped.
  PcmSound TakeCapture() override {
    CloseStream(recordStream_);
    if (!recording_) return {};
    PcmSound raw;
    raw.rate = captureRate_;
    raw.bits = 16;
    const std::size_t count = recording_->count.load(std::memory_order_acquire);
    raw.data.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
      // Going through the unsigned type splits the sample into low and high byte without sign
      // trouble: -2 is 0xFFFE and is stored as FE, FF.
      const auto value = static_cast<std::uint16_t>(recording_->samples[i]);
      raw.data.push_back(static_cast<std::uint8_t>(value & 0xFF));
      raw.data.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    recording_.reset();
    PcmSound taken = Convert(raw, wantedRate_, wantedBits_);
    const std::size_t bytesPerSample = static_cast<std::size_t>(wantedBits_ / 8);
    // The capture buffer is slightly generous, so the result is cut to the limit, rounded down to
    // whole samples: 1001 bytes at 16 bits allow 1000.
    taken.data.resize(std::min(taken.data.size(), wantedBytes_ / bytesPerSample * bytesPerSample));
    return taken;
  }

  // Only the streams are closed; the recording stays, and TakeCapture can still fetch it.
  void Stop() override {
    CloseStream(playStream_);
    CloseStream(recordStream_);
  }

 private:
  PaDeviceIndex output_;
  int rate_;
  int channels_;
  PaStream* playStream_ = nullptr;
  std::unique_ptr<Playback> playback_;
  PaStream* recordStream_ = nullptr;
  std::unique_ptr<Recording> recording_;
  int captureRate_ = 0;
  int wantedRate_ = 0;
  int wantedBits_ = 8;
  std::size_t wantedBytes_ = 0;
};

// Asks for the same sample format that Play opens, so the answer holds for the real stream.
bool OutputTakes(PaDeviceIndex device, int channels, double rate) {
  PaStreamParameters parameters{};
  parameters.device = device;
  parameters.channelCount = channels;
  parameters.sampleFormat = paFloat32;
  parameters.suggestedLatency = Pa_GetDeviceInfo(device)->defaultLowOutputLatency;
  return Pa_IsFormatSupported(nullptr, &parameters, rate) == paFormatIsSupported;
}

}  // namespace

// Each successful Pa_Initialize needs one Pa_Terminate: the device's destructor makes that call on
// success, the end of this function otherwise. A failed initialization must not be terminated.
std::unique_ptr<AudioDevice> MakePortAudioDevice(Clock& clock) {
  QuietStderr quiet;
  // A JACK client would try to start a server of its own when none runs.
  ::setenv("JACK_NO_START_SERVER", "1", 0);
  if (Pa_Initialize() != paNoError) return nullptr;
  const PaDeviceIndex output = Pa_GetDefaultOutputDevice();
  if (output != paNoDevice) {
    const double rate = Pa_GetDeviceInfo(output)->defaultSampleRate;
    // Mono is tried first, and two channels only when the device refuses it.
    for (int channels : {1, 2}) {
      if (rate > 0 && OutputTakes(output, channels, rate)) {
        return std::make_unique<PortAudioDevice>(clock, output, static_cast<int>(rate), channels);
      }
    }
  }
  Pa_Terminate();
  return nullptr;
}

}  // namespace platform
