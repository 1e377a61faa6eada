// Wortlux: the card-box manager and vocabulary trainer.
#include "platform/audio.h"
#include "platform/audio_system.h"
#include "platform/clock.h"
#include "platform/halt.h"
#include "platform/terminal_ncurses.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  const std::unique_ptr<platform::Clock> clock = platform::MakeSystemClock();
  // The sound device of WORTLUX_AUDIO, or silence; whatever way the program ends, a
  // sound still playing stops.
  const std::unique_ptr<platform::AudioDevice> audio = platform::OpenAudioDevice(*clock);
  platform::SetAudio(audio.get());
  platform::AtHalt([] { platform::Audio().Stop(); });
  // The shell writes its banner first and asks for the terminal afterwards.
  const int code = shell::RunWortlux(
      argc, argv, [](std::string& whyNot) { return platform::MakeNcursesTerminal(&whyNot); },
      *clock);
  platform::SetAudio(nullptr);
  return code;
}
