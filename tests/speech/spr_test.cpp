// Voicemaker samples: the file's data, the one-bit expansion and the timing value's rate.
#include <gtest/gtest.h>

#include <set>

#include "speech/sprfile.h"

namespace {

// The data bytes step by 37 modulo 256, so no value repeats within 256 bytes and a slice that
// starts one byte off cannot match. The 'H' and 'T' fill stands for what SprData must drop.
std::vector<std::uint8_t> SprFile(std::size_t dataBytes) {
  std::vector<std::uint8_t> file(speech::kSprHeaderSize, 'H');
  for (std::size_t i = 0; i < dataBytes; ++i) file.push_back(static_cast<std::uint8_t>(i * 37));
  file.insert(file.end(), speech::kSprTrailerSize, 'T');
  return file;
}

TEST(SprFile, HeaderAndTailAreNotSound) {
  for (std::size_t dataBytes : {0u, 1u, 2u, 15u, 1000u}) {
    const std::vector<std::uint8_t> file = SprFile(dataBytes);
    const std::vector<std::uint8_t> data = speech::SprData(file);
    ASSERT_EQ(data.size(), dataBytes);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + speech::kSprHeaderSize));
  }
  EXPECT_TRUE(speech::SprData(std::vector<std::uint8_t>(5, 0)).empty());
}

TEST(SprFile, EachWordGivesSixteenSamplesFromBitZero) {
  for (std::size_t bytes : {0u, 2u, 3u, 74u}) {
    const auto sound = speech::ExpandSpr(std::vector<std::uint8_t>(bytes, 0x55), 20000,
                                         speech::SprVoice::kSpeaker);
    // The division comes first, so an odd last byte adds nothing: 3 bytes give 3 / 2 * 16 = 16
    // samples, 74 give 592.
    EXPECT_EQ(sound.Samples(), bytes / 2 * 16) << bytes;
    EXPECT_EQ(sound.rate, 20000);
  }
  // Word 8001h: the first and the last of its sixteen samples are ones.
  const auto sound = speech::ExpandSpr({0x01, 0x80}, 20000, speech::SprVoice::kSpeaker);
  ASSERT_EQ(sound.data.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(sound.data[i] > 128, i == 0 || i == 15) << i;
  }
}

TEST(SprFile, SpeakerIsASquareWaveAndTheDacIsSmoothed) {
  // Four little-endian words of sixteen samples each. After 0FF0h and 55AAh, samples 32 to 47 are
  // zeros and 48 to 63 are ones, so 47 and 63 each end a run of sixteen equal bits.
  const std::vector<std::uint8_t> data = {0xF0, 0x0F, 0xAA, 0x55, 0x00, 0x00, 0xFF, 0xFF};
  const auto speaker = speech::ExpandSpr(data, 20000, speech::SprVoice::kSpeaker);
  const auto dac = speech::ExpandSpr(data, 20000, speech::SprVoice::kVoicemaker);
  ASSERT_EQ(dac.data.size(), speaker.data.size());
  EXPECT_EQ(std::set<std::uint8_t>(speaker.data.begin(), speaker.data.end()).size(), 2u);
  EXPECT_GT(std::set<std::uint8_t>(dac.data.begin(), dac.data.end()).size(), 2u);
  // Held long enough, the DAC settles on its two levels: 80h for zeros, 0 for ones.
  EXPECT_EQ(dac.data[47], 128);
  EXPECT_EQ(dac.data[63], 0);
}

TEST(SprFile, TheTimingValueMapsInverselyOntoTheRate) {
  // The rate is 800000 / timing, cut to a whole number: 800000 / 255 gives 3137. Timings outside 1
  // to 255 are pulled to the nearer end, so 0 gives the rate of 1 and 999 that of 255.
  const struct {
    int timing;
    int rate;
  } cases[] = {{speech::kReferenceSampleSpeed, speech::kSprRecordedRate},
               {20, 40000},
               {80, 10000},
               {1, 800000},
               {255, 3137},
               {0, 800000},
               {999, 3137}};
  for (const auto& c : cases) EXPECT_EQ(speech::SprRate(c.timing), c.rate) << c.timing;
}

TEST(SprFile, TheSpeakerPlaysAnySoundByItsSign) {
  // Little-endian 1000h, F000h and 0: 4096, -4096 and silence. Zero takes the positive level, and
  // three samples stay three although the rate changes.
  const platform::PcmSound sixteen{11000, 16, {0x00, 0x10, 0x00, 0xF0, 0x00, 0x00}};
  const auto speaker = speech::SpeakerSound(sixteen, 16000);
  EXPECT_EQ(speaker.rate, 16000);
  ASSERT_EQ(speaker.data.size(), 3u);
  EXPECT_GT(speaker.data[0], 128);
  EXPECT_LT(speaker.data[1], 128);
  EXPECT_EQ(speaker.data[2], speaker.data[0]);
}

}  // namespace
