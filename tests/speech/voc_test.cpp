// Creative Voice Files: what a recording writes, and what reading takes and refuses.
#include <gtest/gtest.h>

#include <cstdlib>

#include "speech/sound_files.h"
#include "speech/vocfile.h"
#include "support/scratch_directory.h"

namespace {

using speech::VocProblem;

// The limit handed to ReadVoc, 1048576. It lies far above what the small files here decode to, so
// that they never end in kTooLarge.
constexpr std::size_t kRoom = 1 << 20;

// A file built block by block.
class VocBuilder {
 public:
  // The signature is 19 letters and the byte 1Ah. Copying exactly 20 bytes leaves out the array's
  // closing NUL, which would shift every field after it.
  VocBuilder() {
    const char signature[] = "Creative Voice File\x1A";
    bytes_.assign(signature, signature + 20);
    // Offset of the first block: 20 + 2 + 2 + 2 = 26. It sits at bytes 20 and 21, where the damage
    // test overwrites it.
    Put(26, 2);
    Put(0x010A, 2);
    // Check value of the version: the complement of 010Ah is FEF5h, and FEF5h + 1234h cut to 16
    // bits is 1129h. It has to change together with the version.
    Put(0x1129, 2);
  }
  // Writes the type, a three-byte length and the body. The length counts the body alone, not these
  // four framing bytes, and comes from the body's real size, so a wrong length has to be made by
  // cutting the finished bytes.
  VocBuilder& Block(int type, const std::vector<std::uint8_t>& body) {
    bytes_.push_back(static_cast<std::uint8_t>(type));
    Put(static_cast<std::uint32_t>(body.size()), 3);
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    return *this;
  }
  // Block 1: time constant, codec, samples.
  VocBuilder& Sound(int constant, int codec, const std::vector<std::uint8_t>& samples) {
    // The two format bytes are part of the body: 300 samples give a block length of 302.
    std::vector<std::uint8_t> body = {static_cast<std::uint8_t>(constant),
                                      static_cast<std::uint8_t>(codec)};
    body.insert(body.end(), samples.begin(), samples.end());
    return Block(1, body);
  }
  // Block 9: rate, bits, channels, codec, samples.
  VocBuilder& SoundNew(std::uint32_t rate, int bits, int channels, int codec,
                       const std::vector<std::uint8_t>& samples) {
    // Twelve format bytes go before the samples: four of rate, one of bits, one of channels, two
    // of codec and four zeros. The length written by Block counts them, unlike the one in
    // SoxVoc16.
    std::vector<std::uint8_t> body;
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::uint8_t>(rate >> (8 * i)));
    body.push_back(static_cast<std::uint8_t>(bits));
    body.push_back(static_cast<std::uint8_t>(channels));
    body.push_back(static_cast<std::uint8_t>(codec));
    // High byte of the codec, fixed at zero, so only codecs below 256 can be written.
    body.push_back(0);
    body.insert(body.end(), 4, 0);
    body.insert(body.end(), samples.begin(), samples.end());
    return Block(9, body);
  }
  // The end block is a lone type byte with no length, so it cannot go through Block. Tests that
  // need a file without it leave this call out.
  VocBuilder& End() {
    bytes_.push_back(0);
    return *this;
  }
  // Returns a copy, so the result outlives a builder that is only a temporary in a chain of calls.
  std::vector<std::uint8_t> Bytes() const { return bytes_; }

 private:
  // Low byte first: Put(26, 2) appends 1Ah, 00h. Bytes of the value above count are dropped.
  void Put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::vector<std::uint8_t> bytes_;
};

// Steps by 7 modulo 256, so neighbours differ and a lost or shifted sample shows up in a
// comparison. The pattern repeats after 256 bytes.
std::vector<std::uint8_t> Ramp(std::size_t n) {
  std::vector<std::uint8_t> data;
  for (std::size_t i = 0; i < n; ++i) data.push_back(static_cast<std::uint8_t>(i * 7));
  return data;
}

TEST(VocFile, ARecordingIsOneBlockOfEightBitSamples) {
  const platform::PcmSound recorded{10000, 8, Ramp(300)};
  const std::vector<std::uint8_t> file = speech::WriteVoc(recorded);
  // Time constant 156 stands for 1000000 / (256 - 156) = 10000 Hz.
  const std::vector<std::uint8_t> expected = VocBuilder().Sound(156, 0, Ramp(300)).End().Bytes();
  EXPECT_EQ(file, expected);
  // The length as the old program computed it: file size less header and block framing.
  EXPECT_EQ(file.size() - speech::kVocHeaderSize - 7, 300u);
}

TEST(VocFile, ARecordingReadsBackWithItsRateAndLength) {
  // The constant holds a whole number of microseconds per sample, rounded to the nearest. 11000 Hz
  // is 90.9, stored as 256 - 91 = 165 and read back as 1000000 / 91 = 10989; 44100 Hz is 22.7, so
  // 23, and returns as 43478.
  const struct {
    int rate;
    int readRate;  // what the block's time constant can say
  } cases[] = {{10000, 10000}, {8000, 8000}, {11000, 10989}, {22050, 22222}, {44100, 43478}};
  for (const auto& c : cases) {
    const auto voc = speech::ReadVoc(speech::WriteVoc({c.rate, 8, Ramp(5000)}), kRoom);
    ASSERT_TRUE(voc.Ok()) << c.rate;
    EXPECT_EQ(voc.sound.rate, c.readRate);
    EXPECT_EQ(voc.sound.bits, 8);
    EXPECT_EQ(voc.sound.data, Ramp(5000));
  }
  // A sixteen-bit sound is written as eight bits.
  const auto voc = speech::ReadVoc(speech::WriteVoc({10000, 16, {0x00, 0x40, 0x00, 0xC0}}), kRoom);
  // Each little-endian sample keeps its high byte, moved to unsigned: 4000h gives 64 + 128 = 192,
  // C000h gives -64 + 128 = 64.
  EXPECT_EQ(voc.sound.data, (std::vector<std::uint8_t>{192, 64}));
}

TEST(VocFile, BlocksAreJoinedAndTheFirstGivesTheFormat) {
  // The first sound block sets 10000 Hz for the whole result. The silence block stores its length
  // less one, so 3 means four samples of 128. Constant 206 is 1000000 / 50 = 20000 Hz, so 60 and
  // 70 merge into their mean, 65. Text, marker and repeat blocks add no samples, and the repeated
  // part is taken once.
  const std::vector<std::uint8_t> file = VocBuilder()
                                             .Block(5, {'h', 'i', 0})  // text
                                             .Sound(156, 0, {10, 20, 30})
                                             .Block(2, {40, 50})       // continuation
                                             .Block(3, {3, 0, 156})    // 4 samples of silence
                                             .Block(4, {1, 0})         // marker
                                             .Block(6, {2, 0})         // repeat start
                                             .Sound(206, 0, {60, 70})  // 20000 Hz: halved
                                             .Block(7, {})             // repeat end
                                             .End()
                                             .Bytes();
  const auto voc = speech::ReadVoc(file, kRoom);
  ASSERT_TRUE(voc.Ok()) << static_cast<int>(voc.problem);
  EXPECT_EQ(voc.sound.rate, 10000);
  EXPECT_EQ(voc.sound.data,
            (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 128, 128, 128, 128, 65}));
}

TEST(VocFile, NewFormatAndExtendedBlocksMixStereoDown) {
  // Block 9: 16-bit stereo frames (1000, 3000), (-2000, 0).
  const auto sixteen =
      speech::ReadVoc(VocBuilder()
                          .SoundNew(22050, 16, 2, 4, {0xE8, 0x03, 0xB8, 0x0B, 0x30, 0xF8, 0, 0})
                          .End()
                          .Bytes(),
                      kRoom);
  ASSERT_TRUE(sixteen.Ok());
  EXPECT_EQ(sixteen.sound.rate, 22050);
  EXPECT_EQ(sixteen.sound.bits, 16);
  // Each frame becomes the mean of its two sides: (1000 + 3000) / 2 = 2000 = 07D0h and (-2000 + 0)
  // / 2 = -1000 = FC18h.
  EXPECT_EQ(sixteen.sound.data, (std::vector<std::uint8_t>{0xD0, 0x07, 0x18, 0xFC}));

  // Block 8 before block 1: stereo 8-bit at 256000000 / (65536 - constant) / 2.
  const std::uint32_t constant = 65536 - 256000000 / (2 * 16000);
  // The constant is 65536 - 8000 = 57536, or E0C0h, stored low byte first; then come codec 0 and
  // mode 1 for stereo. Block 8 overrides the format of the block 1 after it, whose own constant 0
  // would mean 3906 Hz.
  const auto extended =
      speech::ReadVoc(VocBuilder()
                          .Block(8, {static_cast<std::uint8_t>(constant),
                                     static_cast<std::uint8_t>(constant >> 8), 0, 1})
                          .Sound(0, 0, {100, 200, 0, 50})
                          .End()
                          .Bytes(),
                      kRoom);
  ASSERT_TRUE(extended.Ok());
  EXPECT_EQ(extended.sound.rate, 16000);
  EXPECT_EQ(extended.sound.data, (std::vector<std::uint8_t>{150, 25}));
}

// sox gives a block of type 9 a length 8 bytes short of its format and samples; its
// samples are read to the end of the file all the same. A block that truly follows the
// data is still a block of its own.
TEST(VocFile, SoxWrittenSixteenBitFilesAreReadWhole) {
  // Six samples make 12 bytes, so the true length is 24, but the field says (6 + 2) * 2 = 16.
  // Taken literally, it would yield two samples and then read the third as a block header.
  const std::vector<std::int16_t> ramp = {0, 1000, -1000, 2000, -2000, 3000};
  const auto mono = speech::ReadVoc(speechtest::SoxVoc16(22050, 1, ramp), kRoom);
  ASSERT_TRUE(mono.Ok()) << speech::VocProblemText(mono.problem);
  EXPECT_EQ(mono.sound.rate, 22050);
  EXPECT_EQ(mono.sound.bits, 16);
  EXPECT_EQ(mono.sound.data, (std::vector<std::uint8_t>{0x00, 0x00, 0xE8, 0x03, 0x18, 0xFC, 0xD0,
                                                        0x07, 0x30, 0xF8, 0xB8, 0x0B}));

  // Stereo frames (1000, 3000), (-2000, 0), mixed down; two samples only, so that the
  // length sox gives falls short even of the 12 format bytes.
  const auto stereo = speech::ReadVoc(speechtest::SoxVoc16(8000, 2, {1000, 3000, -2000, 0}), kRoom);
  // The length field here is (4 + 2) * 2 = 12, which covers the format bytes alone and leaves
  // nothing for the samples.
  ASSERT_TRUE(stereo.Ok()) << speech::VocProblemText(stereo.problem);
  EXPECT_EQ(stereo.sound.data, (std::vector<std::uint8_t>{0xD0, 0x07, 0x18, 0xFC}));

  std::vector<std::uint8_t> noEnd = speechtest::SoxVoc16(22050, 1, ramp);
  // Drops the single byte of the end block, so the samples run up to the last byte of the file.
  noEnd.pop_back();
  EXPECT_EQ(speech::ReadVoc(noEnd, kRoom).sound.data.size(), 12u) << "without the end block";

  // Here the length is true, 12 + 4 = 16. A reader that ran every block 9 on to the end of the
  // file would take the text block and the end block for samples too and return 13 bytes instead
  // of 4.
  const auto followed = speech::ReadVoc(VocBuilder()
                                            .SoundNew(8000, 16, 1, 4, {1, 0, 2, 0})
                                            .Block(5, {'a', 'b', 'c', 0})
                                            .End()
                                            .Bytes(),
                                        kRoom);
  ASSERT_TRUE(followed.Ok());
  EXPECT_EQ(followed.sound.data, (std::vector<std::uint8_t>{1, 0, 2, 0}));
}

// Where sox is installed: what it writes from 16-bit WAV files, mono and stereo, reads
// back as the samples of the WAV.
TEST(VocFile, WhatSoxWritesFromASixteenBitWavReadsBackAsItsSamples) {
  // The shell returns nonzero when it finds no sox, and the test is then skipped rather than
  // failed.
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox not installed";
  const testsupport::ScratchDirectory dir("wlsox");
  for (const char* channels : {"1", "2"}) {
    // The names are relative, so the shell and ReadBytes must share one working directory. The
    // second round overwrites the files of the first.
    const std::string make = std::string("sox -n -r 11025 -b 16 -c ") + channels +
                             " tone.wav synth 0.05 sine 440 && sox tone.wav TONE.VOC";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    platform::PcmSound wav;
    std::string reason;
    ASSERT_TRUE(platform::DecodeWav(speechtest::ReadBytes("tone.wav"), wav, reason)) << reason;
    const auto voc = speech::ReadVoc(speechtest::ReadBytes("TONE.VOC"), kRoom);
    ASSERT_TRUE(voc.Ok()) << channels << ": " << speech::VocProblemText(voc.problem);
    EXPECT_EQ(voc.sound.rate, 11025) << channels;
    EXPECT_EQ(voc.sound.bits, 16) << channels;
    // ReadVoc mixes stereo down, so with two channels this also demands that DecodeWav mixes and
    // rounds in the same way.
    EXPECT_EQ(voc.sound.data, wav.data) << channels;
  }
}

TEST(VocFile, DamagedFilesAreRefusedWithTheirReason) {
  std::vector<std::uint8_t> badSignature = VocBuilder().Sound(156, 0, {1}).End().Bytes();
  badSignature[0] = 'c';
  std::vector<std::uint8_t> badOffset = VocBuilder().Sound(156, 0, {1}).End().Bytes();
  // Changes the low byte of the offset from 26 to 10, a place within the signature.
  badOffset[20] = 10;
  std::vector<std::uint8_t> pastEnd = VocBuilder().Sound(156, 0, Ramp(10)).Bytes();
  // The block announces 12 bytes, but only 9 are left.
  pastEnd.resize(pastEnd.size() - 3);
  std::vector<std::uint8_t> cutHeader = VocBuilder().Sound(156, 0, {1}).Bytes();
  // A type byte and one of the three length bytes, after a block that reads well.
  cutHeader.push_back(2);
  cutHeader.push_back(5);
  // Each file breaks one rule and keeps to the others, so that the reason reported can only be the
  // one expected.
  const struct {
    const char* what;
    std::vector<std::uint8_t> file;
    VocProblem problem;
  } cases[] = {
      {"empty", {}, VocProblem::kNotVoc},
      {"signature", badSignature, VocProblem::kNotVoc},
      {"offset inside the header", badOffset, VocProblem::kNotVoc},
      {"block past the end", pastEnd, VocProblem::kTruncated},
      {"block header cut", cutHeader, VocProblem::kTruncated},
      {"block 1 without format", VocBuilder().Block(1, {156}).Bytes(), VocProblem::kTruncated},
      {"unknown block", VocBuilder().Block(10, {1, 2}).End().Bytes(), VocProblem::kUnknownBlock},
      {"4-bit ADPCM", VocBuilder().Sound(156, 1, {1, 2}).End().Bytes(), VocProblem::kPacked},
      {"a-law", VocBuilder().SoundNew(8000, 8, 1, 6, {1}).End().Bytes(), VocProblem::kPacked},
      {"bits and codec disagree", VocBuilder().SoundNew(8000, 8, 1, 4, {1, 2}).End().Bytes(),
       VocProblem::kBadFormat},
      {"rate 0", VocBuilder().SoundNew(0, 8, 1, 0, {1}).End().Bytes(), VocProblem::kBadFormat},
      {"four channels", VocBuilder().SoundNew(8000, 8, 4, 0, {1, 2, 3, 4}).End().Bytes(),
       VocProblem::kBadFormat},
      {"continuation first", VocBuilder().Block(2, {1, 2}).End().Bytes(), VocProblem::kBadFormat},
      {"no sound", VocBuilder().Block(5, {'x', 0}).End().Bytes(), VocProblem::kNoSound},
  };
  for (const auto& c : cases) {
    const auto voc = speech::ReadVoc(c.file, kRoom);
    EXPECT_EQ(voc.problem, c.problem) << c.what;
    // A refused file gives no partial sound, not even when a good block came before the damage, as
    // with the cut header.
    EXPECT_TRUE(voc.sound.data.empty()) << c.what;
    EXPECT_FALSE(speech::VocProblemText(c.problem).empty()) << c.what;
  }
}

TEST(VocFile, EveryCutOfAFileIsReadOrRefused) {
  const std::vector<std::uint8_t> file = VocBuilder()
                                             .Sound(156, 0, Ramp(40))
                                             .Block(3, {9, 0, 156})
                                             .SoundNew(8000, 16, 2, 4, Ramp(16))
                                             .End()
                                             .Bytes();
  // The bound is inclusive, so the last round reads the whole file. The cut after 26 bytes is a
  // bare header, which has to count as a failure because it holds no sound.
  for (std::size_t size = 0; size <= file.size(); ++size) {
    const auto voc =
        speech::ReadVoc(std::vector<std::uint8_t>(file.begin(), file.begin() + size), kRoom);
    // The rule is the same for every length: success and a non-empty sound go together, whichever
    // problem a cut reports.
    EXPECT_EQ(voc.Ok(), !voc.sound.data.empty()) << size;
  }
}

TEST(VocFile, MoreThanTheCallerHoldsIsRefusedBeforeItIsMade) {
  // Silence blocks cost four bytes of file for up to 65536 samples each.
  VocBuilder builder;
  // Silence alone has no format to follow, so one real sample sets 10000 Hz first.
  builder.Sound(156, 0, {1});
  // Each block asks for FFFFh + 1 = 65536 samples, 6553600 in all, from a file of 734 bytes. The
  // size has to be checked against the limit while the blocks are read, not after the sound is
  // built.
  for (int i = 0; i < 100; ++i) builder.Block(3, {0xFF, 0xFF, 6});
  const auto voc = speech::ReadVoc(builder.End().Bytes(), 1 << 20);
  EXPECT_EQ(voc.problem, VocProblem::kTooLarge);
}

}  // namespace
