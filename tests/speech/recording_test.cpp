// Recording a Sound Blaster sample on the scripted screen, from the WAV sink's input.
#include "speech/recording.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "speech/sound_files.h"
#include "speech/vocfile.h"
#include "support/directory_files.h"
#include "support/scratch_directory.h"
#include "tui/dialog_snapshots.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

using dialog_test::kLook;
using dialog_test::SnapshotsShow;

// Records from snd/input.wav, which the sink takes as its microphone, while beeps go to numbered
// files beside it. A test writes the input with Microphone, queues the keys and then records;
// without that input there is no microphone.
class Recording : public ::testing::Test {
 protected:
  Recording() {
    // Needed before Microphone can write its file there.
    std::filesystem::create_directory("snd");
    device_ = platform::MakeWavAudioDevice("snd", screen_.Term().Clock());
    platform::SetAudio(device_.get());
    dialog_test::RecordScreens();
  }
  ~Recording() override { platform::SetAudio(nullptr); }

  // The microphone: ms of a steady level at 8000 Hz.
  void Microphone(int ms) {
    // 8000 Hz at 8 bits are 8 bytes a millisecond, so 1000 ms are 8000 bytes.
    speechtest::WriteBytes("snd/input.wav",
                           platform::EncodeWav({8000, 8, std::vector<std::uint8_t>(8 * ms, 170)}));
  }

  speech::VocSound Recorded(const std::string& file) {
    return speech::ReadVoc(speechtest::ReadBytes(file), 1 << 24);
  }

  // The first member, so that the files of the test land in the scratch directory and it outlives
  // the device.
  testsupport::ScratchDirectory dir_{"wlrecord"};
  tui::testing::ScreenTest screen_;
  std::unique_ptr<platform::AudioDevice> device_;
};

TEST_F(Recording, AKeyEndsTheRecordingAndTheFileReadsBackWithItsRateAndLength) {
  Microphone(1000);
  // The start message, then 400 ms of recording until a key.
  screen_.Term().Wait(kLook).Key(tui::key::kEnter).Wait(400).Key('x');
  ASSERT_TRUE(speech::RecordVocFile("haus", 8000));
  const speech::VocSound voc = Recorded("HAUS.VOC");
  ASSERT_TRUE(voc.Ok());
  EXPECT_EQ(voc.sound.rate, 8000);
  // 400 ms times 8 samples are 3200. The input holds a full second, so the key ended the
  // recording; at equal rates the level 170 comes through unchanged.
  EXPECT_EQ(voc.sound.data, std::vector<std::uint8_t>(3200, 170));
  EXPECT_TRUE(SnapshotsShow("Aufnahmestart mit Taste"));
  // Text and key hint take 23 and 14 columns of the 80, which leaves 43 blanks between them. The
  // numbers are columns, since the bar is more than one byte in UTF-8.
  const std::string footer =
      "Aufnahme der Vokabel..." + std::string(80 - 23 - 14, ' ') + "│ Taste = Stop";
  EXPECT_TRUE(SnapshotsShow(footer)) << dialog_test::LastSnapshot();
  // A beep before and after: 1000 Hz for 100 ms.
  for (const char* beep : {"snd/0001.wav", "snd/0002.wav"}) {
    EXPECT_EQ(speechtest::ReadWav(beep).DurationMs(), 100);
  }
  // The recording goes through a temporary name, which must be gone once the file is complete.
  EXPECT_FALSE(std::filesystem::exists("HAUS.$$$"));
}

TEST_F(Recording, ARecordingLeftAloneEndsWithItsInput) {
  Microphone(200);
  // No key after the start, only more time than the 200 ms of input.
  screen_.Term().Wait(kLook).Key(tui::key::kEnter).Wait(1000);
  // The blanks around the name are dropped, so the file is HUND.VOC.
  ASSERT_TRUE(speech::RecordVocFile(" Hund ", 11000));
  const speech::VocSound voc = Recorded("HUND.VOC");
  ASSERT_TRUE(voc.Ok());
  // A VOC block stores its rate as one byte, 256 - 1000000 / rate. For 11000 the divisor is
  // rounded to 91, and 1000000 / 91 gives 10989.
  EXPECT_EQ(voc.sound.rate, 10989);  // the nearest rate a block can name
  // Sampling itself runs at the rate asked for: 200 ms at 11000 Hz are 2200 samples.
  EXPECT_EQ(voc.sound.data.size(), 2200u);
}

TEST_F(Recording, AnExistingSampleIsOnlyReplacedOnJa) {
  Microphone(100);
  const std::vector<std::uint8_t> old = speech::WriteVoc({8000, 8, {1, 2, 3}});
  speechtest::WriteBytes("alt.voc", old);
  // Esc has to mean the same as N here. The cast gives both list elements one type, which the loop
  // needs.
  for (unsigned char answer : {static_cast<unsigned char>('N'), tui::key::kEsc}) {
    screen_.Term().Wait(kLook).Key(answer);
    EXPECT_FALSE(speech::RecordVocFile("ALT", 8000));
    EXPECT_EQ(speechtest::ReadBytes("alt.voc"), old);
  }
  EXPECT_TRUE(SnapshotsShow("Bestehendes Sample überspielen?"));
  EXPECT_FALSE(std::filesystem::exists("snd/0001.wav"));  // no beep: nothing started

  // J answers the question, and only then does the start message appear with its own Enter.
  screen_.Term().Key('J').Wait(kLook).Key(tui::key::kEnter).Wait(500);
  ASSERT_TRUE(speech::RecordVocFile("ALT", 8000));
  // The file keeps the name it had on disk.
  EXPECT_EQ(testsupport::FileNames("."), (std::set<std::string>{"alt.voc", "snd"}));
  // All 100 ms of input are there, 800 samples in place of the old three.
  EXPECT_EQ(Recorded("alt.voc").sound.data.size(), 800u);
}

TEST_F(Recording, WhatCannotBeRecordedSaysWhy) {
  // A name of blanks is treated like an empty one.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"", "Sample braucht zur Aufnahme einen DOS-Namen!"},
               {"   ", "Sample braucht zur Aufnahme einen DOS-Namen!"},
               {"../x", "Sample-Name \"../x\" ist kein Dateiname im akt. Verzeichnis"}};
  for (const auto& c : cases) {
    dialog_test::Snapshots().clear();
    screen_.Term().Wait(kLook).Key(tui::key::kEnter);
    EXPECT_FALSE(speech::RecordVocFile(c.name, 8000));
    EXPECT_TRUE(SnapshotsShow(c.message)) << c.message;
  }
  // No microphone: the start message, then the reason.
  dialog_test::Snapshots().clear();
  // Microphone is not called in this test, so there is no input file. The lack shows only after
  // the start message, hence two Enters.
  screen_.Term().Wait(kLook).Key(tui::key::kEnter).Wait(kLook).Key(tui::key::kEnter);
  EXPECT_FALSE(speech::RecordVocFile("STUMM", 8000));
  EXPECT_TRUE(SnapshotsShow("Aufnahme nicht möglich: kein Aufnahmegerät gefunden"));
  // A failed recording leaves neither STUMM.VOC nor its temporary file.
  EXPECT_EQ(testsupport::FileNames("."), std::set<std::string>{"snd"});
}

}  // namespace
