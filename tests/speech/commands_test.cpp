// The "Sprache" commands on a real box: playing, the walk over all cards, recording,
// renaming, deleting and listing sample files.
#include <gtest/gtest.h>

#include "cardform/box_fixture.h"
#include "platform/audio.h"
#include "speech/sound_files.h"
#include "speech/speech.h"
#include "speech/sprfile.h"
#include "speech/vocfile.h"
#include "tui/dialog_snapshots.h"

namespace {

using dialog_test::kLook;
namespace key = tui::key;

// Builds an SPR image: a zeroed header, dataBytes of one value and a zeroed trailer. Each data
// byte holds eight one-bit samples, so SprFile(2, 0xFF) is 16 ones and SprFile(4, 0x00) is 32
// zeros.
std::vector<std::uint8_t> SprFile(std::size_t dataBytes, std::uint8_t fill) {
  std::vector<std::uint8_t> file(speech::kSprHeaderSize, 0);
  file.insert(file.end(), dataBytes, fill);
  file.insert(file.end(), speech::kSprTrailerSize, 0);
  return file;
}

using dialog_test::SnapshotsShow;

// Runs the commands against a real box, with a WAV sink as the sound device. A test queues waits
// and keys in Term() before it calls a command, since the command reads them while it runs;
// afterwards it checks the recorded screens, the files on disk and the stored card. An empty
// script at the end shows that the command asked as often as expected.
class SampleCommands : public cardform::BoxFixture {
 protected:
  void SetUp() override {
    BoxFixture::SetUp();
    std::filesystem::create_directory("snd");
    sound_ = platform::MakeWavAudioDevice("snd", Term().Clock());
    // Only a plain pointer is handed over; sound_ keeps the device, so TearDown has to take the
    // pointer back before the fixture goes.
    platform::SetAudio(sound_.get());
    // Output 1 is the speaker and 2 the sound card; 0 would switch that kind of sample off.
    session_.settings.sprOutput = 1;
    session_.settings.vocOutput = 2;
    // With articles off, a WAV holds just the word's own sample. The F9 test switches them on
    // again.
    session_.settings.SetTraining(session::kSpeakArticles, false);
    dialog_test::RecordScreens();
  }
  void TearDown() override {
    platform::SetAudio(nullptr);
    BoxFixture::TearDown();
  }

  // Stores a card under its word; an empty spr or voc means that the card has no sample of that
  // kind. The ASSERT leaves only this helper, not the calling test, though the test is still
  // marked as failed.
  void AddCard(const std::string& word, const std::string& spr, const std::string& voc) {
    cardbox::CardRecord card;
    card.Vokabel = word;
    card.Voicemaker = spr;
    card.Soundblaster = voc;
    cardbox::WriteCard(session_.box.files, card, word, true);
    ASSERT_TRUE(store::StoreOK) << word;
  }

  // The sounds played so far, oldest first.
  std::vector<platform::PcmSound> Played() const {
    std::vector<platform::PcmSound> sounds;
    // The sink numbers its files without gaps, so the first missing number ends the list: after
    // three sounds, 0004.wav is not there. The count runs on over the whole test and does not
    // start again with each command.
    for (int i = 1;; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "snd/%04d.wav", i);
      if (!std::filesystem::exists(name)) return sounds;
      sounds.push_back(speechtest::ReadWav(name));
    }
  }

  std::unique_ptr<platform::AudioDevice> sound_;
};

TEST_F(SampleCommands, F9PlaysTheArticlesSampleFromTheBoxFirst) {
  speechtest::WriteBytes("DER.SPR", SprFile(2, 0xFF));   // 16 ones
  speechtest::WriteBytes("HUND.SPR", SprFile(4, 0x00));  // 32 zeros
  AddCard("der", "DER", "");
  AddCard("der Hund", "HUND", "");
  Show("der Hund");
  session_.settings.SetTraining(session::kSpeakArticles, true);
  // Gives the sound time to run out: 48 samples at 20000 Hz take 2.4 ms.
  Term().Wait(20);
  speech::PlaySample(session_);
  ASSERT_EQ(Played().size(), 1u);
  // One WAV with 16 + 32 = 48 samples: article and word are joined before playing, not played one
  // after the other.
  EXPECT_EQ(Played()[0].Samples(), 48u);
  // Ones lie above the midpoint 128 and zeros below it. Index 15 is the article's last sample and
  // 16 the word's first, so this pair pins both the order and the seam.
  EXPECT_GT(Played()[0].data[15], 128);
  EXPECT_LT(Played()[0].data[16], 128);
  EXPECT_EQ(session_.card.Vokabel, "der Hund");  // the current card stays
}

// The walk goes through the cards by word and asks after each sample. Birne has none and is passed
// over without a question. W repeats Apfel, N goes on to Kirsche and A ends there, so Pflaume is
// never heard.
TEST_F(SampleCommands, AllSamplesPlayCardByCardWithAgainNextAndEnd) {
  speechtest::WriteBytes("APFEL.SPR", SprFile(2, 0x0F));
  speechtest::WriteBytes("KIRSCHE.VOC",
                         speech::WriteVoc({10000, 8, std::vector<std::uint8_t>(20, 9)}));
  speechtest::WriteBytes("PFLAUME.SPR", SprFile(2, 0x0F));
  AddCard("Apfel", "APFEL", "");
  AddCard("Birne", "", "");
  AddCard("Kirsche", "", "KIRSCHE");
  AddCard("Pflaume", "PFLAUME", "");
  Show("Birne");
  // Apfel again, then on; Kirsche: the end.
  Term().Wait(kLook).Key('W').Wait(kLook).Key('N').Wait(kLook).Key('A');
  speech::PlayAllSamples(session_);
  const std::vector<platform::PcmSound> played = Played();
  ASSERT_EQ(played.size(), 3u);
  // The rates tell the sounds apart: Apfel twice as SPR, then Kirsche's VOC at its own 10000 Hz.
  EXPECT_EQ(played[0].rate, speech::kSprRecordedRate);
  EXPECT_EQ(played[1].rate, speech::kSprRecordedRate);
  EXPECT_EQ(played[2].rate, 10000);
  EXPECT_TRUE(SnapshotsShow("Nächste sprechen"));
  // The walk visits other cards but must leave the user on the one it started from, in the session
  // as well as on the form.
  EXPECT_EQ(session_.card.Vokabel, "Birne");
  EXPECT_EQ(WordOnForm().substr(0, 5), "Birne");
  EXPECT_TRUE(Term().ScriptEmpty());

  // Esc at the question ends the walk as well.
  Term().Wait(kLook).Key(key::kEsc);
  speech::PlayAllSamples(session_);
  // The second walk starts at Apfel again and adds one sound to the three before.
  EXPECT_EQ(Played().size(), 4u);
}

// The VOC file is asked about first, then the SPR file. The card's "haus" has to find both
// haus.voc and HAUS.SPR, while the question shows the name in capitals.
TEST_F(SampleCommands, DeletingAsksForEachFileAndEscStops) {
  speechtest::WriteBytes("haus.voc", {1});
  speechtest::WriteBytes("HAUS.SPR", {2});
  AddCard("Haus", "haus", "haus");
  Show("Haus");
  // Only one key is queued: Esc at the first question must also drop the question about the SPR
  // file.
  Term().Wait(kLook).Key(key::kEsc);
  speech::DeleteCardSamples(session_);
  EXPECT_TRUE(SnapshotsShow("Datei \"HAUS.VOC\" löschen?"));
  EXPECT_TRUE(std::filesystem::exists("haus.voc"));
  EXPECT_EQ(Stored("Haus").Soundblaster, "haus");

  // J deletes the VOC file and N keeps the SPR file, so each answer counts for its own file alone.
  Term().Key('J').Wait(kLook).Key('N');
  speech::DeleteCardSamples(session_);
  EXPECT_TRUE(SnapshotsShow("Datei \"HAUS.SPR\" löschen?"));
  EXPECT_FALSE(std::filesystem::exists("haus.voc"));
  EXPECT_TRUE(std::filesystem::exists("HAUS.SPR"));
  EXPECT_EQ(Stored("Haus").Soundblaster, "");
  EXPECT_EQ(Stored("Haus").Voicemaker, "haus");
  // The card in the session must lose the name too, not just the stored one; otherwise the next
  // call would ask about a file that is gone.
  EXPECT_EQ(session_.card.Soundblaster, "");

  // The VOC name is gone from the card, so the SPR file is the only question left and one key is
  // enough.
  Term().Key('J');
  speech::DeleteCardSamples(session_);
  EXPECT_FALSE(std::filesystem::exists("HAUS.SPR"));
  Term().Wait(kLook).Key(key::kEnter);
  speech::DeleteCardSamples(session_);
  EXPECT_TRUE(SnapshotsShow("Es sind keine Samples in der Karte eingetragen"));
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SampleCommands, RenamingMovesTheFileAndTheCardsName) {
  speechtest::WriteBytes("ALT.VOC", {1});
  speechtest::WriteBytes("DA.VOC", {2});
  AddCard("Haus", "", "alt");
  Show("Haus");
  // Onto a file that is there: refused, nothing changes.
  Term().Wait(kLook).Key(key::kCtrlY).Type("da").Key(key::kEnter).Wait(kLook).Key(key::kEnter);
  speech::RenameCardSamples(session_);
  EXPECT_TRUE(SnapshotsShow("Neuer Name für \"ALT.VOC\""));
  EXPECT_TRUE(SnapshotsShow("Datei \"DA.VOC\" ist bereits vorhanden"));
  EXPECT_EQ(Stored("Haus").Soundblaster, "alt");

  // The new name is free, so no message follows and nothing is queued after the Enter in the name
  // field.
  Term().Key(key::kCtrlY).Type("neu").Key(key::kEnter);
  speech::RenameCardSamples(session_);
  EXPECT_FALSE(std::filesystem::exists("ALT.VOC"));
  // The byte 1 was written to ALT.VOC, so this is the old file under its new name.
  EXPECT_EQ(speechtest::ReadBytes("NEU.VOC"), std::vector<std::uint8_t>{1});
  EXPECT_EQ(Stored("Haus").Soundblaster, "neu");
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SampleCommands, RecordingTakesItsNameInTheFormOrInABox) {
  // One second of a steady level, longer than either recording below, so it is the key that ends
  // them and not the end of the input.
  speechtest::WriteBytes("snd/input.wav",
                         platform::EncodeWav({8000, 8, std::vector<std::uint8_t>(8000, 160)}));
  AddCard("Haus", "", "");
  AddCard("Maus", "", "");
  Show("Haus");
  // A link planted under the recording's temporary name is replaced, not written through.
  speechtest::WriteBytes("snd/elsewhere", {7});
  std::filesystem::create_symlink("snd/elsewhere", "HAUS.$$$");
  // In the card form: the name field, the start message, 200 ms, a key.
  Term().Wait(kLook).Type("haus").Key(key::kEnter);
  Term().Wait(kLook).Key(key::kEnter).Wait(200).Key('x');
  speech::RecordCardSample(session_);
  EXPECT_TRUE(SnapshotsShow("Name der VOC-Datei für die Aufnahme eingeben."));
  EXPECT_EQ(Stored("Haus").Soundblaster, "haus");
  const auto haus = speech::ReadVoc(speechtest::ReadBytes("HAUS.VOC"), 1 << 20);
  ASSERT_TRUE(haus.Ok());
  // 200 ms at 11000 Hz are 2200 samples, although the input came in at 8000 Hz.
  EXPECT_EQ(haus.sound.data.size(), 11000u * 200 / 1000);
  EXPECT_EQ(speechtest::ReadBytes("snd/elsewhere"), std::vector<std::uint8_t>{7});
  // symlink_status looks at the link itself; a plain exists() would follow it to its target.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("HAUS.$$$")));

  // Without the form: the input box.
  Show("Maus");
  cardform::CloseCardForm();
  // The form's longer prompt begins with the same words as the input box's, so an old screen would
  // satisfy the check below.
  dialog_test::Snapshots().clear();
  Term().Wait(kLook).Type("maus").Key(key::kEnter);
  Term().Wait(kLook).Key(key::kEnter).Wait(100).Key('x');
  speech::RecordCardSample(session_);
  EXPECT_TRUE(SnapshotsShow("Name der VOC-Datei"));
  EXPECT_EQ(Stored("Maus").Soundblaster, "maus");
  EXPECT_TRUE(std::filesystem::exists("MAUS.VOC"));
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SampleCommands, WithoutASoundDeviceRecordingAndTheStartSayWhy) {
  const auto silent = platform::MakeNullAudioDevice(Term().Clock());
  platform::SetAudio(silent.get());
  AddCard("Haus", "", "");
  Show("Haus");
  Term().Wait(kLook).Key(key::kEnter);
  speech::RecordCardSample(session_);
  EXPECT_TRUE(
      SnapshotsShow("Keine Tonausgabe: PortAudio fand kein Audiogerät, oder es ist belegt."));
  dialog_test::Snapshots().clear();
  Term().Wait(kLook).Key(key::kEnter);
  // SetUp chose the sound card for VOC samples, which is why the missing device is reported here.
  speech::CheckVoiceDriverAtStart(session_.settings);
  EXPECT_TRUE(SnapshotsShow("Es konnte keine Tonausgabe geöffnet werden!"));
  EXPECT_TRUE(SnapshotsShow("o Wortlux mit WORTLUX_AUDIO=none starten."));
  // On the speaker setting no sound card is asked for. The script is empty by now, so a dialog
  // would have no key to close it.
  session_.settings.vocOutput = 1;
  speech::CheckVoiceDriverAtStart(session_.settings);  // nothing to say, nothing waits
  EXPECT_FALSE(speech::SoundCardDriverReady());
  EXPECT_TRUE(Term().ScriptEmpty());
}

// WORTLUX_AUDIO=none: the user asked for no sound, so neither the start nor a recording
// says a word about it.
TEST_F(SampleCommands, ChosenSilenceIsNeverMentioned) {
  // The second argument marks the silence as chosen; the test above leaves it out and gets the
  // messages.
  const auto silenced = platform::MakeNullAudioDevice(Term().Clock(), true);
  platform::SetAudio(silenced.get());
  AddCard("Haus", "", "");
  Show("Haus");
  // No keys are queued for either call, so both have to return without a dialog.
  speech::RecordCardSample(session_);
  speech::CheckVoiceDriverAtStart(session_.settings);
  // This word occurs in both messages of the test above, so one search covers the recording and
  // the start.
  EXPECT_FALSE(SnapshotsShow("Tonausgabe"));
  EXPECT_FALSE(speech::SoundCardDriverReady());
  EXPECT_TRUE(Term().ScriptEmpty());
}

TEST_F(SampleCommands, AllSampleFilesAreListedVocFirst) {
  speechtest::WriteBytes("EINS.VOC", {1});
  speechtest::WriteBytes("ZWEI.SPR", {2});
  // One Esc for each of two screens, the VOC files and then the SPR files.
  Term().Wait(kLook).Key(key::kEsc).Wait(kLook).Key(key::kEsc);
  speech::ListAllSamples(session_);
  ASSERT_GE(dialog_test::Snapshots().size(), 2u);
  EXPECT_NE(dialog_test::Snapshots().front().find("EINS.VOC"), std::string::npos);
  // The first screen must not show the SPR file; a single list of both kinds would fail here.
  EXPECT_EQ(dialog_test::Snapshots().front().find("ZWEI.SPR"), std::string::npos);
  EXPECT_NE(dialog_test::Snapshots().back().find("ZWEI.SPR"), std::string::npos);
  EXPECT_TRUE(SnapshotsShow("Welche Sprachdateien?"));
}

}  // namespace
