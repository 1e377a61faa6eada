#include "speech/sprfile.h"

#include <algorithm>

namespace speech {

namespace {

// The speaker is either pushed out or let go: a hard square wave, well below clipping.
constexpr std::uint8_t kSpeakerOn = 128 + 80;
constexpr std::uint8_t kSpeakerOff = 128 - 80;
// The Voicemaker's DAC gets 0 for a one bit and 80h for a zero bit; its output stage
// rounds the edges, which a one-pole low pass imitates.
constexpr int kDacOne = 0x00;
constexpr int kDacZero = 0x80;

class DacFilter {
 public:
  std::uint8_t Next(int level) {
    // Half the way each sample, rounded away from the old value so that it arrives.
    const int step = level - state_;
    state_ += (step + (step > 0) - (step < 0)) / 2;
    return static_cast<std::uint8_t>(state_);
  }

 private:
  int state_ = 128;
};

}  // namespace

std::vector<std::uint8_t> SprData(const std::vector<std::uint8_t>& file) {
  if (file.size() <= kSprHeaderSize + kSprTrailerSize) return {};
  return {file.begin() + kSprHeaderSize, file.end() - kSprTrailerSize};
}

int SprRate(int timing) {
  return kSprRecordedRate * kReferenceSampleSpeed / std::clamp(timing, 1, 255);
}

platform::PcmSound ExpandSpr(const std::vector<std::uint8_t>& data, int rate, SprVoice voice) {
  platform::PcmSound sound;
  sound.rate = rate;
  sound.bits = 8;
  const std::size_t words = data.size() / 2;
  sound.data.reserve(words * 16);
  DacFilter dac;
  for (std::size_t w = 0; w < words; ++w) {
    const unsigned word = data[2 * w] | (data[2 * w + 1] << 8);
    for (int bit = 0; bit < 16; ++bit) {
      const bool one = (word >> bit) & 1;
      if (voice == SprVoice::kSpeaker) {
        sound.data.push_back(one ? kSpeakerOn : kSpeakerOff);
      } else {
        sound.data.push_back(dac.Next(one ? kDacOne : kDacZero));
      }
    }
  }
  return sound;
}

platform::PcmSound SpeakerSound(const platform::PcmSound& sound, int rate) {
  platform::PcmSound out;
  out.rate = rate;
  out.bits = 8;
  for (float x : platform::ToFloat(sound)) out.data.push_back(x >= 0.0f ? kSpeakerOn : kSpeakerOff);
  return out;
}

}  // namespace speech
