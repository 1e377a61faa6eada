// Playing a card's sample: the checks and messages, the article in front, the trims,
// and the wait while it sounds. Sound goes to platform::Audio().
//
// The sound card is used as its driver was: an output or input is started, a status
// word (AudioDevice::Playing / Capturing) stays set while it runs, the program waits
// for it to drop and stops the driver when a key comes. The wait keeps the screen and
// the clock going.
#pragma once

#include <functional>
#include <string>

#include "cardbox/cardrecord.h"
#include "session/session.h"
#include "session/settings.h"
#include "speech/samples.h"

namespace speech {

enum class SampleType { kSpr, kVoc };

// The card of a word, read into card without touching the current card; false when the
// box has none.
using CardLookup = std::function<bool(const std::string& word, cardbox::CardRecord& card)>;
// The lookup in the session's box.
CardLookup BoxLookup(session::Session& session);

// The sample of the card that its outputs can play, Voicemaker first; false when the
// card names none for an output that is on.
bool ChooseCardSample(const cardbox::CardRecord& card, const session::Settings& settings,
                      std::string& name, SampleType& type);

// Plays the sample name + ".SPR" or ".VOC" of card through the output the settings give
// (.SPROUT, .VOCOUT, .SMPSPEED, "Art/Inf. sprechen"), with the footer "Ausgabe der
// Vokabel..." while it sounds. Every failure shows its message and plays nothing.
void PlayCardSample(const cardbox::CardRecord& card, const std::string& name, SampleType type,
                    const session::Settings& settings, const CardLookup& lookup);

// Starts the sound and waits while it plays; a key stops it (the key is used up).
// Returns false when a key stopped it.
bool PlayAndWait(const platform::PcmSound& sound);

// Waits while the device records; a key stops it. False when a key stopped it.
bool RecordAndWait();

// A card's sample name as a file name: blanks at the ends dropped.
std::string SampleBaseName(const std::string& cardName);

// "Sample-Datei "file" im akt. Verzeichnis nicht vorhanden".
void ShowMissingSample(const std::string& file);
// The message for a sample name that would leave the current directory.
void ShowBadSampleName(const std::string& name);

}  // namespace speech
