// The audio layer: WAV files, conversions, the WAV sink, tones and the choice of device.
#include "platform/audio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/audio_system.h"
#include "platform/wavfile.h"
#include "speech/sound_files.h"
#include "support/directory_files.h"
#include "support/scratch_directory.h"

namespace {

using platform::PcmSound;

using speechtest::ReadBytes;
using speechtest::ReadWav;
using speechtest::WriteBytes;

// The values count up and wrap after 255, so 300 samples end with 43. Neighbours always differ,
// which lets a lost or shifted sample show up in a comparison.
PcmSound Ramp8(int rate, std::size_t samples) {
  PcmSound sound{rate, 8, {}};
  for (std::size_t i = 0; i < samples; ++i) sound.data.push_back(static_cast<std::uint8_t>(i));
  return sound;
}

// A WAV file built field by field, to damage one field at a time.
struct RawWav {
  int format = 1;
  int channels = 1;
  int rate = 8000;
  int bits = 8;
  std::vector<std::uint8_t> data;
  bool fmt = true;
  // When false, the format chunk follows the data, so a reader meets samples before it knows their
  // width.
  bool fmtFirst = true;
  std::vector<std::uint8_t> extraChunk;  // a chunk placed before "fmt "

  // Puts the chunks together in the order extra, format, data. The RIFF size in bytes 4 to 7 stays
  // zero, so a decoder that takes these files cannot depend on it. Numbers go low byte first, as
  // WAV requires.
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> body = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    auto u16 = [&](int v) {
      body.push_back(static_cast<std::uint8_t>(v));
      body.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
      u16(static_cast<int>(v & 0xFFFF));
      u16(static_cast<int>(v >> 16));
    };
    auto tag = [&](const char* t) { body.insert(body.end(), t, t + 4); };
    auto fmtChunk = [&] {
      tag("fmt ");
      u32(16);
      u16(format);
      u16(channels);
      u32(static_cast<std::uint32_t>(rate));
      // Bytes per second and bytes per frame follow from the other fields: stereo with 16 bits at
      // 8000 gives 32000 and 4. Changing one field in a test thus keeps these two in step.
      u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
      u16(channels * bits / 8);
      u16(bits);
    };
    auto dataChunk = [&] {
      tag("data");
      u32(static_cast<std::uint32_t>(data.size()));
      body.insert(body.end(), data.begin(), data.end());
    };
    body.insert(body.end(), extraChunk.begin(), extraChunk.end());
    if (fmt && fmtFirst) fmtChunk();
    dataChunk();
    if (fmt && !fmtFirst) fmtChunk();
    return body;
  }
};

TEST(WavFile, EncodedSoundsReadBackAsTheyWere) {
  for (int bits : {8, 16}) {
    PcmSound sound = Ramp8(11025, 300);
    sound.bits = bits;
    const std::vector<std::uint8_t> bytes = platform::EncodeWav(sound);
    // 44 is 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header. The 300 data
    // bytes are 300 samples at 8 bits and 150 at 16.
    EXPECT_EQ(bytes.size(), 44 + sound.data.size());
    PcmSound back;
    std::string reason;
    ASSERT_TRUE(platform::DecodeWav(bytes, back, reason)) << reason;
    EXPECT_EQ(back.rate, 11025);
    EXPECT_EQ(back.bits, bits);
    EXPECT_EQ(back.data, sound.data);
  }
}

TEST(WavFile, StereoIsMixedAndOddChunksAreSkipped) {
  RawWav wav;
  wav.channels = 2;
  wav.bits = 16;
  // Frames (1000, 3000) and (-2000, 0): the mixes 2000 and -1000.
  wav.data = {0xE8, 0x03, 0xB8, 0x0B, 0x30, 0xF8, 0x00, 0x00};
  // The size says 3 but the chunk takes 4 bytes. A reader that skipped just 3 would look for the
  // next tag one byte too early.
  wav.extraChunk = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // padded to even
  PcmSound sound;
  std::string reason;
  ASSERT_TRUE(platform::DecodeWav(wav.Bytes(), sound, reason)) << reason;
  EXPECT_EQ(sound.bits, 16);
  EXPECT_EQ(sound.data, (std::vector<std::uint8_t>{0xD0, 0x07, 0x18, 0xFC}));
}

TEST(WavFile, DamagedFilesAreRefusedWithAReason) {
  // Starts from a file that is sound apart from the one change passed in, so that a refusal can be
  // put down to that change.
  const auto damaged = [](auto change) {
    RawWav wav;
    wav.data = {1, 2, 3};
    change(wav);
    return wav.Bytes();
  };
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"no RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"too short", {'R', 'I', 'F', 'F'}},
      {"float samples", damaged([](RawWav& w) { w.format = 3; })},
      {"24 bits", damaged([](RawWav& w) { w.bits = 24; })},
      {"six channels", damaged([](RawWav& w) { w.channels = 6; })},
      {"no fmt", damaged([](RawWav& w) { w.fmt = false; })},
      {"data before fmt", damaged([](RawWav& w) { w.fmtFirst = false; })},
  };
  for (const auto& c : cases) {
    PcmSound sound;
    std::string reason;
    EXPECT_FALSE(platform::DecodeWav(c.bytes, sound, reason)) << c.what;
    EXPECT_FALSE(reason.empty()) << c.what;
  }
}

TEST(WavFile, ADataChunkCutShortGivesWhatIsThere) {
  RawWav wav;
  wav.data = {10, 20, 30, 40};
  std::vector<std::uint8_t> bytes = wav.Bytes();
  // The header still promises 4 bytes while 3 are left; the decoder goes by what is there.
  bytes.resize(bytes.size() - 1);
  PcmSound sound;
  std::string reason;
  ASSERT_TRUE(platform::DecodeWav(bytes, sound, reason));
  EXPECT_EQ(sound.data, (std::vector<std::uint8_t>{10, 20, 30}));
}

TEST(PcmConversion, GoingDownAveragesAndGoingUpInterpolates) {
  // A one-bit stream flipping at every sample averages to silence at a quarter rate.
  const std::vector<float> flipping = {1, -1, 1, -1, 1, -1, 1, -1};
  // Each output value covers four inputs, (1 - 1 + 1 - 1) / 4 = 0, and eight inputs give two
  // outputs. Picking every fourth sample would give 1 and 1 instead.
  EXPECT_EQ(platform::Resample(flipping, 4000, 1000), (std::vector<float>{0, 0}));
  const std::vector<float> up = platform::Resample({0.0f, 1.0f}, 1000, 2000);
  ASSERT_EQ(up.size(), 4u);
  EXPECT_FLOAT_EQ(up[1], 0.5f);
  EXPECT_FLOAT_EQ(up[2], 1.0f);
  // The length follows the time the sound takes.
  EXPECT_EQ(platform::Resample(std::vector<float>(16000), 800000, 48000).size(), 960u);
}

TEST(PcmConversion, WidthsMapSilenceToSilenceAndKeepTheSign) {
  const PcmSound eight{8000, 8, {0, 64, 128, 255}};
  const PcmSound sixteen = platform::Convert(eight, 8000, 16);
  ASSERT_EQ(sixteen.data.size(), 8u);
  const auto sample = [&](int i) {
    // The two bytes are joined low byte first and then narrowed to 16 signed bits; as a plain int
    // the negative samples would come out positive.
    return static_cast<std::int16_t>(sixteen.data[2 * i] | (sixteen.data[2 * i + 1] << 8));
  };
  EXPECT_EQ(sample(0), -32767);
  EXPECT_LT(sample(1), 0);
  EXPECT_EQ(sample(2), 0);
  // Eight-bit samples are unsigned around 128, so 255 lies 127 steps above silence and 0 lies 128
  // below. The top value therefore stays a little under full scale, about 32511, and gets a lower
  // bound only.
  EXPECT_GT(sample(3), 32000);
  EXPECT_EQ(platform::Convert(sixteen, 8000, 8).data, eight.data);
}

class WavSink : public ::testing::Test {
 protected:
  std::unique_ptr<platform::AudioDevice> Open() {
    auto device = platform::MakeWavAudioDevice(dir_.Path().string(), clock_);
    EXPECT_TRUE(device && device->Opened());
    return device;
  }
  testsupport::ScratchDirectory dir_{"wlaudio"};
  platform::FakeClock clock_;
};

TEST_F(WavSink, EachSoundIsTheNextNumberedFileAndPlaysForItsDuration) {
  // This file must exist before the device is opened: numbering goes on after it with 0008 and
  // leaves it untouched.
  WriteBytes(dir_.Path() / "0007.wav", platform::EncodeWav(Ramp8(8000, 8)));
  auto device = Open();
  ASSERT_TRUE(device->Play(Ramp8(8000, 4000)));  // half a second
  EXPECT_EQ(ReadWav(dir_.Path() / "0008.wav").data, Ramp8(8000, 4000).data);
  // 4000 samples at 8000 per second last 500 ms, so the sound still plays at 499 and is over at
  // 500.
  clock_.Advance(499);
  EXPECT_TRUE(device->Playing());
  clock_.Advance(1);
  EXPECT_FALSE(device->Playing());

  ASSERT_TRUE(device->Play(Ramp8(8000, 8000)));
  clock_.Advance(100);
  device->Stop();
  EXPECT_FALSE(device->Playing());
  // Stopping after 100 ms ends the playing but keeps the file, so 0009 is in the list.
  EXPECT_EQ(testsupport::FileNames(dir_.Path()),
            (std::set<std::string>{"0007.wav", "0008.wav", "0009.wav"}));
}

TEST_F(WavSink, RecordingTakesTheInputFileAsFastAsTheClockRuns) {
  PcmSound input{16000, 16, std::vector<std::uint8_t>(2 * 16000, 0)};  // one second
  WriteBytes(dir_.Path() / "input.wav", platform::EncodeWav(input));
  auto device = Open();
  ASSERT_TRUE(device->StartCapture(8000, 8, 1 << 20));
  clock_.Advance(250);
  EXPECT_TRUE(device->Capturing());
  device->Stop();  // a key: what came in so far is kept
  clock_.Advance(500);
  const PcmSound taken = device->TakeCapture();
  EXPECT_EQ(taken.rate, 8000);
  EXPECT_EQ(taken.bits, 8);
  // 250 ms at 8000 per second are 2000 bytes, and 16-bit silence, 0, becomes 128 in 8 bits. The
  // 500 ms after Stop add nothing.
  EXPECT_EQ(taken.data, std::vector<std::uint8_t>(2000, 128));

  // Left alone, a recording ends with the input or with the buffer.
  for (const auto& [maxBytes, expected] : {std::pair{1u << 20, 8000u}, std::pair{3000u, 3000u}}) {
    ASSERT_TRUE(device->StartCapture(8000, 8, maxBytes));
    clock_.Advance(1500);
    EXPECT_FALSE(device->Capturing());
    EXPECT_EQ(device->TakeCapture().data.size(), expected);
  }
}

TEST_F(WavSink, RecordingWithoutAnInputFileDoesNotStart) {
  auto device = Open();
  EXPECT_FALSE(device->StartCapture(11000, 8, 1000));
  EXPECT_FALSE(device->Capturing());
  // An input file that exists but is no WAV file is refused just like a missing one.
  WriteBytes(dir_.Path() / "input.wav", {'n', 'o', 'p', 'e'});
  EXPECT_FALSE(device->StartCapture(11000, 8, 1000));
}

TEST_F(WavSink, ATonePlaysItsFrequencyForItsTimeAndThenReturns) {
  auto device = Open();
  const std::int64_t before = clock_.NowMs();
  device->PlayTone(441, 100);
  EXPECT_GE(clock_.NowMs() - before, 100);
  EXPECT_FALSE(device->Playing());
  const PcmSound tone = ReadWav(dir_.Path() / "0001.wav");
  EXPECT_EQ(tone.DurationMs(), 100);
  int periods = 0;
  for (std::size_t i = 1; i < tone.data.size(); ++i) periods += tone.data[i] > tone.data[i - 1];
  EXPECT_EQ(periods, 44);  // 44.1 periods in 100 ms, counting rising edges after the first
  std::set<std::uint8_t> levels(tone.data.begin(), tone.data.end());
  // With two levels the tone rises once in each period, which is what lets the count of rises
  // above stand for periods.
  EXPECT_EQ(levels.size(), 2u);
}

TEST(NullDevice, PlaysNothingButTonesKeepTheirTime) {
  platform::FakeClock clock;
  auto device = platform::MakeNullAudioDevice(clock);
  EXPECT_FALSE(device->Opened());
  EXPECT_FALSE(device->Play(Ramp8(8000, 100)));
  EXPECT_FALSE(device->StartCapture(8000, 8, 100));
  device->PlayTone(1000, 100);
  // The tone is silent but still takes its 100 ms, so a caller that relies on tones for its timing
  // runs at the same pace without sound.
  EXPECT_EQ(clock.NowMs(), 100);
}

TEST(AudioChoice, TheEnvironmentValueChoosesTheDevice) {
  using Kind = platform::AudioChoice::Kind;
  const struct {
    const char* value;
    Kind kind;
    const char* directory;
  } cases[] = {{nullptr, Kind::kSoundCard, ""},      {"", Kind::kSoundCard, ""},
               {"portaudio", Kind::kSoundCard, ""},  {"none", Kind::kNone, ""},
               {"wav:/tmp/x", Kind::kWav, "/tmp/x"}, {"wav:", Kind::kWav, "."}};
  for (const auto& c : cases) {
    const platform::AudioChoice choice = platform::ParseAudioChoice(c.value);
    // Sending a null char pointer to a stream is undefined, so the unset case gets a word of its
    // own.
    EXPECT_EQ(choice.kind, c.kind) << (c.value ? c.value : "unset");
    EXPECT_EQ(choice.directory, c.directory);
  }
}

TEST(AudioChoice, WhatCannotOpenLeavesTheNullDevice) {
  testsupport::ScratchDirectory dir{"wlaudio"};
  // A plain file stands where the path needs a directory, so plain/sub cannot be created, whatever
  // rights the user has.
  std::ofstream("plain") << "x";
  platform::FakeClock clock;
  EXPECT_FALSE(
      platform::OpenAudioDevice({platform::AudioChoice::Kind::kWav, "plain/sub"}, clock)->Opened());
  EXPECT_FALSE(
      platform::OpenAudioDevice({platform::AudioChoice::Kind::kNone, ""}, clock)->Opened());
}

// The sound system is asked for its card as at start: whether or not the machine has one,
// nothing may land on the terminal (stderr) and a device comes back.
TEST(AudioChoice, TheSoundCardIsOpenedQuietly) {
  testsupport::ScratchDirectory dir{"wlaudio"};
  // The redirection works on the descriptor, so it also catches text that a library writes without
  // going through this program's streams. Flushing first keeps earlier buffered output from
  // landing in the file.
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int capture = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(capture, STDERR_FILENO);
  platform::FakeClock clock;
  {
    auto device = platform::OpenAudioDevice({platform::AudioChoice::Kind::kSoundCard, ""}, clock);
    ASSERT_NE(device, nullptr);
    if (device->Opened()) {
      EXPECT_TRUE(device->Play(Ramp8(8000, 80)));
      device->Stop();
    } else {
      EXPECT_FALSE(device->Play(Ramp8(8000, 80)));
    }
  }
  // The device is already destroyed here, so messages from closing it count too. This flush must
  // come before the old descriptor is put back, or buffered text would miss the file.
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(capture);
  EXPECT_EQ(std::filesystem::file_size("stderr.txt"), 0u);
}

}  // namespace
