/*
 * Converts PCM sound between widths, rates and channel counts, makes square-wave tones and holds
 * the device the program plays through. Conversions go through float samples: Convert chains
 * ToFloat, Resample and FromFloat. PlayTone builds its wave with SquareWave and uses the virtual
 * calls of whichever device it runs on, keeping time by that device's clock. Audio hands out the
 * installed device or, without one, a silent one built on first use.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kToneRate = 22050;
// Half the full range: the speaker was never loud.
constexpr int kToneLevel = 48;
// How long a tone may outlast its time in the sound system's buffers before it is cut.
constexpr int kToneGraceMs = 250;
constexpr int kPollMs = 5;

// Not owned; null means that Audio falls back to the silent device.
AudioDevice* installed = nullptr;

class NullAudioDevice final : public AudioDevice {
 public:
  NullAudioDevice(Clock& clock, bool silenced) : AudioDevice(clock), silenced_(silenced) {}
  bool Opened() const override { return false; }
  bool Silenced() const override { return silenced_; }
  // The refusal sends PlayTone straight to sleeping out the tone's length.
  bool Play(const PcmSound&) override { return false; }
  bool Playing() override { return false; }
  bool StartCapture(int, int, std::size_t) override { return false; }
  bool Capturing() override { return false; }
  PcmSound TakeCapture() override { return {}; }
  void Stop() override {}

 private:
  bool silenced_;
};

}  // namespace

std::int64_t PcmSound::DurationMs() const {
  if (rate <= 0) return 0;
  // Widened to 64 bits before the multiplication, so long sounds do not overflow. 5500 samples at
  // 11000 give 500 ms.
  return static_cast<std::int64_t>(Samples()) * 1000 / rate;
}

PcmSound MonoFromFrames(const std::uint8_t* data, std::size_t size, int rate, int bits,
                        int channels) {
  PcmSound sound;
  sound.rate = rate;
  // Any width other than 16 is read as 8 bits.
  sound.bits = bits == 16 ? 16 : 8;
  const std::size_t bytesPerSample = static_cast<std::size_t>(sound.bits / 8);
  // At least one channel is assumed, which keeps the frame size and the divisor below from being
  // zero.
  const std::size_t frameSize = bytesPerSample * static_cast<std::size_t>(std::max(channels, 1));
  sound.data.reserve(size / frameSize * bytesPerSample);
  // Steps by whole frames: 10 bytes of 16-bit stereo hold two frames of 4, and the last 2 bytes
  // are dropped.
  for (std::size_t at = 0; at + frameSize <= size; at += frameSize) {
    int sum = 0;
    for (std::size_t p = at; p < at + frameSize; p += bytesPerSample) {
      sum += sound.bits == 8 ? data[p] : static_cast<std::int16_t>(data[p] | (data[p + 1] << 8));
    }
    // Averaging cannot leave the sample range, and unsigned 8-bit silence stays at 128: (128 +
    // 128) / 2.
    const int mixed = sum / std::max(channels, 1);
    if (sound.bits == 8) {
      sound.data.push_back(static_cast<std::uint8_t>(mixed));
    } else {
      sound.data.push_back(static_cast<std::uint8_t>(mixed & 0xFF));
      sound.data.push_back(static_cast<std::uint8_t>((mixed >> 8) & 0xFF));
    }
  }
  return sound;
}

std::vector<float> ToFloat(const PcmSound& sound) {
  std::vector<float> out;
  out.reserve(sound.Samples());
  if (sound.bits == 16) {
    // Needs both bytes of a sample, so an odd byte at the end is ignored.
    for (std::size_t i = 0; i + 1 < sound.data.size(); i += 2) {
      const auto value = static_cast<std::int16_t>(sound.data[i] | (sound.data[i + 1] << 8));
      out.push_back(static_cast<float>(value) / 32768.0f);
    }
  } else {
    for (std::uint8_t b : sound.data) out.push_back((static_cast<float>(b) - 128.0f) / 128.0f);
  }
  return out;
}

PcmSound FromFloat(const std::vector<float>& samples, int rate, int bits) {
  PcmSound sound;
  sound.rate = rate;
  sound.bits = bits == 16 ? 16 : 8;
  sound.data.reserve(samples.size() * (sound.bits / 8));
  for (float x : samples) {
    const float clipped = std::clamp(x, -1.0f, 1.0f);
    if (sound.bits == 16) {
      // Scales by 32767, not 32768, because 1.0 would otherwise come to 32768 and wrap to a
      // negative sample.
      const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
      sound.data.push_back(static_cast<std::uint8_t>(value & 0xFF));
      sound.data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    } else {
      const long value = std::lround(clipped * 128.0f) + 128;
      // 1.0 comes to 256 and is held at 255; -1.0 gives 0.
      sound.data.push_back(static_cast<std::uint8_t>(std::clamp<long>(value, 0, 255)));
    }
  }
  return sound;
}

std::vector<float> Resample(const std::vector<float>& samples, int fromRate, int toRate) {
  // Besides saving work, this keeps a zero rate out of the division and an empty input from
  // underflowing size() - 1.
  if (fromRate == toRate || fromRate <= 0 || toRate <= 0 || samples.empty()) return samples;
  const double step = static_cast<double>(fromRate) / toRate;  // input samples per output
  const auto count =
      static_cast<std::size_t>(std::llround(static_cast<double>(samples.size()) / step));
  std::vector<float> out(count);
  const std::size_t last = samples.size() - 1;
  for (std::size_t j = 0; j < count; ++j) {
    const double begin = j * step;
    if (step > 1.0) {
      const auto first = std::min(static_cast<std::size_t>(begin), last);
      // At least one sample and none past the end. With a step of 1.5 the first output covers
      // sample 0 and the second samples 1 and 2, so the sum is divided by the actual number.
      const auto end =
          std::clamp(static_cast<std::size_t>(begin + step), first + 1, samples.size());
      double sum = 0;
      for (std::size_t i = first; i < end; ++i) sum += samples[i];
      out[j] = static_cast<float>(sum / static_cast<double>(end - first));
    } else {
      const auto i = std::min(static_cast<std::size_t>(begin), last);
      const double frac = begin - static_cast<double>(i);
      // The last sample has no successor and stands in for it: {0, 1} at double the rate becomes
      // 0, 0.5, 1, 1.
      const float next = samples[std::min(i + 1, last)];
      out[j] = static_cast<float>(samples[i] + (next - samples[i]) * frac);
    }
  }
  return out;
}

PcmSound Convert(const PcmSound& sound, int rate, int bits) {
  // An unchanged format is copied as it is, without the rounding of a trip through floats.
  if (sound.rate == rate && sound.bits == bits) return sound;
  return FromFloat(Resample(ToFloat(sound), sound.rate, rate), rate, bits);
}

PcmSound SquareWave(int frequency, int ms) {
  PcmSound sound;
  sound.rate = kToneRate;
  sound.bits = 8;
  const auto count = static_cast<std::int64_t>(kToneRate) * std::max(ms, 0) / 1000;
  sound.data.reserve(static_cast<std::size_t>(count));
  // The 64-bit index keeps 2 * i * frequency from overflowing. At 441 Hz a half period is 25
  // samples: 0 to 24 are high, 25 to 49 low.
  for (std::int64_t i = 0; i < count; ++i) {
    // Two half periods per period: even halves high, odd halves low.
    const bool high = frequency > 0 && (2 * i * frequency / kToneRate) % 2 == 0;
    sound.data.push_back(static_cast<std::uint8_t>(high ? 128 + kToneLevel : 128 - kToneLevel));
  }
  return sound;
}

void AudioDevice::PlayTone(int frequency, int ms) {
  if (ms <= 0) return;
  // Fixed before the wave is built and started, so that time counts towards the tone and a row of
  // tones does not drift.
  const std::int64_t end = clock_.NowMs() + ms;
  // A frequency of 0 or less is a pause: nothing is played and the whole time is slept below.
  if (frequency > 0 && Play(SquareWave(frequency, ms))) {
    while (Playing() && clock_.NowMs() < end + kToneGraceMs) clock_.SleepMs(kPollMs);
    Stop();
  }
  // Sleeps what remains when playback failed or ended early; after a tone that ran over, nothing
  // is left.
  const std::int64_t left = end - clock_.NowMs();
  if (left > 0) clock_.SleepMs(static_cast<int>(left));
}

std::unique_ptr<AudioDevice> MakeNullAudioDevice(Clock& clock, bool silenced) {
  return std::make_unique<NullAudioDevice>(clock, silenced);
}

AudioDevice& Audio() {
  // The silent device keeps a reference to this clock, so the clock is created first and, as a
  // static, destroyed last.
  static const std::unique_ptr<Clock> clock = MakeSystemClock();
  static const std::unique_ptr<AudioDevice> silent = MakeNullAudioDevice(*clock);
  return installed ? *installed : *silent;
}

// The device must outlive its installation: before destroying it, install another or nullptr.
void SetAudio(AudioDevice* device) {
  installed = device;
}

}  // namespace platform
