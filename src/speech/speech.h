// Pronunciation samples: the commands of the "Sprache" menu that play, record, list,
// rename and delete the samples of a card, over the program's audio device
// (platform::Audio()). The commands on one card's samples work on the session's card
// from the menu, and on the card handed to them from the list and the trainer (through
// session::RunMenuEntryOnCard).
#pragma once

#include "session/session.h"

namespace speech {

using session::Session;

// "Sample anhören" (F9): the card's sample through its output.
void PlaySample(Session& session);
void PlaySample(Session& session, cardbox::CardRecord& card);
// "Alle Samples anhören": every card with a sample, one after another.
void PlayAllSamples(Session& session);
// "Alle Samples anzeigen": the file picker over "*.VOC", then over "*.SPR".
void ListAllSamples(Session& session);
// "Sample aufnehmen" (Alt-F9): records the card's Sound Blaster sample.
void RecordCardSample(Session& session);
void RecordCardSample(Session& session, cardbox::CardRecord& card);
// "Sample umbenennen...": gives the card's sample files new names.
void RenameCardSamples(Session& session);
// "Sample löschen" (Alt-F8): deletes the card's sample files.
void DeleteCardSamples(Session& session);
void DeleteCardSamples(Session& session, cardbox::CardRecord& card);

// Whether the sound card output can be used: an audio device opened at start.
bool SoundCardDriverReady();
// At start: with the sound card chosen as the .VOC output but no audio device, a box
// says that no sound output could be opened, why that may be and how to silence it.
// Nothing is said when the user chose no sound (WORTLUX_AUDIO=none).
void CheckVoiceDriverAtStart(const session::Settings& settings);
// The same in one line, for a sample that cannot be played or recorded later on;
// silent when the user chose no sound.
void ShowNoSoundOutput();
// The .SPR timing value the automatic calibration yields.
int CalibratedSampleSpeed();

}  // namespace speech
