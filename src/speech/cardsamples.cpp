// The commands on the samples of one card: play, record, rename, delete, and the display
// of all sample files.
#include "cardform/cardedit.h"
#include "cardform/cardform.h"
#include "platform/cp437.h"
#include "platform/filesystem.h"
#include "speech/playback.h"
#include "speech/recording.h"
#include "speech/speech.h"
#include "tui/dialogs.h"

namespace speech {

namespace {

constexpr const char* kNameMask = "XXXXXXXX";  // a DOS base name

bool NamesNoSample(const cardbox::CardRecord& card) {
  if (!SampleBaseName(card.Soundblaster).empty() || !SampleBaseName(card.Voicemaker).empty()) {
    return false;
  }
  tui::ShowMessage(Cp("Es sind keine Samples in der Karte eingetragen"));
  return true;
}

// The card in the box as it is now, and on screen where the form shows it.
void StoreCard(Session& session, cardbox::CardRecord& card) {
  cardbox::ReplaceCard(session.box.files, card, card.Vokabel);
  if (cardform::CardFormOpen()) cardform::RedrawCard(session, card);
}

// Offers to delete the sample file name + extension and, on Ja, empties the name.
// False when the user left with Esc.
bool OfferDeletion(std::string& name, const char* extension, bool& changed) {
  const std::string base = SampleBaseName(name);
  if (base.empty()) return true;
  if (!SafeSampleName(base)) {
    ShowBadSampleName(base);
    return true;
  }
  const std::string file = SampleFileName(base, extension);
  const tui::Answer answer = tui::AskYesNo(Cp("Datei ") + Quoted(file) + Cp(" löschen?"));
  if (answer == tui::Answer::kZurueck) return false;
  if (answer == tui::Answer::kNein) return true;
  platform::FileSystem& fs = platform::Fs();
  if (fs.Exists(file) && fs.Remove(file) != platform::kOk) {
    tui::ShowMessage(Cp("Datei ") + Quoted(file) + Cp(" konnte nicht gelöscht werden"));
    return true;
  }
  name.clear();
  changed = true;
  return true;
}

// Asks a new name for the sample file name + extension, renames the file and takes the
// new name into the card. False when the user left with Esc.
bool OfferRename(std::string& name, const char* extension, bool& changed) {
  const std::string base = SampleBaseName(name);
  if (base.empty()) return true;
  if (!SafeSampleName(base)) {
    ShowBadSampleName(base);
    return true;
  }
  platform::FileSystem& fs = platform::Fs();
  const std::string file = fs.Resolve(base + extension);
  if (file.empty()) {
    ShowMissingSample(base + extension);
    return true;
  }
  std::string value = base;
  const std::string prompt = Cp("Neuer Name für ") + Quoted(SampleFileName(base, extension));
  if (tui::AskField(prompt, value, kNameMask) == tui::FieldExit::kEscape) return false;
  const std::string newBase = SampleBaseName(value);
  if (newBase.empty() || newBase == base) return true;
  if (!SafeSampleName(newBase)) {
    ShowBadSampleName(newBase);
    return true;
  }
  // Names differing only in case are the same file.
  const std::string target = SampleFileName(newBase, extension);
  if (target != SampleFileName(base, extension)) {
    if (fs.Exists(target)) {
      tui::ShowMessage(Cp("Datei ") + Quoted(target) + Cp(" ist bereits vorhanden"));
      return true;
    }
    if (fs.Rename(file, target) != platform::kOk) {
      tui::ShowMessage(Cp("Datei ") + Quoted(file) + Cp(" konnte nicht umbenannt werden"));
      return true;
    }
  }
  name = newBase;
  changed = true;
  return true;
}

// The name for a recording into a card that names no Sound Blaster sample: edited in
// the card form where it is on screen, else asked. False on Esc.
bool AskRecordingName(cardbox::CardRecord& card) {
  if (cardform::CardFormOpen()) {
    const std::string before = card.Soundblaster;
    if (cardform::EditCard(card, cardform::SoundblasterList()) == cardform::EditEnd::kEscape) {
      card.Soundblaster = before;
      return false;
    }
    return true;
  }
  std::string value;
  if (tui::AskField(Cp("Name der VOC-Datei"), value, kNameMask) == tui::FieldExit::kEscape) {
    return false;
  }
  card.Soundblaster = value;
  return true;
}

// Runs step on the card's Sound Blaster name, then (unless it was left with Esc) on its
// Voicemaker name, and stores the card when a name changed.
void OnEachCardSample(Session& session, cardbox::CardRecord& card,
                      bool (*step)(std::string& name, const char* extension, bool& changed)) {
  cardform::MenuHidden hidden;
  if (NamesNoSample(card)) return;
  bool changed = false;
  if (step(card.Soundblaster, ".VOC", changed)) step(card.Voicemaker, ".SPR", changed);
  if (changed) StoreCard(session, card);
}

}  // namespace

CardLookup BoxLookup(Session& session) {
  return [&session](const std::string& word, cardbox::CardRecord& card) {
    if (!session.box.files.filesOpen) return false;
    std::string key = word;
    return cardbox::ReadCard(session.box.files, card, key, true);
  };
}

void PlaySample(Session& session) {
  PlaySample(session, session.card);
}

void PlaySample(Session& session, cardbox::CardRecord& card) {
  cardform::MenuHidden hidden;
  std::string name;
  SampleType type;
  if (!ChooseCardSample(card, session.settings, name, type)) {
    tui::ShowMessage(Cp("Es ist keine Sample-Datei angegeben"));
    return;
  }
  PlayCardSample(card, name, type, session.settings, BoxLookup(session));
}

void DeleteCardSamples(Session& session) {
  DeleteCardSamples(session, session.card);
}

void DeleteCardSamples(Session& session, cardbox::CardRecord& card) {
  OnEachCardSample(session, card, OfferDeletion);
}

void RenameCardSamples(Session& session) {
  OnEachCardSample(session, session.card, OfferRename);
}

void RecordCardSample(Session& session) {
  RecordCardSample(session, session.card);
}

void RecordCardSample(Session& session, cardbox::CardRecord& card) {
  cardform::MenuHidden hidden;
  if (!SoundCardDriverReady()) {
    ShowNoSoundOutput();
    return;
  }
  if (!cardform::IsCard(card)) return;
  if (SampleBaseName(card.Soundblaster).empty()) {
    tui::PushFooter(Cp("Name der VOC-Datei für die Aufnahme eingeben."));
    const bool named = AskRecordingName(card);
    tui::PopFooter();
    if (!named) return;
    const std::string base = SampleBaseName(card.Soundblaster);
    if (base.empty()) {
      tui::ShowMessage(Cp("Sample braucht zur Aufnahme einen DOS-Namen!"));
      return;
    }
    if (!SafeSampleName(base)) {
      ShowBadSampleName(base);
      card.Soundblaster.clear();
      if (cardform::CardFormOpen()) cardform::RedrawCard(session, card);
      return;
    }
    StoreCard(session, card);
  }
  RecordVocFile(card.Soundblaster, session.settings.recordRate);
}

void ListAllSamples(Session& session) {
  cardform::MenuHidden hidden;
  // A display only: the picker stays in the current directory.
  tui::PushFooter(Cp("Welche Sprachdateien?"));
  tui::PickFile("*.VOC", session.settings.narrowFilePicker, false);
  tui::PickFile("*.SPR", session.settings.narrowFilePicker, false);
  tui::PopFooter();
}

}  // namespace speech
