// RIFF WAVE files of mono or stereo PCM, 8 or 16 bits: what the WAV sink writes and
// the recording input it reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace platform {

// A canonical 44-byte-header WAV file of the mono sound.
std::vector<std::uint8_t> EncodeWav(const PcmSound& sound);

// Reads PCM WAV data (8 or 16 bits, one or two channels; stereo is mixed down).
// False with a reason when the bytes are not such a file.
bool DecodeWav(const std::vector<std::uint8_t>& bytes, PcmSound& sound, std::string& reason);

}  // namespace platform
