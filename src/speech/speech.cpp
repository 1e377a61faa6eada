#include "speech/speech.h"

#include "platform/audio.h"
#include "speech/playback.h"
#include "speech/sprfile.h"

namespace speech {

bool SoundCardDriverReady() {
  return platform::Audio().Opened();
}

void CheckVoiceDriverAtStart(const session::Settings& settings) {
  if (settings.vocOutput == 2 && !SoundCardDriverReady()) ShowDriverBox();
}

int CalibratedSampleSpeed() {
  // The rate of .SPR data follows from the timing value alone (see sprfile.h), so the
  // value that plays it at its recorded rate is the same on every machine.
  return kReferenceSampleSpeed;
}

}  // namespace speech
