// Pronunciation samples: playing and recording.
#pragma once

namespace speech {

// Whether the sound card output can be used. Sound output is not built yet; the
// setting is kept as chosen.
bool SoundCardDriverReady();

// The .SPR timing value the automatic calibration yields.
int CalibratedSampleSpeed();
// The Voicemaker's parallel port base for the .SPR output (0 when it uses none).
int DacPortBase(int sprOutput);

}  // namespace speech
