/*
 * Turns a sample name from a card into sound. The name is trimmed and checked, its file is loaded,
 * the sample of a leading article may go in front, and the joined buffer loses its outer ends
 * before it is played. Problems with the card's own file end in one message and no sound, while
 * problems with the article only leave the article out. Playing and recording block in the same
 * wait loop and stop the device afterwards, whatever ended the wait.
 */
#include "speech/playback.h"

#include "platform/cp437.h"
#include "speech/speech.h"
#include "tui/dialogs.h"
#include "tui/keyreader.h"
#include "tui/keys.h"

namespace speech {

namespace {

constexpr int kWaitStepMs = 20;

const char* Extension(SampleType type) {
  return type == SampleType::kSpr ? ".SPR" : ".VOC";
}

// The kind fixed here later decides the buffer limit and how SampleSound renders the data. Any
// .VOC output value other than 2 means the speaker; ChooseCardSample has already turned down 0.
SampleKind KindFor(SampleType type, const session::Settings& settings) {
  if (type == SampleType::kSpr) return SampleKind::kSpr;
  return settings.vocOutput == 2 ? SampleKind::kVocSoundCard : SampleKind::kVocSpeaker;
}

bool MouseMove(unsigned char key) {
  return key == tui::key::kMouseDown || key == tui::key::kMouseUp || key == tui::key::kMouseLeft ||
         key == tui::key::kMouseRight;
}

// Waits while busy() says so; a key (not a mouse move) ends the wait and is used up.
template <typename Busy>
bool WaitWhile(Busy busy) {
  // The device is asked before the keyboard, so a sound that is already over returns true and
  // leaves a waiting key unread.
  tui::KeyReader& keys = tui::Keys();
  while (busy()) {
    if (!keys.WaitForInput(kWaitStepMs)) continue;
    const unsigned char key = keys.ReadKey();
    // Mouse movement arrives as direction keys. The source is checked too, so that the same keys
    // pressed on the keyboard still end the wait.
    if (!(keys.LastKeyFromMouse() && MouseMove(key))) return false;
  }
  return true;
}

void ShowLoadProblem(const LoadedSample& loaded, const std::string& file) {
  switch (loaded.result) {
    case LoadResult::kOk:
      break;
    case LoadResult::kMissing:
      ShowMissingSample(file);
      break;
    case LoadResult::kTooLarge:
      tui::ShowMessage(Cp("zu wenig Speicher zum Abspielen!"));
      break;
    case LoadResult::kDamaged:
      tui::ShowMessage(Cp("Sample-Datei ") + Quoted(file) + Cp(" ist nicht abspielbar: ") +
                       VocProblemText(loaded.problem));
      break;
    case LoadResult::kReadError:
      tui::ShowMessage(Cp("Sample-Datei ") + Quoted(file) + Cp(" konnte nicht gelesen werden"));
      break;
  }
}

// The sample of the card whose word is the article or infinitive marker in front of
// the card's word ("der" of "der Hund"), when that card names one of the same type.
bool LoadArticleSample(const cardbox::CardRecord& card, SampleType type, SampleKind kind,
                       const CardLookup& lookup, SampleBuffer& buffer) {
  // For "der Hund" the blank is at 3 and "der" is looked up. A word without a blank, or with one
  // at position 0, has no article.
  const std::size_t blank = card.Vokabel.find(' ');
  if (blank == std::string::npos || blank == 0) return false;
  cardbox::CardRecord article;
  if (!lookup(card.Vokabel.substr(0, blank), article)) return false;
  const std::string name =
      SampleBaseName(type == SampleType::kSpr ? article.Voicemaker : article.Soundblaster);
  if (name.empty() || !SafeSampleName(name)) return false;
  LoadedSample loaded = LoadSample(name, kind);
  // No message for an article that fails to load: the word is then played alone, and buffer stays
  // untouched.
  if (loaded.result != LoadResult::kOk) return false;
  buffer = std::move(loaded.buffer);
  return true;
}

}  // namespace

// Drops blanks at both ends only: " HUND " gives first 1 and last 4, so four characters from 1.
// Blanks inside stay. A name of nothing but blanks becomes empty, which callers take as no sample.
std::string SampleBaseName(const std::string& cardName) {
  const std::size_t first = cardName.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return cardName.substr(first, cardName.find_last_not_of(' ') - first + 1);
}

void ShowMissingSample(const std::string& file) {
  tui::ShowMessage(Cp("Sample-Datei ") + Quoted(file) + Cp(" im akt. Verzeichnis nicht vorhanden"));
}

void ShowBadSampleName(const std::string& name) {
  tui::ShowMessage(Cp("Sample-Name ") + Quoted(name) +
                   Cp(" ist kein Dateiname im akt. Verzeichnis"));
}

// The name is handed out untrimmed, and name and type stay unwritten when the result is false.
bool ChooseCardSample(const cardbox::CardRecord& card, const session::Settings& settings,
                      std::string& name, SampleType& type) {
  if (settings.sprOutput != 0 && !SampleBaseName(card.Voicemaker).empty()) {
    name = card.Voicemaker;
    type = SampleType::kSpr;
    return true;
  }
  if (settings.vocOutput != 0 && !SampleBaseName(card.Soundblaster).empty()) {
    name = card.Soundblaster;
    type = SampleType::kVoc;
    return true;
  }
  return false;
}

void PlayCardSample(const cardbox::CardRecord& card, const std::string& name, SampleType type,
                    const session::Settings& settings, const CardLookup& lookup) {
  const std::string base = SampleBaseName(name);
  const std::string file = base + Extension(type);
  // LoadSample does not check names itself, so this has to come before it.
  if (!SafeSampleName(base)) {
    ShowBadSampleName(base);
    return;
  }
  const SampleKind kind = KindFor(type, settings);
  if (kind == SampleKind::kVocSoundCard && !platform::Audio().Opened()) {
    ShowNoSoundOutput();
    return;
  }
  LoadedSample own = LoadSample(base, kind);
  if (own.result != LoadResult::kOk) {
    ShowLoadProblem(own, file);
    return;
  }
  SampleBuffer buffer = std::move(own.buffer);
  SampleBuffer article;
  if (settings.Training(session::kSpeakArticles) &&
      LoadArticleSample(card, type, kind, lookup, article)) {
    // The article is the target because AppendSample adds behind; the pair therefore takes the
    // article's rate and width. If it does not fit, the shortened pair is still played after the
    // message.
    if (!AppendSample(article, buffer)) {
      tui::ShowMessage(Cp("Vokabel paßt mit Artikel/Inf. nicht komplett in den Speicher"));
    }
    buffer = std::move(article);
  }
  // Trimming after joining takes bytes from the start of the article and the end of the word, not
  // from the seam between them.
  TrimSampleEnds(buffer);
  tui::PushFooter(Cp("Ausgabe der Vokabel...") + (kind == SampleKind::kVocSoundCard
                                                      ? Cp(" │ Taste = Stop ")
                                                      : Cp(" │ Warten...    ")));
  PlayAndWait(SampleSound(buffer, settings.sampleSpeed, settings.sprOutput));
  tui::PopFooter();
}

bool PlayAndWait(const platform::PcmSound& sound) {
  platform::AudioDevice& device = platform::Audio();
  // A device that does not start also gives true, since no key stopped anything; true is no proof
  // that something sounded.
  if (!device.Play(sound)) return true;
  const bool finished = WaitWhile([&device] { return device.Playing(); });
  device.Stop();
  return finished;
}

// The caller must have started the capture. The device is stopped before returning, so
// RecordVocFile can then take what came in.
bool RecordAndWait() {
  platform::AudioDevice& device = platform::Audio();
  const bool finished = WaitWhile([&device] { return device.Capturing(); });
  device.Stop();
  return finished;
}

}  // namespace speech
