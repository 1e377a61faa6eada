// Pronunciation samples: the commands of the "Sprache" menu that play, record, list,
// rename and delete the samples of a card, over the program's audio device
// (platform::Audio()). Every command works on the session's card; the list and the
// trainer reach them through session::RunMenuEntry with the card they mean as the
// session's card.
#pragma once

#include "session/session.h"

namespace speech {

using session::Session;

// "Sample anhören" (F9): the card's sample through its output.
void PlaySample(Session& session);
// "Alle Samples anhören": every card with a sample, one after another.
void PlayAllSamples(Session& session);
// "Alle Samples anzeigen": the file picker over "*.VOC", then over "*.SPR".
void ListAllSamples(Session& session);
// "Sample aufnehmen" (Alt-F9): records the card's Sound Blaster sample.
void RecordCardSample(Session& session);
// "Sample umbenennen...": gives the card's sample files new names.
void RenameCardSamples(Session& session);
// "Sample löschen" (Alt-F8): deletes the card's sample files.
void DeleteCardSamples(Session& session);

// Whether the sound card output can be used: an audio device opened at start.
bool SoundCardDriverReady();
// At start: with the sound card chosen as the .VOC output but no audio device, the
// driver box tells the user that it cannot be used.
void CheckVoiceDriverAtStart(const session::Settings& settings);
// "Der Treiber CT-VOICE.DRV konnte nicht installiert werden!" with its causes, in a
// message box: the sound card output cannot be used.
void ShowDriverBox();
// The .SPR timing value the automatic calibration yields.
int CalibratedSampleSpeed();

}  // namespace speech
