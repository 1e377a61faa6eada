// Inside the box layer: every operation that changes a box's files notes it first, so
// that NAME.OPN tells a later start that the program stopped in the middle of a command
// (see Checkpoint in boxfiles.h). No other module changes a box's files.
#pragma once

#include "cardbox/boxfiles.h"

namespace cardbox {

// The first change after a checkpoint says so in NAME.OPN.
void NoteChange(BoxFiles& box);

}  // namespace cardbox
