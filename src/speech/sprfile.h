// Voicemaker samples (".SPR"): a 9-byte header, then 16-bit little-endian words of 16
// one-bit samples each, played from bit 0 to bit 15, then 7 bytes that are not sound.
//
// The timing value of the profile (.SMPSPEED) was a busy-loop count per sample bit, so
// its meaning changed with the machine. Here it maps onto a rate: the reference value
// 40, which the automatic calibration yields, plays the data at the 20000 bits per
// second it was recorded at, and the rate is inversely proportional to the value:
// rate = 20000 * 40 / timing (1 gives 800000 Hz, 255 gives 3137 Hz).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace speech {

constexpr std::size_t kSprHeaderSize = 9;
constexpr std::size_t kSprTrailerSize = 7;
constexpr std::size_t kSprWordSize = 2;  // 16 one-bit samples
constexpr int kReferenceSampleSpeed = 40;
constexpr int kSprRecordedRate = 20000;

// The sample data of a .SPR file (empty when the file holds no more than header and tail).
std::vector<std::uint8_t> SprData(const std::vector<std::uint8_t>& file);

// Samples per second for a timing value (clamped to 1..255).
int SprRate(int timing);

// Where the one-bit stream goes: the PC speaker, or the Voicemaker's DAC on a
// parallel port. Each has its own sound.
enum class SprVoice { kSpeaker, kVoicemaker };

// The one-bit samples of the data words as 8-bit PCM at the rate. A trailing odd byte
// is not a word and is left out.
platform::PcmSound ExpandSpr(const std::vector<std::uint8_t>& data, int rate, SprVoice voice);

// An 8- or 16-bit sound as the speaker plays it: on or off by the sign of each sample,
// at the given rate whatever the sound's own.
platform::PcmSound SpeakerSound(const platform::PcmSound& sound, int rate);

}  // namespace speech
