#include "speech/speech.h"

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/cp437.h"
#include "speech/playback.h"
#include "speech/sprfile.h"
#include "tui/dialogs.h"

namespace speech {

bool SoundCardDriverReady() {
  return platform::Audio().Opened();
}

void CheckVoiceDriverAtStart(const session::Settings& settings) {
  if (settings.vocOutput != 2 || SoundCardDriverReady() || platform::Audio().Silenced()) return;
  tui::ShowMessage(
      std::vector<std::string>{Cp("Es konnte keine Tonausgabe geöffnet werden!"),
                               Cp("───────────────── Mögliche Ursachen sind ──────────────────"),
                               Cp("o PortAudio hat kein Audiogerät gefunden: keine Soundkarte,"),
                               Cp("  oder der Sound-Server (PipeWire, PulseAudio) läuft nicht."),
                               Cp("o Das Audiogerät ist von einem anderen Programm belegt."),
                               Cp("─────────────────── Ohne Ton arbeiten ─────────────────────"),
                               Cp("o Menü Sprache: \"VOC: nicht verwenden\" wählen, oder"),
                               Cp("o Wortlux mit WORTLUX_AUDIO=none starten.")});
}

void ShowNoSoundOutput() {
  if (platform::Audio().Silenced()) return;
  tui::ShowMessage(Cp("Keine Tonausgabe: PortAudio fand kein Audiogerät, oder es ist belegt."));
}

int CalibratedSampleSpeed() {
  // The rate of .SPR data follows from the timing value alone (see sprfile.h), so the
  // value that plays it at its recorded rate is the same on every machine.
  return kReferenceSampleSpeed;
}

}  // namespace speech
