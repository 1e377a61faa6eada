// The audio device the environment asks for. WORTLUX_AUDIO chooses:
//   unset or "portaudio"  the sound card, through PortAudio (ALSA, PulseAudio, PipeWire)
//   "wav:DIR"             the WAV sink in DIR (see MakeWavAudioDevice)
//   "none"                no sound at all, and no word about it
// Whatever cannot be opened leaves the null device: a machine without a sound card
// runs silently and never waits for one.
#pragma once

#include <memory>
#include <string>

#include "platform/audio.h"

namespace platform {

struct AudioChoice {
  enum class Kind { kSoundCard, kWav, kNone };
  Kind kind = Kind::kSoundCard;
  std::string directory;  // kWav
};

// Reads a WORTLUX_AUDIO value (nullptr when unset).
AudioChoice ParseAudioChoice(const char* value);

// The device for the choice; the null device when it cannot be opened.
std::unique_ptr<AudioDevice> OpenAudioDevice(const AudioChoice& choice, Clock& clock);
// The device WORTLUX_AUDIO asks for.
std::unique_ptr<AudioDevice> OpenAudioDevice(Clock& clock);

// The default output (and input, for recording) of the sound system; nullptr when
// there is no output that takes a mono stream.
std::unique_ptr<AudioDevice> MakePortAudioDevice(Clock& clock);

}  // namespace platform
