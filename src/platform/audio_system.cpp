/*
 * Turns the WORTLUX_AUDIO text into a choice and the choice into a device. A factory that yields
 * nothing is replaced by the null device.
 */
#include "platform/audio_system.h"

#include <cstdlib>
#include <string_view>

namespace platform {

// Matching is exact and case-sensitive. Null, an empty text and unknown words all keep the
// default, the sound card.
AudioChoice ParseAudioChoice(const char* value) {
  AudioChoice choice;
  const std::string_view text = value ? value : "";
  if (text == "none") {
    choice.kind = AudioChoice::Kind::kNone;
  } else if (text.starts_with("wav:")) {
    choice.kind = AudioChoice::Kind::kWav;
    // "wav:" alone means the current directory.
    const std::string_view directory = text.size() > 4 ? text.substr(4) : ".";
    choice.directory.assign(directory.begin(), directory.end());
  }
  return choice;
}

std::unique_ptr<AudioDevice> OpenAudioDevice(const AudioChoice& choice, Clock& clock) {
  std::unique_ptr<AudioDevice> device;
  switch (choice.kind) {
    case AudioChoice::Kind::kSoundCard:
      device = MakePortAudioDevice(clock);
      break;
    case AudioChoice::Kind::kWav:
      device = MakeWavAudioDevice(choice.directory, clock);
      break;
    case AudioChoice::Kind::kNone:
      // Silence that was asked for passes true; the fallback below leaves that argument out.
      return MakeNullAudioDevice(clock, true);
  }
  return device ? std::move(device) : MakeNullAudioDevice(clock);
}

std::unique_ptr<AudioDevice> OpenAudioDevice(Clock& clock) {
  return OpenAudioDevice(ParseAudioChoice(std::getenv("WORTLUX_AUDIO")), clock);
}

}  // namespace platform
