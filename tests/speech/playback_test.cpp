// Playing a card's sample on the scripted screen, into the WAV sink.
#include "speech/playback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/cp437.h"
#include "speech/sound_files.h"
#include "speech/sprfile.h"
#include "speech/vocfile.h"
#include "support/scratch_directory.h"
#include "tui/dialog_snapshots.h"
#include "tui/keys.h"
#include "tui/testing/scripted_terminal.h"

namespace {

using dialog_test::kLook;
using speech::SampleType;
using tui::testing::ScreenRow;

// Header and trailer are zeros and add no sound: the samples played come from dataBytes alone,
// eight to a byte.
std::vector<std::uint8_t> SprFile(std::size_t dataBytes, std::uint8_t fill) {
  std::vector<std::uint8_t> file(speech::kSprHeaderSize, 0);
  file.insert(file.end(), dataBytes, fill);
  file.insert(file.end(), speech::kSprTrailerSize, 0);
  return file;
}

// Leaving out voc gives a card with an SPR sample only.
cardbox::CardRecord Card(const std::string& word, const std::string& spr,
                         const std::string& voc = "") {
  cardbox::CardRecord card;
  card.Vokabel = word;
  card.Voicemaker = spr;
  card.Soundblaster = voc;
  return card;
}

using dialog_test::SnapshotsShow;

// Both outputs on the speaker, articles not spoken.
session::Settings Defaults() {
  session::Settings settings;
  settings.sprOutput = 1;
  settings.vocOutput = 1;
  settings.SetTraining(session::kSpeakArticles, false);
  return settings;
}

// Plays cards without a box on disk: box_ stands in for it when the article's card is looked up.
// The sink and the key script share one clock, so a scripted Wait is also the time in which a
// sound runs out, and a test has to queue enough of it before it calls Play.
class Playback : public ::testing::Test {
 protected:
  Playback() {
    device_ = platform::MakeWavAudioDevice("out", screen_.Term().Clock());
    platform::SetAudio(device_.get());
    dialog_test::RecordScreens();
  }
  ~Playback() override { platform::SetAudio(nullptr); }

  // Takes the name from the field that belongs to the type, SPR from Voicemaker and VOC from
  // Soundblaster, and plays it with the current settings_.
  void Play(const cardbox::CardRecord& card, SampleType type) {
    std::string name = type == SampleType::kSpr ? card.Voicemaker : card.Soundblaster;
    speech::PlayCardSample(card, name, type, settings_,
                           [this](const std::string& word, auto& found) {
                             // The lookup reports a word without a card by returning false and
                             // leaves found untouched.
                             const auto it = box_.find(word);
                             if (it == box_.end()) return false;
                             found = it->second;
                             return true;
                           });
  }

  std::vector<platform::PcmSound> Played() const {
    std::vector<platform::PcmSound> sounds;
    // Stops at the first missing number, so the list covers everything since the test began,
    // oldest first.
    for (int i = 1; std::filesystem::exists(WavName(i)); ++i)
      sounds.push_back(speechtest::ReadWav(WavName(i)));
    return sounds;
  }

  static std::string WavName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "out/%04d.wav", i);
    return name;
  }

  // Declared first, so the scratch directory is made before the other members and goes after them.
  testsupport::ScratchDirectory dir_{"wlplay"};
  tui::testing::ScreenTest screen_;
  // Built on screen_'s clock, so it is declared after screen_ and destroyed before it.
  std::unique_ptr<platform::AudioDevice> device_;
  session::Settings settings_ = Defaults();
  std::map<std::string, cardbox::CardRecord> box_;
};

TEST_F(Playback, WhatCannotPlaySaysWhyAndPlaysNothing) {
  std::vector<std::uint8_t> cut = speech::WriteVoc({10000, 8, std::vector<std::uint8_t>(100, 1)});
  // 60 bytes cannot hold the 100 samples that the file announces, which makes it incomplete rather
  // than unknown.
  cut.resize(60);
  speechtest::WriteBytes("KAPUTT.VOC", cut);
  // Two data bytes over the limit are enough to be refused for lack of memory.
  speechtest::WriteBytes("RIESIG.SPR", SprFile(speech::kSprBufferLimit + 2, 0));
  speechtest::WriteBytes("LEER.SPR", {});
  speechtest::WriteBytes("KURZ.SPR", std::vector<std::uint8_t>(10, 0));
  // The file is complete, but a single data byte counts as no sound.
  speechtest::WriteBytes("STILL.SPR", SprFile(1, 0xFF));
  // Each row breaks one thing and names the message it must give: a missing file, names that lead
  // out of the directory, a cut, oversized or short file, and one without sound.
  const struct {
    cardbox::CardRecord card;
    SampleType type;
    const char* message;
  } cases[] = {
      {Card("Haus", "NIX"), SampleType::kSpr,
       "Sample-Datei \"NIX.SPR\" im akt. Verzeichnis nicht vorhanden"},
      {Card("Haus", "../x"), SampleType::kSpr,
       "Sample-Name \"../x\" ist kein Dateiname im akt. Verzeichnis"},
      {Card("Haus", "", "..\\x"), SampleType::kVoc,
       "Sample-Name \"..\\x\" ist kein Dateiname im akt. Verzeichnis"},
      {Card("Haus", "", "KAPUTT"), SampleType::kVoc,
       "Sample-Datei \"KAPUTT.VOC\" ist nicht abspielbar: Datei ist unvollständig"},
      {Card("Haus", "RIESIG"), SampleType::kSpr, "zu wenig Speicher zum Abspielen!"},
      {Card("Haus", "LEER"), SampleType::kSpr,
       "Sample-Datei \"LEER.SPR\" ist nicht abspielbar: Datei ist unvollständig"},
      {Card("Haus", "KURZ"), SampleType::kSpr,
       "Sample-Datei \"KURZ.SPR\" ist nicht abspielbar: Datei ist unvollständig"},
      {Card("Haus", "STILL"), SampleType::kSpr,
       "Sample-Datei \"STILL.SPR\" ist nicht abspielbar: enthält keine Klangdaten"},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so a message from the row before cannot pass for this one.
    dialog_test::Snapshots().clear();
    screen_.Term().Wait(kLook).Key(tui::key::kEnter);
    Play(c.card, c.type);
    EXPECT_TRUE(SnapshotsShow(c.message)) << c.message << "\n" << dialog_test::LastSnapshot();
  }
  EXPECT_TRUE(Played().empty());
}

// A 16-bit sample that sox made from a WAV file plays on the sound card as on the speaker.
TEST_F(Playback, ASoxWrittenSixteenBitVocPlays) {
  std::vector<std::int16_t> tone;
  // 800 samples that swing between two levels, 100 ms at 8000 Hz.
  for (int i = 0; i < 800; ++i) tone.push_back(static_cast<std::int16_t>(i % 2 ? 8000 : -8000));
  speechtest::WriteBytes("SOX.VOC", speechtest::SoxVoc16(8000, 1, tone));
  // The speaker first, then the sound card, so sounds[1] below is the sound card's.
  for (int output : {1, 2}) {
    settings_.vocOutput = output;
    dialog_test::Snapshots().clear();
    screen_.Term().Wait(1000);  // a tenth of a second of sound
    Play(Card("Haus", "", "SOX"), SampleType::kVoc);
    EXPECT_FALSE(SnapshotsShow("nicht abspielbar")) << dialog_test::LastSnapshot();
  }
  const std::vector<platform::PcmSound> sounds = Played();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1].rate, 8000);
  // The trim counts bytes, not samples: 1600 bytes lose 500 at each end, and the 600 left are 300
  // samples of 16 bits.
  EXPECT_EQ(sounds[1].Samples(), 800u - 2 * 500 / 2) << "the card's ends trimmed";
}

// The article is spoken only if the switch is on, the word begins with one, the article has a card
// of its own and that card has a sample of the same kind. Each row after the first lacks one of
// these, and the word must then play alone.
TEST_F(Playback, TheArticlesSamplePlaysFirstWhenTheSwitchIsOn) {
  speechtest::WriteBytes("DER.SPR", SprFile(4, 0xFF));   // 32 ones
  speechtest::WriteBytes("HUND.SPR", SprFile(6, 0x00));  // 48 zeros
  box_["der"] = Card("der", "DER");
  box_["die"] = Card("die", "", "DIE");  // no sample of the same kind
  // ones is the number of samples expected from the article, 4 bytes times 8, or 0 where it stays
  // silent.
  const struct {
    const char* word;
    bool speakArticles;
    std::size_t ones;
  } cases[] = {{"der Hund", true, 32},
               {"der Hund", false, 0},
               {"die Hund", true, 0},
               {"das Hund", true, 0},
               {"Hund", true, 0}};
  std::size_t played = 0;
  for (const auto& c : cases) {
    settings_.SetTraining(session::kSpeakArticles, c.speakArticles);
    screen_.Term().Wait(20);
    Play(Card(c.word, "HUND"), SampleType::kSpr);
    const std::vector<platform::PcmSound> sounds = Played();
    // Each row adds exactly one file, whether or not an article is in front.
    ASSERT_EQ(sounds.size(), ++played) << c.word;
    const platform::PcmSound& sound = sounds.back();
    ASSERT_EQ(sound.Samples(), c.ones + 48) << c.word;
    for (std::size_t i = 0; i < sound.data.size(); ++i) {
      // The first c.ones samples must be high and all others low. With 32 ones, index 31 is still
      // the article and 32 the word.
      ASSERT_EQ(sound.data[i] > 128, i < c.ones) << c.word << " sample " << i;
    }
  }
}

TEST_F(Playback, AnArticleAndWordTooLongTogetherPlayAsMuchAsFits) {
  // 60000 + 10000 bytes exceed the 65536 of the buffer, so only the word's first 5536 bytes fit
  // behind the article.
  speechtest::WriteBytes("DER.SPR", SprFile(60000, 0xFF));
  speechtest::WriteBytes("HUND.SPR", SprFile(10000, 0x00));
  box_["der"] = Card("der", "DER");
  settings_.SetTraining(session::kSpeakArticles, true);
  // 64 KiB less the two trimmed ends, 8 samples a byte, at 20000 Hz: under 26 s.
  screen_.Term().Wait(kLook).Key(tui::key::kEnter).Wait(26000);
  Play(Card("der Hund", "HUND"), SampleType::kSpr);
  EXPECT_TRUE(SnapshotsShow("Vokabel paßt mit Artikel/Inf. nicht komplett in den Speicher"));
  ASSERT_EQ(Played().size(), 1u);
  // The joined sample is cut to the limit first and trimmed once afterwards. Trimming each part
  // before joining would leave 59000 + 9000 bytes, still too many, and the result would be the
  // full limit.
  EXPECT_EQ(Played()[0].Samples(), (speech::kSprBufferLimit - 1000) * 8);
}

// The trim makes a jump at its threshold: 1000 bytes stay whole and give 8000 samples, while 1002
// bytes lose 500 at each end and keep 2, which is 16 samples.
TEST_F(Playback, OnlySamplesOverAThousandBytesAreTrimmed) {
  for (const auto& [bytes, samples] : {std::pair{1000u, 8000u}, std::pair{1002u, 16u}}) {
    speechtest::WriteBytes("WORT.SPR", SprFile(bytes, 0x0F));
    // The longer sample takes 400 ms at 20000 Hz.
    screen_.Term().Wait(500);
    Play(Card("Wort", "WORT"), SampleType::kSpr);
    EXPECT_EQ(Played().back().Samples(), samples) << bytes;
  }
}

TEST_F(Playback, AKeyStopsThePlaybackAndTheFooterSaysWhatIsGoingOn) {
  // Two seconds on the sound card, one and a half on the speaker.
  speechtest::WriteBytes("LANG.VOC",
                         speech::WriteVoc({10000, 8, std::vector<std::uint8_t>(20000, 200)}));
  speechtest::WriteBytes("LANG.SPR", SprFile(3750, 0x33));
  // Playing borrows the bottom row for its footer; this copy shows whether the row is put back.
  const std::string before = ScreenRow(25);
  // A key stops the sound in all three rows, though only the sound card's footer says so.
  const struct {
    SampleType type;
    int vocOutput;
    const char* footer;
  } cases[] = {{SampleType::kVoc, 2, "Ausgabe der Vokabel... │ Taste = Stop"},
               {SampleType::kVoc, 1, "Ausgabe der Vokabel... │ Warten..."},
               {SampleType::kSpr, 1, "Ausgabe der Vokabel... │ Warten..."}};
  for (const auto& c : cases) {
    settings_.vocOutput = c.vocOutput;
    dialog_test::Snapshots().clear();
    // The key comes after 300 ms, while each of these samples would run for more than a second.
    screen_.Term().Wait(300).Key('x');
    const std::int64_t start = screen_.Term().Clock().NowMs();
    Play(Card("lang", "LANG", "LANG"), c.type);
    // Time is measured on the script's clock, so the limit does not depend on how fast the machine
    // is.
    EXPECT_LT(screen_.Term().Clock().NowMs() - start, 400) << c.footer;
    EXPECT_FALSE(device_->Playing());
    EXPECT_FALSE(tui::Keys().KeyPressed());  // the key was used up
    EXPECT_TRUE(SnapshotsShow(c.footer)) << dialog_test::LastSnapshot();
    EXPECT_EQ(ScreenRow(25), before);
  }
  EXPECT_EQ(Played().size(), 3u);
}

TEST_F(Playback, WithoutASoundDeviceNothingWaitsAndTheSoundCardIsUnavailable) {
  const auto silent = platform::MakeNullAudioDevice(screen_.Term().Clock());
  platform::SetAudio(silent.get());
  // Long enough to need a wait on a real device; on the silent one Play has to return at once.
  speechtest::WriteBytes("WORT.SPR", SprFile(4000, 0x0F));
  speechtest::WriteBytes("WORT.VOC",
                         speech::WriteVoc({10000, 8, std::vector<std::uint8_t>(20000, 200)}));
  // Nothing in the key script: a wait would end the test.
  Play(Card("Wort", "WORT", "WORT"), SampleType::kSpr);
  // On the sound card setting the missing device is reported, and the one Enter queued closes that
  // message.
  settings_.vocOutput = 2;
  screen_.Term().Wait(kLook).Key(tui::key::kEnter);
  Play(Card("Wort", "WORT", "WORT"), SampleType::kVoc);
  EXPECT_TRUE(
      SnapshotsShow("Keine Tonausgabe: PortAudio fand kein Audiogerät, oder es ist belegt."));
  EXPECT_TRUE(screen_.Term().ScriptEmpty());
}

// SPR wins when both samples could play. With its output off, the VOC sample takes its place; a
// VOC name whose own output is off is not found. A name of blanks counts as none, yet a chosen
// name is handed back as it stands, blanks included.
TEST(CardSamples, TheVoicemakerSampleComesFirstWhereItsOutputIsOn) {
  const struct {
    int spr, voc;
    cardbox::CardRecord card;
    bool found;
    const char* name;
  } cases[] = {
      {1, 1, Card("a", "SPR", "VOC"), true, "SPR"}, {0, 1, Card("a", "SPR", "VOC"), true, "VOC"},
      {1, 0, Card("a", "", "VOC"), false, ""},      {1, 1, Card("a", "  ", " VOC "), true, " VOC "},
      {1, 1, Card("a", "", ""), false, ""},
  };
  for (const auto& c : cases) {
    session::Settings settings;
    settings.sprOutput = c.spr;
    settings.vocOutput = c.voc;
    std::string name;
    SampleType type;
    EXPECT_EQ(speech::ChooseCardSample(c.card, settings, name, type), c.found);
    // Where nothing is chosen, the name must still be empty.
    EXPECT_EQ(name, c.name);
  }
}

}  // namespace
