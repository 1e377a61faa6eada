// Recording a Sound Blaster sample: the overwrite question, the start key, the beeps
// before and after, and the Creative Voice File of what came in.
#pragma once

#include <string>

namespace speech {

// Records name + ".VOC" at rate Hz (8-bit) until a key or until one block is full,
// and writes it; an existing file is replaced only after "Bestehendes Sample
// überspielen?" is answered Ja, and only once the new one is complete. False, after
// its message, when nothing was written.
bool RecordVocFile(const std::string& name, int rate);

}  // namespace speech
