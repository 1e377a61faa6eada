// A card's sample files: names, loading, the article in front, the trims, and what each
// output plays, checked in the WAV sink.
#include "speech/samples.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "speech/sound_files.h"
#include "speech/sprfile.h"
#include "support/scratch_directory.h"

namespace {

using speech::LoadResult;
using speech::SampleKind;

// The fill matters only where a test looks at levels; most tests here care about the length, so it
// has a default.
std::vector<std::uint8_t> SprFile(std::size_t dataBytes, std::uint8_t fill = 0x5A) {
  std::vector<std::uint8_t> file(speech::kSprHeaderSize, 0);
  file.insert(file.end(), dataBytes, fill);
  file.insert(file.end(), speech::kSprTrailerSize, 0);
  return file;
}

// Gives tests that load or play files a directory of their own; the plain TESTs below work in
// memory.
class SampleFiles : public ::testing::Test {
 protected:
  testsupport::ScratchDirectory dir_{"wlsamples"};
};

// Both kinds of slash are refused, and so are two dots anywhere in the name, even inside it as in
// "x..y".
TEST(SampleNames, ANameFromACardStaysInTheCurrentDirectory) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {{"HAUS", true}, {"der", true},   {"A-B_1", true}, {"../x", false}, {"..", false},
               {"a/b", false}, {"/etc", false}, {"a\\b", false}, {"x..y", false}};
  for (const auto& c : cases) EXPECT_EQ(speech::SafeSampleName(c.name), c.safe) << c.name;
  // The length is given because the string would otherwise end at the zero byte and become the
  // valid name "a".
  EXPECT_FALSE(speech::SafeSampleName(std::string("a\0b", 3)));
}

TEST(SampleBuffers, OnlySamplesLongerThanAThousandBytesLoseTheirEnds) {
  const struct {
    std::size_t size;
    std::size_t kept;
  } cases[] = {{0, 0}, {999, 999}, {1000, 1000}, {1001, 1}, {1002, 2}, {4000, 3000}};
  // One byte over the threshold makes the jump: 1000 stays whole, 1001 keeps a single byte.
  for (const auto& c : cases) {
    speech::SampleBuffer buffer;
    for (std::size_t i = 0; i < c.size; ++i)
      buffer.data.push_back(static_cast<std::uint8_t>(i / 4));
    const std::vector<std::uint8_t> before = buffer.data;
    speech::TrimSampleEnds(buffer);
    ASSERT_EQ(buffer.data.size(), c.kept) << c.size;
    // Where the trim applies, what is kept starts at byte 500. Of 4000 bytes these are 500 to
    // 3499.
    const std::size_t from = c.size > 1000 ? 500 : 0;
    EXPECT_TRUE(std::equal(buffer.data.begin(), buffer.data.end(), before.begin() + from));
  }
}

TEST(SampleBuffers, TheWordGoesBehindItsArticleAsFarAsItFits) {
  // SPR buffers carry rate 0 here: the file format gives them none, and SampleSound sets it when
  // playing.
  speech::SampleBuffer article{SampleKind::kSpr, 0, 8, std::vector<std::uint8_t>(60000, 1)};
  const speech::SampleBuffer word{SampleKind::kSpr, 0, 8, std::vector<std::uint8_t>(5000, 2)};
  // True means that the whole word went in; 60000 + 5000 bytes are still below the limit.
  EXPECT_TRUE(speech::AppendSample(article, word));
  EXPECT_EQ(article.data.size(), 65000u);
  EXPECT_EQ(article.data[60000], 2);
  // Another 5000 would make 70000. The buffer is filled exactly to the limit, the rest is dropped
  // and the result says so.
  EXPECT_FALSE(speech::AppendSample(article, word));
  EXPECT_EQ(article.data.size(), speech::kSprBufferLimit);

  // Sound card samples of another rate are converted to the article's.
  speech::SampleBuffer der{SampleKind::kVocSoundCard, 10000, 8,
                           std::vector<std::uint8_t>(100, 128)};
  const speech::SampleBuffer hund{SampleKind::kVocSoundCard, 20000, 8,
                                  std::vector<std::uint8_t>(200, 200)};
  EXPECT_TRUE(speech::AppendSample(der, hund));
  // 200 samples at 20000 Hz last 10 ms, which is 100 samples at the article's 10000 Hz. With its
  // own 100 that makes 200.
  EXPECT_EQ(der.data.size(), 200u);
  EXPECT_EQ(der.data.back(), 200);
}

TEST_F(SampleFiles, LoadingSaysWhatIsWrong) {
  EXPECT_EQ(speech::LoadSample("NIX", SampleKind::kSpr).result, LoadResult::kMissing);
  // The limit applies to the sound data without header and trailer: two bytes more are refused,
  // while a file with exactly the limit loads below.
  speechtest::WriteBytes("BIG.SPR", SprFile(speech::kSprBufferLimit + 2));
  EXPECT_EQ(speech::LoadSample("BIG", SampleKind::kSpr).result, LoadResult::kTooLarge);
  speechtest::WriteBytes("FULL.SPR", SprFile(speech::kSprBufferLimit));
  EXPECT_EQ(speech::LoadSample("FULL", SampleKind::kSpr).result, LoadResult::kOk);
  // Too short even for the VOC signature, so it is reported as no VOC file at all rather than as
  // an incomplete one.
  speechtest::WriteBytes("BAD.VOC", {'C', 'r', 'e', 'a'});
  const auto bad = speech::LoadSample("BAD", SampleKind::kVocSoundCard);
  EXPECT_EQ(bad.result, LoadResult::kDamaged);
  EXPECT_EQ(bad.problem, speech::VocProblem::kNotVoc);
  // Names are found in any case, as files copied from DOS media are.
  speechtest::WriteBytes("haus.voc",
                         speech::WriteVoc({10000, 8, std::vector<std::uint8_t>(50, 90)}));
  // Both VOC kinds read the same file; the kind only decides how it is played later.
  const auto haus = speech::LoadSample("HAUS", SampleKind::kVocSpeaker);
  ASSERT_EQ(haus.result, LoadResult::kOk);
  EXPECT_EQ(haus.buffer.rate, 10000);
  EXPECT_EQ(haus.buffer.data.size(), 50u);
}

// The sample plays as what its output makes of it; the WAV sink keeps what was played.
TEST_F(SampleFiles, ASprOfNineAndSevenAndTwoNBytesPlaysSixteenNSamples) {
  platform::FakeClock clock;
  auto device = platform::MakeWavAudioDevice("out", clock);
  int file = 0;
  // 2n data bytes give 16n samples, from 16 for n = 1 up to 8000 for n = 500.
  for (std::size_t n : {1u, 7u, 250u, 500u}) {
    speechtest::WriteBytes("WORT.SPR", SprFile(2 * n));
    const auto loaded = speech::LoadSample("WORT", SampleKind::kSpr);
    ASSERT_EQ(loaded.result, LoadResult::kOk);
    // The output setting must make no difference to an SPR sample.
    for (int output : {1, 2}) {
      // The clock is not moved between the plays, and still each file must hold its whole sound.
      ASSERT_TRUE(device->Play(speech::SampleSound(loaded.buffer, 40, output)));
      char name[32];
      std::snprintf(name, sizeof name, "out/%04d.wav", ++file);
      const platform::PcmSound played = speechtest::ReadWav(name);
      EXPECT_EQ(played.Samples(), 16 * n) << n;
      EXPECT_EQ(played.rate, speech::kSprRecordedRate);
    }
  }
}

// For the sound card, rate and bytes pass through unchanged. For the speaker, the same buffer is
// reduced to two levels and gets the speaker's fixed rate. The buffer's kind decides this, since
// the output passed is 1 both times.
TEST_F(SampleFiles, SoundBlasterSamplesPlayAsRecordedOrOnTheSpeakerAtItsRate) {
  speech::SampleBuffer buffer{SampleKind::kVocSoundCard, 11000, 8, {128, 200, 10, 140}};
  const platform::PcmSound card = speech::SampleSound(buffer, 40, 1);
  EXPECT_EQ(card.rate, 11000);
  EXPECT_EQ(card.data, buffer.data);
  buffer.kind = SampleKind::kVocSpeaker;
  const platform::PcmSound speaker = speech::SampleSound(buffer, 40, 1);
  EXPECT_EQ(speaker.rate, speech::kSpeakerVocRate);
  // The number of samples stays the same although the rate differs: nothing is resampled.
  ASSERT_EQ(speaker.data.size(), 4u);
  // 128 and 200 both become the high level, so they end up equal, and 10 becomes the low one.
  EXPECT_EQ(speaker.data[0], speaker.data[1]);
  EXPECT_LT(speaker.data[2], 128);
}

}  // namespace
