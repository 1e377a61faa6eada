/*
 * Gives the reaction to an answer: a randomly picked line of praise or blame, and a tone that
 * differs for right and wrong when the audio device is open.
 */
#include "trainer/feedback.h"

#include <array>

#include "platform/audio.h"
#include "platform/cp437.h"
#include "tui/keyreader.h"

namespace trainer {

namespace {

template <std::size_t N>
std::string OneOf(RandomSource& random, const std::array<const char*, N>& texts) {
  return Cp(texts[random.Below(static_cast<std::uint32_t>(N))]);
}

}  // namespace

std::string Praise(RandomSource& random) {
  // The texts are padded to one width, 35 characters, so one drawn over another covers it fully; a
  // new text needs the same width.
  static constexpr std::array<const char*, 5> kPraise = {
      "Richtig, das haben Sie gut gemacht ", "Perfekt, genau das wollte ich sehen",
      "Stimmt genau                       ", "Korrekt                            ",
      "Jawohl, das ist die Lösung         "};
  return OneOf(random, kPraise);
}

std::string Blame(RandomSource& random) {
  static constexpr std::array<const char*, 5> kBlame = {
      "Falsch, aber nicht aufgeben ", "Leider nicht richtig...     ",
      "Nein, das ist nicht korrekt ", "Sorry, das war leider falsch",
      "Kann ich nicht gelten lassen"};
  return OneOf(random, kBlame);
}

void PlayTone(bool right) {
  platform::AudioDevice& audio = platform::Audio();
  if (!audio.Opened()) {
    // Without an open device the bell stands in, the same for both results.
    tui::Keys().Bell();
    return;
  }
  if (right) {
    audio.PlayTone(150, 50);
    audio.PlayTone(400, 50);
  } else {
    audio.PlayTone(100, 100);
  }
}

void PlayWarningTone() {
  PlayTone(false);
}

}  // namespace trainer
