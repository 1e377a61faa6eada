// What the trainer says and sounds after an answer.
#pragma once

#include <string>

#include "trainer/random.h"

namespace trainer {

// One of five texts of praise / blame, chosen with equal probability (CP437, each
// padded to the width of its footer field).
std::string Praise(RandomSource& random);
std::string Blame(RandomSource& random);

// Right: 150 Hz for 50 ms, then 400 Hz for 50 ms; wrong: 100 Hz for 100 ms, on the
// program's audio device. Without a device that sounds, the terminal bell rings once.
void PlayTone(bool right);

// The warning tone before a message that something went wrong (the tone of a wrong
// answer).
void PlayWarningTone();

}  // namespace trainer
