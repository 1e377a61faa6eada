#include "speech/speech.h"

namespace speech {

namespace {

// The .SPR timing value at which the speech output plays data at its recorded rate.
constexpr int kReferenceSampleSpeed = 40;

}  // namespace

bool SoundCardDriverReady() {
  return true;
}

int CalibratedSampleSpeed() {
  return kReferenceSampleSpeed;
}

int DacPortBase(int sprOutput) {
  switch (sprOutput) {
    case 2:
      return 889;  // LPT1
    case 3:
      return 633;  // LPT2
    default:
      return 0;
  }
}

}  // namespace speech
